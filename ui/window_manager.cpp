#include "ui/window_manager.h"

#include "world/stand_in_calls.h"

uint16_t window_types[window_slot_count];
uint16_t window_shown[window_slot_count];
rect window_rects[window_slot_count];
int16_t saved_ui_mode = 0;

// Not built yet: every window closed, the table at its start state.
void windows_reset() {}

// Not built yet: the first free modal slot takes the type, centred.
void open_window(int, int, int) {}

// Not built yet: frees the type's slots and clears the hint boxes.
void close_window(int) {}

// Not built yet: the rectangle of the lowest slot holding the type.
rect get_window_rect(int) { return rect{0, 0, 0, 0}; }

// Not built yet: each shown window's draw routine in slot order.
void draw_windows() {}

// Not built yet: gives the click to the topmost shown window under the point
// whose click is taken in the current mode.
bool click_windows(int a0, int a1, int a2)
{
    note_stand_in_call("click_windows", a0, a1, a2);
    return false;
}

// Not built yet: places the roster, portraits, map, quick bar and log.
void update_hud_windows() {}

// Not built yet: the small, middle or big window backdrop.
void draw_window_frame(int, int, int) {}
