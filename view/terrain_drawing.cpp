/*
 * Draws the ground of the current map layer for one frame. draw_terrain hands draw_seen_cells to
 * draw_kept_layer. draw_seen_cells finds the view cell, builds the edge map, finds the combat cell
 * under the pointer and may aim the current ability there for an area preview. It then calls
 * draw_cell for each seen cell in the square around the view cell. draw_cell stacks the ground
 * overlay, the edge pieces, the floor, the cut-away pieces, the combat grid quarters and the
 * darkness fringe. pointer_cell and previewing_area are shared with draw_floor_cursor, and the
 * area preview is only valid during the drawing pass.
 */
#include "view/terrain_drawing.h"

#include <algorithm>

#include "gamelib/input_device.h"
#include "view/graphics_files.h"
#include "view/layer_styles.h"
#include "view/primitives.h"
#include "view/terrain_edges.h"
#include "view/terrain_scrolling.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"

// Loaded by draw_edge_overlay when first needed and released by free_edge_overlay_pictures.
KGraphic* edge_overlay_graphic = nullptr;

namespace {

constexpr int16_t edge_overlay_picture = 138;
constexpr int cutaway_source_top = 428;
// The left edges of the four cut-away pieces in picture 133, 119 pixels apart, the same as the
// width of a terrain cell.
constexpr int cutaway_source_left[4] = {1, 120, 239, 358};
// Serves as both the left and the top of the centre fringe cell. The other pieces lie 119 pixels
// across or 81 pixels down from it.
constexpr int fringe_centre = 909;

bool in_map(int32_t x, int32_t y)
{
    return x >= 0 && x < zone_cells && y >= 0 && y < zone_cells;
}

bool unexplored(int32_t x, int32_t y)
{
    // A cell counts as unexplored only when tile_explored returns exactly 0.
    return tile_explored(x, y) == 0;
}

// The wall shape of a terrain number (numbers from 36 take the shape 35
// lower), or 0 for a terrain that is not a wall.
int wall_shape(int terrain)
{
    // For example, terrain 40 gives shape 5 and terrain 60 gives shape 25. Terrain 12 is not a
    // wall and gives 0.
    const bool wall = (terrain >= 1 && terrain <= 11) || (terrain >= 16 && terrain <= 46) ||
                      (terrain >= 51 && terrain <= 70);
    if (!wall)
        return 0;
    return terrain >= 36 ? terrain - 35 : terrain;
}

bool suppresses_floor(int terrain)
{
    // A terrain number outside the table never suppresses the floor.
    return terrain >= 0 && terrain < terrain_type_count && terrain_types[terrain].tr_suppress_floor != 0;
}

// Frame `frame` of a template's sheet into dest with the drawing state as
// set. False when the sheet can't be had.
bool draw_terrain_frame(int graphic_template, int sheet, int frame, rect dest, int16_t blend)
{
    if (graphic_template_type_at(graphic_template) == nullptr || sheet < 0 || sheet > 9 || frame < 0)
        return true;
    const int slot = get_sheet(sheet_key{static_cast<uint16_t>(graphic_template), static_cast<uint16_t>(sheet), 0});
    // A failed slot lookup returns false, and draw_seen_cells then stops the frame.
    if (slot < 0)
        return false;
    draw_graphic(sheet_graphics[slot], 1, blend, 0, terrain_frame_rect(frame), dest);
    return true;
}

// The combat cell under the pointer, or (-1, -1) while a modal screen or the
// travel map is up.
world_point pointer_combat_cell()
{
    if (ui_mode >= ui_mode_world_stopped || game_mode == game_mode_travel_map)
        return world_point{-1, -1};
    const world_point w = screen_to_world(screen_point{KInputDevice::GetMouseX(), KInputDevice::GetMouseY()});
    // Shifting by 7 gives cells of 128 world units, so each 256-unit map cell holds 2 x 2 combat
    // cells. For example, world x 700 is combat column 5.
    return world_point{w.x >> 7, w.y >> 7};
}

world_point pointer_cell{-1, -1};
// Set while the frame previews the area of an ability being aimed at a
// space: the cells it would reach are marked.
bool previewing_area = false;

// One seen cell: steps c to i of the drawing. False when a sheet was
// missing.
bool draw_cell(const layer_map& m, int32_t x, int32_t y, rect cell)
{
    const int terrain = m.terrain[x][y];
    const int floor = m.floor[x][y];
    unsigned pieces = 0;
    // A false result means the wall cell is skipped entirely and returns true, so the frame
    // carries on.
    if (!wall_cutaway_pieces(x, y, terrain, pieces))
        return true;
    const bool visible_now = tile_visibility(x, y) >= 1;
    int16_t light[3];
    cell_light_tint(x, y, light);
    const bool floor_shown = !suppresses_floor(terrain);
    // Repeats a 3 x 3 block of frames 0..8 across the map. For example, cell (4, 5) uses frame (5
    // % 3) * 3 + 4 % 3 = 7.
    const int pattern_frame = (y % 3) * 3 + x % 3;

    reset_draw_state();
    set_draw_tint(light[0], light[1], light[2]);
    if (floor_shown && !draw_terrain_frame(ground_overlay_template(m), 0, pattern_frame, cell, 0))
        return false;
    for (int bit = 0; bit < edge_bit_count && floor_shown; ++bit) {
        const int code = edge_map_at(x, y, bit);
        if (code < 0)
            continue;
        set_draw_tint(light[0], light[1], light[2]);
        // Code 0, the full piece, takes the cell's pattern frame. Codes 1..14 take frames 9..22.
        if (!draw_terrain_frame(edge_template(m, bit), 0, code == 0 ? pattern_frame : code + 8, cell, 0))
            return false;
        if (bit == cell_bit_water || bit == cell_bit_lava)
            draw_edge_overlay(x, y, bit, cell);
    }
    if (floor > 0 && floor < floor_type_count) {
        const floor_type& f = floor_types[floor];
        const graphic_template_type* t = graphic_template_type_at(f.fl_graphic_template);
        // A template with all its art on one sheet always uses sheet 0, whatever the floor names.
        const int sheet = t != nullptr && t->tmp_all_in_one_sheet != 0 ? 0 : f.fl_graphic_sheet;
        int icon = f.fl_which_icon;
        // Floor 59 picks its icon from wall_neighbour_kind. For example, a = 1 and b = 2 give icon
        // 6.
        if (floor == 59) {
            int a = 0, b = 0;
            wall_neighbour_kind(x, y, a, b);
            icon = a * 4 + b;
        }
        reset_draw_state();
        set_draw_tint(light[0], light[1], light[2]);
        if (!draw_terrain_frame(f.fl_graphic_template, sheet, icon, cell, 0))
            return false;
        // Inside a region the same floor frame is drawn a second time at half alpha with blend 6.
        // That pass's result is not checked.
        if (find_region_at(current_zone_data, x, y) >= 0) {
            draw_alpha = 0.5f;
            draw_terrain_frame(f.fl_graphic_template, sheet, icon, cell, 6);
        }
    }
    reset_draw_state();
    draw_cutaway_pieces(pieces, cell);
    // Each 128-unit quarter of the cell lies under one cut-away piece: the
    // quarter toward map north (screen top) under piece 2, east (right)
    // under 3, west (left) under 1 and south (bottom) under 4.
    static constexpr int quarter_piece[4] = {2, 3, 1, 4};
    // Only in combat and on cells visible now. Quarter q maps to combat cell (2x + (q & 1), 2y +
    // (q >> 1)). For example, cell (3, 4) with q = 3 gives (7, 9). Quarters under a cut-away piece
    // get no grid square.
    if (game_mode == game_mode_combat && visible_now)
        for (int q = 0; q < 4; ++q)
            if ((pieces & (1u << (quarter_piece[q] - 1))) == 0)
                draw_floor_cursor(cell, x * 2 + (q & 1), y * 2 + (q >> 1));
    // Side fringes are drawn for every drawn cell. Corner fringes are added only for terrain 0 and
    // terrain 235.
    draw_dark_edges(0, x, y, cell);
    if (terrain == 0 || terrain == 235)
        draw_dark_edges(1, x, y, cell);
    return true;
}

} // namespace

