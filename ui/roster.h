// The roster (a movable frame with one portrait per present party member)
// and the quick bar (15 buttons and the combat button at the bottom of the
// game area). The keyboard presses the same buttons through the same
// routines by passing an index instead of a point.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int quick_bar_button_count = 15;
constexpr int quick_bar_width = 914;
// A button whose icon is this is never pressed.
constexpr int16_t quick_bar_no_icon = 54;
// Button states.
constexpr int16_t quick_button_usable = 0;
constexpr int16_t quick_button_disabled = 2;
constexpr int16_t quick_button_none = -1;

// The character the quick bar acts for (-1 none), set every frame.
extern int16_t interface_char;
// The buttons relative to the bar's top-left, their icons and states.
extern rect quick_bar_rects[quick_bar_button_count];
extern int16_t quick_bar_icons[quick_bar_button_count];
extern int16_t quick_bar_states[quick_bar_button_count];
// The combat button relative to the bar's top-left.
constexpr rect quick_bar_combat_rect{8, 406, 68, 466};

// Pieces of the roster frame and of a portrait, relative to their top-left.
constexpr rect roster_toggle_rect{5, 15, 19, 30};
constexpr rect roster_handle_rect{3, 9, 22, 127};
constexpr rect portrait_inventory_rect{5, 6, 38, 39};
constexpr rect portrait_stats_rect{62, 6, 95, 40};
constexpr rect portrait_health_rect{3, 103, 96, 114};
constexpr rect portrait_vitality_rect{3, 115, 96, 126};
constexpr rect portrait_picture_rect{5, 25, 93, 113};

// The screen rectangle of a party slot's portrait (all zero when it is not
// shown).
rect roster_entry_rect(int slot);

// Places the quick bar's buttons and zeroes their press timers (start-up).
void init_quick_bar_rects();

// Once per frame: the character the bar serves and its buttons' icons and
// states.
void update_quick_bar();

// Presses quick-bar button index (0..14, 110 the combat button; -1 the button
// under the window-relative point); true when the bar took it.
bool click_quick_bar(int index, int right_button, int x, int y);

// The roster frame and its click (true when taken; starts moving the roster).
void draw_roster_frame(rect window);
bool move_roster_window(int x, int y);
// A party slot's portrait and its click (key -1 a click at the window-relative
// point).
void draw_roster_entry(rect window, int slot);

// Frees the portraits the roster keeps per party slot (start-up and tests).
void forget_roster_portraits();
bool click_roster_entry(int slot, int key, int x, int y);
// The status effect icons of a character in a row from a screen point, with
// a "Turns Remaining" mouseover for the one under the pointer.
void draw_status_list(int c, int x, int y);
void draw_status_tooltip(int c, int status);
// The quick bar.
void draw_quick_bar(rect window);
// Two bursts of `count` particles of the kind, one at each end of the
// Peace button of the quick bar.
void peace_button_burst(int count, int kind);

// The character becomes the subject of the open screens that follow a
// portrait click.
void select_portrait_character(int slot);
