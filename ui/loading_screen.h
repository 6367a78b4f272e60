// The loading screen: one whole frame drawn and presented at once while long
// work runs in the middle of a frame (zone entry, loading a saved game, a new
// campaign): a large picture, the tip panel and the progress bar with the
// step's text.
#pragma once

class KGraphic;

// The two halves (700 x 1000 each) of the loading picture, held from the
// first step of a sequence until free_loading_screen.
extern KGraphic* loading_pictures[2];
// The number of the picture held; -1 none.
extern int loading_picture_number;

// Draws and presents one frame at percent 0..100 with the step's text and
// the title (a tip) in the panel.
void draw_loading_screen(int percent, const char* step, const char* title);

// Releases the two picture halves.
void free_loading_screen();

// The progress bar's source rectangles on its sheet (interface picture 132):
// empty bar and filled bar, 336 x 34 each.
constexpr int loading_bar_width = 336;
constexpr int loading_bar_empty_top = 588;
constexpr int loading_bar_full_top = 623;
