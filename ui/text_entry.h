// The text entry box: names, amounts and typed commands.
#pragma once

#include <cstdint>

#include "world/rect.h"

struct text_field;

// Kinds of the box.
constexpr int16_t text_entry_placeholder = 0;
constexpr int16_t text_entry_name = 1;
constexpr int16_t text_entry_command = 2;
constexpr int16_t text_entry_pick_up = 3;
constexpr int16_t text_entry_sell = 4;

extern int16_t text_entry_kind;
// The field of the box (text_entry_field points here while it is open).
extern text_field text_entry_record;
// The line under the field that says why a text was refused.
extern char text_entry_message[128];
// For picking up and selling: the item slot of inventory_char and the
// stack's amount when the box opened.
extern int16_t text_entry_item_slot;
extern int16_t text_entry_item_amount;

// Opens the box (kind 0 a placeholder text, 1 the trained character's name,
// 2 empty for typed commands, 3 and 4 the amount of the stack in item slot)
// returning to mode. Only in plain play, the inventory or the character
// screen.
void open_text_entry(int item_slot, int mode, int kind);
// Back to the mode the box was opened from; its window closed.
void close_text_entry();
// Its click routine (100 OK, 101 Cancel).
void handle_text_entry(int key, int x, int y);
// Draws the window into its rectangle.
void draw_text_entry_window(rect window);
