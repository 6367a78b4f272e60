// The query window: one middle-sized window for short questions (picking a
// lock, choosing an ability, a new quest, the difficulty, tutorial pages),
// acting for one character.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int16_t query_pick_lock = 2;
constexpr int16_t query_use_ability = 3;
constexpr int16_t query_quick_spell = 4;
constexpr int16_t query_new_quest = 7;
constexpr int16_t query_difficulty = 8;
constexpr int16_t query_tutorial = 16;

constexpr int query_list_size = 24;

extern int16_t query_kind;
extern int16_t query_arg;
extern int16_t query_char;
// The interface mode the window returns to.
extern int16_t query_saved_mode;
// Kinds 3 and 4: the ability slots listed, one per row (-1 none).
extern int16_t query_list[query_list_size];

// Opens the query window of a kind with its argument (the text is not
// read).
void open_query_window(int kind, int arg, const char* text);
void close_query_window();
// The one-second tick: the lasting status marks of present characters
// kept in step with their statuses; with no screen up, the first newly given
// quest opens its page in the query window and becomes known (a page that
// cannot open leaves the quest new, for the next second).
void update_marks_and_quest_popup();
// The character the window acts for from now on (a portrait click); an open
// ability list is built anew for it.
void set_query_char(int c);
// Key codes of the ability rows: query_row_key + n picks row n (the Select
// Char keys give rows 0 to 4), apart from Return's 100 (OK) and Escape's 101.
constexpr int query_row_key = 200;

// The query window's click routine (query_row_key + n picks row n, 100 OK,
// 101 closes).
void handle_query_window_click(int key, int x, int y);
// Draws the window into its rectangle.
void draw_query_window(rect window);