void cell_light_tint(int32_t x, int32_t y, int16_t adjustment[3])
{
    // The low bit of current_layer picks one of the zone's two layers.
    const layer_map& m = current_zone_data.layers[world.current_layer & 1];
    const bool visible_now = tile_visibility(x, y) >= 1;
    // Light is centred on 4 and scaled by 3. For example, light 6 with a layer adjustment of 2
    // gives 8. If the cell is not visible now, that becomes -1. Inside a region, red and green
    // drop to -6 while blue stays at -1. Each channel is then clamped to -31..31.
    const int light = (light_at_tile(x, y) - 4) * 3;
    const bool in_region = find_region_at(current_zone_data, x, y) >= 0;
    for (int c = 0; c < 3; ++c) {
        int a = light + layer_colour_adjustment(m, c);
        if (!visible_now)
            a -= 9;
        if (in_region && c < 2)
            a -= 5;
        adjustment[c] = static_cast<int16_t>(std::clamp(a, -31, 31));
    }
}

void set_cell_light_tint(int32_t x, int32_t y)
{
    int16_t light[3];
    cell_light_tint(x, y, light);
    set_draw_tint(light[0], light[1], light[2]);
}

rect terrain_frame_rect(int frame)
{
    // For example, frame 5 is row 1, column 1: top 82, left 120, bottom 162, right 238.
    const int top = 1 + (frame / 4) * 81, left = 1 + (frame % 4) * 119;
    return rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + 80),
                static_cast<int16_t>(left + 118)};
}

