/*
 * Runs two modal windows: a confirm box (type 24) whose question, or OK-only notice, is picked by
 * confirm_kind, and the in-game menu (type 26). open_confirm_window saves the current interface
 * mode in saved_ui_mode and switches to confirm mode. Pressing OK or Cancel closes the box first,
 * which restores that mode, and then runs the kind's action, which may open another window. Menu
 * rows close the menu before opening their follow-up, so a confirm box opened from it saves mode
 * none to return to. Key codes 100 and up stand for buttons, and -1 for a mouse click at x, y.
 */
#include "ui/yes_no_box.h"

#include <cstring>

#include "script/scenario_loader.h"
#include "script/text_library.h"
#include "shell/frame_loop.h"
#include "shell/saved_games.h"
#include "shell/sounds.h"
#include "ui/hints.h"
#include "ui/layout_rects.h"
#include "ui/party_choice.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/settings_window.h"
#include "ui/title_screen.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/party.h"
#include "world/rules_reset.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

// Kinds at or above first_notice_kind are notices with only an OK button.
int16_t confirm_kind = 0;
// Loaded from picture 203 when the menu opens and freed when it closes.
KGraphic* game_menu_picture = nullptr;
// While nonzero, menu rows play their sound but run no action.
uint8_t game_menu_page_flag = 0;
// -1 means no row; reset on open and after each menu click or key.
int16_t game_menu_hover_row = -1;

namespace {

constexpr int confirm_window_type = 24;
constexpr int game_menu_window_type = 26;
constexpr int button_sound = 11;

constexpr rect menu_title_rect{5, 0, 29, 430};

screen_point top_left(const rect& window) { return screen_point{window.left, window.top}; }

void stop_play()
{
    play_running = 0;
    quit_flag = 1;
}

void back_to_title()
{
    reset_game_world();
    reload_zone_sheets(false, false);
    setup_title_screen();
    ambient_sound_delay = 0;
    update_ambient_sounds();
}

// Runs after the box has closed and ui_mode is restored, so windows opened here save that mode
// rather than confirm mode.
void confirm_ok(int kind)
{
    switch (kind) {
    case 1:
        back_to_title();
        return;
    case 2:
        // Only slots 0..19 are saved; any other value saves nothing.
        if (save_window_slot >= 0 && save_window_slot < 20)
            save_game(save_window_slot, save_window_title());
        return;
    case 3:
        // The game ends once the save window closes, unless it refused to
        // open (its notice says why) and play goes on.
        open_save_load_window(0, 0);
        save_quit_afterwards = window_is_open(save_load_window_type) ? 1 : 0;
        return;
    case 4:
        stop_play();
        return;
    case 7:
        close_party_pick_window();
        return;
    case 8:
        // The zone is left (autosaved, its leaving work done) only once a
        // destination is chosen on the map: Escape there keeps the party
        // where it stands.
        open_travel_map();
        return;
    case 9:
        pending_zone = 0;
        pending_zone_entry = 3;
        pending_zone_layer = 0;
        return;
    case scen_data_notice_kind:
        scen_data_problem[0] = 0;
        return;
    case 10:
        // Gains apply only for a valid party index that holds a character.
        if (interface_char >= 0 && interface_char < party_slot_count && char_exists(interface_char))
            apply_level_stat_gains(chars[interface_char]);
        return;
    default:
        return;
    }
}

void confirm_cancel(int kind)
{
    // Cancel on kind 3 quits without saving; cancel on kind 8 sets world.menu_word to 200. Other
    // kinds only close.
    if (kind == 3)
        stop_play();
    else if (kind == 8)
        world.menu_word = 200;
}

void menu_row_action(int row)
{
    // Label rows 1, 4 and 7 never reach here; unlisted rows do nothing.
    switch (row) {
    case 0:
        close_game_menu();
        return;
    case 2:
    case 3:
        close_game_menu();
        // Row 2 passes 0 and row 3 passes 1; rows 5 and 6 pass 0 and 1 to the settings window the
        // same way.
        open_save_load_window(0, row == 3 ? 1 : 0);
        return;
    case 5:
    case 6:
        close_game_menu();
        open_settings_window(row == 6 ? 1 : 0);
        return;
    case 8:
        close_game_menu();
        open_confirm_window(1);
        return;
    case 9:
        close_game_menu();
        // In combat, quitting is kind 4 (stop at once); elsewhere kind 3 offers to save first.
        open_confirm_window(game_mode == game_mode_combat ? 4 : 3);
        return;
    default:
        return;
    }
}

// The overwrite question goes back to the saving mode, but the save window
// closed when it asked: with no window left to take the keys, play goes on.
void leave_closed_save_mode()
{
    // right == 0 is get_window_rect's all-zero result when no save window slot exists.
    if (ui_mode == ui_mode_saving && get_window_rect(save_load_window_type).right == 0)
        ui_mode = ui_mode_none;
}

bool label_row(int row) { return row == 1 || row == 4 || row == 7; }

} // namespace

