/*
 * Runs the window that lists the save slots and either writes the current game into one or loads
 * one back, and it also holds the whole load sequence. open_save_load_window sets the interface
 * mode, opens the window, reads every slot header and picks a starting slot.
 * handle_save_load_click then moves that choice or reaches press_ok, which saves (asking first
 * before writing over a used slot, unless quitting) or closes the window and calls
 * load_saved_game. save_window_slot, save_name_box, save_thumbnail_picture and
 * save_quit_afterwards are shared by these functions and by draw_save_load_window, which reads
 * them every frame. close_save_load_window frees the thumbnail, unhooks the name field and ends
 * the program when save_quit_afterwards is set.
 */
#include "ui/save_load_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gamelib/factory.h"
#include "gamelib/graphic.h"
#include "script/text_library.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/saved_games.h"
#include "shell/sounds.h"
#include "ui/hints.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/loading_screen.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/explored_bits.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

int16_t save_window_slot = -1;
// Cleared when save_game fails, so the close that follows does not quit. close_save_load_window
// also clears it after it raises quit_flag, so a later close does not quit again.
uint8_t save_quit_afterwards = 0;
text_field save_name_box{};
// Freed and replaced by make_thumbnail_texture and freed by close_save_load_window;
// draw_save_load_window skips it while it is null.
KGraphic* save_thumbnail_picture = nullptr;

namespace {

constexpr int click_sound = 11;
constexpr int overwrite_question = 2;
constexpr int tip_library = 9;
// get_text_string takes tip game_rand() % 34, so only tips 0 to 33 of library 9 are ever chosen.
constexpr int tip_count = 34;
// The texture is 256 by 256, but only its top 192 rows are drawn, scaled into thumbnail_rect; both
// shapes are 4:3.
constexpr int thumbnail_size = 256;
constexpr int thumbnail_rows = 192;
constexpr int16_t title_colour[3] = {31, 29, 29};
constexpr int16_t chosen_colour[3] = {31, 29, 15};
// Laid out top, left, bottom, right relative to the window, as every rect here is, so it is 120
// rows tall and 160 columns wide.
constexpr rect thumbnail_rect{40, 420, 160, 580};

// A slot that holds a save the window can show: a header that was read
// whole (a cut-short one is listed as empty).
bool slot_used(int slot)
{
    // The bounds are tested before indexing, so -1 (no choice) or any index past the list gives
    // false.
    return slot >= 0 && slot < save_list_slots && slot_headers[slot] != nullptr && slot_headers[slot]->valid != 0;
}

// The name field on the window's first text row, in screen coordinates.
rect name_field_frame(const rect& window)
{
    // The row's rect is window-relative. The height is fixed at 28 pixels rather than taken from
    // the row's bottom, so the field's panel reaches into the next row; the drawing code skips
    // that row for this reason.
    const rect& row = save_text_row_rects[0];
    return rect{static_cast<int16_t>(window.top + row.top), static_cast<int16_t>(window.left + row.left),
                static_cast<int16_t>(window.top + row.top + 28), static_cast<int16_t>(window.left + row.right)};
}

void set_name(const char* text)
{
    set_text_field(&save_name_box, text);
}

void click()
{
    play_sound(click_sound, 255);
}

// The slot whose name or date line holds the point; -1 none.
int slot_at(int x, int y)
{
    // Each slot's name line is tested, then its date line, and the lowest matching index wins.
    for (int i = 0; i < save_list_slots; ++i)
        if (rect_holds(save_slot_name_rects[i], x, y) || rect_holds(save_slot_date_rects[i], x, y))
            return i;
    return -1;
}

// In saving mode the chosen slot is written and the window closed. In loading mode the window
// closes first and the load runs afterwards, so the loading screen draws with the window already
// gone.
void press_ok()
{
    click();
    if (ui_mode == ui_mode_saving) {
        world_option_word(35874) = 2;
        world_option_word(35876) = 2;
        clear_hints();
        // With no slot chosen, OK only closes the window.
        if (save_window_slot >= 0) {
            const char* title = save_window_title();
            set_flag(102, 7, 2);
            // A used slot leads to the overwrite question unless the player is saving before
            // quitting. Only close_window runs here, not close_save_load_window, so the thumbnail,
            // the name field hook and save_window_slot stay as they are while the question is up.
            if (slot_used(save_window_slot) && !save_quit_afterwards) {
                close_window(save_load_window_type);
                ui_mode = ui_mode_none;
                open_confirm_window(overwrite_question);
                saved_ui_mode = ui_mode_saving;
                return;
            }
            // A save that fails is reported by save_game; play goes on
            // rather than ending on the way out of the window.
            if (!save_game(save_window_slot, title))
                save_quit_afterwards = 0;
        }
        close_save_load_window();
        return;
    }
    // The choice is copied before closing. After the close, ui_mode is none when load_saved_game
    // starts, and the load later sets ui_mode from the save.
    const int slot = save_window_slot;
    close_save_load_window();
    if (slot >= 0)
        load_saved_game(slot);
}

// Prints month first from the header's day, month, year, hour and minute. Example: date {5, 3,
// 1040, 9, 7} with zone Harbor gives "  Harbor, 3/5/1040, 9:07". A minute of 7 takes the format
// with a literal 0, and a minute of 42 takes the plain one. snprintf cuts the line to size.
void date_text(const save_header& h, bool with_zone, char* out, int size)
{
    const int day = h.date[0], month = h.date[1], year = h.date[2], hour = h.date[3], minute = h.date[4];
    const kelmor::field_text<sizeof h.zone_name> zone = kelmor::text_of(h.zone_name);
    if (with_zone)
        std::snprintf(out, static_cast<size_t>(size), minute < 10 ? "  %s, %d/%d/%d, %d:0%d" : "  %s, %d/%d/%d, %d:%d",
                      zone.c_str(), month, day, year, hour, minute);
    else
        std::snprintf(out, static_cast<size_t>(size), minute < 10 ? "  %d/%d/%d, %d:0%d" : "  %d/%d/%d, %d:%d", month,
                      day, year, hour, minute);
}

// The view on the first active party member.
void centre_on_first_member()
{
    // Finds the first party slot whose creature is present and turns its world position into view
    // pixels: x - y times 15/64, and x + y times 10/64. Example: position (640, 320) gives
    // view_pixel_x 75 and view_pixel_y 150. When no one is present, the view is left as it was.
    for (int s = 0; s < party_slot_count; ++s) {
        const char_record& c = chars[s];
        if (!creature_is_present(c))
            continue;
        view_origin = world_point{c.pos.x, c.pos.y};
        view_pixel_x = (c.pos.x - c.pos.y) * 15 / 64;
        view_pixel_y = (c.pos.x + c.pos.y) * 10 / 64;
        return;
    }
}

// Uses the same scan as centre_on_first_member and returns -1 when no party slot holds a present
// creature.
int first_active_member()
{
    for (int s = 0; s < party_slot_count; ++s)
        if (creature_is_present(chars[s]))
            return s;
    return -1;
}

} // namespace

