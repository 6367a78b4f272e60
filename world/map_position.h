// The placement block shared by characters, zone objects, floor items,
// projectiles and effects: a point in world units (256 to a map cell), its
// cell, the map layer, a polar offset (distance and one of 64 directions),
// the world rectangle the thing covers and its rectangle on screen.
//
// It is stored inside records that saved games write raw, so its layout is
// a file format (docs/file-formats.md).
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/rect.h"

struct map_position {
    int32_t x;               // 0: world units
    int32_t y;               // 4
    int32_t cell_x;          // 8: x / 256
    int32_t cell_y;          // 12: y / 256
    uint16_t layer;          // 16: map layer 0 or 1; "in play" when it equals the current layer
    uint16_t distance;       // 18: polar distance, used with the direction for the offsets
    int16_t offset_x;        // 20
    int16_t offset_y;        // 22
    uint16_t direction;      // 24: 0..63
    uint16_t spare;          // 26
    world_rect world_area;   // 28: top = y, left = x, bottom = y + height, right = x + width
    rect screen_area;        // 44: from the isometric projection
};
KELMOR_RECORD_SIZE(map_position, 52);
KELMOR_FIELD_AT(map_position, x, 0);
KELMOR_FIELD_AT(map_position, y, 4);
KELMOR_FIELD_AT(map_position, cell_x, 8);
KELMOR_FIELD_AT(map_position, cell_y, 12);
KELMOR_FIELD_AT(map_position, layer, 16);
KELMOR_FIELD_AT(map_position, distance, 18);
KELMOR_FIELD_AT(map_position, offset_x, 20);
KELMOR_FIELD_AT(map_position, offset_y, 22);
KELMOR_FIELD_AT(map_position, direction, 24);
KELMOR_FIELD_AT(map_position, spare, 26);
KELMOR_FIELD_AT(map_position, world_area, 28);
KELMOR_FIELD_AT(map_position, screen_area, 44);

// Sets the point, its cell (value / 256), no polar offset (distance and
// offsets 0) and the rectangle (y, x, y + height, x + width). The layer and
// the screen rectangle are left as they are.
void map_position_init(map_position& p, int32_t x, int32_t y, int32_t width, int32_t height);

// Moves the point, its cell and the world rectangle by (dx, dy) world units,
// then places the screen rectangle anew: it keeps its size and stands with
// its bottom centre on the projection of the world rectangle's lowest corner
// (right, bottom). A move of (0, 0) refreshes it after the view moved.
void map_position_move(map_position& p, int32_t dx, int32_t dy);

// The polar offset: distance and one of the 64 directions give the x offset
// d x cos and the y offset -d x sin, each rounded to the nearest unit.
void map_position_set_distance(map_position& p, int distance);
void map_position_set_direction(map_position& p, int direction);

// The world rectangle moved by the polar offset.
world_rect map_position_offset_rect(const map_position& p);
