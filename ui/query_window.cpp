/*
 * Runs the query window (window type 27), one modal page whose content follows query_kind: a lock
 * question, a list of a character's abilities to use or to put on the quick bar, a new quest's
 * text, the difficulty choice or a tutorial page. open_query_window stores the kind, its argument,
 * the acting character and the ui mode to return to in shared globals. draw_query_window and
 * handle_query_window_click both branch on that kind, and close_query_window restores the saved
 * mode. The ability kinds read query_list, filled from the character's slots on opening or by
 * set_query_char; update_marks_and_quest_popup raises the page for a newly given quest.
 */
#include "ui/query_window.h"

#include <algorithm>
#include <cstdio>

#include "gamelib/input_device.h"
#include "script/script_instances.h"
#include "script/text_library.h"
#include "shell/sounds.h"
#include "ui/item_icons.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/story_slides.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "view/text_record.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

// Which page is shown; the drawing and click routines both switch on it.
int16_t query_kind = 0;
// The page's argument: a lock's object, a quick spell slot 0..3, or a quest or tutorial number.
int16_t query_arg = 0;
// The character whose abilities are listed, -1 when none.
int16_t query_char = -1;
// The ui mode that close_query_window puts back.
int16_t query_saved_mode = 0;
// The ability slots shown, one per row, packed from the front; -1 marks an empty row.
int16_t query_list[query_list_size];

