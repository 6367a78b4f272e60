// The single entry of every move, the walking step and the party's move
// order.
#include "world/creature_moves.h"

#include <algorithm>
#include <cstdlib>

#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_finding.h"
#include "world/presentation.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"

// Each pair, times 48, is handed to project_point together with the formation's origin and the
// clicked point in order_move_to. The result of entry 0 is discarded there and replaced by the
// clicked point itself.
const int8_t formation_slots[formation_slot_count][2] = {
    {0, 0}, {-6, -3}, {-6, 3}, {-12, 0}, {-12, -6}, {-12, 6}, {-18, 3}, {-18, -3}, {-18, -9}, {-18, 9}, {-20, -3},
    {-30, 3},
};

namespace {

// far_from_party compares against this: a rectangle counts as far from the party when the middle
// of it is at least this distance from the party.
constexpr int32_t far_party_distance = 5120;
// In plan_far_route, the first waypoint is skipped when the second waypoint is closer than this
// and the walker can move straight to it.
constexpr int32_t route_drop_distance = 2048;
// advance_route drops route points the walker is already this close to, measured as the larger of
// the x and y gaps.
constexpr int32_t route_reached_distance = 128;

bool in_combat()
{
    return game_mode == game_mode_combat;
}

// This is the larger of the two axis gaps. For example, (0,0) to (3,-5) gives 5. The route, nudge
// and swap checks all measure distance this way.
int32_t axis_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// A character whose creature type cannot be found counts as size 0 here, both in the box checks
// and in the centring arithmetic.
int32_t char_width(const char_record& c)
{
    const creature_type* t = char_creature_type(c);
    return t != nullptr ? t->cr_size[0] : 0;
}

int32_t char_height(const char_record& c)
{
    const creature_type* t = char_creature_type(c);
    return t != nullptr ? t->cr_size[1] : 0;
}

// A route is judged to exist from the x of point 0 alone; -1 marks a free point.
bool route_set(const char_record& c)
{
    return c.route_points[0].x != -1;
}

void clear_route(char_record& c)
{
    for (path_point& p : c.route_points)
        p = path_point{-1, -1};
}

// Drops route point 0, shifting the rest down.
void drop_route_point(char_record& c)
{
    // The point count stays the same. The last slot is freed, so a route of 3 points becomes 2
    // points followed by -1 entries.
    std::copy(c.route_points + 1, c.route_points + char_path_point_count, c.route_points);
    c.route_points[char_path_point_count - 1] = path_point{-1, -1};
}

// Drops the route points the character is already within 128 units of, so
// long as another follows.
void advance_route(char_record& c)
{
    // The check of point 1 keeps the last point, which is the target itself, from ever being
    // dropped here, however close the walker is.
    while (c.route_points[1].x != -1 &&
           axis_distance(c.pos.x, c.pos.y, c.route_points[0].x, c.route_points[0].y) <= route_reached_distance)
        drop_route_point(c);
}

uint32_t walk_frame_ms(const char_record& c)
{
    // The frame time shrinks as walk_speed grows and is clamped to 54..216 ms. For example, speed
    // 20 gives 2*7=14 and 6*14=84 ms. Speed 30 gives -6, clamped up to 9, so 54 ms. In combat the
    // time is doubled.
    const int32_t ms = 6 * std::clamp(2 * (27 - static_cast<int32_t>(c.walk_speed)), 9, 36);
    return static_cast<uint32_t>(in_combat() ? 2 * ms : ms);
}

// The wait counts as one retry; once move_retries reaches move_retry_limit, replan_blocked_walk
// gives up instead of waiting.
void start_waiting(char_record& c)
{
    set_anim(c.anim, anim_waiting, 1, 0, 0, 500);
    ++c.move_retries;
}

// The step toward (x, y): straight when allowed and the box slides there,
// else a planned path. 1 straight, 2 planned, 0 neither.
int plan_leg(int slot, int mode, bool new_order, int32_t x, int32_t y)
{
    char_record& c = chars[slot];
    // The mover is not in its own way: every line starts inside its own
    // rectangle.
    const uint16_t was = c.not_an_obstacle;
    // The previous flag value is restored afterwards rather than cleared, because order_move_to
    // may already have set it for a whole group of movers.
    c.not_an_obstacle = 1;
    const bool straight =
        mode != 2 && box_path_clear(char_width(c), char_height(c), new_order ? 1 : 0, c.pos.x, c.pos.y, x, y);
    c.not_an_obstacle = was;
    if (straight) {
        // A straight leg empties path_points, so leg_reached finds no next path point and goes on
        // to the route.
        c.dest_x = x;
        c.dest_y = y;
        for (path_point& p : c.path_points)
            p = path_point{-1, -1};
        c.path_index = 0;
        return 1;
    }
    if (mode == 0)
        return 0;
    // The non-combat planner is told whether the planned path was forced (mode 2) or came as a
    // fallback from mode 1.
    const bool ok = in_combat() ? start_combat_pathing_move(slot, x, y) : start_pathing_move(slot, mode == 2, x, y);
    return ok ? 2 : 0;
}

// A far route over the waypoints into route_points, the target appended,
// from the waypoint nearest the point (fx, fy) of the walker's box.
bool plan_far_route(int slot, int32_t fx, int32_t fy, int32_t x, int32_t y)
{
    char_record& c = chars[slot];
    // Party slots and all other slots use different far planners; the 0 passed to find_path_far is
    // forwarded unchanged.
    const bool found = slot < party_slot_count ? find_party_path_far(fx, fy, x, y) : find_path_far(0, fx, fy, x, y);
    if (!found)
        return false;
    clear_route(c);
    const int count = std::min<int>(path_result_count, char_path_point_count);
    std::copy(path_result, path_result + count, c.route_points);
    // The target goes after the copied waypoints. When the waypoints fill every slot, the target
    // overwrites the last one.
    c.route_points[std::min(count, char_path_point_count - 1)] = path_point{x, y};
    if (c.route_points[1].x != -1 &&
        axis_distance(c.pos.x, c.pos.y, c.route_points[1].x, c.route_points[1].y) < route_drop_distance &&
        !segment_blocked(0, line_move, 0, 0, c.pos.x, c.pos.y, c.route_points[1].x, c.route_points[1].y))
        drop_route_point(c);
    advance_route(c);
    return true;
}

// The far route's first leg planned: from the waypoint nearest where the
// walker stands (the middle of its box), else, when that one sees another
// nearest waypoint, from the one nearest its box's corner (a wall may hide
// from one point the waypoint the other sees). 0 when neither leads off.
int plan_far_move(int slot, int mode, int32_t x, int32_t y)
{
    char_record& c = chars[slot];
    // (mx, my) is the middle of the box, while pos is taken as its corner.
    const int32_t mx = c.pos.x + char_width(c) / 2, my = c.pos.y + char_height(c) / 2;
    if (plan_far_route(slot, mx, my, x, y)) {
        const int leg = plan_leg(slot, mode, true, c.route_points[0].x, c.route_points[0].y);
        if (leg != 0)
            return leg;
    }
    // Nearest waypoints are compared for both arguments 0 and 1 of nearest_waypoint. A retry from
    // the corner is only worth making when the two points see a different nearest waypoint.
    const bool other = nearest_waypoint(1, mx, my) != nearest_waypoint(1, c.pos.x, c.pos.y) ||
                       nearest_waypoint(0, mx, my) != nearest_waypoint(0, c.pos.x, c.pos.y);
    if (!other || !plan_far_route(slot, c.pos.x, c.pos.y, x, y))
        return 0;
    return plan_leg(slot, mode, true, c.route_points[0].x, c.route_points[0].y);
}

bool far_from_party(const world_rect& r)
{
    return nearest_party_axis_distance((r.left + r.right) / 2, (r.top + r.bottom) / 2) >= far_party_distance;
}

// In combat, a walk far from every party member is done at once: straight
// to the point the move goes to.
bool instant_far_move(int slot)
{
    char_record& c = chars[slot];
    const int32_t tx = c.route_points[0].x, ty = c.route_points[0].y;
    const world_rect here = c.pos.world_area;
    // The destination rectangle has the walker's own size, with its top-left at route point 0,
    // written in the order {top, left, bottom, right}.
    const world_rect there{ty, tx, ty + (here.bottom - here.top), tx + (here.right - here.left)};
    if (!far_from_party(here) || !far_from_party(there))
        return false;
    const uint16_t was = c.not_an_obstacle;
    c.not_an_obstacle = 1;
    const bool clear = rect_is_clear(nullptr, 1, there);
    c.not_an_obstacle = was;
    // The gap in grid cells must not exceed the whole thousands of action points. For example,
    // 3500 points allow a gap of up to 3 cells.
    if (!clear || rect_gap(here, there) / grid_cell_size > c.action_points / 1000)
        return false;
    // The cost is 1000 per grid cell of the axis distance between the two corner points.
    deduct_ap(slot, axis_distance(c.pos.x, c.pos.y, tx, ty) / grid_cell_size * 1000);
    fade_or_place_char(slot, 0, tx, ty);
    stop_moving(slot);
    c.action_kind = action_idle;
    return true;
}

void set_step_offsets(char_record& c)
{
    // The mask wraps the direction into range, which requires direction_count to be a power of
    // two.
    const int d = direction_to(c.pos.x, c.pos.y, c.dest_x, c.dest_y) & (direction_count - 1);
    // The signed offsets are kept as raw bits in the uint16_t move_state words; step_x and step_y
    // cast them back to int16_t. The y offset is negated relative to the sine, so positive sine
    // moves toward smaller y.
    c.move_state[move_word_step_x] = static_cast<uint16_t>(round_double(dir_cos[d] * c.walk_speed));
    c.move_state[move_word_step_y] = static_cast<uint16_t>(round_double(-dir_sin[d] * c.walk_speed));
    c.facing = facing_of_direction(d);
}

int16_t step_x(const char_record& c)
{
    return static_cast<int16_t>(c.move_state[move_word_step_x]);
}

int16_t step_y(const char_record& c)
{
    return static_cast<int16_t>(c.move_state[move_word_step_y]);
}

} // namespace

