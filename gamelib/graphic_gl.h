// The picture back-end on OpenGL 1.1 (made when the window was made with
// OpenGL). Not built yet: until it is, an OpenGL picture is a null picture.
#pragma once

#include "gamelib/graphic_null.h"

class KGraphicGL : public KGraphicNull {
};
