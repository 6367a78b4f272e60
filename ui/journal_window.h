// The journal window (window type 32, ui_mode 26): five pages of what the
// party knows: its journal notes, the special items held, the instructions,
// the current quests and the codex. A list of titles on the left selects the
// entry whose texts fill the right side.
#pragma once

#include <cstdint>

#include "world/game_modes.h"
#include "world/rect.h"
#include "world/scroll_bar.h"
#include "world/world_state.h"

constexpr int journal_window_type = 32;
constexpr int journal_picture = 143;

constexpr int16_t journal_page_notes = 0;
constexpr int16_t journal_page_special_items = 1;
constexpr int16_t journal_page_instructions = 2;
constexpr int16_t journal_page_quests = 3;
constexpr int16_t journal_page_codex = 4;

constexpr int journal_list_lines = 23;
constexpr int journal_line_size = 30;  // 29 characters and the NUL
constexpr int journal_text_count = 20;
constexpr int journal_text_size = 512;
constexpr int journal_instruction_entries = 31;
constexpr int journal_codex_entries = 50;

extern int16_t journal_page;
// The selected entry of the page (an index into the page's list).
extern int16_t journal_selected;
extern int16_t journal_return_mode;
// The page lists, rebuilt when the window opens.
extern int16_t journal_special_list[special_item_count];
extern int16_t journal_special_count;
extern int16_t journal_quest_list[quest_count];
extern int16_t journal_quest_count;
extern int16_t journal_codex_list[journal_codex_entries];
extern int16_t journal_codex_count;
// The shown list lines and the selected entry's texts.
extern char journal_lines[journal_list_lines][journal_line_size];
extern char journal_texts[journal_text_count][journal_text_size];
// The journal's list bar.
extern scroll_bar journal_list_bar;

// Window-relative buttons.
constexpr rect journal_close_rect{533, 622, 579, 668};
constexpr rect journal_delete_rect{526, 260, 542, 320};  // hit when 259 < x < 320, 525 < y < 542

// Opens the journal on a page (2 the instructions), returning to mode.
// Only in plain exploring or combat, but for the instructions, which open
// over anything.
void open_journal_window(int page, int mode);

// Its click routine (100 / 101 close; -1 a click at the window-relative
// point).
void handle_journal_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_journal_window(rect window);

// Sets the list range of the page, fills the list lines from the first
// shown line and the right side from the selected entry.
void build_journal_lists();

// Closes nothing: frees the journal picture and empties every list, text
// and page setting (start-up and tests).
void reset_journal_window();
