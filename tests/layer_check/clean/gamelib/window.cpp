#include <SDL2/SDL.h>
#include "gamelib/window.h"
