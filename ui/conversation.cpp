#include "ui/conversation.h"
#include "world/stand_in_calls.h"

// Not built yet: checks the modes and the dialogue script, finds the node,
// keeps the mode, opens the talk window and places the node's texts.
void begin_talk_mode(int, int, bool, int, const char*)
{
}

// Not built yet: picks a response of the conversation or leaves it.
void handle_talk_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_talk_click", a0, a1, a2);
}

// Not built yet: draws the window into its rectangle.
void draw_talk_window(rect) {}

// Not built yet: clears the conversation window's work area.
void clear_talk_work_area() {}
