/*
 * Turns key presses and mouse buttons into game actions. handle_key_down sends each key down a
 * fixed order: the quit key, the Ctrl shortcuts, then the title, the travel map, combat's wait
 * command, plain play's commands, target choosing and last the open modal screen. Each frame-loop
 * pass, poll_mouse_and_modifiers reads every key's state and takes at most one queued change per
 * mouse button, and track_mouse_buttons turns each press and release pair into a click or the end
 * of a drag. read_clock_at_pass_start, frame_shown and end_input_pass bracket each pass, so
 * presses made during a stall or before a frame appears are dropped.
 */
#include "shell/input_dispatch.h"

#include <cstdlib>
#include <cstring>

#include "gamelib/input_device.h"
#include "platform/virtual_keys.h"
#include "shell/frame_loop.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "shell/startup.h"
#include "ui/char_creation.h"
#include "ui/conversation.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/medals_window.h"
#include "ui/party_choice.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/settings_window.h"
#include "ui/shop.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/text_field.h"
#include "ui/title_screen.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/draw_list.h"
#include "view/floating_text.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/settings_record.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

// Refilled on each poll for all 256 virtual keys from platform::async_key_state; the bit
// platform::key_held_bit marks a key held or tapped since the last poll.
uint16_t key_state[256] = {};
uint8_t tab_held = 0;
uint8_t shift_held = 0;
uint8_t ctrl_held = 0;
uint8_t alt_held = 0;
// Set when a press is taken and cleared only once the release has been handled as a click or as
// the end of a drag selection.
uint8_t left_button_down = 0;
uint8_t right_button_down = 0;
// Where the press happened, in window pixels. A release within click_slop of it on both axes
// counts as a click.
press_point left_press_point = {};
press_point right_press_point = {};
uint8_t drag_select_active = 0;
rect drag_rect = {};
// Set by the first quick-load press; only a second press while it is set loads the quicksave.
uint8_t quickload_armed = 0;
// The world point under the left press, worked out at press time so later scrolling does not move
// it.
world_point left_press_world = {};

