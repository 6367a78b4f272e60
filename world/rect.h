// Rectangles in two widths with the same field order: top, left, bottom,
// right (top = smaller y, left = smaller x). A rectangle holds the points with
// left <= x < right and top <= y < bottom.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/byte_layout.h"

// A point as two 32-bit numbers (x, y): world units, map cells or script
// locations, as the name it is used under says.
struct world_point {
    int32_t x;
    int32_t y;
};
KELMOR_RECORD_SIZE(world_point, 8);

// Screen rectangle in pixels.
struct rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
KELMOR_RECORD_SIZE(rect, 8);

// World rectangle in world units (held in every map_position).
struct world_rect {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};
KELMOR_RECORD_SIZE(world_rect, 16);

// A number cut to the range of a screen coordinate (-32768..32767).
inline int16_t saturate_i16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Whether the point is in the rectangle (its right and bottom edges outside).
inline bool rect_holds(const rect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A screen rectangle from four numbers, each kept to its low 16 bits.
inline rect make_rect(int top, int left, int bottom, int right)
{
    return rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}
