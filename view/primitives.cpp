#include "view/primitives.h"

KGraphic* primitive_graphic = nullptr;