void draw_cutaway_pieces(unsigned pieces, rect cell)
{
    // Without picture 133, no pieces are drawn.
    if (ui_graphic_133 == nullptr)
        return;
    // Later pieces are drawn over earlier ones, so piece 3 ends up on top.
    for (int piece : {4, 1, 2, 3}) {
        if ((pieces & (1u << (piece - 1))) == 0)
            continue;
        const int left = cutaway_source_left[piece - 1];
        draw_graphic(ui_graphic_133, 1, 0, 0, rect{cutaway_source_top, static_cast<int16_t>(left),
                                                    cutaway_source_top + 80, static_cast<int16_t>(left + 118)},
                     cell);
    }
}

bool wall_cutaway_pieces(int32_t x, int32_t y, int terrain, unsigned& pieces)
{
    constexpr unsigned p1 = 1, p2 = 2, p3 = 4, p4 = 8;
    pieces = 0;
    const int shape = wall_shape(terrain);
    if (shape == 0)
        return true;
    // The neighbours the corner shapes test, first, second and third.
    struct corner {
        int first_dx, first_dy, second_dx, second_dy, third_dx, third_dy;
    };
    // A neighbour is open when it is unexplored.
    auto open = [&](int dx, int dy) { return unexplored(x + dx, y + dy); };
    switch (shape) {
    // Walls that run one way: an unexplored west neighbour adds piece 1, and an unexplored east
    // neighbour adds pieces 3 and 4.
    case 1: case 16: case 18: case 20: case 22: case 30: case 32: case 34:
        if (open(-1, 0))
            pieces |= p1;
        if (open(1, 0))
            pieces |= p3 | p4;
        return true;
    // The crossing run: an unexplored north neighbour adds piece 3, and an unexplored south
    // neighbour adds pieces 1 and 4.
    case 2: case 17: case 19: case 21: case 23: case 31: case 33: case 35:
        if (open(0, -1))
            pieces |= p3;
        if (open(0, 1))
            pieces |= p1 | p4;
        return true;
    // These shapes are cut only when the east and south neighbours are both unexplored.
    case 3: case 11: case 24:
        if (open(1, 0) && open(0, 1))
            pieces |= p1 | p3 | p4;
        return true;
    case 4: case 25: case 5: case 26: case 6: case 27: {
        static constexpr corner corners[3] = {{-1, 0, 1, 0, 0, 1}, {1, 0, -1, 0, 0, -1}, {0, -1, 0, 1, 1, 0}};
        static constexpr unsigned first_pieces[3] = {p1, p4, p3};
        static constexpr unsigned other_pieces[3] = {p2 | p3 | p4, p1 | p3, p1 | p2 | p4};
        // For example, shape 26 gives k = 1. An unexplored east neighbour adds piece 4, and
        // unexplored west and north neighbours together add pieces 1 and 3.
        const int k = shape == 4 || shape == 25 ? 0 : (shape == 5 || shape == 26 ? 1 : 2);
        const corner& c = corners[k];
        if (open(c.first_dx, c.first_dy))
            pieces |= first_pieces[k];
        if (open(c.second_dx, c.second_dy) && open(c.third_dx, c.third_dy))
            pieces |= other_pieces[k];
        return true;
    }
    default:
        // Other shapes never get pieces. They are not drawn at all if the east, south or
        // south-east neighbour is unexplored.
        return !open(1, 0) && !open(0, 1) && !open(1, 1);
    }
}

