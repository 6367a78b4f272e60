// The map window (its frame and the zone map under it) and the game's own
// mouse cursor, whose picture tells what a click would do.
#pragma once

#include <cstdint>

#include "view/primitives.h"
#include "world/rect.h"

// The cursor picture to draw this frame: cell 0..9 of interface picture 136.
extern uint16_t cursor_kind;
// Every creature is marked on the zone map, explored ground or not.
extern uint8_t show_all_on_map;
// The zone's waypoints are drawn on the zone map.
extern uint8_t show_waypoints;

// Pieces of the map frame relative to its top-left.
constexpr rect map_toggle_rect{5, 12, 19, 27};
constexpr rect map_handle_rect{3, 7, 23, 275};

// The map frame and its click (true when taken; starts moving the map).
void draw_map_frame(rect window);
bool move_map_window(int x, int y);
// The zone map and its click at the window-relative point.
void draw_map_window(rect window);
bool click_map_window(int x, int y);
// The creature marks and the view box of the zone map.
void draw_map_creatures(rect window, rect clip);

// Whether the pointer lies in the rectangle moved by the point.
bool mouse_in_rect(screen_point offset, rect r);

// Chooses the cursor for the thing under the pointer (a creature 0..229,
// 1000 + an object, -1 none) at a screen point; no drawing.
void choose_cursor_for(int thing, int x, int y);
// The same for what lies under the pointer now.
void choose_cursor();
// Once per frame after everything else is drawn: chooses the cursor and
// draws it, or the item held on the cursor.
void update_cursor();