namespace {

constexpr uint32_t vk_tab = 0x09;
// For example, a press at (100,100) and a release at (125,130) is a click; a release at (131,100)
// is not.
constexpr int click_slop = 30;
constexpr int quicksave_slot = 18;
// The letter codes run on one by one from key_a, so a+18 is S and a+14 is O: the Ctrl+S and Ctrl+O
// shortcuts.
constexpr int32_t key_s = key_a + 18;
constexpr int32_t key_o = key_a + 14;

void clear_plain_notice()
{
    // Only a notice of kind -1 is cleared; notices of any other kind stay up.
    if (notice_kind == -1)
        show_notice_at(-1, "", 0, 0);
}

// The n-th (0-based) available party member, or -1.
int nth_available_member(int n)
{
    // Scans the eight party slots and skips unavailable ones. For example, with only members 0 and
    // 2 available, n=1 gives 2 and n=2 gives -1.
    for (int c = 0; c < 8; ++c) {
        if (!char_is_available(c))
            continue;
        if (n-- == 0)
            return c;
    }
    return -1;
}

// A Select Char key: 0..4, or -1 when the key is none of them.
int select_char_key(int32_t key)
{
    // Relies on the five Select Char commands having consecutive numbers.
    for (int k = key_cmd_select_char_1; k <= key_cmd_select_char_5; ++k)
        if (key_command_pressed(k, key))
            return k - key_cmd_select_char_1;
    return -1;
}

void select_only(int c)
{
    // A -1 from nth_available_member (fewer members than the key's number) leaves the selection as
    // it was.
    if (c < 0)
        return;
    clear_selection();
    add_to_selection(c);
}

void quick_load_pressed()
{
    if (quickload_armed == 0) {
        quickload_armed = 1;
        show_notice("Load Quicksave: This will cause you to lose your progress. Press F4 again to load your "
                    "Quicksave game.",
                    log_kind_normal);
        return;
    }
    quickload_armed = 0;
    // The headers are read again first, so a quicksave made since the last read is seen; a null
    // header means the slot is empty.
    read_slot_headers();
    if (slot_headers[quicksave_slot] != nullptr)
        load_saved_game(quicksave_slot);
    else
        show_notice("Quicksave: Nothing in quicksave slot. Press F3 to quicksave game.", log_kind_normal);
}

// The current character: the acting one in combat, else the first selected.
int current_character()
{
    if (game_mode == game_mode_combat && combat_turn_char >= 0)
        return combat_turn_char;
    return first_selected_pc();
}

void open_character_window()
{
    const int c = first_selected_pc();
    const char_record* r = char_at(c);
    if (r == nullptr)
        return;
    // Opens the creation window in its mode 1 when the character has training points to spend,
    // else in mode 3.
    open_char_creation_window(r->training_points > 0 ? 1 : 3, c);
}

// The key commands of plain play, in their order; true when one took the key.
bool plain_play_key(int32_t key)
{
    // Select Char keys pick party members only while exploring; in combat they fall through to the
    // later commands.
    if (game_mode == game_mode_exploring) {
        const int n = select_char_key(key);
        if (n >= 0) {
            select_only(nth_available_member(n));
            return true;
        }
    }
    if (key_command_pressed(key_cmd_get_item, key) || key_command_pressed(key_cmd_inventory, key)) {
        click_quick_bar(3, 0, 0, 0);
        return true;
    }
    // Quick-bar button 110 both starts and ends combat, so each binding is honoured only in the
    // mode where that button makes sense.
    if ((game_mode == game_mode_exploring && key_command_pressed(key_cmd_start_combat, key)) ||
        (game_mode == game_mode_combat && key_command_pressed(key_cmd_end_combat, key))) {
        click_quick_bar(110, 0, 0, 0);
        return true;
    }
    if (key_command_pressed(key_cmd_switch_weapon, key)) {
        const char_record* r = char_at(current_character());
        // Clicks the button of the other attack mode: mode 0 goes to button 1, any other mode to
        // button 0. The key is taken even when there is no current character.
        if (r != nullptr)
            click_quick_bar(r->attack_mode == 0 ? 1 : 0, 0, 0, 0);
        return true;
    }
    if (key_command_pressed(key_cmd_use_ability, key)) {
        click_quick_bar(2, 0, 0, 0);
        return true;
    }
    // The quick spell and item commands are consecutive and map onto quick-bar buttons from 7 up,
    // so the first quick spell is button 7.
    for (int k = key_cmd_quick_spell_1; k <= key_cmd_quick_item_4; ++k) {
        if (key_command_pressed(k, key)) {
            click_quick_bar(k - key_cmd_quick_spell_1 + 7, 0, 0, 0);
            return true;
        }
    }
    if (key_command_pressed(key_cmd_instructions, key)) {
        click_quick_bar(5, 0, 0, 0);
        return true;
    }
    // Shift+Return opens the typed-command entry unless the settings turn typed commands off.
    if (key == key_return && shift_down()) {
        if (settings.typed_commands_off != 0)
            show_notice("Cheat codes have been deactivated. To learn how to turn them back on, go to Thornwick "
                        "Software's web site and look at the Kelmor tech support page.",
                        log_kind_normal);
        else
            open_text_entry(-1, 0, text_entry_command);
        return true;
    }
    // Escape opens the game menu whatever the Game Menu key is bound to.
    if (key == key_escape || key_command_pressed(key_cmd_game_menu, key)) {
        open_game_menu();
        return true;
    }
    if (key_command_pressed(key_cmd_character, key)) {
        open_character_window();
        return true;
    }
    if (key_command_pressed(key_cmd_quick_save, key)) {
        if (game_mode == game_mode_combat)
            show_notice("Can't Quicksave during combat.", log_kind_normal);
        else
            quicksave();
        return true;
    }
    if (key_command_pressed(key_cmd_quick_load, key)) {
        quick_load_pressed();
        return true;
    }
    if (key_command_pressed(key_cmd_journal, key)) {
        click_quick_bar(4, 0, 0, 0);
        return true;
    }
    if (key_command_pressed(key_cmd_text_console, key)) {
        // Toggles between 0 and 1; any positive value goes to 0.
        world.notices_to_log = world.notices_to_log > 0 ? 0 : 1;
        return true;
    }
    return false;
}

void cancel_targeting()
{
    const int user = abil_get_user();
    if (user >= 0)
        float_text(user, "Cancelled");
    add_string_to_log("Action cancelled.", log_kind_normal);
    // The lock is cleared before the reset and the mode is set back to none, so the next click is
    // not read as a target.
    abil_locked = 0;
    abil_reset();
    ui_mode = ui_mode_none;
}

// Escape and Return as a screen's cancel and confirm codes; 0 for other keys.
int screen_code(int32_t key)
{
    // 101 is the cancel code and 100 the confirm code that the screens' click routines take.
    if (key == key_escape)
        return 101;
    if (key == key_return)
        return 100;
    return 0;
}

void type_into(text_field* field, int32_t key)
{
    // Delete removes the character before the cursor, the same as Backspace. A key_to_char result
    // of 255 means the key types nothing.
    if (key == key_backspace || key == key_delete) {
        text_field_backspace(field);
        return;
    }
    const uint8_t c = key_to_char(key);
    if (c != 255)
        text_field_type_char(field, static_cast<char>(c));
}

// The response 0..7 a key picks in a conversation, or -1.
int talk_response_key(int32_t key)
{
    // Letters a..h give 0..7, as do 1..8 on the top row or the keypad; 0 and 9 give -1.
    if (key >= key_a && key < key_a + 8)
        return key - key_a;
    for (int n = 1; n <= 8; ++n)
        if (key == key_digit_0 + n || key == key_pad_0 + n)
            return n - 1;
    return -1;
}

// The modal screens whose keys are only Return, Escape and their own codes,
// with the click routine each goes to.
struct coded_screen {
    int16_t mode;
    void (*click)(int key, int x, int y);
};
// The first entry whose mode matches ui_mode takes the key; any key other than Return or Escape is
// dropped for these screens.
constexpr coded_screen coded_screens[] = {
    {ui_mode_game_menu, handle_game_menu_click}, {ui_mode_confirm, handle_confirm_click},
    {ui_mode_journal, handle_journal_click},     {ui_mode_shop, handle_shop_click},
    {ui_mode_story, handle_story_click},         {ui_mode_party_pick, handle_party_pick_click},
};

// A key in a modal screen goes to that screen's click routine.
void modal_screen_key(int32_t key)
{
    const int code = screen_code(key);
    for (const coded_screen& screen : coded_screens) {
        if (screen.mode == ui_mode) {
            if (code != 0)
                screen.click(code, 0, 0);
            return;
        }
    }
    switch (ui_mode) {
    case ui_mode_inventory: {
        // Escape and Return both send code 1. The select keys a..o send 100 onward, so the third
        // select key sends 102.
        if (code != 0) {
            inventory_click(1, 1, 0, 0);
            return;
        }
        for (int k = key_cmd_select_key_a; k <= key_cmd_select_key_o; ++k) {
            if (key_command_pressed(k, key)) {
                inventory_click(100 + k - key_cmd_select_key_a, 1, 0, 0);
                return;
            }
        }
        const int n = select_char_key(key);
        if (n >= 0)
            select_only(nth_available_member(n));
        return;
    }
    case ui_mode_char_creation:
    case ui_mode_char_training:
        if (code != 0) {
            handle_char_creation_click(code, 0, 0);
        } else if (text_field* name = creation_name_field(); name != nullptr) {
            type_into(name, key);
        }
        return;
    case ui_mode_medals:
        if (code != 0)
            close_medals_window();
        return;
    case ui_mode_talking: {
        // Responses: letters a..h or the number keys 1..8 pick responses
        // 0..7 (codes 200..207).
        if (code != 0) {
            handle_talk_click(code, 0, 0);
            return;
        }
        const int response = talk_response_key(key);
        if (response >= 0)
            handle_talk_click(200 + response, 0, 0);
        return;
    }
    // Saving and loading share the save-name field.
    case ui_mode_saving:
    case ui_mode_loading:
        if (code != 0)
            handle_save_load_click(code, 0, 0);
        else
            type_into(save_name_field, key);
        return;
    case ui_mode_text_entry:
        if (code != 0)
            handle_text_entry(code, 0, 0);
        else
            type_into(text_entry_field, key);
        return;
    case ui_mode_query: {
        if (code != 0) {
            handle_query_window_click(code, 0, 0);
            return;
        }
        // Select Char keys pick query rows, from query_row_key up.
        const int n = select_char_key(key);
        if (n >= 0)
            handle_query_window_click(query_row_key + n, 0, 0);
        return;
    }
    case ui_mode_settings:
        // Every key reaches the shortcut capture first, Escape and Return included, before those
        // two close or confirm the window.
        capture_shortcut_key(key);
        if (code != 0)
            handle_settings_click(code, 0, 0);
        return;
    default:
        return;
    }
}

void title_key(int32_t key)
{
    // With no screen open, any key first sends code 200 to the title. Instructions then opens the
    // journal's page 2, Wait sends 110, and quick load loads the quicksave only when the slot
    // holds one.
    if (ui_mode == ui_mode_none) {
        title_click(200, 0, 0);
        if (key_command_pressed(key_cmd_instructions, key)) {
            open_journal_window(2, 0);
        } else if (key_command_pressed(key_cmd_wait, key)) {
            title_click(110, 0, 0);
        } else if (key_command_pressed(key_cmd_quick_load, key)) {
            read_slot_headers();
            if (slot_headers[quicksave_slot] != nullptr)
                load_saved_game(quicksave_slot);
        }
        return;
    }
    // A screen open over the title (character creation's name field, the
    // settings window's shortcut capture) takes every key, as in play.
    modal_screen_key(key);
}

} // namespace