namespace {

// The ground of every seen cell in the window.
void draw_seen_cells()
{
    // view_tile must be set before build_edge_map, because the edge map is laid out around it. The
    // edge map must be built before any draw_cell call, because draw_cell reads it.
    view_tile_from_origin();
    build_edge_map();
    const layer_map& m = current_zone_data.layers[world.current_layer & 1];
    // Outside combat no cell is under the pointer, so draw_floor_cursor marks none.
    pointer_cell = game_mode == game_mode_combat ? pointer_combat_cell() : world_point{-1, -1};
    // Aiming at a space: the ability's target follows the pointer for the
    // preview, and goes back to what it was after the terrain is drawn.
    const int32_t saved_target_x = abil_work.target_x, saved_target_y = abil_work.target_y;
    // A preview needs an area-targeting mode, a pointer over the map, no ability already running,
    // a current ability and its user in play.
    previewing_area = ui_mode == ui_mode_target_area && pointer_cell.x >= 0 && abil_running == 0 &&
                       abil_current_ability() >= 0 && char_in_play(abil_work.user);
    if (previewing_area)
        abil_set_target_loc(pointer_cell.x * 128, pointer_cell.y * 128);
    // The destructor runs on every exit, including the early return for a missing sheet. It puts
    // the target back and clears previewing_area, so no preview outlives this pass.
    struct restore_target {
        int32_t x, y;
        ~restore_target()
        {
            if (previewing_area) {
                abil_work.target_x = x;
                abil_work.target_y = y;
            }
            previewing_area = false;
        }
    } restore{saved_target_x, saved_target_y};
    // One ring beyond the half size, so that cells partly on screen at the border are still drawn.
    const int reach = view_half_size() + 1;
    for (int32_t x = view_tile_x - reach; x <= view_tile_x + reach; ++x) {
        for (int32_t y = view_tile_y - reach; y <= view_tile_y + reach; ++y) {
            if (!in_map(x, y))
                continue;
            const rect cell = tile_screen_rect(x, y);
            if (!rects_overlap16(cell, screen_rect))
                continue;
            // Cells that are neither explored nor visible now are left blank.
            if (tile_explored(x, y) <= 0 && tile_visibility(x, y) < 1)
                continue;
            // A missing sheet ends the whole pass, leaving the cells not yet reached undrawn for
            // this frame.
            if (!draw_cell(m, x, y, cell)) {
                reset_draw_state();
                return;
            }
        }
    }
    reset_draw_state();
}

} // namespace

void draw_terrain()
{
    // The ground is the first thing on the frame: the window keeps it from
    // one frame to the next where it can.
    draw_kept_layer(draw_seen_cells);
}

void draw_edge_overlay(int32_t x, int32_t y, int bit, rect cell)
{
    // Drawn only at graphics detail 0 and only when every neighbour shares the bit (edge code 0).
    if (settings.graphics_detail != 0 || edge_code(x, y, bit) != 0)
        return;
    // If the picture fails to load, the overlay is skipped and loading is tried again on the next
    // call.
    if (edge_overlay_graphic == nullptr && !load_graphic(edge_overlay_graphic, edge_overlay_picture))
        return;
    // Cycles through 20 frames as anim_phase runs from 0 to 255. For example, anim_phase 128 gives
    // 51200 / 255 = 200, then 200 / 20 = 10, so frame 10.
    const int frame = ((anim_phase * 400 / 255) / 20) % 20;
    // The caller's alpha is put back, because draw_cell keeps drawing with its own state.
    const float saved_alpha = draw_alpha;
    draw_alpha = 0.2f;
    draw_graphic(edge_overlay_graphic, 1, 0, 0, terrain_frame_rect(frame), cell);
    draw_alpha = saved_alpha;
}

