// The story window: opening pages, defeat and the closing slides.
#pragma once

#include "world/rect.h"

// Opens the story window of a kind with its first picture.
void open_story_window(int kind, int picture);

// The story window's click routine.
void handle_story_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_story_window(rect window);
