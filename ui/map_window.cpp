/*
 * Draws the zone minimap, its frame and the mouse cursor, and turns map clicks and pointer
 * positions into view moves and cursor choices. Map cells are 256 world units, shown 4 pixels
 * each; the view is 64 cells around view_tile, or all 128 while Tab is held. draw_map_window
 * paints explored cells, then labels, then creatures, then the hover texts. click_map_window
 * inverts the same mapping to recentre the view. choose_cursor_for sets the shared cursor_kind,
 * which update_cursor then draws from the cursor sheet.
 */
#include "ui/map_window.h"

#include "view/text_record.h"

#include <cstdio>

#include "gamelib/input_device.h"
#include "shell/input_dispatch.h"
#include "ui/hints.h"
#include "ui/inventory.h"
#include "ui/item_icons.h"
#include "view/graphics_files.h"
#include "view/text_drawing.h"
#include "world/ability_setup.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

// A column of cursor sheet 136. update_cursor draws any value above 9 as 2.
uint16_t cursor_kind = 2;
// When nonzero, creatures are marked on unexplored cells too.
uint8_t show_all_on_map = 0;
uint8_t show_waypoints = 0;

namespace {

// 64 shown cells at 4 pixels give a 256-pixel view. explored_reach is the radius searched around a
// clicked cell.
constexpr int map_cells = 128;
constexpr int shown_cells = 64;
constexpr int cell_pixels = 4;
constexpr int explored_reach = 10;

// The map cell at the centre of the view.
world_point view_tile()
{
    // For example, a view_origin x of 5000 lies in cell 19.
    return world_point{view_origin.x / 256, view_origin.y / 256};
}

// The cell counts as explored for the zone map (on layer 1 only cells of
// the party's region).
bool explored(int x, int y)
{
    return tile_explored(x, y) != 0;
}

// Whether two screen rectangles share a pixel.
bool rects_meet(const rect& a, const rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The zone's map labels of the layer in play, each centred over its cell
// once that cell is explored. A label is drawn only wholly inside the map
// (`clip`), clear of the labels drawn before it and of the rectangles given
// (the lines the pointer shows over the map).
void draw_map_labels(rect window, rect clip, int first_x, int first_y, int left, const rect* keep_off, int keep_off_count)
{
    // Only layers 0 and 1 have label and terrain data here.
    if (world.current_layer >= 2)
        return;
    const layer_map& m = current_zone_data.layers[world.current_layer];
    // Boxes already placed: earlier labels win any overlap.
    rect drawn[map_label_count];
    int drawn_count = 0;
    for (int i = 0; i < map_label_count; ++i) {
        const cell_point& at = m.label_points[i];
        char text[sizeof m.label_texts[i]];
        // snprintf bounds the copy to the buffer and terminates it.
        std::snprintf(text, sizeof text, "%s", m.label_texts[i]);
        if (at.x < 0 || at.x >= map_cells || at.y < 0 || at.y >= map_cells || text[0] == 0 || !explored(at.x, at.y))
            continue;
        // The cell's pixel centre. Cell first_x + 3 centres at left + 14.
        const int cx = left + (at.x - first_x) * cell_pixels + cell_pixels / 2;
        const int cy = window.top + (at.y - first_y) * cell_pixels + cell_pixels / 2;
        // Half the text width plus 3 pixels padding, in a box 16 pixels tall.
        const int half = string_width(text) / 2 + 3;
        const rect box{static_cast<int16_t>(cy - 8), static_cast<int16_t>(cx - half), static_cast<int16_t>(cy + 8),
                       static_cast<int16_t>(cx + half)};
        // A label that would cross the clip edge is skipped rather than cut.
        if (box.left < clip.left || box.right > clip.right || box.top < clip.top || box.bottom > clip.bottom)
            continue;
        bool clear = true;
        for (int k = 0; k < drawn_count && clear; ++k)
            clear = !rects_meet(box, drawn[k]);
        for (int k = 0; k < keep_off_count && clear; ++k)
            clear = !rects_meet(box, keep_off[k]);
        if (!clear)
            continue;
        draw_outlined_text(1, text, 10, 0, box);
        drawn[drawn_count++] = box;
    }
}

// The acting character: whose turn it is in combat, else the first active
// party member.
int acting_char()
{
    if (game_mode == game_mode_combat)
        return combat_turn_char;
    return first_active_party_member();
}

bool is_creature(int thing)
{
    // A negative type marks an empty character slot.
    return thing >= 0 && thing < char_count && chars[thing].type >= 0;
}

bool is_usable_object(int thing)
{
    // Things numbered from 1000 are zone objects, object thing - 1000; only those of group 1
    // count.
    const zone_object* o = zone_object_at(thing - 1000);
    return thing >= 1000 && o != nullptr && o->type >= 0 && object_kind_group(*o) == 1;
}

uint16_t attack_cursor(int acting, bool in_range)
{
    // Attack mode 1 uses cursors 7 (in range) and 8 (out of range); any other mode uses 1 and 6.
    const bool missile = chars[acting].attack_mode == 1;
    if (in_range)
        return missile ? 7 : 1;
    return missile ? 8 : 6;
}

rect moved_inside_screen(rect r)
{
    // Slides the rect back on screen keeping its size. The right and bottom checks run last, so a
    // rect larger than the screen ends aligned to those edges.
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (r.left < screen_rect.left) {
        r.left = screen_rect.left;
        r.right = static_cast<int16_t>(r.left + w);
    }
    if (r.top < screen_rect.top) {
        r.top = screen_rect.top;
        r.bottom = static_cast<int16_t>(r.top + h);
    }
    if (r.right > screen_rect.right) {
        r.right = screen_rect.right;
        r.left = static_cast<int16_t>(r.right - w);
    }
    if (r.bottom > screen_rect.bottom) {
        r.bottom = screen_rect.bottom;
        r.top = static_cast<int16_t>(r.bottom - h);
    }
    return r;
}

} // namespace

bool mouse_in_rect(screen_point offset, rect r)
{
    const int x = KInputDevice::GetMouseX();
    const int y = KInputDevice::GetMouseY();
    // r is moved by offset before the pointer is tested against it.
    return rect_holds(rect{static_cast<int16_t>(r.top + offset.y), static_cast<int16_t>(r.left + offset.x),
                       static_cast<int16_t>(r.bottom + offset.y), static_cast<int16_t>(r.right + offset.x)},
                  x, y);
}

bool move_map_window(int x, int y)
{
    if (rect_holds(map_toggle_rect, x, y)) {
        presentation.play_sound(9, 255);
        // Any value other than 1 becomes 1.
        world.map_expanded = world.map_expanded == 1 ? 0 : 1;
    } else if (rect_holds(map_handle_rect, x, y)) {
        // Move mode starts only from ui_mode_none, so it cannot interrupt another mode.
        if (ui_mode != ui_mode_none) {
            show_notice("Move Map Window: Finish what you're doing first.", log_kind_warning);
        } else {
            show_notice("Move Map Window: Click where you would like to place the map window.", log_kind_warning);
            ui_mode = ui_mode_moving_map;
        }
    }
    // Every click here is reported as handled.
    return true;
}

bool click_map_window(int x, int y)
{
    if (tab_held != 0 || modal_window_up())
        return true;
    const world_point centre = view_tile();
    // Inverts the shown-view mapping: 11-pixel left margin, 4 pixels per cell, view centred. With
    // centre x 40, x = 139 gives 128 / 4 + 40 - 32 = 40.
    const int cx = (x - 11) / cell_pixels + centre.x - shown_cells / 2;
    const int cy = y / cell_pixels + centre.y - shown_cells / 2;
    if (cx < 0 || cy < 0 || cx >= map_cells || cy >= map_cells)
        return true;
    bool near_explored = false;
    // Scans the 21 x 21 block around the cell and stops at the first explored cell. Clicks far
    // from explored ground leave the view alone.
    for (int ty = cy - explored_reach; ty <= cy + explored_reach && !near_explored; ++ty)
        for (int tx = cx - explored_reach; tx <= cx + explored_reach && !near_explored; ++tx)
            near_explored = explored(tx, ty);
    if (!near_explored)
        return true;
    // Moves the view to the cell's corner and recomputes the isometric pixel origin. Cell (10, 20)
    // gives origin (2560, 5120), view_pixel_x -600 and view_pixel_y 1200.
    view_origin = world_point{cx * 256, cy * 256};
    view_pixel_x = (view_origin.x - view_origin.y) * 15 / 64;
    view_pixel_y = (view_origin.x + view_origin.y) * 10 / 64;
    return true;
}

void choose_cursor_for(int thing, int x, int y)
{
    // Cursor 2 is the default, kept outside exploring and combat and when no acting character
    // exists.
    cursor_kind = 2;
    if (!exploring_or_combat())
        return;
    const int acting = acting_char();
    const char_record* a = char_at(acting);
    if (a == nullptr || a->type < 0)
        return;
    const bool combat = game_mode == game_mode_combat;
    switch (ui_mode) {
    case ui_mode_target_friend:
        // Targeting modes decide alone and return. Friendly targeting shows 6 over hostiles and 0
        // over others.
        if (is_creature(thing))
            cursor_kind = are_hostile(thing, acting) ? 6 : 0;
        return;
    case ui_mode_target_foe:
    case ui_mode_target_foe_too:
        if (is_creature(thing))
            cursor_kind = 0;
        return;
    case ui_mode_target_object:
        if (is_usable_object(thing))
            cursor_kind = 0;
        return;
    // Space and area targeting show 9 whatever lies under the pointer.
    case ui_mode_target_space:
    case ui_mode_target_area:
        cursor_kind = 9;
        return;
    case ui_mode_inventory:
        return;
    default:
        break;
    }
    if (modal_window_up())
        return;
    // Each later rule overrides the earlier ones: a creature or object sets 0, the acting
    // character in combat 4, a busy game 2, then blocked ground and attack cursors.
    if (is_creature(thing) || is_usable_object(thing))
        cursor_kind = 0;
    if (combat && thing == acting)
        cursor_kind = 4;
    if (game_is_busy())
        cursor_kind = 2;
    if (combat && cursor_kind == 2) {
        const world_point w = screen_to_world(screen_point{x, y});
        // In combat, 3 marks empty ground whose 64-unit square the acting character cannot stand
        // on.
        if (!creature_fits_at(acting, w.x / 64 * 64, w.y / 64 * 64))
            cursor_kind = 3;
    }
    // Out of combat a hostile shows the in-range attack cursor. In combat, range is tested with -1
    // for missile attackers and 1 otherwise.
    if (is_creature(thing) && thing != acting && creature_is_effectively_hostile(thing)) {
        if (!combat)
            cursor_kind = attack_cursor(acting, true);
        else
            cursor_kind = attack_cursor(acting, target_in_range(acting, thing, 1, true,
                                                                a->attack_mode == 1 ? -1 : 1));
    }
}

void choose_cursor()
{
    const int x = KInputDevice::GetMouseX();
    const int y = KInputDevice::GetMouseY();
    const bool play = exploring_or_combat();
    // -1 stands for no thing outside exploring and combat.
    choose_cursor_for(play ? find_thing_at_point(x, y) : -1, x, y);
}

void update_cursor()
{
    choose_cursor();
    const int x = KInputDevice::GetMouseX();
    const int y = KInputDevice::GetMouseY();
    // In play with no modal window up, nothing is drawn when there is no acting character.
    if (exploring_or_combat() && !modal_window_up()) {
        const char_record* a = char_at(acting_char());
        if (a == nullptr || a->type < 0)
            return;
    }
    // The cursor is drawn in absolute coordinates, and the caller's setting is restored.
    const uint8_t absolute = absolute_coords;
    absolute_coords = 1;
    if (cursor_holds_item()) {
        // A held item's 36 x 36 icon is drawn 14 pixels up-left of the pointer.
        draw_item_icon(cursor_item, moved_inside_screen(rect{static_cast<int16_t>(y - 14), static_cast<int16_t>(x - 14),
                                                            static_cast<int16_t>(y + 22),
                                                            static_cast<int16_t>(x + 22)}));
    } else {
        const int k = cursor_kind > 9 ? 2 : cursor_kind;
        // Sheet columns are 37 pixels apart; kind 3 takes x 112..148, y 1..37, drawn one pixel
        // up-left of the pointer.
        const rect source{1, static_cast<int16_t>(37 * k + 1), 37, static_cast<int16_t>(37 * k + 37)};
        const rect dest = moved_inside_screen(rect{static_cast<int16_t>(y - 1), static_cast<int16_t>(x - 1),
                                                   static_cast<int16_t>(y + 35), static_cast<int16_t>(x + 35)});
        draw_graphic(ui_graphic_136, 1, 0, 0, source, dest);
    }
    absolute_coords = absolute;
}

void draw_map_frame(rect window)
{
    if (party_all_gone())
        return;
    // The title strip (279 x 25). The expanded marker is added only when map_expanded is 1.
    draw_graphic(ui_graphic_128, 0, 0, 0, rect{1, 699, 26, 978},
                 rect{window.top, window.left, static_cast<int16_t>(window.top + 25),
                      static_cast<int16_t>(window.left + 279)});
    if (world.map_expanded == 1)
        draw_graphic(ui_graphic_133, 0, 0, 0, rect{100, 131, 114, 146},
                     rect{static_cast<int16_t>(window.top + 5), static_cast<int16_t>(window.left + 12),
                          static_cast<int16_t>(window.top + 19), static_cast<int16_t>(window.left + 27)});
}

void draw_map_window(rect window)
{
    if (party_all_gone())
        return;
    const screen_point corner{window.left, window.top};
    draw_panel(0, 1.0f, corner, rect{0, 0, static_cast<int16_t>(window.bottom - window.top),
                                        static_cast<int16_t>(window.right - window.left)});
    set_draw_alpha(1.0f);
    // With Tab held, all 128 cells are drawn from cell 0 at the window's left, without the
    // 11-pixel margin.
    const bool whole = tab_held != 0;
    const world_point centre = view_tile();
    const int first_x = whole ? 0 : centre.x - shown_cells / 2;
    const int first_y = whole ? 0 : centre.y - shown_cells / 2;
    const int count = whole ? map_cells : shown_cells;
    const int left = whole ? window.left : window.left + 11;
    // Cells, labels and marks are clipped 5 pixels inside the window.
    const rect clip{static_cast<int16_t>(window.top + 5), static_cast<int16_t>(window.left + 5),
                    static_cast<int16_t>(window.bottom - 5), static_cast<int16_t>(window.right - 5)};
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            const int tx = first_x + i;
            const int ty = first_y + j;
            // Cells off the map or unexplored stay as bare panel.
            if (tx < 0 || ty < 0 || tx >= map_cells || ty >= map_cells || !explored(tx, ty))
                continue;
            const rect cell{static_cast<int16_t>(window.top + j * cell_pixels),
                            static_cast<int16_t>(left + i * cell_pixels),
                            static_cast<int16_t>(window.top + (j + 1) * cell_pixels),
                            static_cast<int16_t>(left + (i + 1) * cell_pixels)};
            // A nonzero terrain value draws a wall colour. Layers 2 and up always draw floor.
            const bool wall = world.current_layer < 2 && current_zone_data.layers[world.current_layer].terrain[tx][ty] != 0;
            fill_rect_clipped(wall ? 12 : 17, wall ? 11 : 15, wall ? 10 : 11, 1.0f, cell, clip);
        }
    }
    // The pointer over the map shows the zone's name along its top and two
    // hints along its bottom: the labels keep off them.
    const bool hovered = !whole && !modal_window_up() && mouse_in_rect(screen_point{0, 0}, window);
    const rect hover_lines[2] = {
        rect{static_cast<int16_t>(window.top + 8), window.left, static_cast<int16_t>(window.top + 26), window.right},
        rect{static_cast<int16_t>(window.bottom - 62), window.left, window.bottom, window.right}};
    // Without hover the keep-off count is 0, so labels may use those two lines.
    draw_map_labels(window, clip, first_x, first_y, left, hover_lines, hovered ? 2 : 0);
    draw_map_creatures(window, clip);
    if (hovered) {
        // An index at or beyond max_zones shows an empty name.
        const zone_info* zone = world.current_zone_index < max_zones ? &scen_header.zones[world.current_zone_index]
                                                                      : nullptr;
        char name[40];
        // At most 31 characters of the name are shown.
        std::snprintf(name, sizeof name, "%.31s", zone != nullptr ? zone->name : "");
        const int16_t l = static_cast<int16_t>(window.left + 14);
        const int16_t r = static_cast<int16_t>(window.right - 14);
        // The lines stay inside the frame, whose lower bar is 16 pixels
        // thick: the two hints are one wrapped text at the bottom, the longer
        // one taking two lines.
        const text_owner inside(rect{static_cast<int16_t>(window.top + 8), static_cast<int16_t>(window.left + 10),
                                     static_cast<int16_t>(window.bottom - 16), static_cast<int16_t>(window.right - 10)},
                                "map window's frame");
        draw_outlined_text(2, name, 12, 0, rect{static_cast<int16_t>(window.top + 10), l,
                                                  static_cast<int16_t>(window.top + 24), r});
        draw_outlined_text(0, "Hold Tab key to see entire map.|Hold Shift key to see creature names.", 10, 0,
                           rect{static_cast<int16_t>(window.bottom - 60), l, static_cast<int16_t>(window.bottom - 16), r});
    }
}