uint16_t action_family(uint16_t kind)
{
    switch (kind) {
    // Both the straight and path kinds of an approach, as well as its follow-up state, map back to
    // the straight kind. That lets a fresh order restart the same kind of approach.
    case 3: case 4: case 11: return action_attack_approach;
    case 5: case 6: case 12: return action_object_approach;
    case 7: case 8: case 15: case 16: return action_ability_approach;
    default: return action_walk;
    }
}

bool is_moving_action(uint16_t kind)
{
    return kind == 1 || kind == 2 || kind == 11;
}

int16_t facing_of_direction(int d)
{
    d &= direction_count - 1;
    // Directions 0..4 and 60..63 share facing 7; the other facings each cover 7 to 9 directions,
    // counting up in order.
    if (d <= 4) return 7;
    if (d <= 11) return 0;
    if (d <= 20) return 1;
    if (d <= 27) return 2;
    if (d <= 36) return 3;
    if (d <= 43) return 4;
    if (d <= 52) return 5;
    if (d <= 59) return 6;
    return 7;
}

bool start_creature_move_to(int slot, bool allow_nudge, int mode, bool new_order, int arrival_facing, int32_t x,
                            int32_t y)
{
    char_record* cp = char_at(slot);
    if (cp == nullptr || !exploring_or_combat())
        return false;
    char_record& c = *cp;
    if (!creature_is_present(c) || c.health < 0 || c.walk_speed < 1 || char_creature_type(c) == nullptr)
        return false;
    if (in_combat()) {
        if (c.round_move_done != 0 || c.status[status_held] > 0)
            return false;
        // The snap rounds toward zero, so non-negative targets land on the lower multiple of
        // grid_cell_size.
        x = x / grid_cell_size * grid_cell_size;
        y = y / grid_cell_size * grid_cell_size;
        mode = 2;
    }

    if (new_order) {
        // Mid-attack or mid-cast, the order is only recorded in route point 0 and marked
        // action_one_off; no walk starts yet.
        if (c.anim.kind == anim_attack || c.anim.kind == anim_cast) {
            c.route_points[0] = path_point{x, y};
            c.action_kind = action_one_off;
            return true;
        }
        clear_route(c);
        c.route_points[0] = path_point{x, y};
        c.move_retries = 0;
        // Any negative arrival facing is stored as -1, which arrive treats as keeping whatever
        // facing the walk ends with.
        c.arrival_facing = static_cast<int16_t>(arrival_facing < 0 ? -1 : arrival_facing);
    } else {
        if (!route_set(c))
            return false;
        // Continuing moves ignore the x and y passed in; callers within this file pass 0, 0.
        x = c.route_points[0].x;
        y = c.route_points[0].y;
    }

    if (c.pos.x == x && c.pos.y == y)
        return false;

    if (!creature_fits_at(slot, x, y)) {
        if (!allow_nudge)
            return false;
        const int32_t d = in_combat() ? grid_cell_size : pass_cell_size;
        int best = -1;
        int32_t best_distance = 0;
        // Of the 8 neighbours one step d away that fit, the one nearest to the walker wins. Ties
        // go to the lower index k.
        for (int k = 0; k < 8; ++k) {
            const int32_t nx = x + neighbour_dx[k] * d, ny = y + neighbour_dy[k] * d;
            if (!creature_fits_at(slot, nx, ny))
                continue;
            const int32_t dist_here = axis_distance(c.pos.x, c.pos.y, nx, ny);
            if (best < 0 || dist_here < best_distance) {
                best = k;
                best_distance = dist_here;
            }
        }
        if (best < 0)
            return false;
        x += neighbour_dx[best] * d;
        y += neighbour_dy[best] * d;
        if (c.pos.x == x && c.pos.y == y)
            return false;
    }

    // The family comes from the kind held before this move, so an attack approach stays an attack
    // approach and a plain walk stays family 1.
    const uint16_t family = action_family(c.action_kind);
    int leg = 0;
    bool far = axis_distance(c.pos.x, c.pos.y, x, y) > path_far_distance;
    if (!far) {
        leg = plan_leg(slot, mode, new_order, x, y);
        if (leg == 0) {
            if (mode == 0)
                return false;
            if (new_order) {
                // A fresh order whose near leg fails falls through to the far planner.
                far = true;
            } else if (char_under_player_control(slot) && !in_combat() && c.move_retries < move_retry_limit) {
                // Outside combat, a blocked continuation of a player-controlled walk waits in its
                // path kind and is retried later, up to move_retry_limit times.
                c.action_kind = static_cast<uint16_t>(family + 1);
                start_waiting(c);
                return true;
            } else {
                return false;
            }
        }
    }
    if (far) {
        // Only a new order plans a far route; a continuation that has drifted far fails.
        leg = new_order ? plan_far_move(slot, mode, x, y) : 0;
        if (leg == 0)
            return false;
    }

    // Planned legs take the even path kind (family + 1), straight legs the odd family kind;
    // leg_reached relies on that parity.
    c.action_kind = static_cast<uint16_t>(leg == 2 ? family + 1 : family);
    if (in_combat() && instant_far_move(slot))
        return true;
    set_step_offsets(c);
    // A walker that is already walking keeps its running animation instead of restarting it.
    if (c.anim.kind != anim_walking)
        set_anim(c.anim, anim_walking, 10, 0, 0, walk_frame_ms(c));
    return true;
}

