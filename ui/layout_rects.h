// The interface's fixed window sizes and buttons, and the rectangle tables the
// screens hit-test and draw against. All rectangles are (top, left, bottom,
// right); buttons and table entries are relative to their window's top-left.
#pragma once

#include "world/rect.h"

// Window sizes and their buttons. The buttons stand inside their window's
// frame, and Cancel is wide enough for its word on the button's face.
// The small windows are tall enough for their frame to hold the OK and
// Cancel buttons with a margin below them.
constexpr rect small_window_rect{0, 0, 216, 370};
// The framed panel of the small windows.
constexpr rect small_frame_rect{7, 8, 209, 369};
constexpr rect small_ok_rect{143, 303, 189, 349};
constexpr rect small_cancel_rect{143, 241, 189, 301};
constexpr rect small_text_rect{39, 39, 115, 332};
constexpr rect mid_window_rect{0, 0, 467, 440};
constexpr rect mid_ok_rect{414, 371, 460, 417};
constexpr rect mid_cancel_rect{414, 309, 460, 369};
constexpr rect big_window_rect{0, 0, 586, 697};
constexpr rect big_ok_rect{533, 622, 579, 668};
constexpr rect big_cancel_rect{533, 560, 579, 620};
constexpr rect big_title_rect{3, 21, 27, 678};

constexpr int inventory_cell_count = 15;
constexpr int inventory_slot_count = 55;
constexpr int creation_stat_rows = 4;
constexpr int creation_resist_boxes = 8;
constexpr int creation_skill_cells = 13;
constexpr int game_menu_buttons = 10;
constexpr int query_rows = 14;
constexpr int journal_rows = 24;
constexpr int save_text_rows = 6;
constexpr int save_list_slots = 20;
constexpr int query_icon_count = 24;
constexpr int shop_rows = 12;
constexpr int keyboard_rows = 54;
constexpr int settings_rows = 26;
constexpr int medal_cells = 15;

// Ground / container / forge / junk cells, 5 x 3.
extern rect inventory_cell_rects[inventory_cell_count];
// Equipment 0..11, scarabs 12..15, quick-use 16..19, pack 20..54.
extern rect inventory_slot_rects[inventory_slot_count];
// The use gem at each slot's lower left corner.
extern rect inventory_gem_rects[inventory_slot_count];

struct creation_stat_row {
    rect label;
    rect value;
    rect minus;
    rect plus;
};
extern creation_stat_row creation_stat_rects[creation_stat_rows];
extern rect creation_resist_rects[creation_resist_boxes];
extern rect creation_skill_rects[creation_skill_cells];
extern rect creation_skill_button_rects[creation_skill_cells];

extern rect game_menu_button_rects[game_menu_buttons];
extern rect query_row_rects[query_rows];
extern rect query_icon_rects[query_icon_count];
extern rect journal_row_rects[journal_rows];
extern rect save_text_row_rects[save_text_rows];
extern rect save_slot_name_rects[save_list_slots];
extern rect save_slot_date_rects[save_list_slots];

struct shop_row {
    rect icon;
    rect name;
    rect second_line;
    rect frame;
    rect price;
};
extern shop_row shop_row_rects[shop_rows];
extern rect keyboard_row_rects[keyboard_rows];
extern rect settings_row_rects[settings_rows];
extern rect medal_cell_rects[medal_cells];

// Fills every table above and clears the conversation window's work area;
// once at start-up, before any screen opens.
void init_inventory_layout();