void open_confirm_window(int kind)
{
    // Kind 3 leads to the save window, so the save header is filled and the thumbnail cleared
    // before the box opens.
    if (kind == 3) {
        fill_save_header();
        clear_save_thumbnail();
    }
    // Kept so that, when the table is full and no slot opens, both modes go back to what they
    // were; confirm_kind is left unchanged too.
    const int16_t previous_saved_mode = saved_ui_mode;
    saved_ui_mode = ui_mode;
    ui_mode = ui_mode_confirm;
    open_window(confirm_window_type, small_window_rect.right, small_window_rect.bottom);
    if (!window_is_open(confirm_window_type)) {
        ui_mode = saved_ui_mode;
        saved_ui_mode = previous_saved_mode;
        return;
    }
    confirm_kind = static_cast<int16_t>(kind);
}

void open_leave_game_box() { open_confirm_window(4); }

void show_scen_data_problem()
{
    // Only when problem text is pending and no other mode owns input; the notice's OK clears the
    // text, so it shows once.
    if (scen_data_problem[0] != 0 && ui_mode == ui_mode_none)
        open_confirm_window(scen_data_notice_kind);
}

void close_confirm_window()
{
    // The mode is restored only if it is still confirm mode, leaving any mode set meanwhile in
    // place.
    if (ui_mode == ui_mode_confirm)
        ui_mode = saved_ui_mode;
    reset_all_timers();
    close_window(confirm_window_type);
}

void handle_confirm_click(int key, int x, int y)
{
    // Read before closing, since the action runs after the window is gone.
    const int kind = confirm_kind;
    // Key 100 is OK; -1 with a point inside small_ok_rect is a mouse press on it.
    if (key == 100 || (key == -1 && rect_holds(small_ok_rect, x, y))) {
        play_sound(button_sound, 255);
        close_confirm_window();
        confirm_ok(kind);
        leave_closed_save_mode();
        return;
    }
    // Notices have no Cancel: key 101 and clicks outside OK do nothing.
    if (kind >= first_notice_kind)
        return;
    if (key == 101 || (key == -1 && rect_holds(small_cancel_rect, x, y))) {
        play_sound(button_sound, 255);
        close_confirm_window();
        confirm_cancel(kind);
        leave_closed_save_mode();
    }
}

void draw_small_window_buttons(rect window, bool with_cancel)
{
    const screen_point at = top_left(window);
    draw_ok_button(at, small_ok_rect);
    if (with_cancel)
        draw_cancel_button(at, small_cancel_rect);
}