bool key_command_pressed(int k, int32_t key)
{
    // An out-of-range command number matches no key; otherwise the key must match both the bound
    // key and that binding's modifiers.
    if (k < 0 || k >= key_command_count)
        return false;
    return key_matches_shortcut(settings.key_bindings[k], key, settings.key_binding_mods[k]);
}

bool handle_ctrl_key(int32_t key)
{
    // Ctrl+S opens the save window only in exploring or combat with no modal screen up, but the
    // key is taken either way. Ctrl+O opens the load window from any mode.
    if (key == key_s) {
        if (exploring_or_combat() && !modal_mode())
            open_save_load_window(ui_mode, 0);
        return true;
    }
    if (key == key_o) {
        open_save_load_window(ui_mode, 1);
        return true;
    }
    return false;
}

void handle_key_down(int32_t key)
{
    // A press of the quit key becomes a close request, and the key itself does nothing else.
    if (quit_key_pressed != 0) {
        quit_key_pressed = 0;
        handle_quit_request();
        return;
    }
    // The settings window is left out so that a Ctrl combination can be captured as a binding;
    // cutscenes and running abilities also get no Ctrl shortcuts.
    if (ui_mode != ui_mode_settings && control_down() && cutscene_active == 0 && abil_running == 0 && handle_ctrl_key(key))
        return;
    if (key == key_escape || key == key_return)
        clear_plain_notice();

    if (game_mode == game_mode_title) {
        title_key(key);
        return;
    }
    if (game_mode == game_mode_travel_map) {
        // The travel map is given only the cancel and confirm codes; other keys reach it as 0.
        handle_travel_map_key(screen_code(key));
        return;
    }
    if (!exploring_or_combat())
        return;

    if (game_mode == game_mode_combat && !modal_mode() && key_command_pressed(key_cmd_wait, key)) {
        const char_record* r = char_at(combat_turn_char);
        // Wait ends the acting character's turn only on a player's turn with that character not
        // busy; otherwise the key goes on to the checks below.
        if (r != nullptr && players_turn(combat_turn_char) && !char_is_busy(combat_turn_char)) {
            set_second_notice("");
            ui_mode = ui_mode_none;
            end_char_turn(combat_turn_char);
            return;
        }
    }

    if (ui_mode == ui_mode_none) {
        // During a cutscene, keys in plain play are dropped.
        if (cutscene_active == 0)
            plain_play_key(key);
        return;
    }
    if (choosing_target()) {
        // While choosing a friendly target, Select Char keys change the selection; Escape cancels
        // any targeting and other keys are dropped.
        if (ui_mode == ui_mode_target_friend) {
            const int n = select_char_key(key);
            if (n >= 0) {
                select_only(nth_available_member(n));
                return;
            }
        }
        if (key == key_escape)
            cancel_targeting();
        return;
    }
    modal_screen_key(key);
}