const char* save_window_title()
{
    // Also falls back to the default when the field is inactive, which is how
    // close_save_load_window leaves it.
    return save_name_box.active != 0 && save_name_box.text[0] != 0 ? save_name_box.text : "Saved Game";
}

// Builds the picture from a zero-filled 256-by-256 buffer, freeing the old picture first. When
// creation fails the pointer is left null, and when the upload fails the new picture is freed
// again.
void make_thumbnail_texture()
{
    free_graphic(save_thumbnail_picture);
    std::vector<uint32_t> pixels(static_cast<size_t>(thumbnail_size * thumbnail_size), 0u);
    save_thumbnail_picture = KFactory::CreateKGraphic();
    if (save_thumbnail_picture == nullptr)
        return;
    save_thumbnail_picture->SetColorKey(true, 255, 255, 255);
    if (!save_thumbnail_picture->MakePictureFromArray(pixels.data(), thumbnail_size, thumbnail_size, true))
        free_graphic(save_thumbnail_picture);
}

// Without a notice, it refuses on the title screen while a modal mode is up, and outside plain
// play in the other modes. With a notice, it refuses while an item is carried, and refuses saving
// during combat.
void open_save_load_window(int saved_mode, int loading)
{
    if (game_mode == game_mode_title) {
        if (ui_mode >= ui_mode_modal_first)
            return;
    } else if (!in_plain_play()) {
        return;
    }
    if (cursor_item.type >= 0 && cursor_item.type < item_type_count) {
        show_notice("Save Game: Drop your carried item first.", log_kind_warning);
        return;
    }
    if (!loading && game_mode == game_mode_combat) {
        show_notice("Save Game: You can't save during combat.", log_kind_warning);
        return;
    }
    clear_hints();
    // Both modes are kept so that a window that fails to open leaves the interface as it found it.
    const int16_t previous_mode = ui_mode, previous_saved_mode = saved_ui_mode;
    ui_mode = loading ? ui_mode_loading : ui_mode_saving;
    saved_ui_mode = static_cast<int16_t>(saved_mode);
    open_window(save_load_window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(save_load_window_type)) {
        ui_mode = previous_mode;
        saved_ui_mode = previous_saved_mode;
        return;
    }
    // Saving only: the header to write is filled now, the name field is placed on the first text
    // row with an empty text, and save_name_field is pointed at it.
    if (!loading) {
        fill_save_header();
        make_thumbnail_texture();
        const rect frame = name_field_frame(get_window_rect(save_load_window_type));
        init_text_field(&save_name_box, frame.left, frame.top, frame.right, save_name_length, "");
        save_name_field = &save_name_box;
    }
    // The headers are reread on each opening, so the list and slot_used reflect the saves as they
    // are now.
    read_slot_headers();
    save_window_slot = -1;
    // Loading preselects the lowest used slot and builds its thumbnail. When no slot is used,
    // save_window_slot stays -1 and OK only closes the window.
    if (loading) {
        for (int i = 0; i < save_list_slots && save_window_slot < 0; ++i)
            if (slot_used(i))
                save_window_slot = static_cast<int16_t>(i);
        if (save_window_slot >= 0)
            make_thumbnail_texture();
    } else {
        // Saving preselects the lowest empty slot from 0 to 17. When all eighteen are used it
        // picks slot 0, so OK on a full list reaches the overwrite question for slot 0.
        save_window_slot = 0;
        for (int i = 0; i <= last_ordinary_save_slot; ++i)
            if (!slot_used(i)) {
                save_window_slot = static_cast<int16_t>(i);
                break;
            }
    }
}

