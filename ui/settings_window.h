// The settings and keyboard window.
#pragma once

#include "world/rect.h"

// Opens the settings window on a page (0 game settings, 1 keyboard).
void open_settings_window(int page);

// Its click routine (100 OK, 101 Cancel).
void handle_settings_click(int key, int x, int y);

// Offers a pressed key to the command waiting for a new shortcut.
void capture_shortcut_key(int key);

// Draws the window into its rectangle.
void draw_settings_window(rect window);
