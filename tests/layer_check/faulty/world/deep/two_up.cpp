#include "../../shell/loop.h"
