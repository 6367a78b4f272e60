#include "ui/settings_window.h"
#include "world/stand_in_calls.h"

// Not built yet: keeps the mode and opens the settings window on the page.
void open_settings_window(int a0)
{
    note_stand_in_call("open_settings_window", a0);
}

// Not built yet: changes the settings or closes the window.
void handle_settings_click(int a0, int a1, int a2)
{
    note_stand_in_call("handle_settings_click", a0, a1, a2);
}

// Not built yet: binds the pressed key to the waiting command.
void capture_shortcut_key(int a0)
{
    note_stand_in_call("capture_shortcut_key", a0);
}

// Not built yet: draws the window into its rectangle.
void draw_settings_window(rect) {}