void draw_map_creatures(rect window, rect clip)
{
    const bool whole = tab_held != 0;
    const world_point centre = view_tile();
    const int first_x = whole ? 0 : centre.x - shown_cells / 2;
    const int first_y = whole ? 0 : centre.y - shown_cells / 2;
    const int left = whole ? window.left : window.left + 11;
    const int region = party_region();
    for (int c = 0; c < char_count; ++c) {
        const char_record& r = chars[c];
        // Skips empty slots, characters with negative health and other layers.
        if (r.type < 0 || r.health < 0 || r.pos.layer != world.current_layer)
            continue;
        const int tx = r.pos.x / 256;
        const int ty = r.pos.y / 256;
        if (tx < 0 || ty < 0 || tx >= map_cells || ty >= map_cells)
            continue;
        // On layer 1, only creatures in the party's region are marked.
        if (world.current_layer == 1 && region_map[tx][ty] != region)
            continue;
        if (show_all_on_map == 0 && !explored(tx, ty))
            continue;
        // pos / 64 is the pixel at 4 pixels per cell. For example, x 5000 gives 78, less first_x *
        // 4.
        const int px = left + (r.pos.x / 64) - first_x * cell_pixels;
        const int py = window.top + (r.pos.y / 64) - first_y * cell_pixels;
        const rect mark{static_cast<int16_t>(py), static_cast<int16_t>(px), static_cast<int16_t>(py + 4),
                        static_cast<int16_t>(px + 4)};
        if (mark.left < clip.left || mark.right > clip.right || mark.top < clip.top || mark.bottom > clip.bottom)
            continue;
        // Party slots take piece 31. Others take 39 below attitude 10 and 35 from 10 up.
        const int16_t piece_left = c < party_slot_count ? 31 : (r.attitude < 10 ? 39 : 35);
        draw_graphic(ui_graphic_133, 0, 0, 0, rect{200, piece_left, 204, static_cast<int16_t>(piece_left + 4)}, mark);
        // Shift frames non-party creatures of attitude 10 or more.
        if (shift_held != 0 && c >= party_slot_count && r.attitude >= 10)
            frame_rect(31, 0, 0, 1.0f, rect{static_cast<int16_t>(mark.top - 1), static_cast<int16_t>(mark.left - 1),
                                            static_cast<int16_t>(mark.bottom + 1), static_cast<int16_t>(mark.right + 1)});
    }
    rect box;
    // The normal view uses a fixed 48 x 48 box. The whole-map view centres it on view_origin's
    // pixel.
    if (!whole) {
        box = rect{static_cast<int16_t>(window.top + 104), static_cast<int16_t>(window.left + 126),
                   static_cast<int16_t>(window.top + 152), static_cast<int16_t>(window.left + 174)};
    } else {
        const int px = left + view_origin.x / 64;
        const int py = window.top + view_origin.y / 64;
        box = rect{static_cast<int16_t>(py - 24), static_cast<int16_t>(px - 24), static_cast<int16_t>(py + 24),
                   static_cast<int16_t>(px + 24)};
    }
    // Half-alpha outline, clipped like the cells.
    frame_rect_clipped(31, 31, 31, 0.5f, box, clip);
}
