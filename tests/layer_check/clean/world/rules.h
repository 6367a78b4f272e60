#pragma once
#include <cstdint>
#include "world/sibling.h"
#include "sibling.h"
