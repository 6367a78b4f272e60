#include "../world/rules.h"
#include "script/reader.h"
#include <vector>
