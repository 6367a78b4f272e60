#include "gamelib/window.h"
#include "../world/rules.h"
#include "view/drawing.h"