void draw_confirm_window(rect window)
{
    draw_window_frame(window_frame_small, window.left, window.top);
    draw_small_window_buttons(window, confirm_kind < first_notice_kind);
    char question[scen_data_problem_size + 64];
    if (confirm_kind == scen_data_notice_kind) {
        // The error lines are long: they take the box's whole width and
        // height above the button.
        KELMOR_FORMAT(question, "Scenario data error|%s", scen_data_problem);
        // Box-relative area ending 6 pixels above the OK button; sizes are tried from 16 down to
        // 10.
        const rect area{20, 24, static_cast<int16_t>(small_ok_rect.top - 6), 346};
        const int16_t size = size_to_fit(0, question, area, {16, 14, 12, 10});
        draw_text_in_rect_at(0, question, size, 31, 29, 29, area, top_left(window));
        return;
    }
    get_text_string(confirm_kind, text_lib_dialogs, question);
    rect area = small_text_rect;
    // A question over 100 characters starts 15 pixels above small_text_rect's top.
    if (std::strlen(question) > 100) {
        area.top = static_cast<int16_t>(area.top - 15);
        area.bottom = static_cast<int16_t>(area.bottom - 15);
    }
    // A question too long for the large font at the box's width is drawn
    // smaller, so that it stays above the buttons.
    const int16_t size = size_to_fit(0, question, area, {24, 16, 14, 12});
    draw_text_in_rect_at(0, question, size, 31, 29, 29, area, top_left(window));
}

void open_game_menu()
{
    // Opens only from exploring or combat while no other mode is active.
    if (!exploring_or_combat() || ui_mode != ui_mode_none)
        return;
    clear_save_thumbnail();
    if (game_menu_picture == nullptr)
        load_graphic(game_menu_picture, 203);
    game_menu_page_flag = 0;
    ui_mode = ui_mode_game_menu;
    game_menu_hover_row = -1;
    // The sound is not restarted if it is already playing.
    if (!sound_is_playing(button_sound))
        play_sound(button_sound, 255);
    open_window(game_menu_window_type, mid_window_rect.right, mid_window_rect.bottom);
    // With no free slot, the mode goes back to none so input is not left in menu mode.
    if (!window_is_open(game_menu_window_type))
        ui_mode = ui_mode_none;
}

void close_game_menu()
{
    ui_mode = ui_mode_none;
    reset_all_timers();
    // Freed here, so the next open_game_menu loads it again.
    free_graphic(game_menu_picture);
    close_window(game_menu_window_type);
}

void handle_game_menu_click(int key, int x, int y)
{
    // Escape closes the menu as it closes every question window (it is not
    // row 1, a label).
    if (key == 101) {
        play_sound(button_sound, 255);
        close_game_menu();
        game_menu_hover_row = -1;
        return;
    }
    for (int row = 0; row < game_menu_buttons; ++row) {
        // Row keys are 100 + row; a click counts when it lands inside the row's button rectangle.
        const bool pressed = key == 100 + row || (key == -1 && rect_holds(game_menu_button_rects[row], x, y));
        if (!pressed)
            continue;
        // Label rows end the search with no action and no sound.
        if (label_row(row))
            break;
        if (game_menu_page_flag == 0)
            menu_row_action(row);
        play_sound(button_sound, 255);
        break;
    }
    // Cleared after any click or key, whether or not a row was pressed.
    game_menu_hover_row = -1;
}

void draw_game_menu(rect window)
{
    draw_window_frame(window_frame_middle, window.left, window.top);
    const screen_point at = top_left(window);
    draw_text_in_rect_at(1, "Kelmor", 24, 31, 29, 29, menu_title_rect, at);
    for (int row = 0; row < game_menu_buttons; ++row) {
        // Row pieces lie 28 pixels apart, each 23 tall and 288 wide: row 2 is taken from 57 to 80.
        const rect piece{static_cast<int16_t>(1 + 28 * row), 1, static_cast<int16_t>(24 + 28 * row), 289};
        draw_graphic_offset(game_menu_picture, 0, 0, at, piece, game_menu_button_rects[row]);
    }
}