namespace {

// The page of the query window that a newly given quest opens.
constexpr int quest_popup_page = 7;

constexpr int query_window_type = 27;
// Passed to begin_mouseover_text as the side of the anchor the box opens on.
constexpr int ability_mouseover_side = 3;  // right of the icon
constexpr int ability_mouseover_width = 300;
constexpr int button_sound = 11;
constexpr rect title_rect{5, 0, 29, 430};
constexpr rect text_rect{60, 40, 400, 400};
constexpr int first_difficulty_hint = 70;
// Indexed by world.difficulty, 0..3.
const char* const difficulty_names[4] = {"Casual", "Normal", "Hard", "Torment"};

// OK is key 100, or a plain click (key -1) on the OK button.
bool ok_pressed(int key, int x, int y) { return key == 100 || (key == -1 && rect_holds(mid_ok_rect, x, y)); }

// Packs the character's filled slots in slot order. For example, with abilities only in slots 0
// and 3 the list becomes {0, 3, -1, ...}. Every row is cleared first, so a bad character leaves
// the list empty.
void build_ability_list()
{
    for (int16_t& slot : query_list)
        slot = -1;
    if (query_char < 0 || query_char >= char_count)
        return;
    int n = 0;
    for (int slot = 0; slot < creature_ability_slot_count && n < query_list_size; ++slot)
        if (get_abil_in_slot(slot, query_char) >= 0)
            query_list[n++] = static_cast<int16_t>(slot);
}

// The ability row under the point, or the row the key names; -1 none.
int pressed_row(int key, int x, int y)
{
    // A row key picks a row directly: query_row_key + 2 gives row 2.
    if (key >= query_row_key && key < query_row_key + query_list_size)
        return key - query_row_key;
    // Any other key selects nothing; only a plain click is tested against the icons.
    if (key != -1)
        return -1;
    for (int row = 0; row < query_list_size; ++row)
        if (rect_holds(query_icon_rects[row], x, y))
            return row;
    return -1;
}

// Acts on the ability in the given row, after checking that the slot still holds one.
void choose_ability(int row)
{
    const int c = query_char;
    const int slot = query_list[row];
    if (c < 0 || c >= char_count || slot < 0)
        return;
    const int ability = get_abil_in_slot(slot, c);
    if (ability < 0)
        return;
    // Only using an ability needs the slot in range and the character in play; putting it in a
    // quick spell slot does not.
    if (query_kind == query_use_ability) {
        if (slot >= creature_ability_slot_count) {
            show_notice("Ability num out of range.", log_kind_warning);
            return;
        }
        if (!char_in_play(c))
            return;
    }
    // Used or put on the quick bar, the ability must be ready: not resting,
    // and no more vitality than is left (the refusal says which).
    if (!can_use_ability(c, slot, true, true, nullptr))
        return;
    // The kind and argument are read before closing; afterwards ui_mode is forced to none rather
    // than the mode that close_query_window restored.
    const int kind = query_kind;
    const int arg = query_arg;
    close_query_window();
    play_sound(button_sound, 255);
    ui_mode = ui_mode_none;
    if (kind == query_quick_spell) {
        // Stores only for quick spell slots 0..3; any other argument closes the window without a
        // change.
        if (arg >= 0 && arg < 4)
            chars[c].quick_spells[arg] = static_cast<int16_t>(slot);
        return;
    }
    // Any other kind starts choosing a target for the ability.
    begin_target_selection(c, slot, ability, -1);
    // A nonzero first-time flag in group 3 is set to 2 once an ability is used.
    if (get_sdf(sdf_first_time_group, 3) != 0)
        set_flag(sdf_first_time_group, 3, 2);
}

// The difficulty names sit on odd rows 1, 3, 5 and 7, so row 5 gives (5 - 1) / 2 = difficulty 2. A
// choice closes the page and opens story window 10 with argument 171.
void choose_difficulty(int x, int y)
{
    for (int row = 1; row <= 7; row += 2) {
        if (!rect_holds(query_row_rects[row], x, y))
            continue;
        world.difficulty = static_cast<uint16_t>((row - 1) / 2);
        close_query_window();
        play_sound(button_sound, 255);
        ui_mode = ui_mode_none;
        open_story_window(10, 171);
        return;
    }
}

// The zone object of a lock question: the argument names it as 1000 + index
// or by its index.
int lock_object() { return query_arg >= 1000 ? query_arg - 1000 : query_arg; }

// Calls party_has_item with true once for each tool the object needs, then runs the object's
// script at state 103.
void pick_lock()
{
    const int object = lock_object();
    close_query_window();
    for (int n = get_obj_num_tools_needed(object); n > 0; --n)
        party_has_item(tool_item_type, true);
    run_object_script_state(object, 103);
}

// True when a member's char_id % 4 is 1 or 3, the classes the lock text names.
bool party_has_lock_class()
{
    for (int i = 0; i < party_slot_count; ++i)
        if (char_exists(i) && (chars[i].char_id % 4 == 1 || chars[i].char_id % 4 == 3))
            return true;
    return false;
}

// Writes the lock question; a '|' in the text separates lines. The note about extra lockpicks is
// added only when no member is of those classes.
void lock_text(char* out, size_t size)
{
    const int have = num_of_item(tool_item_type);
    const int need = get_obj_num_tools_needed(lock_object());
    char have_text[32], need_text[32];
    auto picks = [](int n, char* buffer, size_t length) {
        if (n == 1)
            std::snprintf(buffer, length, "one lockpick");
        else
            std::snprintf(buffer, length, "%d lockpicks", n);
    };
    picks(have, have_text, sizeof have_text);
    picks(need, need_text, sizeof need_text);
    std::snprintf(out, size, "You currently have %s, and it would take %s to succeed.|%s%s", have_text, need_text,
                  need == 1 ? "Do you use a lockpick?" : "Do you use the lockpicks?",
                  party_has_lock_class() ? ""
                                         : "||(Since you don't have a Shadowwalker or a Sorceress in your group, it "
                                           "will take extra lockpicks to do this.)");
}

// Draws library strings first .. first + count - 1, each starting text_line_height + 10 pixels
// below the previous one, then the optional closing line.
void draw_library_paragraphs(int first, int count, int library, screen_point at, const char* last)
{
    rect area = text_rect;
    char text[512];
    for (int k = 0; k < count; ++k) {
        get_text_string(first + k, library, text);
        draw_text_in_rect_at(0, text, 14, 31, 29, 29, area, at);
        area.top = static_cast<int16_t>(area.top + text_line_height + 10);
    }
    if (last != nullptr)
        draw_text_in_rect_at(0, last, 14, 31, 29, 29, area, at);
}

// A character not in play gets a warning and no rows.
void draw_ability_rows(screen_point at)
{
    const int c = query_char;
    if (c < 0 || c >= char_count || !char_in_play(c)) {
        show_notice("Inactive creature given as ability user.", log_kind_warning);
        return;
    }
    // The mouse is made relative to the window so that it can be tested against the row
    // rectangles.
    const int px = KInputDevice::GetMouseX() - at.x;
    const int py = KInputDevice::GetMouseY() - at.y;
    for (int row = 0; row < query_list_size; ++row) {
        const int slot = query_list[row];
        if (slot < 0)
            continue;
        if (slot >= creature_ability_slot_count) {
            show_notice("Abil slot out of range.", log_kind_warning);
            continue;
        }
        const int ability = get_abil_in_slot(slot, c);
        if (ability < 0 || ability >= ability_type_count) {
            show_notice("Ability num out of range.", log_kind_warning);
            continue;
        }
        const rect cell = query_icon_rects[row];
        draw_panel(0, 1.0f, at, cell);
        const rect icon{static_cast<int16_t>(cell.top + at.y), static_cast<int16_t>(cell.left + at.x),
                        static_cast<int16_t>(cell.bottom + at.y), static_cast<int16_t>(cell.right + at.x)};
        draw_ability_icon(ability, icon);
        // The name on the icon's lower part, inside it (narrowed when a word
        // is wider than the icon), over a shade that keeps it readable on a
        // bright icon.
        const rect label{static_cast<int16_t>(cell.top + 2), static_cast<int16_t>(cell.left + 2),
                         static_cast<int16_t>(cell.bottom - 1), static_cast<int16_t>(cell.right - 2)};
        // The name is cut to ab_name_kept characters.
        char name[ab_name_kept + 1];
        std::snprintf(name, sizeof name, "%.*s", ab_name_kept, ability_types[ability].ab_name);
        const text_owner owner(icon, "ability icon");
        // A first pass with zero alpha only measures where the wrapped name falls; the shade is
        // then sized to those lines, and the second pass draws the name over it.
        set_draw_alpha(0.0f);
        const rect lines = draw_centred_lines_at(name, 10, 31, 29, 29, label, at, true);
        set_draw_alpha(1.0f);
        // The shade starts one pixel above the name but never above the icon's inner edge.
        fill_rect(0, 0, 0, 0.7f,
                  rect{std::max<int16_t>(static_cast<int16_t>(lines.top - 1), static_cast<int16_t>(icon.top + 2)),
                       static_cast<int16_t>(icon.left + 2), static_cast<int16_t>(icon.bottom - 2),
                       static_cast<int16_t>(icon.right - 2)});
        draw_centred_lines_at(name, 10, 31, 29, 29, label, at, true);
        // While abil_locked is nonzero, the ability's box is not raised.
        if (rect_holds(cell, px, py) && abil_locked == 0) {
            begin_mouseover_text(&cell, &at, ability_mouseover_side, ability_mouseover_width);
            add_mouseover_line(name);
            // The user, slot and ability are set before abil_place_in_mouseover, which adds the
            // ability's details to the open box.
            abil_set_user(c);
            abil_set_ability_slot(slot);
            abil_set_ability(ability);
            abil_place_in_mouseover();
        }
    }
    reset_draw_state();
}

void draw_difficulty_rows(screen_point at)
{
    const int px = KInputDevice::GetMouseX() - at.x;
    const int py = KInputDevice::GetMouseY() - at.y;
    for (int d = 0; d < 4; ++d) {
        const rect row = query_row_rects[1 + 2 * d];
        if (rect_holds(row, px, py)) {
            char hint[512];
            get_text_string(first_difficulty_hint + d, text_lib_hints, hint);
            begin_mouseover_text(&row, &at, ability_mouseover_side, ability_mouseover_width);
            add_mouseover_line(hint);
        }
        draw_panel(0, 1.0f, at, row);
        // The current difficulty is drawn in colour 31, the others in 29.
        draw_text_in_rect_at(1, difficulty_names[d], 14, 31, world.difficulty == d ? 31 : 29, 29, row, at);
    }
    reset_draw_state();
    // The note fills rows 9 to 13, below the four choices.
    const rect note{static_cast<int16_t>(query_row_rects[9].top), 40,
                    static_cast<int16_t>(query_row_rects[13].bottom), 400};
    draw_text_in_rect_at(0,
                         "Choose how difficult you would like Kelmor to be. You can also change the difficulty later "
                         "on the Game Settings window.",
                         14, 31, 29, 29, note, at);
}

const char* title_of(int kind)
{
    switch (kind) {
    case query_pick_lock:
        return "Picking Locks";
    case query_use_ability:
        return "Use What Ability?";
    case query_quick_spell:
        return "Put What Ability In Quick Spell Slot?";
    case query_new_quest:
        return "New Quest";
    case query_difficulty:
        return "Select Difficulty";
    default:
        return "";
    }
}

} // namespace

