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
// without presenting it. It only draws: composing the same frame again
// draws it the same and changes nothing else.
void compose_screen();
// What moves on with each frame drawn, once the frame is composed: the
// title's lit button sparkling, the notices and the story page fading in,
// a new hint's sparkles, the class picture's cross-fade.
void step_drawn_frame();
// The world part of a frame in exploring and combat: terrain, the sorted
// things, the highlight of the thing under the pointer, the drag rectangle
// and the notices.
void draw_game_area();
