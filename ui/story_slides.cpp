#include "ui/story_slides.h"

// Not built yet: the story window with its pictures and fading lines.
void open_story_window(int, int) {}

// Not built yet: moves to the next slide or closes the story.
void handle_story_click(int, int, int) {}