// If the window fails to open, both the ui mode and the saved mode are put back as they were, and
// kind, argument and character are left untouched.
void open_query_window(int kind, int arg, const char*)
{
    const auto previous_saved_mode = query_saved_mode;
    // A caller may set the window's own mode before opening it (the new-quest
    // page does, from plain play only): that mode is no place to return to.
    const bool mode_set_for_window = ui_mode == ui_mode_query && !window_is_open(query_window_type);
    // Example: the quest popup sets ui_mode_query before calling, so the saved mode becomes
    // ui_mode_none and closing returns to plain play.
    query_saved_mode = mode_set_for_window ? ui_mode_none : ui_mode;
    ui_mode = ui_mode_query;
    open_window(query_window_type, mid_window_rect.right, mid_window_rect.bottom);
    if (!window_is_open(query_window_type)) {
        ui_mode = query_saved_mode;
        query_saved_mode = previous_saved_mode;
        return;
    }
    query_kind = static_cast<int16_t>(kind);
    query_arg = static_cast<int16_t>(arg);
    // The acting character is the one whose combat turn it is, otherwise the first selected
    // member.
    query_char = static_cast<int16_t>(game_mode == game_mode_combat ? combat_turn_char : first_selected_pc());
    if (kind == query_use_ability || kind == query_quick_spell)
        build_ability_list();
}