namespace {

// How many button changes had been taken in when the last pass ended.
uint32_t changes_at_pass_end = 0;
// Set while presses are ignored until the frame loop shows a frame, with
// the first change that is ignored.
uint8_t presses_ignored = 0;
uint32_t ignored_from = 0;

} // namespace

void ignore_presses_until_frame_shown()
{
    // Only the first call records the mark, so repeated calls before a frame is shown keep the
    // earliest one.
    if (presses_ignored == 0)
        ignored_from = platform::button_changes_noted();
    presses_ignored = 1;
}

void read_clock_at_pass_start()
{
    // When read_frame_clock answers true, presses still held that arrived since the last pass
    // ended are dropped.
    if (read_frame_clock())
        platform::drop_held_button_presses_since(changes_at_pass_end);
    if (presses_ignored != 0)
        platform::drop_button_presses_since(ignored_from);
}

void frame_shown()
{
    // Presses up to the moment the frame appears are dropped once more and the flag is cleared, so
    // presses made after the frame is shown are kept.
    if (presses_ignored != 0)
        platform::drop_button_presses_since(ignored_from);
    presses_ignored = 0;
}

void end_input_pass()
{
    // Marks where the next pass's held-press drop starts counting.
    changes_at_pass_end = platform::button_changes_noted();
}

