/*
 * Runs the travel map: opening it switches game_mode, loads the current region's map picture and
 * the icon sheet, drawing shows each known zone of that region as an icon with a name plate under
 * the pointer, and a click or Escape ends in close_travel_map, which either enters the chosen zone
 * or leaves the party where it stood. Every zone query (region, rectangle, visibility) goes
 * through icon_of, which takes the scenario's zone table before the built-in table.
 * travel_map.chosen_zone carries the choice from the click handler to close_travel_map. The two
 * pictures live from opening until close or reset.
 */
#include "ui/travel_map.h"

#include <cstdio>
#include <optional>

#include "gamelib/input_device.h"
#include "shell/saved_games.h"
#include "shell/sounds.h"
#include "ui/hints.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/scenario_file.h"
#include "world/selection.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

// The brace initialiser sets chosen_zone to -1, so no zone is chosen at start.
travel_map_state travel_map{-1};

namespace {

constexpr int window_type = 36;
// The region maps are consecutive pictures: region r uses picture 231 + r, so region 2 loads 233.
constexpr int16_t first_map_picture = 231;
// The travel sheet: zone icons in a 4-per-row grid of 73 x 74 cells, and the
// name plate.
constexpr int16_t travel_sheet_picture = 230;
// Source rectangle of the name plate on the sheet, in top, left, bottom, right order: 282 wide and
// 38 tall.
constexpr rect name_plate_piece{588, 338, 626, 620};
// Bounds of the built-in table, whose entry for a zone is icons[zone - 3].
constexpr int first_mapped_zone = 3;
constexpr int last_mapped_zone = 22;

// region is 0-based, x and y are the icon's top-left corner on the region map, and image is its
// cell on the sheet.
struct zone_icon {
    int8_t region;
    int16_t x, y;
    int8_t image;
};
// Zones 3..22.
constexpr zone_icon icons[last_mapped_zone - first_mapped_zone + 1] = {
    {0, 714, 233, 6}, {0, 623, 190, 3}, {0, 532, 242, 2}, {0, 498, 337, 1}, {0, 462, 411, 7},
    {0, 300, 439, 0}, {1, 332, 428, 6}, {1, 419, 386, 0}, {1, 347, 223, 3}, {1, 377, 71, 4},
    {1, 447, 159, 8}, {2, 604, 277, 0}, {2, 504, 269, 3}, {2, 385, 311, 4}, {2, 403, 211, 4},
    {2, 483, 366, 3}, {0, 680, 107, 4}, {1, 558, 116, 3}, {2, 262, 368, 7}, {2, 503, 161, 8},
};

// Loaded by open_travel_map and freed on close or reset; drawing skips either picture while it is
// null.
KGraphic* map_graphic = nullptr;
KGraphic* sheet_graphic = nullptr;

// The zone table's own place of a zone wins; without one, the engine's
// table for zones 3..22.
std::optional<zone_icon> icon_of(int zone)
{
    // Guards the scen_header.zones index before the zone table is read.
    if (zone < 0 || zone >= max_zones)
        return std::nullopt;
    const zone_info& info = scen_header.zones[zone];
    // The zone table stores its region 1-based, with 0 meaning none, hence the - 1. A region that
    // is set but fails travel_place_valid falls through to the built-in table.
    if (info.travel_region != 0 && travel_place_valid(info))
        return zone_icon{static_cast<int8_t>(info.travel_region - 1), static_cast<int16_t>(info.travel_x),
                         static_cast<int16_t>(info.travel_y), static_cast<int8_t>(info.travel_image)};
    if (zone < first_mapped_zone || zone > last_mapped_zone)
        return std::nullopt;
    return icons[zone - first_mapped_zone];
}

int zones_in_scenario()
{
    // The scenario's zone count, capped at world_zone_count, which is the same limit
    // zone_on_travel_map checks.
    return scen_header.zones_in_use < world_zone_count ? scen_header.zones_in_use : world_zone_count;
}

void free_pictures()
{
    free_graphic(map_graphic);
    free_graphic(sheet_graphic);
}

} // namespace

