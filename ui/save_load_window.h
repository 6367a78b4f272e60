// The save and load window: the 20 slots, the save name and the load
// sequence.
#pragma once

#include <cstdint>

#include "ui/text_field.h"
#include "world/game_modes.h"
#include "world/rect.h"

class KGraphic;

constexpr int save_load_window_type = 20;
constexpr int save_name_length = 24;
// Slots 0..17 can be saved into from the window.
constexpr int last_ordinary_save_slot = 17;

// The slot chosen in the window; -1 none.
extern int16_t save_window_slot;
// Set by the yes/no box when the player saves before quitting: the save
// writes over an occupied slot without asking and the program ends when the
// window closes.
extern uint8_t save_quit_afterwards;
// The save name field (at most 24 characters), set up when the window
// opens for saving; save_name_field points at it while it is open.
extern text_field save_name_box;
// The picture of the shown slot's thumbnail.
extern KGraphic* save_thumbnail_picture;

// The title a save from the window takes: the typed name, or "Saved Game"
// when it is empty.
const char* save_window_title();

// Opens the window for saving (loading 0) or loading (1); saved_mode is the
// interface mode to go back to.
void open_save_load_window(int saved_mode, int loading);

// Closes the window: back to plain play, timers reset; ends the program when
// the player saved before quitting.
void close_save_load_window();

// Its click routine (100 OK, 101 Cancel).
void handle_save_load_click(int key, int x, int y);

// The load sequence of a slot (also the quick-load key).
void load_saved_game(int slot);

// Draws the window into its rectangle.
void draw_save_load_window(rect window);

// Rebuilds the thumbnail picture from the (blank) thumbnail buffer.
void make_thumbnail_texture();

// The date line of a slot: "  %s, %d/%d/%d, %d:%d" (a minute below 10 with a
// leading zero) of the header's zone name and date.
void format_slot_date(int slot, char* out, int size);
