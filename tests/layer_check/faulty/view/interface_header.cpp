#include "../ui/hints.h"