int zone_travel_region(int zone)
{
    const std::optional<zone_icon> icon = icon_of(zone);
    // Gives -1 when icon_of finds no place, so zone_on_travel_map rejects the zone.
    return icon ? icon->region : -1;
}

rect zone_travel_icon(int zone)
{
    const std::optional<zone_icon> icon = icon_of(zone);
    if (!icon)
        return rect{0, 0, 0, 0};
    // The icon's top-left corner plus the fixed icon size; zone 3's built-in icon at x 714, y 233
    // starts at top 233, left 714.
    return rect{icon->y, icon->x, static_cast<int16_t>(icon->y + travel_icon_height),
                static_cast<int16_t>(icon->x + travel_icon_width)};
}

bool zone_on_travel_map(int zone, int region)
{
    // region < 0 rejects -1, so a zone without a region can never match.
    if (zone < 0 || zone >= world_zone_count || region < 0 || zone_travel_region(zone) != region)
        return false;
    const uint16_t state = world.zone_states[zone];
    // Only states 1..3 count as known; 0 and anything above 3 keep the zone off the map.
    return state >= 1 && state <= 3;
}

void open_travel_map()
{
    // A second open while the map is up does nothing, so the pictures are not loaded twice.
    if (game_mode == game_mode_travel_map)
        return;
    const auto previous_game_mode = game_mode;
    game_mode = game_mode_travel_map;
    stop_looping_sounds();
    clear_hints();
    open_window(window_type, travel_map_width, travel_map_height);
    // If the window does not open, the mode goes back and nothing is loaded.
    if (!window_is_open(window_type)) {
        game_mode = previous_game_mode;
        return;
    }
    // Cleared so that a close without a click travels nowhere.
    travel_map.chosen_zone = -1;
    // A zone outside every region keeps the region the scripts set, so that
    // the map always offers somewhere to go.
    const int region = zone_travel_region(world.current_zone_index);
    if (region >= 0)
        world.travel_map_region = static_cast<uint16_t>(region);
    // A region out of range falls back to 0, which keeps the picture number within the three map
    // pictures.
    if (world.travel_map_region >= travel_region_count)
        world.travel_map_region = 0;
    load_graphic(map_graphic, static_cast<int16_t>(first_map_picture + world.travel_map_region));
    load_graphic(sheet_graphic, travel_sheet_picture);
}

void handle_travel_map_click(int x, int y)
{
    if (game_mode != game_mode_travel_map)
        return;
    // Zones are tested in index order, and where icons overlap the lowest-numbered one takes the
    // click.
    for (int zone = 0; zone < zones_in_scenario(); ++zone) {
        if (!zone_on_travel_map(zone, world.travel_map_region) || !rect_holds(zone_travel_icon(zone), x, y))
            continue;
        play_sound(11, 255);
        travel_map.chosen_zone = static_cast<int16_t>(zone);
        // close_travel_map reads chosen_zone, so it must be set before the close.
        close_travel_map();
        return;
    }
}

void handle_travel_map_key(int key)
{
    if (game_mode != game_mode_travel_map || key != 101)
        return;
    // Escape: back to where the party stood, which asks about leaving again
    // only after the usual wait.
    play_sound(11, 255);
    travel_map.chosen_zone = -1;
    world.menu_word = 200;
    close_travel_map();
}

void close_travel_map()
{
    if (game_mode != game_mode_travel_map)
        return;
    ui_mode = saved_ui_mode;
    reset_all_timers();
    close_window(window_type);
    free_pictures();
    // Read before game_mode becomes exploring, which happens before enter_zone runs.
    const int zone = travel_map.chosen_zone;
    game_mode = game_mode_exploring;
    // Only a zone index inside the scenario travels; -1 from Escape leaves the current zone
    // untouched.
    if (zone >= 0 && zone < zones_in_scenario()) {
        // Leaving the zone in play: the autosave and the zone's leaving work
        // (its state, its script's leaving state, its floor items kept), as
        // before every zone change, then the chosen zone.
        autosave();
        enter_zone(zone, 0, scen_header.zones[zone].travel_entry);
    }
    ui_mode = ui_mode_none;
    select_whole_party(false);
}

