#include "shell/loop.h"
