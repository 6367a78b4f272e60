// Drawing one whole frame: the world, the windows, hints, particles, the
// mouseover box and the cursor.
#pragma once

#include <cstdint>

// The frame-rate line is drawn over the game area.
extern uint8_t frame_rate_meter_on;

// The view's centre from screen_rect, then the frame begun on the game
// window shifted by the screen shake.
void begin_frame_view();
// Draws and presents one frame.
void draw_screen();
// Every layer of a frame, from beginning the frame to the frame-rate line,
// without presenting it.
void compose_screen();
// The world part of a frame in exploring and combat: terrain, the sorted
// things, the highlight of the thing under the pointer, the drag rectangle
// and the notices.
void draw_game_area();