void poll_mouse_and_modifiers()
{
    // Every key press since the last poll counts, however short: a tap made
    // between two polls reads as held now.
    for (int v = 0; v < 256; ++v)
        key_state[v] = platform::async_key_state(v);
    // Clears the tap memory after reading, so the next poll sees only newer taps.
    platform::forget_key_presses();
    // Each poll takes one change of a button, in the order they came, so
    // a press and release made between two polls is a click, and two such
    // clicks in one slow frame are two, each handled in a poll of its own.
    // With no change waiting, the button is as it is held now.
    auto next = [](uint32_t vk, bool& pressed, button_moves& moves) {
        platform::button_change c;
        if (!platform::next_button_change(vk, c)) {
            // With nothing queued, the button's state is read from the key_state just polled.
            pressed = (key_state[vk] & platform::key_held_bit) != 0;
            return;
        }
        platform::take_button_change(vk);
        pressed = c.down;
        if (c.down)
            moves.pressed = true, moves.press_x = c.x, moves.press_y = c.y;
        else
            moves.released = true, moves.release_x = c.x, moves.release_y = c.y;
    };
    bool left_pressed = false, right_pressed = false;
    button_moves left, right;
    next(platform::vk_lbutton, left_pressed, left);
    next(platform::vk_rbutton, right_pressed, right);
    // Tab counts only in exploring or combat, below the modal modes or while a window is being
    // moved.
    const bool tab_allowed = exploring_or_combat() && (ui_mode < ui_mode_modal_first || moving_a_window());
    tab_held = tab_allowed && key_down_in_poll(vk_tab) ? 1 : 0;
    ctrl_held = control_down() ? 1 : 0;
    shift_held = shift_down() ? 1 : 0;
    alt_held = alt_down() ? 1 : 0;
    track_mouse_buttons(left_pressed, right_pressed, KInputDevice::GetMouseX(), KInputDevice::GetMouseY(), left,
                        right);
}

