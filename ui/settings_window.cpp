/*
 * Runs the settings window as two pages over one working copy of the settings record.
 * open_settings_window copies the settings in use and records the world's difficulty.
 * handle_settings_click and capture_shortcut_key change only the copy, except difficulty, which is
 * written to the world at once. draw_settings_window shows whichever page settings_page names.
 * close_settings_window either puts the copy into use and saves it, or drops it and puts the
 * opening difficulty back; both input handlers first check that ui_mode is the settings mode.
 */
#include "ui/settings_window.h"

#include <cstdio>

#include "shell/key_names.h"
#include "shell/settings_file.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "ui/layout_rects.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/party.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

// Which page is shown and takes clicks; open_settings_window turns any requested page other than
// the keyboard one into the options page.
int16_t settings_page = 0;
settings_record settings_working_copy{};
int16_t settings_waiting_command = -1;
// world.difficulty when the window opened; Cancel writes it back, and OK compares against it to
// decide whether creatures are re-levelled.
int16_t settings_difficulty_at_open = 0;

// Row i of the keyboard page edits command keyboard_row_commands[i]; the list skips some command
// numbers, so a row index is never used as a command number directly.
const int16_t keyboard_row_commands[keyboard_command_rows] = {
    1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 21, 23, 24, 25, 26, 27, 28, 29, 30,
    35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};