void draw_dark_edges(int kind, int32_t x, int32_t y, rect cell)
{
    if (settings.graphics_detail != 0)
        return;
    // Map neighbour and the fringe piece that darkens toward it on screen
    // (the piece's cell offset from the centre cell of picture 128).
    struct side {
        int dx, dy, piece_x, piece_y;
    };
    static constexpr side sides[2][4] = {
        {{-1, 0, -1, -1}, {0, -1, 1, -1}, {1, 0, 1, 1}, {0, 1, -1, 1}},
        {{-1, -1, 0, -1}, {1, -1, 1, 0}, {1, 1, 0, 1}, {-1, 1, -1, 0}},
    };
    if (kind < 0 || kind > 1)
        return;
    for (const side& s : sides[kind]) {
        const int32_t nx = x + s.dx, ny = y + s.dy;
        // Neighbours outside the map never get a fringe.
        if (!in_map(nx, ny) || !unexplored(nx, ny))
            continue;
        // For example, offsets (-1, -1) give left 790 and top 828, a cell of 118 x 80.
        const int left = fringe_centre + s.piece_x * 119, top = fringe_centre + s.piece_y * 81;
        draw_graphic(ui_graphic_128, 1, 0, 0,
                     rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + 80),
                          static_cast<int16_t>(left + 118)},
                     cell);
    }
}

void draw_floor_cursor(rect cell, int32_t combat_x, int32_t combat_y)
{
    static constexpr rect plain{142, 1, 182, 59};
    static constexpr rect marked{142, 60, 182, 118};
    // The quarter's centre: 30 pixels across and 20 down per quarter step.
    const int qx = combat_x & 1, qy = combat_y & 1;
    // The four quarters form a diamond around the cell centre. (0, 0) sits 20 pixels up, (1, 1)
    // sits 20 down, (1, 0) sits 30 right and (0, 1) sits 30 left.
    const int cx = (cell.left + cell.right) / 2 + (qx - qy) * 30;
    const int cy = (cell.top + cell.bottom) / 2 + (qx + qy - 1) * 20;
    const rect dest{static_cast<int16_t>(cy - 20), static_cast<int16_t>(cx - 29), static_cast<int16_t>(cy + 20),
                    static_cast<int16_t>(cx + 29)};
    // The draw state is reset after every square, so that the tint and alpha do not leak into
    // later cells.
    auto draw = [&](const rect& source, float alpha, float r, float g, float b) {
        draw_alpha = alpha;
        draw_tint[0] = r;
        draw_tint[1] = g;
        draw_tint[2] = b;
        draw_graphic(ui_graphic_133, 1, 0, 0, source, dest);
        reset_draw_state();
    };
    // The pointer cell and the preview cells are marked before the bounds and grid checks, so they
    // show even where the grid has no entry.
    if ((combat_x == pointer_cell.x && combat_y == pointer_cell.y) ||
        (previewing_area && abil_affects_this_combat_loc(combat_x, combat_y))) {
        draw(marked, 1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    if (combat_x < 0 || combat_x >= grid_cells || combat_y < 0 || combat_y >= grid_cells)
        return;
    // cell_grid is stored column-major: x * grid_cells + y.
    const uint8_t mark = cell_grid[combat_x * grid_cells + combat_y];
    if ((mark & grid_blocked) != 0)
        return;
    // The first matching flag wins: friendly, hostile, neutral, then the two dimmer nearby marks.
    // A plain square appears only when the grid setting is on.
    if ((mark & grid_friendly) != 0)
        draw(marked, 1.0f, 0.613f, 0.613f, 1.0f);
    else if ((mark & grid_hostile) != 0)
        draw(marked, 1.0f, 1.0f, 0.613f, 0.613f);
    else if ((mark & grid_neutral) != 0)
        draw(marked, 1.0f, 1.0f, 1.0f, 0.613f);
    else if ((mark & grid_near_hostile) != 0)
        draw(marked, 0.8f, 1.0f, 0.613f, 0.613f);
    else if ((mark & grid_near_friendly) != 0)
        draw(marked, 0.8f, 0.613f, 0.613f, 1.0f);
    else if (settings.show_combat_grid != 0)
        draw(plain, 0.8f, 1.0f, 1.0f, 1.0f);
}

void reset_terrain_drawing()
{
    free_edge_overlay_pictures();
    pointer_cell = world_point{-1, -1};
    previewing_area = false;
}
