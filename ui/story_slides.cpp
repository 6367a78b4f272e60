#include "ui/story_slides.h"
#include "world/stand_in_calls.h"

// Not built yet: the story window with its pictures and fading lines.
void open_story_window(int, int) {}

// Not built yet: moves to the next slide or closes the story.
void handle_story_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_story_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_story_window(rect) {}