namespace {

constexpr int click_sound = 11;
constexpr int difficulty_levels = 4;
// Window-relative left edge of each option's value text; the label keeps the whole row rectangle.
constexpr int16_t value_column = 400;
// Characters below this index are left alone when a changed difficulty re-levels creatures on OK.
constexpr int first_creature = 8;
constexpr rect help_rect{500, 70, 545, 560};

// A settings-page row: its label, the record field it steps and the names of
// the field's values (a heading or a button has no field).
struct settings_row {
    // Index into settings_row_rects; rows 5 and 13 have no entry, so nothing is drawn or clickable
    // there.
    int row;
    const char* label;
    // The uint16_t member this row steps through; null for headings, the difficulty row and the
    // keyboard button, which click_option_row handles apart.
    uint16_t settings_record::*field;
    // Unused trailing names stay null, which is how value_count finds how many values the field
    // has.
    const char* values[3];
};
// Order matters only for hit testing: the first entry whose rectangle holds a click takes it.
constexpr settings_row option_rows[] = {
    {0, "Gameplay Settings", nullptr, {}},
    {1, "Difficulty:", nullptr, {}},
    {2, "Scrolling Speed:", &settings_record::scroll_speed, {"Normal", "Fast", "Slow"}},
    {3, "Warning Before Pause In Combat:", &settings_record::no_end_turn_confirm, {"On", "Off"}},
    {4, "Set Keyboard Shortcuts", nullptr, {}},
    {6, "Graphics and Game Window Size", nullptr, {}},
    {7, "Resolution and Window Size:", &settings_record::skip_startup_dialog, {"Ask at Startup", "Use Current Setting"}},
    {8, "Graphics Extra Details:", &settings_record::graphics_detail, {"Draw All", "Don't Draw"}},
    {9, "Game Area Size:", &settings_record::game_area_size, {"Normal", "Small", "Whole Window"}},
    {10, "Color Depth at Startup:", &settings_record::dialog_detail_word,
     {"Use Default", "Always Use 16 Bit", "Always Use 32 Bit"}},
    {11, "Full Combat Grid:", &settings_record::show_combat_grid, {"Don't Draw", "Draw"}},
    {12, "Game Text Size:", &settings_record::larger_text, {"Default", "Larger"}},
    {14, "Sound Settings", nullptr, {}},
    {15, "Sound Volume:", &settings_record::sound_volume, {"Off", "Quiet", "Normal"}},
    {16, "Background Sounds:", &settings_record::background_sounds_off, {"On", "Off"}},
};
constexpr const char* difficulty_names[difficulty_levels] = {"Casual", "Normal", "Hard", "Torment"};

// Counts leading non-null names, e.g. {"On", "Off"} gives 2 because the third slot is
// zero-initialised.
int value_count(const settings_row& r)
{
    int n = 0;
    while (n < 3 && r.values[n] != nullptr)
        ++n;
    return n;
}

// Heading rows are drawn larger and in other colours; their clicks do nothing since they have no
// field.
bool is_heading(int row)
{
    return row == 0 || row == 6 || row == 14;
}

void click()
{
    play_sound(click_sound, 255);
}

// Clears both the key and its modifiers in the working copy only; out-of-range command numbers are
// ignored.
void remove_binding(int command)
{
    if (command < 0 || command >= key_command_count)
        return;
    settings_working_copy.key_bindings[command] = 0;
    settings_working_copy.key_binding_mods[command] = 0;
}

void click_option_row(const settings_row& r)
{
    // Difficulty goes straight into the world, not only the copy, so it takes effect while the
    // window is open; close_settings_window undoes it on Cancel. Before a game reaches exploring
    // mode the row does nothing.
    if (r.row == 1) {
        if (game_mode < game_mode_exploring)
            return;
        // Cycles through the four levels, e.g. 3 (Torment) plus 1 wraps to 0 (Casual).
        const uint16_t next = static_cast<uint16_t>((world.difficulty + 1) % difficulty_levels);
        world.difficulty = next;
        settings_working_copy.word_6 = next;
        return;
    }
    // The keyboard button switches pages without leaving the window and drops any half-entered
    // shortcut.
    if (r.row == 4) {
        settings_page = settings_page_keyboard;
        settings_waiting_command = -1;
        return;
    }
    if (r.field == nullptr)
        return;
    uint16_t& value = settings_working_copy.*r.field;
    const int count = value_count(r);
    // Steps to the next value and wraps, e.g. Game Area Size 2 goes to 0; a stored value at or
    // past the count also lands on 0, pulling bad data back into range.
    value = static_cast<uint16_t>(value + 1 >= count ? 0 : value + 1);
    // Only the game-area row plays the click sound here.
    if (r.row == 9)
        click();
}

void click_options_page(int key, int x, int y)
{
    // Keys 100 and 101 act as OK and Cancel; -1 means a mouse click at (x, y), and any other key
    // is ignored below.
    if (key == 100 || (key == -1 && rect_holds(big_ok_rect, x, y))) {
        click();
        close_settings_window(false);
        return;
    }
    if (key == 101 || (key == -1 && rect_holds(big_cancel_rect, x, y))) {
        click();
        close_settings_window(true);
        return;
    }
    if (key != -1)
        return;
    for (const settings_row& r : option_rows)
        if (rect_holds(settings_row_rects[r.row], x, y)) {
            click_option_row(r);
            return;
        }
}

void click_keyboard_page(int key, int x, int y)
{
    if (key == 100 || (key == -1 && rect_holds(big_ok_rect, x, y))) {
        click();
        close_settings_window(false);
        return;
    }
    // Tested before the Cancel check so that 101 while a command waits clears that command's
    // shortcut instead of closing the window; a mouse click on Cancel still closes it.
    if (key == 101 && settings_waiting_command >= 0) {
        remove_binding(settings_waiting_command);
        settings_waiting_command = -1;
        return;
    }
    if (key == 101 || (key == -1 && rect_holds(big_cancel_rect, x, y))) {
        click();
        close_settings_window(true);
        return;
    }
    if (key != -1)
        return;
    // A click on any command row while another command waits removes the waiting command's
    // shortcut, not the clicked one's; otherwise the clicked row's command starts waiting for a
    // key.
    for (int i = 0; i < keyboard_command_rows; ++i)
        if (rect_holds(keyboard_row_rects[i], x, y)) {
            click();
            if (settings_waiting_command >= 0) {
                remove_binding(settings_waiting_command);
                settings_waiting_command = -1;
            } else {
                settings_waiting_command = keyboard_row_commands[i];
            }
            return;
        }
    // The two buttons below the command list use entries keyboard_settings_row and
    // keyboard_restore_row of the same rectangle table.
    if (rect_holds(keyboard_row_rects[keyboard_settings_row], x, y)) {
        click();
        settings_page = settings_page_options;
        settings_waiting_command = -1;
    } else if (rect_holds(keyboard_row_rects[keyboard_restore_row], x, y)) {
        click();
        // Applied to the working copy only, so Cancel can still drop it.
        set_default_settings(settings_working_copy);
    }
}

void draw_options_page(screen_point at)
{
    // Cleared for each row so a row with no value to show draws nothing in the value column.
    char value[64];
    for (const settings_row& r : option_rows) {
        const rect& line = settings_row_rects[r.row];
        const bool heading = is_heading(r.row);
        draw_text_in_rect_at(2, r.label, heading ? 14 : 12, 31, heading ? 31 : 29, heading ? 20 : 29, line, at);
        value[0] = 0;
        if (r.row == 1) {
            // Until a game is in exploring mode the difficulty cannot change, so a hint replaces
            // its name; the modulo keeps an out-of-range difficulty from indexing past the names.
            if (game_mode < game_mode_exploring)
                kelmor::format_into(value, sizeof value, "%s", "Load a saved game to change this.");
            else
                kelmor::format_into(value, sizeof value, "%s", difficulty_names[world.difficulty % difficulty_levels]);
        } else if (r.field != nullptr) {
            const int v = settings_working_copy.*r.field;
            // A stored value with no name, e.g. 3 on a two-name row, shows no value text at all.
            if (v < value_count(r))
                kelmor::format_into(value, sizeof value, "%s", r.values[v]);
        }
        if (value[0] != 0)
            draw_text_in_rect_at(2, value, 12, 31, 27, 16, rect{line.top, value_column, line.bottom, line.right}, at);
    }
}

void draw_keyboard_page(screen_point at)
{
    char line[96];
    for (int i = 0; i < keyboard_command_rows; ++i) {
        const int c = keyboard_row_commands[i];
        // The waiting row is drawn with other colour arguments and a prompt in place of its
        // shortcut.
        const bool waiting = c == settings_waiting_command;
        if (waiting) {
            kelmor::format_into(line, sizeof line, "%s - Type Shortcut", key_command_names[c]);
        } else if (settings_working_copy.key_bindings[c] == 0) {
            kelmor::format_into(line, sizeof line, "%s - No Shortcut", key_command_names[c]);
        } else {
            char name[48];
            // A binding of 0 means no shortcut, so only a nonzero key is turned into a name.
            shortcut_name(settings_working_copy.key_bindings[c], settings_working_copy.key_binding_mods[c], name,
                          sizeof name);
            kelmor::format_into(line, sizeof line, "%s - %s", key_command_names[c], name);
        }
        draw_text_in_rect_at(2, line, 12, 31, waiting ? 0 : 29, waiting ? 0 : 29, keyboard_row_rects[i], at);
    }
    draw_text_in_rect_at(2, "Restore Defaults", 12, 31, 29, 29, keyboard_row_rects[keyboard_restore_row], at);
    draw_text_in_rect_at(2, "Edit Game Settings", 12, 31, 29, 29, keyboard_row_rects[keyboard_settings_row], at);
    // The help text follows whether a command is waiting, matching how the next key or click will
    // be used.
    draw_text_in_rect_at(0,
                         settings_waiting_command < 0
                             ? "Click on a command to change (or remove) the keyboard shortcut. Some combinations "
                               "(Control-O,S,Q and Shift-D) are reserved. Press the OK button when done."
                             : "Type the new keyboard shortcut, or press Escape to not have a shortcut. You can use "
                               "the Shift, Control, or Option key.",
                         10, 31, 29, 29, help_rect, at);
}

} // namespace