// OK and Cancel both leave through this function, while the overwrite question closes the window
// directly.
void close_save_load_window()
{
    ui_mode = ui_mode_none;
    reset_all_timers();
    close_window(save_load_window_type);
    clear_hints();
    free_graphic(save_thumbnail_picture);
    save_name_box.active = 0;
    // The hook is cleared only when it still points at this window's field, so a field set up by
    // other code is left alone.
    if (save_name_field == &save_name_box)
        save_name_field = nullptr;
    // When saving before quitting, play stops and quit_flag is raised only after the window is
    // down.
    if (save_quit_afterwards) {
        save_quit_afterwards = 0;
        play_running = 0;
        quit_flag = 1;
    }
}

// Key -1 is a mouse click at x, y. It is tested against OK, then Cancel, then the slot lines. Any
// other key besides 100 and 101 is ignored.
void handle_save_load_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_saving && ui_mode != ui_mode_loading)
        return;
    if (key == 100 || (key == -1 && rect_holds(big_ok_rect, x, y))) {
        press_ok();
        return;
    }
    if (key == 101 || (key == -1 && rect_holds(big_cancel_rect, x, y))) {
        click();
        close_save_load_window();
        return;
    }
    if (key != -1)
        return;
    const int slot = slot_at(x, y);
    if (slot < 0)
        return;
    // In saving mode only slots 0 to 17 can be picked, used or not, and the name field takes the
    // picked slot's title or becomes empty. In loading mode only used slots can be picked, and
    // each pick rebuilds the thumbnail.
    if (ui_mode == ui_mode_saving) {
        if (slot > last_ordinary_save_slot)
            return;
        click();
        save_window_slot = static_cast<int16_t>(slot);
        set_name(slot_used(slot) ? kelmor::text_of(slot_headers[slot]->title).c_str() : "");
    } else if (slot_used(slot)) {
        click();
        save_window_slot = static_cast<int16_t>(slot);
        make_thumbnail_texture();
    }
}

