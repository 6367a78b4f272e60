#include "ui/story_slides.h"

// Not built yet: the story window with its pictures and fading lines.
void open_story_window(int, int) {}