void set_query_char(int c)
{
    query_char = static_cast<int16_t>(c);
    // The list is rebuilt only while an ability page is open.
    if (window_is_open(query_window_type) && (query_kind == query_use_ability || query_kind == query_quick_spell))
        build_ability_list();
}

void close_query_window()
{
    ui_mode = query_saved_mode;
    reset_all_timers();
    close_window(query_window_type);
}

void handle_query_window_click(int key, int x, int y)
{
    // Key 101 cancels any page; the Cancel button is clickable only on the lock page, the one page
    // that draws it.
    const bool cancel = key == 101 || (key == -1 && query_kind == query_pick_lock && rect_holds(mid_cancel_rect, x, y));
    if (cancel) {
        play_sound(button_sound, 255);
        // Leaving the difficulty page, whether by cancelling or by OK, abandons the new game and
        // returns to the title.
        const bool abandon_new_game = query_kind == query_difficulty;
        close_query_window();
        if (abandon_new_game)
            game_mode = game_mode_title;
        return;
    }
    // The lock page takes only OK and Cancel.
    if (query_kind == query_pick_lock) {
        if (ok_pressed(key, x, y)) {
            play_sound(button_sound, 255);
            pick_lock();
        }
        return;
    }
    if (ok_pressed(key, x, y)) {
        play_sound(button_sound, 255);
        const bool abandon_new_game = query_kind == query_difficulty;
        close_query_window();
        if (abandon_new_game)
            game_mode = game_mode_title;
        return;
    }
    // Rows are tested only after OK, so a click on the OK button never picks an ability.
    if (query_kind == query_use_ability || query_kind == query_quick_spell) {
        const int row = pressed_row(key, x, y);
        if (row >= 0)
            choose_ability(row);
        return;
    }
    if (query_kind == query_difficulty && key == -1)
        choose_difficulty(x, y);
}

void draw_query_window(rect window)
{
    draw_window_frame(window_frame_middle, window.left, window.top);
    const screen_point at{window.left, window.top};
    draw_ok_button(at, mid_ok_rect);
    if (query_kind == query_pick_lock)
        draw_cancel_button(at, mid_cancel_rect);
    // The first size from 24, 18 and 15 that fits is used for the title.
    const int16_t title_size = size_to_fit(1, title_of(query_kind), title_rect, {24, 18, 15});
    draw_text_in_rect_at(1, title_of(query_kind), title_size, 31, 29, 29, title_rect, at);
    switch (query_kind) {
    case query_pick_lock: {
        char text[512];
        lock_text(text, sizeof text);
        draw_text_in_rect_at(0, text, 14, 31, 29, 29, text_rect, at);
        break;
    }
    case query_use_ability:
    case query_quick_spell:
        draw_ability_rows(at);
        break;
    case query_new_quest:
        // A quest's three paragraphs are 3q .. 3q + 2 of the quest library.
        draw_library_paragraphs(3 * query_arg, 3, text_lib_quests, at,
                                "(To see the quests you currently have, open the Journal screen.)");
        break;
    case query_difficulty:
        draw_difficulty_rows(at);
        break;
    case query_tutorial:
        // Tutorial page n is hint strings 3n + 100 .. 3n + 102.
        draw_library_paragraphs(3 * query_arg + 100, 3, text_lib_hints, at, nullptr);
        break;
    default:
        break;
    }
}

void update_marks_and_quest_popup()
{
    // 1.
    for (int c = 0; c < char_count; ++c)
        if (creature_is_present(chars[c]) && chars[c].pos.layer == world.current_layer)
            refresh_status_marks(c);
    // 2.
    if (ui_mode != ui_mode_none)
        return;
    // Only the first quest in status 1 is raised per call; the next waits for a later call made
    // while no other mode is active.
    for (int q = 0; q < quest_count; ++q) {
        if (world.quest_status[q] != 1)
            continue;
        // Setting the query mode first makes open_query_window save ui_mode_none as the mode to
        // return to.
        ui_mode = ui_mode_query;
        open_query_window(quest_popup_page, q, "");
        // The quest counts as announced only once its page is up: a page
        // that could not open is tried again a second later.
        if (window_is_open(query_window_type))
            world.quest_status[q] = 2;
        return;
    }
}