void load_saved_game(int slot)
{
    // 1. A tip for the loading screen.
    char tip[text_string_buffer_size];
    // The tip is drawn from game_rand before the load replaces anything.
    get_text_string(game_rand() % tip_count, tip_library, tip);
    quickload_armed = 0;
    // 2.
    presentation.draw_loading_screen(5, "Loading Scenario Data", tip);
    // This is taken now because game_mode is overwritten from the save header further down.
    const bool from_title = game_mode == game_mode_title;
    // From the title, the scenario has to be made ready first. If that fails, the loading screen
    // is freed and the title screen stays.
    if (from_title && !ready_scenario_for_play()) {
        presentation.free_loading_screen();
        return;
    }
    // 3, 4. The load checks every file before it changes anything, so it
    // comes first: a refused load leaves the title screen or the game in
    // play as the player saw and heard it (its music and looping sounds go
    // on), with only the notice that says why. The scripts of the game in
    // play are not freed here either: the load puts the saved ones in every
    // script slot itself. The characters' animations need no reset, since
    // the load replaces every character record.
    presentation.draw_loading_screen(25, "Loading File Data", tip);
    if (!load_game(slot)) {
        presentation.free_loading_screen();
        return;
    }
    // Only after a successful load do the old looping sounds stop and the title screen go away.
    presentation.stop_looping_sounds();
    if (from_title)
        leave_title_screen(true);
    presentation.reload_zone_sheets(0, 0);
    presentation.clear_hover_thing();
    presentation.drop_first_delayed_sounds();
    cursor_item.type = -1;
    add_string_to_log("Load: Game loaded.", log_kind_highlight);
    // 5.
    presentation.draw_loading_screen(50, "Setting Blockage Arrays", tip);
    // The explored map is zeroed and refilled from the bits kept for the current layer's automap,
    // then the whole map is marked for redraw.
    std::memset(explored_map, 0, sizeof explored_map);
    load_explored_bits(automap_layer(world.current_layer));
    add_dirty_rect(whole_map_rect);
    if (blocker_dirty_flag) {
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }
    // Visibility is cleared before the party view is recomputed. Light is then computed over the
    // whole zone, cells 0 to zone_cells - 1 on both axes.
    std::memset(visible_map, 0, sizeof visible_map);
    compute_party_view();
    compute_light_map(world_rect{0, 0, zone_cells - 1, zone_cells - 1});
    clear_hints();
    build_region_map();
    // 6.
    presentation.draw_loading_screen(75, "Setting Up Game", tip);
    // A save made on the travel map resumes in exploring mode; any other mode comes back as saved.
    game_mode = game_save_header.game_mode == game_mode_travel_map ? game_mode_exploring : game_save_header.game_mode;
    // Only in zone index 0, while that value is below 100, the party characters with ids 4 to 7
    // get party_state 0 and full health. Characters not in the party, or not found, are skipped.
    if (world.current_zone_index == 0 && get_sdf(100, 0) < 100)
        for (int id = 4; id <= 7; ++id) {
            if (char_in_party(id) < 0)
                continue;
            char_record* c = char_at(find_pc_by_id(id));
            if (c != nullptr) {
                c->party_state = 0;
                c->health = c->max_health;
            }
        }
    // A saved confirm or saving mode becomes none, because neither window is opened again here.
    ui_mode = game_save_header.ui_mode;
    if (ui_mode == ui_mode_confirm || ui_mode == ui_mode_saving)
        ui_mode = ui_mode_none;
    // 7.
    presentation.reload_zone_sheets(1, 1);
    presentation.purge_sounds();
    reset_all_timers();
    // The view is centred on the first present member before the tile view is derived from the
    // origin.
    centre_on_first_member();
    presentation.view_tile_from_origin();
    select_whole_party(false);
    view_refresh_requested = 1;
    // 8.
    pause(500);
    presentation.draw_loading_screen(100, "", tip);
    pause(1000);
    presentation.free_loading_screen();
    presentation.restart_ambient_sounds();
    // 9.
    const int member = first_active_member();
    if (std::strcmp(notice_text, tip) != 0 && member >= 0)
        show_notice_at(log_kind_warning, tip, chars[member].pos.cell_x, chars[member].pos.cell_y);
    show_scen_data_problem();
}

// A slot that is unused or out of range gives an empty string, and nothing at all is written when
// size is 0 or less.
void format_slot_date(int slot, char* out, int size)
{
    if (!slot_used(slot)) {
        if (size > 0)
            out[0] = 0;
        return;
    }
    date_text(*slot_headers[slot], true, out, size);
}

