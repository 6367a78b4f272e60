// The story window: opening pages, defeat and the closing slides.
#pragma once

// Opens the story window of a kind with its first picture.
void open_story_window(int kind, int picture);

// The story window's click routine.
void handle_story_click(int key, int x, int y);
