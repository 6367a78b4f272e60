// The interface windows: heads-up and modal windows in their fixed order.
//
// One table of 30 slots: slots 0..14 hold the heads-up windows of play
// (shown, hidden and placed every frame), slots 15..29 the modal windows and
// screens (opened and closed). Lower slots are drawn first; clicks go to the
// topmost shown window under the pointer.
#pragma once

#include <cstdint>

#include "world/rect.h"
#include "world/screen_projection.h"

constexpr int window_slot_count = 30;
constexpr int first_modal_slot = 15;
constexpr uint16_t free_window_slot = 0xFFFF;

extern uint16_t window_types[window_slot_count];
extern uint16_t window_shown[window_slot_count];
extern rect window_rects[window_slot_count];
// The interface mode a modal window goes back to when it closes.
extern int16_t saved_ui_mode;

// Window types with routines of this file's own (the rest are the screens'
// numbers, written where they are opened).
constexpr uint16_t window_roster_frame = 0;
constexpr uint16_t window_map_frame = 10;
constexpr uint16_t window_zone_map = 11;
constexpr uint16_t window_quick_bar = 15;
constexpr uint16_t window_message_log = 16;
constexpr uint16_t window_journal = 32;
constexpr uint16_t window_shop = 33;
constexpr uint16_t window_medals = 35;
constexpr uint16_t window_travel_map = 36;

// Backdrop kinds of draw_window_frame.
constexpr int window_frame_small = 0;
constexpr int window_frame_middle = 1;
constexpr int window_frame_big = 2;


// Every slot free and hidden with rectangle (-1, -1, -1, -1); then the fixed
// heads-up slots get their types (hidden).
void windows_reset();
// Takes the first free slot from 15 up for the type, shown and centred on
// the screen; does nothing when none is free.
void open_window(int type, int width, int height);
// Frees every slot holding the type and clears the hint boxes.
void close_window(int type);
// The rectangle of the lowest slot holding the type; all zero when none.
rect get_window_rect(int type);
// Whether a slot holds the type (open_window finds none free when the table
// is full).
bool window_is_open(int type);
// Draws the shown windows in slot order.
void draw_windows();
// Whether draw_windows draws a window of the type.
bool window_is_drawn(int type);
// Routes a click at a screen point to the topmost window under it; true when
// a window took it.
bool click_windows(int right_button, int x, int y);
// Shows, hides and places the heads-up windows (once per frame), following
// the pointer while the roster or the map window is being moved.
void update_hud_windows();
void place_hud_windows(int pointer_x, int pointer_y);
// The backdrop of a modal window at its top-left: kind 0 small, 1 middle,
// 2 big.
void draw_window_frame(int kind, int left, int top);

// The OK and Cancel buttons of the modal windows: their pieces of interface
// picture 132 drawn in the button's rectangle (relative to the window at
// `at`), with the label written over them so every button reads.
void draw_ok_button(screen_point at, rect button);
void draw_cancel_button(screen_point at, rect button);
// Any other button of a modal window drawn the same way, with its label.
void draw_labelled_button(screen_point at, rect button, const char* label);
// A button drawn from another piece of picture 132, stretched over the
// button, its label centred on its face; a dimmed one has its face darkened.
void draw_button(screen_point at, rect button, const rect& piece, const char* label, bool dimmed = false);
// The face of a button drawn from the piece: the button less the border of
// the piece's picture (three pixels of the piece, stretched with it). Its
// label stays on the face.
rect button_face(rect button, const rect& piece);
