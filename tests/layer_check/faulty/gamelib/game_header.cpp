#include "../world/named_up.h"
