// The party choice window (type 39, ui_mode 34): which of the four
// companions (character ids 4..7) travel with the main character. While it
// is open the companions are out of the party; on closing the picked ones
// join next to the leader and the others leave.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int companion_count = 4;

struct party_pick_state {
    int16_t picks[companion_count];  // 0 not picked, 1 picked, 2 required
    int16_t max_picks;
};
extern party_pick_state party_pick;

// Opens the party choice: up to max_picks companions, one required (0..3,
// -1 none).
void open_party_pick_window(int max_picks, int required);

// The party choice window's click routine (100 OK).
void handle_party_pick_click(int key, int x, int y);

// Closes the window and rebuilds the party from the picks.
void close_party_pick_window();

// Draws the window into its rectangle.
void draw_party_pick_window(rect window);
// Where companion i's picture shows in the window drawn in the rectangle.
rect party_pick_picture_rect(int i, rect window);

// Companions picked now (required ones count).
int party_picks_made();

// State and pictures back to the start of a run.
void reset_party_pick();
