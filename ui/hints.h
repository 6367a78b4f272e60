// Tutorial hint boxes, the tutorial pages raised on a character's turn, the
// compass labels drawn while Tab is held, and the replacement of the main
// character's name placeholder "[N]" in drawn texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "view/primitives.h"
#include "world/rect.h"

constexpr int hint_box_count = 3;
constexpr int hint_text_size = 512;
// Hints 0..79 keep their state in the stuff-done flags of this group:
// 0 not enabled, 1 enabled or being shown, 2 and up done.
constexpr int hint_state_group = 102;
constexpr int hint_state_count = 80;

// A box's pointer line; x1 of -1 = no pointer.
struct hint_pointer {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

extern uint8_t hint_box_shown[hint_box_count];
extern rect hint_box_rects[hint_box_count];
extern char hint_box_texts[hint_box_count][hint_text_size];
extern hint_pointer hint_box_pointers[hint_box_count];
// The hint last raised: number x 100 + variant (-1 none), and whether its
// box has thrown its sparkles.
extern int32_t current_hint_id;
extern uint8_t hint_sparkled;

// Raises hint n (0..79) next to the anchor rectangle; each hint is shown
// at most once per game. With force a hint not yet enabled shows too.
void assert_hint(rect anchor, int n, bool force);

// Hides the three hint boxes.
void clear_hints();

// Hint boxes hidden and emptied, no hint remembered (start-up and tests).
void reset_hints();

// Box 0..2 with its text at the box rectangle moved by the offset, kept on
// screen; side 0..3 runs a pointer from the anchor's centre to the box's
// bottom, right, top or left edge, -1 none.
void place_hint_box(const char* text, int box, int side, screen_point offset, rect anchor, rect box_rect);

// Draws the shown boxes (after the windows).
void draw_hint_boxes();
// The boxes' step of each drawn frame, taken once the frame is composed: a
// newly raised hint's shown boxes throw their sparkles.
void step_hint_boxes();

// The four compass labels inside the game area (while Tab is held).
void draw_compass();

// Tutorial pages and hint 5 that the turn of a character under the player's
// control may raise.
void check_tutorial_hints(int ch);

