// A vertical scroll bar over a list of lines. Each bar is a plain record owned
// by the screen that uses it.
#pragma once

#include <cstdint>

#include "world/rect.h"

struct scroll_bar {
    uint8_t active;   // 0 = not set up: neither drawn nor clicked
    rect bar;         // the whole bar, 14 pixels wide
    rect up_arrow;    // the bar's top 14 pixels
    rect down_arrow;  // the bar's bottom 14 pixels
    int16_t visible;  // number of list lines that fit
    int16_t total;    // number of list lines
    int16_t first;    // first visible line, 0 .. total - visible
};
