// The party choice window (companions joining and leaving).
#pragma once

#include "world/rect.h"

// Opens the party choice: up to max_picks companions, one required (-1
// none).
void open_party_pick_window(int max_picks, int required);

// The party choice window's click routine.
void handle_party_pick_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_party_pick_window(rect window);