void track_mouse_buttons(bool left_pressed, bool right_pressed, int x, int y, const button_moves& left,
                         const button_moves& right)
{
    if (left_button_down == 0) {
        // A press taken from the queue counts though a long pause was noted
        // (those still held when the stuck game went on were dropped); a
        // button held through the pause counts only once it has been let go.
        if (left_pressed && (long_pause == 0 || left.pressed)) {
            // The queued press position is used rather than the current pointer, so a fast move
            // after the press does not shift the press point.
            const int px = left.pressed ? left.press_x : x, py = left.pressed ? left.press_y : y;
            left_press_point = {static_cast<int16_t>(px), static_cast<int16_t>(py)};
            left_press_world = screen_to_world({px, py});
            left_button_down = 1;
        }
        // The pause mark is cleared once the left button is seen up, so later presses count
        // normally.
        if (!left_pressed)
            long_pause = 0;
    } else if (!left_pressed) {
        const int rx = left.released ? left.release_x : x, ry = left.released ? left.release_y : y;
        // A drag selection takes priority over a click. A release beyond click_slop with no drag
        // selection running does nothing.
        if (drag_select_active != 0)
            finish_drag_select();
        else if (std::abs(rx - left_press_point.x) <= click_slop && std::abs(ry - left_press_point.y) <= click_slop)
            handle_left_click(rx, ry);
        left_button_down = 0;
        drag_select_active = 0;
    }

    // The right button keeps no pause check and no world point; it only tests for a click.
    if (right_button_down == 0) {
        if (right_pressed) {
            const int px = right.pressed ? right.press_x : x, py = right.pressed ? right.press_y : y;
            right_press_point = {static_cast<int16_t>(px), static_cast<int16_t>(py)};
            right_button_down = 1;
        }
    } else if (!right_pressed) {
        const int rx = right.released ? right.release_x : x, ry = right.released ? right.release_y : y;
        if (std::abs(rx - right_press_point.x) <= click_slop && std::abs(ry - right_press_point.y) <= click_slop)
            handle_right_click(rx, ry);
        right_button_down = 0;
    }
}

void handle_left_click(int x, int y)
{
    // Presses outside the game area are ignored. click_windows (0 for the left button) gets first
    // refusal.
    if (!rect_holds(game_area, x, y))
        return;
    clear_plain_notice();
    if (click_windows(0, x, y))
        return;
    if (game_mode == game_mode_title) {
        if (ui_mode == ui_mode_none)
            title_click(-1, x, y);
        return;
    }
    if (!exploring_or_combat())
        return;
    if (moving_a_window()) {
        // A click while a window is being moved ends the move and is not passed on.
        ui_mode = ui_mode_none;
        return;
    }
    if (cutscene_active != 0 || modal_mode())
        return;
    // The map takes left clicks in plain play and in every target mode from target_friend to
    // target_last.
    if (ui_mode == ui_mode_none || (ui_mode >= ui_mode_target_friend && ui_mode <= ui_mode_target_last)) {
        const world_point w = screen_to_world({x, y});
        map_left_click(x, y, w.x, w.y);
    }
}

void handle_right_click(int x, int y)
{
    if (click_windows(1, x, y))
        return;
    if (!exploring_or_combat())
        return;
    if (moving_a_window()) {
        ui_mode = ui_mode_none;
        return;
    }
    // The map takes right clicks in plain play and in the target modes from target_friend to
    // target_object, outside cutscenes.
    if (cutscene_active == 0 && (ui_mode == ui_mode_none || (ui_mode >= ui_mode_target_friend && ui_mode <= ui_mode_target_object))) {
        const world_point w = screen_to_world({x, y});
        map_right_click(x, y, w.x, w.y);
    }
}

void update_hover_thing()
{
    hover_thing = static_cast<int16_t>(find_thing_at_point(KInputDevice::GetMouseX(), KInputDevice::GetMouseY()));
}

void clear_hover_thing()
{
    hover_thing = -1;
}

void reset_input_dispatch()
{
    std::memset(key_state, 0, sizeof key_state);
    tab_held = shift_held = ctrl_held = alt_held = 0;
    // -1 marks that no key press modifiers have been recorded.
    key_press_modifiers = -1;
    left_button_down = right_button_down = 0;
    left_press_point = right_press_point = press_point{};
    left_press_world = world_point{};
    drag_select_active = 0;
    drag_rect = rect{};
    hover_thing = -1;
    quickload_armed = 0;
    // The change mark starts at the current count, so button changes noted before the reset never
    // fall inside the first pass's held-press drop.
    changes_at_pass_end = platform::button_changes_noted();
    presses_ignored = 0;
    ignored_from = 0;
}
