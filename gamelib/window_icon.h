// The program's icon, shown by the desktop with the window: 32 x 32 pixels,
// 32-bit ARGB, a gold-rimmed blue shield with a silver gem.
#pragma once

#include <cstdint>

constexpr int K_WINDOW_ICON_SIZE = 32;

// The icon's pixels, rows from the top; transparent outside the shield.
const uint32_t* window_icon_pixels();