bool step_toward_point(int slot)
{
    char_record* c = char_at(slot);
    // path_index beyond the array or a -1 point means the path is exhausted; the caller then
    // re-plans.
    if (c == nullptr || c->path_index >= char_path_point_count)
        return false;
    const path_point& p = c->path_points[c->path_index];
    if (p.x == -1)
        return false;
    // Unlike plan_leg, this check passes flag 0 and does not lift the walker's own obstacle flag.
    if (!box_path_clear(char_width(*c), char_height(*c), 0, c->pos.x, c->pos.y, p.x, p.y))
        return false;
    c->dest_x = p.x;
    c->dest_y = p.y;
    set_step_offsets(*c);
    return true;
}

namespace {

world_rect moved_rect(const world_rect& r, int32_t dx, int32_t dy)
{
    return world_rect{r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

// The rectangle clear of blockers and of characters other than the mover;
// *who gets the blocking character's slot or -1.
bool clear_for(char_record& c, const world_rect& r, int16_t* who)
{
    // The walker's own rectangle must not count against it; the earlier flag value is restored,
    // not reset.
    const uint16_t was = c.not_an_obstacle;
    c.not_an_obstacle = 1;
    const bool clear = rect_is_clear(who, 1, r);
    c.not_an_obstacle = was;
    return clear;
}

void take_step(char_record& c, int32_t dx, int32_t dy)
{
    map_position_move(c.pos, dx, dy);
}

void stop_walker(int slot)
{
    stop_moving(slot);
    chars[slot].action_kind = action_idle;
}

// A blocked walk: re-plan toward route point 0; failing that, a character
// under the player's control waits (combat: is told and stops), any other
// stops.
void replan_blocked_walk(int slot)
{
    char_record& c = chars[slot];
    // This is a continuing move (new_order false) in planned mode with nudging, aimed at route
    // point 0. It can itself start a wait and return true.
    if (start_creature_move_to(slot, true, 2, false, c.arrival_facing, 0, 0))
        return;
    const bool player = char_under_player_control(slot);
    if (player && c.move_retries < move_retry_limit) {
        if (in_combat()) {
            // In combat, retries are not spent: the player is told and the walk ends at once.
            show_notice("Move: Your route is blocked.", 1);
            stop_walker(slot);
            return;
        }
        start_waiting(c);
        return;
    }
    tell_walk_given_up(slot);
    stop_walker(slot);
}

// The walker swaps places with a party member (or a creature under the
// player's control) standing nearer to the step point.
bool try_swap(int slot, int16_t other)
{
    if (other < 0 || other >= char_count || other == slot)
        return false;
    // Besides party slots, only creatures under the player's control are swapped with; any other
    // blocker makes the walker re-plan.
    if (other >= party_slot_count && !char_under_player_control(other))
        return false;
    char_record& c = chars[slot];
    char_record& o = chars[other];
    // The swap happens only if the other character already stands nearer to the walker's step
    // point than the walker does.
    if (axis_distance(o.pos.x, o.pos.y, c.dest_x, c.dest_y) >= axis_distance(c.pos.x, c.pos.y, c.dest_x, c.dest_y))
        return false;
    // A walker is not put farther from its own step point: two walkers in
    // each other's way would otherwise swap back and forth every tick.
    const bool other_walks = o.action_kind >= 1 && o.action_kind <= 10 && o.anim.kind == anim_walking;
    if (other_walks &&
        axis_distance(c.pos.x, c.pos.y, o.dest_x, o.dest_y) > axis_distance(o.pos.x, o.pos.y, o.dest_x, o.dest_y))
        return false;
    const int32_t cx = c.pos.x, cy = c.pos.y;
    move_char_to(c, o.pos.x, o.pos.y);
    move_char_to(o, cx, cy);
    return true;
}

// A move the player orders replaces a walk to talk to someone, to use an
// ability on someone or to use an object: what it was for is forgotten.
void drop_pending_interaction(char_record& c)
{
    const uint16_t family = action_family(c.action_kind);
    // An attack approach is left alone, so the new move keeps it in the attack family.
    if (family != action_object_approach && family != action_ability_approach)
        return;
    c.action_kind = action_idle;
    c.selection_target = -1;
}

// The arrival at the end of the walk.
void arrive(int slot)
{
    char_record& c = chars[slot];
    clear_move_points(c);
    set_anim_idle(c.anim);
    const uint16_t k = c.action_kind;
    // An approach turns into its follow-up state: attack kinds into action_attack_wait, object
    // kinds into action_at_object. An ability approach with a valid selected character, or an
    // interaction kind, becomes action_interaction_arrived.
    if (k == 3 || k == 4 || k == 11)
        c.action_kind = action_attack_wait;
    else if (k == 5 || k == 6 || k == 12)
        c.action_kind = action_at_object;
    else if (k == 15 || k == 16 || ((k == 7 || k == 8) && c.selection_target >= 0 && c.selection_target < char_count))
        c.action_kind = action_interaction_arrived;  // the talk or ability waits for the next tick
    else
        c.action_kind = action_idle;
    if (in_combat() && c.action_points < 1000)
        deduct_ap(slot, 1000);
    // -1 and any value outside 0..7 keep the facing set by the last step.
    if (c.arrival_facing >= 0 && c.arrival_facing < 8)
        c.facing = c.arrival_facing;
    c.move_retries = 0;
    presentation.release_sfx_owner(slot);
}

// The checks after a completed combat step of a path; false when the walk
// ends here.
bool combat_step_done(int slot)
{
    char_record& c = chars[slot];
    bool go_on = true;
    // An ensnared walker stops after this step and has no move left for the round.
    if (c.status[status_ensnared] > 0) {
        presentation.float_text(slot, "Ensnared!");
        c.round_move_done = 1;
        go_on = false;
    } else {
        const world_rect& r = c.pos.world_area;
        // The cell is that of the box's middle. The grid is indexed x-major, as gx * grid_cells +
        // gy.
        const int32_t gx = (r.left + r.right) / 2 / grid_cell_size, gy = (r.top + r.bottom) / 2 / grid_cell_size;
        // Characters of attitude class 2 check the flag for cells near friendly characters; all
        // others check the flag for cells near hostile ones.
        const uint8_t foe_zone = attitude_class(slot) == 2 ? grid_near_friendly : grid_near_hostile;
        const bool next_to_foe = gx >= 0 && gx < grid_cells && gy >= 0 && gy < grid_cells &&
                                 (cell_grid[gx * grid_cells + gy] & foe_zone) != 0;
        if (next_to_foe) {
            // Reaction 21 lets the walker pass the foe's zone with only the float text shown.
            if (char_reaction(slot) == 21) {
                presentation.float_text(slot, "Evade!");
            } else {
                presentation.float_text(slot, attitude_class(slot) == 0 ? "Enemy stops you!" : "Stopped!");
                c.round_move_done = 1;
                go_on = false;
            }
        }
    }
    // Each path step costs 1000 action points whatever happened. For example, with 2500 points the
    // walker takes a step and goes on with 1500; after the next step only 500 remain and the walk
    // ends.
    deduct_ap(slot, 1000);
    if (c.action_points < 1000)
        go_on = false;
    return go_on;
}

// The step point is reached: on to the next path point, the next route
// stop, or the end.
void leg_reached(int slot)
{
    char_record& c = chars[slot];
    // Path kinds are the even kinds up to 10; straight legs skip the combat checks and path
    // advancing below.
    const bool path = c.action_kind % 2 == 0 && c.action_kind <= 10;
    // The combat checks only run after path_index has moved past the first path point.
    if (in_combat() && path && c.path_index > 0 && !combat_step_done(slot)) {
        stop_walker(slot);
        return;
    }
    if (path && c.path_index + 1 < char_path_point_count && c.path_points[c.path_index + 1].x != -1) {
        ++c.path_index;
        // A failed step toward the next point re-plans rather than stopping outright.
        if (!step_toward_point(slot))
            replan_blocked_walk(slot);
        return;
    }
    // The end of the leg toward route point 0.
    if (c.route_points[1].x != -1) {
        drop_route_point(c);
        // The next leg is planned as a continuation in mode 1, straight if possible, toward the
        // new route point 0.
        if (!start_creature_move_to(slot, true, 1, false, c.arrival_facing, 0, 0))
            replan_blocked_walk(slot);
        return;
    }
    arrive(slot);
}

} // namespace

void tell_walk_given_up(int slot)
{
    char_record* c = char_at(slot);
    // Only a walk that was going to use an object or reach someone leads to the notice. Any other
    // given-up walk stops silently.
    if (c == nullptr || c->action_kind == action_idle || !char_under_player_control(slot))
        return;
    const uint16_t family = action_family(c->action_kind);
    if (family != action_object_approach && family != action_ability_approach)
        return;
    c->selection_target = -1;
    show_notice("Move: Your route is blocked.", log_kind_warning);
}

void advance_creature_walk(int slot)
{
    char_record* cp = char_at(slot);
    // Only walking characters with action kinds 1..10 are stepped; waiting ones are skipped until
    // something re-plans them.
    if (cp == nullptr || cp->action_kind < 1 || cp->action_kind > 10 || cp->anim.kind != anim_walking)
        return;
    char_record& c = *cp;
    const world_rect before = c.pos.world_area;
    const int32_t sx = step_x(c), sy = step_y(c);
    // The step length is the larger axis component of the last offsets. It decides whether a whole
    // step still fits before the step point.
    const int32_t step = std::max(std::abs(sx), std::abs(sy));
    const int32_t remaining = axis_distance(c.pos.x, c.pos.y, c.dest_x, c.dest_y);

    if (step > 0 && remaining > step) {
        // Aimed anew each step: one of 64 directions held over a long leg
        // would pass beside the step point.
        set_step_offsets(c);
        const int32_t sx = step_x(c), sy = step_y(c);
        int16_t who = -1;
        const world_rect next = moved_rect(c.pos.world_area, sx, sy);
        // In combat, steps ignore blockers entirely; other characters are only checked outside
        // combat.
        if (in_combat() || clear_for(c, next, &who)) {
            take_step(c, sx, sy);
        } else if (try_swap(slot, who)) {
            // Swapped.
        } else {
            const int32_t dx = c.dest_x - c.pos.x, dy = c.dest_y - c.pos.y;
            // If the diagonal step is blocked, the walker tries to slide along the axis with the
            // larger remaining gap first, then along the other one.
            const bool x_first = std::abs(dx) >= std::abs(dy);
            const int32_t first_x = x_first ? sx : 0, first_y = x_first ? 0 : sy;
            const int32_t second_x = x_first ? 0 : sx, second_y = x_first ? sy : 0;
            if ((first_x != 0 || first_y != 0) && clear_for(c, moved_rect(c.pos.world_area, first_x, first_y), nullptr))
                take_step(c, first_x, first_y);
            else if ((second_x != 0 || second_y != 0) &&
                     clear_for(c, moved_rect(c.pos.world_area, second_x, second_y), nullptr))
                take_step(c, second_x, second_y);
            else
                replan_blocked_walk(slot);
        }
    } else {
        // Within one step of the step point, the walker moves onto it exactly instead of stepping
        // past it.
        const world_rect there = moved_rect(c.pos.world_area, c.dest_x - c.pos.x, c.dest_y - c.pos.y);
        if (in_combat() || clear_for(c, there, nullptr)) {
            move_char_to(c, c.dest_x, c.dest_y);
            leg_reached(slot);
        } else {
            replan_blocked_walk(slot);
        }
    }
    // Passability is rebuilt in a margin of 256 around the rectangle the walker held before this
    // tick.
    rebuild_pass_maps(world_rect{before.top - 256, before.left - 256, before.bottom + 256, before.right + 256});
}

namespace {

// The leader's point moved back toward (x, y) in 64-unit steps until the
// leader fits, up to the leader's size.
bool fit_clicked_point(int leader, int32_t& x, int32_t& y)
{
    const char_record& l = chars[leader];
    const int32_t size = std::max(char_width(l), char_height(l));
    // The direction points from the clicked point back toward the leader, so each try lands nearer
    // the leader.
    const int d = direction_to(x, y, l.pos.x, l.pos.y) & (direction_count - 1);
    // Points are tried at back = 0, then every pass_cell_size up to the leader's larger side. A
    // size of 3 pass cells gives four tries.
    for (int32_t back = 0; back <= size; back += pass_cell_size) {
        const int32_t px = x + round_double(dir_cos[d] * back), py = y + round_double(-dir_sin[d] * back);
        if (creature_fits_at(leader, px, py)) {
            x = px;
            y = py;
            return true;
        }
    }
    return false;
}

void show_move_marker(int32_t x, int32_t y)
{
    presentation.show_move_marker(x, y);
}

} // namespace

void order_move_to(int32_t x, int32_t y)
{
    // The click maps to a 256-unit tile; it is refused if off the zone, unexplored, or (on layer
    // 1) in another region than the party's. It is also refused if a 128-unit square around it is
    // not clear.
    const int32_t tx = x / 256, ty = y / 256;
    const bool layer1 = world.current_layer == 1;
    if (tx < 0 || tx >= zone_cells || ty < 0 || ty >= zone_cells || tile_explored(tx, ty) <= 0 ||
        (layer1 && region_map[tx][ty] != party_region()) ||
        !rect_is_clear(nullptr, 0, world_rect{y - 64, x - 64, y + 64, x + 64})) {
        show_notice("Move: Can't get there from where you are.", 1);
        return;
    }

    if (in_combat()) {
        // In combat, only the character whose turn it is can move, and only if it is a party slot.
        const int mover = combat_turn_char;
        if (mover < 0 || mover >= party_slot_count || !creature_is_present(chars[mover])) {
            show_notice("Move: Can't get there from where you are.", 1);
            return;
        }
        if (chars[mover].status[status_held] > 0) {
            show_notice("This character is cursed with immobility.", 1);
            return;
        }
        if (!start_creature_move_to(mover, false, 2, true, -1, x, y))
            show_notice("Move: Can't get there from where you are.", 1);
        else
            show_move_marker(x, y);
        return;
    }

    int movers[selection_size];
    int count = 0;
    for (int16_t s : selection_list) {
        if (s < 0 || s >= char_count || !creature_is_present(chars[s]) || chars[s].health < 0)
            continue;
        // Characters outside the party slots move only while their summon_counter is positive.
        if (s >= party_slot_count && chars[s].summon_counter <= 0)
            continue;
        movers[count++] = s;
        set_anim_idle(chars[s].anim);
        chars[s].target = -1;
    }
    // The first mover leads; the clicked point is pulled back toward it until it fits. Every other
    // mover's slot is laid out around that adjusted point.
    if (count == 0 || !fit_clicked_point(movers[0], x, y)) {
        show_notice("Move: Can't get there from where you are.", 1);
        return;
    }
    for (int i = 0; i < count; ++i)
        drop_pending_interaction(chars[movers[i]]);

    int sent = 0;
    if (count == 1) {
        if (start_creature_move_to(movers[0], false, 1, true, -1, x, y)) {
            show_move_marker(x, y);
            ++sent;
        }
    } else {
        // While the group is being planned, no mover blocks another. Afterwards all flags are set
        // to 0 rather than restored.
        for (int i = 0; i < count; ++i)
            chars[movers[i]].not_an_obstacle = 1;
        const char_record& leader = chars[movers[0]];
        world_point origin{leader.pos.x, leader.pos.y};
        // When the leader cannot see the target but is within 3072 of it and a path exists, the
        // formation's origin becomes a point late on that path. The formation then faces the way
        // the party arrives.
        if (segment_blocked(0, line_sight, 0, 0, leader.pos.x, leader.pos.y, x, y) &&
            axis_distance(leader.pos.x, leader.pos.y, x, y) <= 3072 &&
            find_path(std::max(1, char_width(leader) / pass_cell_size),
                      std::max(1, char_height(leader) / pass_cell_size), 0, leader.pos.x, leader.pos.y, x, y)) {
            // For example, 12 path points give index 10, 4 give index 2, and a single point gives
            // -1, which the clamp raises to 0.
            int at = path_result_count < 6 ? path_result_count - 2 : path_result_count * 5 / 6;
            at = std::clamp(at, 0, path_result_count - 1);
            // The origin moves further along the path until a move line from it to the target is
            // clear.
            while (at + 1 < path_result_count &&
                   segment_blocked(0, line_move, 0, 0, path_result[at].x, path_result[at].y, x, y))
                ++at;
            origin = path_result[at];
        }
        world_point slots[formation_slot_count];
        bool usable[formation_slot_count];
        for (int k = 0; k < formation_slot_count; ++k) {
            world_point p = project_point(formation_slots[k][0] * 48, formation_slots[k][1] * 48, origin.x, origin.y,
                                          x, y);
            if (k == 0)
                p = world_point{x, y};
            p.x = p.x / pass_cell_size * pass_cell_size;
            p.y = p.y / pass_cell_size * pass_cell_size;
            slots[k] = p;
            // A slot is usable if it lies in the zone, has a clear move line from slot 0, and has
            // a clear 64-unit square at its corner.
            usable[k] = point_in_zone_bounds(p.x, p.y) &&
                        (k == 0 || !segment_blocked(0, line_move, 0, 0, slots[0].x, slots[0].y, p.x, p.y)) &&
                        rect_is_clear(nullptr, 0, world_rect{p.y, p.x, p.y + 64, p.x + 64});
        }
        int next = 0;
        const int facing = facing_of_direction(direction_to(origin.x, origin.y, x, y));
        for (int i = 0; i < count; ++i) {
            const int s = movers[i];
            const char_record& m = chars[s];
            // A feared, charmed, dazed or stunned mover gets no order and takes no slot.
            if (m.status[status_fear] > 0 || m.status[status_charmed] > 0 || m.status[status_dazed] > 0 || m.status[status_stunned] > 0)
                continue;
            // Each mover tries at most 4 usable slots. Slots it fails on are used up and not
            // offered to later movers.
            for (int tries = 0; tries < 4 && next < formation_slot_count; ++next) {
                if (!usable[next])
                    continue;
                ++tries;
                // Subtracting half the mover's size and adding 32 centres its box on the middle of
                // the 64-unit slot square.
                const int32_t px = slots[next].x - char_width(m) / 2 + 32;
                const int32_t py = slots[next].y - char_height(m) / 2 + 32;
                if (start_creature_move_to(s, true, 1, true, facing, px, py)) {
                    show_move_marker(px, py);
                    ++sent;
                    // The break skips the loop's own ++next, so the claimed slot is passed over
                    // here.
                    ++next;
                    break;
                }
            }
        }
        for (int i = 0; i < count; ++i)
            chars[movers[i]].not_an_obstacle = 0;
        // Whole-map passability is rebuilt because every mover's obstacle flag changed.
        rebuild_pass_maps(whole_map_rect);
    }
    if (sent == 0)
        show_notice("Move: Can't get there from where you are.", 1);
}
