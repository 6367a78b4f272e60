/*
 * Places characters in the world: it clears routes, moves a placement by a delta, snaps a
 * character to the exploring or combat grid, and fades or places it at a point. The free tests
 * briefly set the character's own not_an_obstacle flag so its current rectangle does not block the
 * new one. Each placement change rebuilds the pass maps around the old and the new rectangle, each
 * grown by 256 units, so nearby routes see the move. fade_or_place_char also marks both areas for
 * redrawing and applies pending blocker changes before it snaps.
 */
#include "world/creature_actions.h"

#include <algorithm>

#include "world/blockers.h"
#include "world/char_fades.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/presentation.h"

namespace {

// Expands the rectangle by `by` units on all four sides; callers here pass 256.
world_rect grown(const world_rect& r, int32_t by)
{
    return world_rect{r.top - by, r.left - by, r.bottom + by, r.right + by};
}

// Keeps the width and height of the current world_area and puts the top-left corner at (x, y), so
// free tests use the character's real footprint.
world_rect rect_at(const char_record& c, int32_t x, int32_t y)
{
    const int32_t w = c.pos.world_area.right - c.pos.world_area.left;
    const int32_t h = c.pos.world_area.bottom - c.pos.world_area.top;
    return world_rect{y, x, y + h, x + w};
}

// Whether the character's own rectangle, put at (x, y), is clear of movement
// blockers and of every other character.
bool own_rect_clear_at(char_record& c, int32_t x, int32_t y)
{
    // The flag is raised so the character's own rectangle does not count against itself, and it is
    // restored whatever the result.
    const uint16_t was = c.not_an_obstacle;
    c.not_an_obstacle = 1;
    const bool clear = rect_is_clear(nullptr, 1, rect_at(c, x, y));
    c.not_an_obstacle = was;
    return clear;
}

} // namespace

void clear_move_points(char_record& c)
{
    for (int i = 0; i < char_path_point_count; ++i) {
        c.route_points[i] = path_point{-1, -1};
        c.path_points[i] = path_point{-1, -1};
    }
    c.path_index = 0;
    c.move_state[move_word_step_x] = 0;
    c.move_state[move_word_step_y] = 0;
}

// map_position_move takes a delta, so the target point becomes the difference from the current
// point.
void move_char_to(char_record& c, int32_t x, int32_t y)
{
    map_position_move(c.pos, x - c.pos.x, y - c.pos.y);
}

void stop_moving(int slot)
{
    char_record* c = char_at(slot);
    if (c == nullptr)
        return;
    set_anim_idle(c->anim);
    clear_move_points(*c);
    snap_creature_to_grid(slot);
}

void char_clear_action(int slot)
{
    char_record* c = char_at(slot);
    // A character with animation kind 5 and health below 1 keeps its action and animation.
    if (c == nullptr || (c->anim.kind == 5 && c->health < 1))
        return;
    c->action_kind = 0;
    set_anim_idle(c->anim);
}

void snap_creature_to_grid(int slot)
{
    char_record* c = char_at(slot);
    // Only characters with a non-negative type are snapped.
    if (c == nullptr || c->type < 0)
        return;
    int32_t x = c->pos.x, y = c->pos.y;
    int32_t cell = pass_cell_size;
    // In combat the rectangle's centre is floored to the cell: a rectangle from left 130 to right
    // 250 has centre 190, and with 128-unit cells 190/128*128 gives 128.
    if (game_mode == game_mode_combat) {
        cell = grid_cell_size;
        const world_rect& r = c->pos.world_area;
        x = (r.left + r.right) / 2 / cell * cell;
        y = (r.top + r.bottom) / 2 / cell * cell;
    } else {
        // Exploring rounds to the nearest cell: with 64-unit cells, x = 100 gives (100+32)/64*64 =
        // 128. A snap of more than one pass cell is abandoned.
        x = (x + cell / 2) / cell * cell;
        y = (y + cell / 2) / cell * cell;
        if (std::max(std::abs(x - c->pos.x), std::abs(y - c->pos.y)) > pass_cell_size)
            return;
    }
    // Already on the grid point: nothing moves and no pass maps are rebuilt.
    if (x == c->pos.x && y == c->pos.y)
        return;
    if (!own_rect_clear_at(*c, x, y)) {
        // When the grid point is blocked, the eight neighbours one whole cell away are tried in
        // neighbour_dx/neighbour_dy order. If none is clear, the character stays where it is.
        int k = 0;
        while (k < 8 && !own_rect_clear_at(*c, x + neighbour_dx[k] * cell, y + neighbour_dy[k] * cell))
            ++k;
        if (k == 8)
            return;
        x += neighbour_dx[k] * cell;
        y += neighbour_dy[k] * cell;
    }
    const world_rect before = c->pos.world_area;
    move_char_to(*c, x, y);
    // Both the vacated area and the newly taken one are rebuilt, so passability reflects the move
    // on both sides.
    rebuild_pass_maps(grown(before, 256));
    rebuild_pass_maps(grown(c->pos.world_area, 256));
}

void fade_or_place_char(int slot, int fade, int32_t x, int32_t y)
{
    char_record* c = char_at(slot);
    if (c == nullptr || c->type < 0)
        return;
    // Fade 1 defers the move by storing the point in dest_x/dest_y. Any other fade value places
    // the character at once.
    if (fade == 1) {
        stop_moving(slot);
        c->dest_x = x;
        c->dest_y = y;
        presentation.make_sfx_on(slot, 182, 1, 3);
        init_fade(char_fades[slot], 1);  // the placement follows when it ends
        return;
    }
    const world_rect before = c->pos.world_area;
    move_char_to(*c, x, y);
    add_dirty_rect(grown(before, 256));
    add_dirty_rect(grown(c->pos.world_area, 256));
    // Pending blocker changes are applied before snapping, so the free test in
    // snap_creature_to_grid sees current passability.
    if (blocker_dirty_flag != 0) {
        rebuild_pass_maps(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }
    snap_creature_to_grid(slot);
}

bool creature_fits_at(int slot, int32_t x, int32_t y)
{
    char_record* c = char_at(slot);
    if (c == nullptr)
        return false;
    const creature_type* t = char_creature_type(*c);
    if (t == nullptr)
        return false;
    // The footprint comes from the type's cr_size (width, height), not from the current rectangle.
    // A missing record or type gives false.
    const world_rect r{y, x, y + t->cr_size[1], x + t->cr_size[0]};
    const uint16_t was = c->not_an_obstacle;
    c->not_an_obstacle = 1;
    const bool clear = rect_is_clear(nullptr, 1, r);
    c->not_an_obstacle = was;
    return clear;
}

void mark_creature_area_dirty(int slot)
{
    const char_record* c = char_at(slot);
    if (c != nullptr)
        rebuild_pass_maps(grown(c->pos.world_area, 256));
}
