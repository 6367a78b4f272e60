// The start-up display dialog: the display modes the monitor offers, and the
// player's choice of size, windowed play and graphics detail.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelib/display_dialog.h"
#include "gamelib/window.h"

constexpr int display_mode_list_max = 50;

struct listed_display_mode {
    int32_t width;
    int32_t height;
};

extern listed_display_mode display_modes[display_mode_list_max];
extern int16_t display_mode_count;

// Fills the list from the current mode and the monitor's modes: those of the
// given depth at least 1024 x 600, the current mode first, each size once, at
// most 50. True when any was listed.
bool list_display_modes(const KDisplayMode* current, const std::vector<KDisplayMode>& modes, int bits);

// The same from the monitor.
bool enum_display_modes(int bits);

// The dialog's texts and lists, with the settings' size and detail selected.
KDisplayDialogSetup startup_dialog_setup();

// OK: the chosen size (the first when none), windowed, always-start and
// detail (the first when none) go into the settings.
void apply_startup_dialog_choice(const KDisplayDialogChoice& choice);

// Shows the dialog; OK stores the choices in the settings, Quit sets
// quit_flag. With no desktop to show it on, the settings stay as they are.
void run_startup_dialog();