void open_settings_window(int page)
{
    settings_waiting_command = -1;
    // The copy is taken before the window opens, so every visit starts from the settings in use.
    settings_working_copy = settings;
    const int16_t previous_mode = ui_mode;
    // ui_mode is switched before open_window and put back if the window fails to open.
    ui_mode = ui_mode_settings;
    settings_page = page == settings_page_keyboard ? settings_page_keyboard : settings_page_options;
    open_window(settings_window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(settings_window_type)) {
        ui_mode = previous_mode;
        return;
    }
    // Recorded only once the window is really open, since close_settings_window restores it on
    // Cancel.
    settings_difficulty_at_open = static_cast<int16_t>(world.difficulty);
}

void close_settings_window(bool cancelled)
{
    close_window(settings_window_type);
    // Always returns to ui_mode_none rather than the mode active before opening.
    ui_mode = ui_mode_none;
    reset_all_timers();
    settings_waiting_command = -1;
    if (cancelled) {
        // Undoes the difficulty changes click_option_row wrote straight into the world; the
        // working copy is simply dropped.
        world.difficulty = static_cast<uint16_t>(settings_difficulty_at_open);
        return;
    }
    settings = settings_working_copy;
    // Recomputed because the copy may carry a new Game Area Size.
    compute_game_area();
    save_settings();
    if (settings.background_sounds_off == 0)
        update_ambient_sounds();
    else
        stop_looping_sounds();
    // Each existing character from first_creature up is re-levelled when the difficulty differs
    // from the one at opening.
    if (world.difficulty != settings_difficulty_at_open)
        for (int c = first_creature; c < char_count; ++c)
            if (char_exists(c))
                change_creature_level(0, chars[c]);
}