// Draws only in saving or loading mode. absolute_coords is set to 1 while drawing, and each
// window-relative rect is placed by the window's left and top through at.
void draw_save_load_window(rect window)
{
    if (ui_mode != ui_mode_saving && ui_mode != ui_mode_loading)
        return;
    const screen_point at{window.left, window.top};
    const uint8_t saved_absolute = absolute_coords;
    absolute_coords = 1;
    draw_window_frame(2, window.left, window.top);
    const bool saving = ui_mode == ui_mode_saving;
    draw_text_in_rect_at(1, saving ? "Save Your Game" : "Load a Saved Game", 24, title_colour[0], title_colour[1],
                         title_colour[2], big_title_rect, at);

    // The shown header: the one the save will write, or the chosen slot's.
    const save_header* shown = saving ? &game_save_header : (slot_used(save_window_slot) ? slot_headers[save_window_slot] : nullptr);
    char line[96];
    int row = 0;
    if (saving) {
        // The window may have moved since the field was set up.
        save_name_box.frame = name_field_frame(window);
        draw_text_field(&save_name_box);
        row += 2;  // the field's panel reaches over the second row
    } else if (shown != nullptr) {
        // Loading shows the chosen save's title in the size-24 text, using two rows.
        std::snprintf(line, sizeof line, "%s", kelmor::text_of(shown->title).c_str());
        draw_text_in_rect_at(2, line, 24, title_colour[0], title_colour[1], title_colour[2], save_text_row_rects[row++],
                             at);
        ++row;  // the title's size takes two rows
    }
    if (shown != nullptr) {
        // The zone and date rows are 16 pixels apart: the small font keeps
        // them from touching.
        std::snprintf(line, sizeof line, "%s", kelmor::text_of(shown->zone_name).c_str());
        draw_text_in_rect_at(2, line, 12, title_colour[0], title_colour[1], title_colour[2],
                             save_text_row_rects[std::min(row++, save_text_rows - 1)], at);
        date_text(*shown, false, line, sizeof line);
        draw_text_in_rect_at(2, line, 12, title_colour[0], title_colour[1], title_colour[2],
                             save_text_row_rects[std::min(row++, save_text_rows - 1)], at);
    }

    for (int i = 0; i < save_list_slots; ++i) {
        // The chosen slot is drawn in chosen_colour, which differs from title_colour only in its
        // third value.
        const int16_t* colour = i == save_window_slot ? chosen_colour : title_colour;
        if (slot_used(i)) {
            std::snprintf(line, sizeof line, "%s", kelmor::text_of(slot_headers[i]->title).c_str());
            draw_text_in_rect_at(2, line, 12, colour[0], colour[1], colour[2], save_slot_name_rects[i], at);
            date_text(*slot_headers[i], true, line, sizeof line);
            draw_text_in_rect_at(2, line, 10, colour[0], colour[1], colour[2], save_slot_date_rects[i], at);
        } else {
            // Empty slots 18 and 19 get their own labels, and every other empty slot says Empty.
            // Used slots show a title and a zone-and-date line.
            const char* empty = i == 18 ? "Empty Quicksave (F3 to use)" : (i == 19 ? "Empty Autosave" : "Empty");
            draw_text_in_rect_at(2, empty, 12, colour[0], colour[1], colour[2], save_slot_name_rects[i], at);
        }
    }

    // Separators under the ten rows and between the columns.
    const int list_bottom = window.top + save_slot_date_rects[9].bottom + 4;
    const int list_top = window.top + save_slot_name_rects[0].top;
    // mid lies halfway between slot 0's name right edge and slot 10's left edge, so slots 0 to 9
    // and 10 to 19 form the two columns. The horizontal line runs from slot 0's left to slot 19's
    // date right, 4 pixels below slot 9's date.
    const int mid = window.left + (save_slot_name_rects[0].right + save_slot_name_rects[10].left) / 2;
    draw_line(window.left + save_slot_name_rects[0].left, list_bottom, window.left + save_slot_date_rects[19].right,
              list_bottom, 20, 20, 20, 1.0f);
    draw_line(mid, list_top, mid, list_bottom, 20, 20, 20, 1.0f);

    // The source is the top 192 rows of the 256-wide texture, scaled into thumbnail_rect moved by
    // the window's position.
    if (save_thumbnail_picture != nullptr)
        draw_graphic(save_thumbnail_picture, 1, 0, 0, rect{0, 0, thumbnail_rows, thumbnail_size},
                     rect{static_cast<int16_t>(window.top + thumbnail_rect.top),
                          static_cast<int16_t>(window.left + thumbnail_rect.left),
                          static_cast<int16_t>(window.top + thumbnail_rect.bottom),
                          static_cast<int16_t>(window.left + thumbnail_rect.right)});
    draw_cancel_button(at, big_cancel_rect);
    draw_ok_button(at, big_ok_rect);
    // absolute_coords goes back to the value it had on entry.
    absolute_coords = saved_absolute;
    reset_draw_state();
}
