#pragma once
#include "view/drawing.h"