void handle_settings_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_settings)
        return;
    if (settings_page == settings_page_keyboard)
        click_keyboard_page(key, x, y);
    else
        click_options_page(key, x, y);
}

void capture_shortcut_key(int key)
{
    // Keys count only on the keyboard page while a command is waiting for one.
    if (ui_mode != ui_mode_settings || settings_page != settings_page_keyboard || settings_waiting_command < 0)
        return;
    // Escape is the key that clears the waiting command's shortcut; it is
    // never taken as a shortcut itself.
    if (key == key_escape)
        return;
    constexpr uint16_t mods[] = {shortcut_mod_shift, shortcut_mod_control, shortcut_mod_alt, shortcut_mod_none};
    // Tries every code 0..99 with each modifier, shift first and none last; the first match wins.
    // A key matching nothing leaves the command waiting.
    for (uint16_t code = 0; code < 100; ++code)
        for (uint16_t mod : mods) {
            if (!key_matches_shortcut(code, key, mod))
                continue;
            // A refused combination returns with the command still waiting, so the player can type
            // another key.
            const bool reserved = (mod == shortcut_mod_control && (code == 19 || code == 15 || code == 17)) ||
                                  (mod == shortcut_mod_shift && code == 4);
            if (reserved)
                return;
            settings_working_copy.key_bindings[settings_waiting_command] = code;
            settings_working_copy.key_binding_mods[settings_waiting_command] = mod;
            // Ends the wait so the next row click starts over.
            settings_waiting_command = -1;
            return;
        }
}

void draw_settings_window(rect window)
{
    const screen_point at{window.left, window.top};
    draw_window_frame(2, window.left, window.top);
    // The title follows the page; OK and Cancel are drawn on both pages.
    draw_text_in_rect_at(1, settings_page == settings_page_keyboard ? "Customize the Keyboard" : "Kelmor Settings", 24,
                         31, 29, 29, big_title_rect, at);
    if (settings_page == settings_page_keyboard)
        draw_keyboard_page(at);
    else
        draw_options_page(at);
    draw_ok_button(at, big_ok_rect);
    draw_cancel_button(at, big_cancel_rect);
}
