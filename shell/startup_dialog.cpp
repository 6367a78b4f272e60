/*
 * Lists the display's modes for the start-up dialog and turns the dialog's answer into settings.
 * enum_display_modes fills display_modes and display_mode_count from the current mode and the
 * monitor's modes. startup_dialog_setup turns that list into the dialog's size lines, and
 * apply_startup_dialog_choice maps the chosen index back into the same list, so the list must not
 * change between the two. run_startup_dialog shows the dialog, applies OK and sets quit_flag on
 * Quit.
 */
#include "shell/startup_dialog.h"

#include <cstdio>

#include "gamelib/desktop.h"
#include "shell/frame_loop.h"
#include "world/settings_record.h"

listed_display_mode display_modes[display_mode_list_max];
int16_t display_mode_count = 0;

namespace {

bool qualifies(const KDisplayMode& m, int bits)
{
    // The depth must match exactly; 1024 x 600 is the smallest size listed.
    return static_cast<int>(m.bitsPerPixel) == bits && m.width >= 1024 && m.height >= 600;
}

// Duplicates are judged by width and height only, so modes differing only in depth or refresh rate
// appear once.
bool listed(const KDisplayMode& m)
{
    for (int i = 0; i < display_mode_count; ++i)
        if (display_modes[i].width == static_cast<int32_t>(m.width) &&
            display_modes[i].height == static_cast<int32_t>(m.height))
            return true;
    return false;
}

void add(const KDisplayMode& m)
{
    // No bounds check here: list_display_modes adds the current mode only to an empty list and
    // checks the limit before every other add.
    display_modes[display_mode_count++] = {static_cast<int32_t>(m.width), static_cast<int32_t>(m.height)};
}

} // namespace

bool list_display_modes(const KDisplayMode* current, const std::vector<KDisplayMode>& modes, int bits)
{
    // Each call replaces the list, so a 16-bit pass after a failed 32-bit one starts empty.
    display_mode_count = 0;
    // The current mode goes first, so index 0, the fallback selection, is the size shown now when
    // it qualifies.
    if (current != nullptr && qualifies(*current, bits))
        add(*current);
    for (const KDisplayMode& m : modes) {
        if (display_mode_count >= display_mode_list_max)
            break;
        if (qualifies(m, bits) && !listed(m))
            add(m);
    }
    return display_mode_count > 0;
}

bool enum_display_modes(int bits)
{
    KDisplayMode current{};
    // Without a current mode only the monitor's list is used.
    bool have_current = KDesktop::GetCurrentMode(current);
    return list_display_modes(have_current ? &current : nullptr, KDesktop::GetModes(), bits);
}

KDisplayDialogSetup startup_dialog_setup()
{
    KDisplayDialogSetup s;
    s.caption = "Kelmor";
    s.heading = "Kelmor Screen Size";
    s.question = "How large would you like the Kelmor game screen to be? Press 'OK' to start the game.";
    s.size_group = "Resolution";
    s.size_selected = 0;
    for (int i = 0; i < display_mode_count; ++i) {
        char line[32];
        // 32 bytes hold two int32 values of up to 11 characters each plus " x ".
        std::snprintf(line, sizeof line, "%d x %d", display_modes[i].width, display_modes[i].height);
        s.sizes.emplace_back(line);
        // The stored size selects its line; a size not listed leaves the first line selected.
        if (display_modes[i].width == settings.window_width && display_modes[i].height == settings.window_height)
            s.size_selected = i;
    }
    s.detail_group = "Graphics Settings (Change if game is slow.)";
    s.details = {"Draw All Graphics (Default)", "Partial Graphics", "Minimum Graphics (Old Machines)"};
    // A stored detail above 2 selects the first, default choice.
    s.detail_selected = settings.graphics_detail <= 2 ? settings.graphics_detail : 0;
    s.windowed_label = "Play Game in Window";
    s.windowed = settings.windowed != 0;
    s.always_label = "Always Start in this Mode";
    s.always = settings.skip_startup_dialog != 0;
    s.note = "(You can change this later in the in-game Settings window.)";
    s.ok_label = "OK";
    s.quit_label = "Quit";
    return s;
}

void apply_startup_dialog_choice(const KDisplayDialogChoice& choice)
{
    // With no modes listed the stored size stays; an index outside the list takes the first size.
    if (display_mode_count > 0) {
        int size = choice.size >= 0 && choice.size < display_mode_count ? choice.size : 0;
        settings.window_width = static_cast<uint16_t>(display_modes[size].width);
        settings.window_height = static_cast<uint16_t>(display_modes[size].height);
    }
    settings.windowed = choice.windowed ? 1 : 0;
    settings.skip_startup_dialog = choice.always ? 1 : 0;
    int detail = choice.detail >= 0 && choice.detail <= 2 ? choice.detail : 0;
    settings.graphics_detail = static_cast<uint16_t>(detail);
    // dialog_detail_word is 1 only for the minimum-graphics choice, index 2.
    settings.dialog_detail_word = detail == 2 ? 1 : 0;
}

void run_startup_dialog()
{
    KDisplayDialogChoice choice;
    switch (KDisplayDialog::Show(startup_dialog_setup(), choice)) {
    case KDisplayDialogResult::ok:
        apply_startup_dialog_choice(choice);
        break;
    case KDisplayDialogResult::quit:
        quit_flag = 1;
        break;
    // With no dialog to show, the settings stay as loaded and start-up goes on.
    case KDisplayDialogResult::unavailable:
        break;
    }
}