void draw_travel_map(rect window)
{
    const screen_point o{window.left, window.top};
    // The whole screen is filled black first, so everything outside the map picture shows black.
    fill_rect(0, 0, 0, 1.0f, screen_rect);
    if (map_graphic != nullptr)
        draw_graphic(map_graphic, 1, 0, 0, rect{0, 0, travel_map_height, travel_map_width},
                     rect{window.top, window.left, static_cast<int16_t>(window.top + travel_map_height),
                          static_cast<int16_t>(window.left + travel_map_width)});
    draw_outlined_text_at(1,
                          "All locations you have learned about are displayed on the map. Select the region to "
                          "travel to.",
                          14, 0, rect{12, 0, 36, travel_map_width}, o);
    // The pointer is made window-relative to match the icon rectangles, which are in map
    // coordinates.
    const int mx = KInputDevice::GetMouseX() - o.x, my = KInputDevice::GetMouseY() - o.y;
    int under = -1;
    for (int zone = 0; zone < zones_in_scenario(); ++zone) {
        if (!zone_on_travel_map(zone, world.travel_map_region))
            continue;
        const std::optional<zone_icon> icon = icon_of(zone);
        const rect r = zone_travel_icon(zone);
        // Sheet cells are 73 pixels across in columns of image % 4 and 74 down in rows of image /
        // 4; image 6 gives row 1, column 2, so the source starts at top 74, left 146.
        const int image = icon ? icon->image : 0;
        const rect source{static_cast<int16_t>(74 * (image / 4)), static_cast<int16_t>(73 * (image % 4)),
                          static_cast<int16_t>(74 * (image / 4) + travel_icon_height),
                          static_cast<int16_t>(73 * (image % 4) + travel_icon_width)};
        if (sheet_graphic != nullptr)
            draw_graphic(sheet_graphic, 1, 0, 0, source,
                         rect{static_cast<int16_t>(r.top + o.y), static_cast<int16_t>(r.left + o.x),
                              static_cast<int16_t>(r.bottom + o.y), static_cast<int16_t>(r.right + o.x)});
        // The last icon drawn that holds the pointer gets the name plate.
        if (rect_holds(r, mx, my))
            under = zone;
    }
    if (under >= 0) {
        const rect r = zone_travel_icon(under);
        const int w = name_plate_piece.right - name_plate_piece.left;
        const int h = name_plate_piece.bottom - name_plate_piece.top;
        // (left + right - 282) / 2 puts the plate's middle on the icon's middle; the same holds
        // vertically with the plate's 38.
        const int16_t left = static_cast<int16_t>(o.x + (r.left + r.right - w) / 2);
        const int16_t top = static_cast<int16_t>(o.y + (r.top + r.bottom - h) / 2);
        const rect plate{top, left, static_cast<int16_t>(top + h), static_cast<int16_t>(left + w)};
        if (sheet_graphic != nullptr)
            draw_graphic(sheet_graphic, 1, 0, 0, name_plate_piece, plate);
        // The name field may fill its whole size without a terminator; the %.*s precision stops
        // reading at that size, and the extra byte holds the terminator.
        char name[sizeof scen_header.zones[0].name + 1];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof scen_header.zones[0].name),
                      scen_header.zones[under].name);
        draw_outlined_text(1, name, 14, 0, plate);
    }
}

void reset_travel_map()
{
    free_pictures();
    travel_map.chosen_zone = -1;
}

// Toggled by the mapx typed command together with show_all_on_map.
uint8_t reveal_travel_map = 0;
