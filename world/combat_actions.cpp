/*
 * Handles characters fighting and interacting: it decides who is hostile to whom, picks and
 * pursues attack targets, walks characters up to other characters or objects to talk, use or
 * strike, starts ability animations and scatters missile launches. An attack flows from try_attack
 * through the ability engine's shared working state (the abil_* setters and the abil_locked flag)
 * into continue_attack. That either starts the ability through start_ability_use or walks toward
 * the target through approach_within_reach, and it ends the turn when action points run short.
 * Grid distances use 128-unit cells of cell_grid, and several routines briefly change shared state
 * (a cell's occupancy marks, a character's obstacle flag, a whole character record) and restore it
 * afterwards. approach_target_for_action and arrive_at_object are built to be called again while a
 * walk is under way, and they read its progress from selection_target and action_kind.
 */
#include "world/combat_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "script/script_instances.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/path_finding.h"
#include "world/presentation.h"
#include "world/projectiles.h"
#include "world/status_effects.h"
#include "world/zone_objects.h"

namespace {

// Gap in world units, measured by rect_gap between the two areas, within which
// approach_target_for_action acts at once instead of walking closer.
constexpr int32_t talk_reach = 832;
// Gap within which arrive_at_object uses the object rather than walking to it.
constexpr int32_t object_reach = 64;
// Object type whose inventory arrive_at_object opens in mode 2 instead of mode 1.
constexpr int16_t forge_object_type = 27;

bool charmed(const char_record& c) { return c.status[status_charmed] > 0; }

bool in_combat() { return game_mode == game_mode_combat; }

bool has_item(const char_record& c, int slot)
{
    // Only types from 0 to 599 count as something held; a negative type, or one from 600 up,
    // counts as an empty slot.
    return c.items[slot].type >= 0 && c.items[slot].type < 600;
}

const ability_type* ability_at(int ability)
{
    // Bounds-checked lookup that gives null for any index outside the ability table.
    return ability >= 0 && ability < ability_type_count ? &ability_types[ability] : nullptr;
}

// Sorts the value from direction_to into eight facings: values up to 4 or from 60 on give 7, 5–11
// give 0, 12–20 give 1, and so on; for example, d = 30 falls in 28–36 and gives 3.
int16_t facing_toward(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int d = direction_to(x1, y1, x2, y2);
    if (d <= 4 || d >= 60)
        return 7;
    if (d <= 11)
        return 0;
    if (d <= 20)
        return 1;
    if (d <= 27)
        return 2;
    if (d <= 36)
        return 3;
    if (d <= 43)
        return 4;
    if (d <= 52)
        return 5;
    return 6;
}

// The world rectangle of a thing: a character or 1000 + a zone object.
bool thing_rect(int thing, world_rect& out)
{
    // Zone objects are numbered from 1000 up, and a negative type marks an empty object slot, so
    // it has no rectangle.
    if (thing >= 1000 && thing < 1000 + zone_object_count) {
        const zone_object& o = zone_objects[thing - 1000];
        if (o.type < 0)
            return false;
        out = o.pos.world_area;
        return true;
    }
    if (!char_in_play(thing))
        return false;
    out = chars[thing].pos.world_area;
    return true;
}

// No movement blocker nor other character covers the spot (c itself does
// not count).
bool spot_clear_for(int c, const world_rect& r)
{
    char_record& ch = chars[c];
    // c is briefly marked as not an obstacle so its own body does not block the test, and the old
    // flag is put back so callers see no change.
    const uint16_t kept = ch.not_an_obstacle;
    ch.not_an_obstacle = 1;
    const bool clear = rect_is_clear(nullptr, 1, r);
    ch.not_an_obstacle = kept;
    return clear;
}

int32_t rect_width(const world_rect& r) { return r.right - r.left; }
int32_t rect_height(const world_rect& r) { return r.bottom - r.top; }

// Acting on a character approached for a talk (15) or an ability (16).
void act_on_approach_target(int c, int target, int kind)
{
    char_record& ch = chars[c];
    if (kind == action_interaction) {
        // Only a target with attitude 9 or lower gets the talking script; any other target is just
        // dropped from selection.
        if (chars[target].attitude <= 9)
            run_char_script_state(target, state_talking);
        ch.selection_target = -1;
        char_clear_action(c);
        return;
    }
    ch.selection_target = -1;
    // The lock is cleared around abil_set_target_char and then restored, so the ability starts
    // with the lock state the caller had.
    const uint8_t locked = abil_locked;
    abil_locked = 0;
    abil_set_target_char(target);
    abil_locked = locked;
    start_ability_use(c);
}

} // namespace

// Centre of the character's world area; an empty or inverted area falls back to pos.x/pos.y. For
// example, left 100 and right 228 give x = 164.
world_point char_centre(int c)
{
    const char_record& ch = chars[c];
    const world_rect& r = ch.pos.world_area;
    if (r.right <= r.left || r.bottom <= r.top)
        return world_point{ch.pos.x, ch.pos.y};
    return world_point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Gives 0 when both centres lie in the same 128-unit cell, -1 when the target cell is off the grid
// or no path is found, and otherwise path_result_count - 1. For example, centres at (300,300) and
// (700,300) lie in cells (2,2) and (5,2), so a path is searched.
int combat_path_steps(int c, int target)
{
    const world_point a = char_centre(c), b = char_centre(target);
    const int32_t gx = b.x / 128, gy = b.y / 128;
    if (a.x / 128 == gx && a.y / 128 == gy)
        return 0;
    if (gx < 0 || gy < 0 || gx >= grid_cells || gy >= grid_cells)
        return -1;
    // cell_grid is indexed as x * grid_cells + y. The target cell's occupancy marks are cleared
    // for the search so the target's own presence does not block the path, then restored.
    uint8_t& mark = cell_grid[gx * grid_cells + gy];
    const uint8_t kept = mark;
    mark = static_cast<uint8_t>(mark & ~(grid_friendly | grid_hostile | grid_neutral));
    const bool found = find_combat_path(0, a.x, a.y, b.x, b.y);
    mark = kept;
    return found ? path_result_count - 1 : -1;
}

// Note the order: b is the other party and a is the one asking. A missing a, attitude 4 on either
// side or b == -1 means not hostile. Any zone object counts as hostile to a valid a.
bool are_hostile(int b, int a)
{
    const char_record* ca = char_at(a);
    if (ca == nullptr || ca->attitude == 4 || b == -1)
        return false;
    if (b >= 1000 && b < 1000 + zone_object_count)
        return true;
    const char_record* cb = char_at(b);
    if (cb == nullptr || cb->attitude == 4)
        return false;
    // Two uncharmed characters both at attitude 10 or above are foes only when their attitude
    // values differ.
    if (!charmed(*ca) && !charmed(*cb) && ca->attitude >= 10 && cb->attitude >= 10)
        return ca->attitude != cb->attitude;
    // Otherwise each side is friendly when attitude < 10 XOR charmed. For example, a at attitude 2
    // uncharmed and b at attitude 12 charmed are both friendly, so they are not hostile.
    const bool friendly_a = (ca->attitude < 10) != charmed(*ca);
    const bool friendly_b = (cb->attitude < 10) != charmed(*cb);
    return friendly_a != friendly_b;
}

int char_reaction(int c)
{
    const char_record* r = char_at(c);
    // Gives 0 for a missing character.
    return r != nullptr ? r->on_hit_kind : 0;
}

// Class 0 covers attitude below 4, or attitude 10 and up when present and charmed. Class 1 is
// attitude exactly 4. Everything else gives 2, including attitudes 5–9 and a missing character.
int attitude_class(int c)
{
    const char_record* r = char_at(c);
    if (r == nullptr)
        return 2;
    if (r->attitude < 4)
        return 0;
    if (r->attitude >= 10 && creature_is_present(*r) && charmed(*r))
        return 0;
    return r->attitude == 4 ? 1 : 2;
}

bool creature_is_effectively_hostile(int c)
{
    const char_record* r = char_at(c);
    if (r == nullptr)
        return false;
    const bool charmed_in_play = creature_is_present(*r) && charmed(*r);
    // At attitude 10 and up a character is hostile unless it is present and charmed; below 10 it
    // is hostile only when present and charmed.
    return r->attitude >= 10 ? !charmed_in_play : charmed_in_play;
}

bool char_under_player_control(int c)
{
    const char_record* r = char_at(c);
    // Inactive characters, anim kind 6, fear and charm all take away control.
    if (r == nullptr || !creature_is_active(*r) || r->anim.kind == 6 || r->status[status_fear] > 0 || r->status[status_charmed] > 0)
        return false;
    if (c < party_slot_count)
        return true;
    // Outside the party slots, only a summon (counter at least 1) whose owner is a party slot in
    // play counts.
    return r->summon_counter >= 1 && r->summon_owner >= 0 && r->summon_owner < party_slot_count &&
           char_in_play(r->summon_owner);
}

// Makes c target `target`, and for a non-party c also rallies nearby characters of the same side.
void set_attack_target(int c, int target)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    // Saved first because take_target(c) may switch c's attitude to 10, and allies are matched
    // against the attitude c had before.
    const int16_t former = ch->attitude;
    auto take_target = [&](int who) {
        char_record& w = chars[who];
        w.target = static_cast<int16_t>(target);
        const char_record* t = char_at(target);
        // A non-party character with attitude below 4 that takes an uncharmed attitude-below-4
        // target becomes attitude 10.
        if (who >= party_slot_count && w.attitude < 4 && t != nullptr && t->attitude < 4 && !charmed(*t))
            w.attitude = 10;
        // Aggro toward the target rises by 5 plus game_rand() % 8.
        change_aggro(who, 5 + game_rand() % 8, target);
    };
    take_target(c);
    // Party members never call allies.
    if (c < party_slot_count)
        return;
    for (int i = party_slot_count; i < char_count; ++i) {
        if (i == c || !char_in_play(i))
            continue;
        const char_record& o = chars[i];
        // An ally joins only if it has no target in play and aggression above 7, is within a gap
        // of 1536 of c, and can see c.
        if (o.attitude != former || char_in_play(o.target) || o.aggression <= 7)
            continue;
        if (rect_gap(o.pos.world_area, ch->pos.world_area) > 1536 || !can_see_char(i, c))
            continue;
        take_target(i);
    }
}

// A negative range skips the distance test. In combat the path must be at most 2 * range steps;
// outside combat the straight distance between centres must be at most range * 256. For example,
// range 3 allows 6 steps or 768 units.
bool target_in_range(int c, int target, int side, bool need_sight, int range)
{
    if (!char_in_play(target) || !char_in_play(c))
        return false;
    if (range >= 0) {
        if (in_combat()) {
            const int steps = combat_path_steps(c, target);
            if (steps < 0 || steps > 2 * range)
                return false;
        } else {
            const world_point a = char_centre(c), b = char_centre(target);
            if (dist(a.x, a.y, b.x, b.y) > range * 256)
                return false;
        }
    }
    const bool hostile = are_hostile(target, c);
    if (side == 1 && !hostile)
        return false;
    // side 2 passes a target that is not hostile and not charmed, or a hostile target that is
    // charmed; any side other than 1 or 2 applies no filter.
    if (side == 2 && hostile != charmed(chars[target]))
        return false;
    return !need_sight || can_see_char(c, target);
}

// A party member under the player's control strikes a basic blow with the
// weapon of its kind in hand: a melee weapon (mode 0) or a missile weapon
// (mode 1); without it the blow is refused with the reason.
bool weapon_in_hand_for(int c, int mode)
{
    const char_record* a = char_at(c);
    // Missing characters, non-party characters and party members not under the player's control
    // are never refused here.
    if (a == nullptr || c >= party_slot_count || !char_under_player_control(c))
        return true;
    if (mode == 0 && !has_item(*a, item_slot_melee)) {
        show_notice("Attack: You need to have a weapon equipped to attack this foe.", log_kind_warning);
        return false;
    }
    if (mode == 1 && !has_item(*a, item_slot_missile)) {
        show_notice("Attack: You need to have a missile weapon equipped to attack this foe.", log_kind_warning);
        return false;
    }
    return true;
}

void try_attack(int attacker, int target)
{
    char_record* a = char_at(attacker);
    if (a == nullptr || !char_in_play(target) || a->health < 0)
        return;
    // A pending locked ability is dropped before the basic attack replaces it.
    if (abil_locked) {
        abil_locked = 0;
        abil_reset();
    }
    if (!can_see_char(attacker, target)) {
        show_notice("Attack: You can only try to attack a foe that you can see.", log_kind_warning);
        return;
    }
    stop_moving(attacker);
    a->target = static_cast<int16_t>(target);
    // The mode is clamped to 0 or 1 because it doubles as the ability slot read below.
    if (a->attack_mode > 1)
        a->attack_mode = 1;
    if (a->attack_mode < 0)
        a->attack_mode = 0;
    if (!weapon_in_hand_for(attacker, a->attack_mode))
        return;
    abil_reset();
    abil_set_user(attacker);
    const int slot = a->attack_mode;
    const int ability = get_abil_in_slot(slot, attacker);
    // A missile-kind ability (ab_abil_type 2) in slot 1 is refused at a cell distance of 1 or
    // less.
    if (slot == 1 && cell_distance_between(attacker, target) <= 1) {
        const ability_type* m = ability_at(ability);
        if (m != nullptr && m->ab_abil_type == 2) {
            add_string_to_log("You can't use this missile against a foe who is next to you. Switch to your "
                              "melee weapon/wand to attack it.",
                              log_kind_warning);
            abil_reset();
            return;
        }
    }
    abil_set_ability(ability);
    abil_set_ability_slot(slot);
    abil_set_target_char(target);
    // Locking keeps this setup for continue_attack and any later calls that resume the attack.
    abil_locked = 1;
    if (target >= party_slot_count)
        set_attack_target(target, attacker);
    continue_attack(attacker);
}

void continue_attack(int c)
{
    if (!in_combat())
        return;
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    // Below 1000 action points nothing more is tried and the turn ends.
    if (ch->action_points < 1000) {
        end_char_turn(c);
        return;
    }
    const int ability = abil_current_ability();
    const ability_type* a = ability_at(ability);
    if (a == nullptr) {
        show_notice("continue_attack no abil defined", log_kind_warning);
        return;
    }
    const int target = ch->target;
    const int range = a->ab_range;
    // A blow (a melee kind) is struck from the next cell, whatever range its
    // ability gives; every other ability reaches twice its range in steps.
    const bool blow = abil_kind_class(ability) == 0;
    bool in_reach = false;
    if (char_in_play(target)) {
        if (blow)
            in_reach = cell_distance_between(c, target) <= 1;
        else {
            const int steps = combat_path_steps(c, target);
            in_reach = steps >= 0 && steps <= 2 * range;
        }
    } else if (a->ab_abil_type == 5 && abil_work.target_x >= 0) {
        // An ability aimed at an empty space: the space must be in sight
        // and within the ability's range of the user (however far its
        // effect then spreads).
        in_reach = abil_spot_in_range(abil_work.target_x, abil_work.target_y);
    }
    // While walking (kinds 3 or 4) toward a live target and more than 32 units short of the
    // destination, the walk goes on and the attack is checked again on a later call.
    const bool walking = ch->action_kind == 3 || ch->action_kind == 4;
    if (walking && char_in_play(target) && dist(ch->pos.x, ch->pos.y, ch->dest_x, ch->dest_y) > 32)
        return;
    if (in_reach) {
        stop_moving(c);
        ch->action_kind = 0;
        start_ability_use(c);
        return;
    }
    // Kind 11 marks the approach; it is reset below if no approach starts.
    ch->action_kind = 11;
    if (char_in_play(target)) {
        // A blow walks up to the foe; anything else stops where its range
        // first reaches.
        const int n = blow ? 1 : std::max(2 * range - 1, 1);
        // Whole action points left after keeping one for the blow; for example, 3500 points give
        // 2.
        const int points_left = ch->action_points / 1000 - 1;
        // The first pass stays within those points and keeps clear of the foe's zones, trying the
        // farthest allowed distance first.
        for (int k = n; k >= 1; --k)
            if (approach_within_reach(c, target, false, points_left, k))
                return;
        // The second pass drops the point limit (30000), first still avoiding zones and then
        // allowing them, with distances n, n-2, and so on. For example, n = 5 tries 5, 3 and 1.
        for (int zones = 0; zones < 2; ++zones)
            for (int k = n; k >= 1; k -= 2)
                if (approach_within_reach(c, target, zones == 1, 30000, k))
                    return;
    }
    const bool player = char_under_player_control(c);
    if (player)
        presentation.float_text(c, "Can't reach target.");
    abil_locked = 0;
    ch->target = -1;
    // A character in anim kind 5 with no health left keeps its action state.
    if (!(ch->anim.kind == 5 && ch->health < 1)) {
        ch->action_kind = 0;
        char_clear_action(c);
    }
    if (!player)
        deduct_ap(c, 1000);
}

// Tries the eight cells at distance n from the target's cell in each grid direction. Each
// candidate is checked with a trial move that is then undone, and the cheapest one is walked to.
// It returns false at once if c is already adjacent, has moved this round or is held.
bool approach_within_reach(int c, int target, bool allow_zones, int step_limit, int n)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || !char_in_play(target) || n < 1)
        return false;
    if (cell_distance_between(c, target) <= 1 || ch->round_move_done != 0 || ch->status[status_held] > 0)
        return false;
    const world_point tc = char_centre(target), me = char_centre(c);
    const int32_t tx = tc.x / 128, ty = tc.y / 128;
    // A class-2 character avoids cells marked as near friendly characters; any other avoids cells
    // near hostile ones.
    const uint8_t foe_mark = attitude_class(c) == 2 ? grid_near_friendly : grid_near_hostile;
    // Static storage reused for every direction and every call; it holds a copy of the whole
    // record taken before each trial move.
    static char_record kept;
    int best_dir = -1, best_len = 0;
    int32_t best_near = 0;
    for (int dir = 0; dir < 8; ++dir) {
        const int32_t cx = tx + neighbour_dx[dir] * n, cy = ty + neighbour_dy[dir] * n;
        if (cx < 0 || cy < 0 || cx >= grid_cells || cy >= grid_cells)
            continue;
        // Blocked cells, and cells already holding any character, are skipped.
        if ((cell_grid[cx * grid_cells + cy] & (grid_blocked | grid_friendly | grid_hostile | grid_neutral)) != 0)
            continue;
        // At distance 1 the line to the target must be open for movement; at larger distances it
        // only needs to be open for sight.
        const int kind = n < 2 ? line_move : line_sight;
        if (segment_blocked(64, kind, 0, 64, cx * 128, cy * 128, tx * 128, ty * 128))
            continue;
        std::memcpy(&kept, ch, sizeof kept);
        const bool moved = start_creature_move_to(c, false, 2, true, -1, cx * 128, cy * 128);
        int points = 0, route = 0;
        bool passes_zone = false;
        if (moved) {
            while (points < char_path_point_count && ch->path_points[points].x != -1)
                ++points;
            while (route < char_path_point_count && ch->route_points[route].x != -1)
                ++route;
            // Without allow_zones, a path whose interior points cross a marked cell is rejected;
            // the first and last points are not checked.
            if (!allow_zones && points > 1)
                for (int i = 1; i + 1 < points; ++i) {
                    const int32_t px = ch->path_points[i].x / 128, py = ch->path_points[i].y / 128;
                    if (px >= 0 && py >= 0 && px < grid_cells && py < grid_cells &&
                        (cell_grid[px * grid_cells + py] & foe_mark) != 0)
                        passes_zone = true;
                }
        }
        // After the record is restored, a trial that shifted the position has its area marked
        // dirty.
        const bool placed = ch->pos.x != kept.pos.x || ch->pos.y != kept.pos.y;
        std::memcpy(ch, &kept, sizeof kept);
        if (placed)
            mark_creature_area_dirty(c);
        if (!moved || passes_zone)
            continue;
        // Each route point weighs five path points; for example, 7 path points and 2 route points
        // cost 17.
        const int len = points + 5 * route;
        if (len > step_limit)
            continue;
        const int32_t near = fast_dist(me.x, me.y, cx * 128 + 64, cy * 128 + 64);
        // Ties in cost go to the cell whose centre (cell * 128 + 64) is nearest c's centre; an
        // equal distance keeps the earlier direction.
        if (best_dir < 0 || len < best_len || (len == best_len && near < best_near)) {
            best_dir = dir;
            best_len = len;
            best_near = near;
        }
    }
    if (best_dir < 0)
        return false;
    const int32_t cx = tx + neighbour_dx[best_dir] * n, cy = ty + neighbour_dy[best_dir] * n;
    // The winning move is started again for real because the trial was undone.
    return start_creature_move_to(c, false, 2, true, -1, cx * 128, cy * 128);
}

namespace {

// Whether the thing is an object of the door kind.
bool target_is_door(int thing)
{
    if (thing < 1000 || thing >= 1000 + zone_object_count)
        return false;
    const zone_object& o = zone_objects[thing - 1000];
    // A door is any object type whose ob_object_type ends in 1 (modulo 10).
    return o.type >= 0 && o.type < object_type_count && object_types[o.type].ob_object_type % 10 == 1;
}

} // namespace

bool move_next_to_target(int c, int target)
{
    char_record* ch = char_at(c);
    world_rect tr;
    if (ch == nullptr || !thing_rect(target, tr))
        return false;
    // Spots are sized to c's own area, at least 1 by 1.
    const int32_t w = std::max<int32_t>(rect_width(ch->pos.world_area), 1);
    const int32_t h = std::max<int32_t>(rect_height(ch->pos.world_area), 1);
    const world_point tc{(tr.left + tr.right) / 2, (tr.top + tr.bottom) / 2};
    // The free spot nearest the character (the first in direction order of
    // those as near): the far side of a door in a wall is clear too, but
    // beyond the door. A door is walked up to square before it when there is
    // room there: from a corner beside it the wall hides the room behind.
    const bool square_only = target_is_door(target) && [&] {
        for (int dir = 0; dir < 8; dir += 2)
            if (spot_clear_for(c, offset_rect_dir(tr, w, dir, h)))
                return true;
        return false;
    }();
    int first = -1;
    int32_t nearest = 0;
    for (int dir = 0; dir < 8; ++dir) {
        const world_rect r = offset_rect_dir(tr, w, dir, h);
        // When square_only holds, the odd directions are skipped.
        if ((square_only && dir % 2 != 0) || !spot_clear_for(c, r))
            continue;
        // Nearness compares top-left corners, and the strict < keeps the earlier direction on a
        // tie.
        const int32_t d = dist(ch->pos.world_area.left, ch->pos.world_area.top, r.left, r.top);
        if (first < 0 || d < nearest) {
            first = dir;
            nearest = d;
        }
    }
    if (first < 0) {
        show_notice("No clear space next to that target.", log_kind_warning);
        return false;
    }
    auto try_spot = [&](int dir) {
        const world_rect r = offset_rect_dir(tr, w, dir, h);
        // The facing points from the spot's centre to the target's centre; it is stored on the
        // record and also passed to the move.
        const int16_t facing = facing_toward(r.left + w / 2, r.top + h / 2, tc.x, tc.y);
        ch->facing = facing;
        return start_creature_move_to(c, false, 1, true, facing, r.left, r.top);
    };
    if (try_spot(first))
        return true;
    // Party members then try every other spot where they fit, in direction order; other characters
    // simply fail.
    if (c < party_slot_count) {
        for (int dir = 0; dir < 8; ++dir) {
            const world_rect r = offset_rect_dir(tr, w, dir, h);
            if (dir != first && creature_fits_at(c, r.left, r.top) && try_spot(dir))
                return true;
        }
        // The notice is shown only when the acting character (the turn holder in combat) is in the
        // party.
        const int acting = in_combat() ? combat_turn_char : c;
        if (acting >= 0 && acting < party_slot_count)
            show_notice("Move: Can't get there from where you are.", log_kind_warning);
    }
    return false;
}

void start_ability_use(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    ch->action_kind = 0;
    ch->forced_ability_slot = 0;
    const int ability = abil_current_ability();
    const ability_type* a = ability_at(ability);
    if (a == nullptr) {
        show_notice("Ability engine queried for empty ability.", log_kind_warning);
        return;
    }
    // In exploring mode, ability types 0–5 and 23 start combat instead of being used now; c's
    // party membership is passed to start_combat.
    if (game_mode == game_mode_exploring && ((a->ab_abil_type >= 0 && a->ab_abil_type <= 5) || a->ab_abil_type == 23)) {
        start_combat(c < party_slot_count);
        return;
    }
    uint16_t kind = 3;
    // Types above 9 use animation 7 when the sprite has frames for it; otherwise they use 3.
    if (a->ab_abil_type > 9 && presentation.sprite_anim_frames(c, 7) > 0)
        kind = 7;
    int slot = abil_current_slot();
    uint16_t pose = 0, reverse = 0;
    uint32_t step_ms = 100;
    // Pose, reverse flag and step time come from the ability slot; without a valid slot they
    // default to 0, 0 and 100 ms.
    if (slot >= 0 && slot < creature_ability_slot_count) {
        const creature_ability_slot& s = ch->abilities[slot];
        pose = static_cast<uint16_t>(std::max<int16_t>(s.cr_abil_pose_for_casting, 0));
        reverse = s.cr_abil_anim_in_reverse > 0 ? 1 : 0;
        if (s.cr_abil_time_per_step > 0)
            step_ms = static_cast<uint32_t>(s.cr_abil_time_per_step);
    }
    // The frame count is never below 10; a 6-frame sprite still plays 10 frames.
    const int frames = std::max(presentation.sprite_anim_frames(c, kind), 10);
    set_anim(ch->anim, kind, static_cast<uint16_t>(frames), pose, reverse, step_ms);
}

void begin_target_selection(int c, int slot, int ability, int item_slot)
{
    char_record* ch = char_at(c);
    const ability_type* a = ability_at(ability);
    if (ch == nullptr || a == nullptr)
        return;
    const int type = a->ab_abil_type;
    // A basic attack chosen from the list (ability slot 0 the melee one, 1
    // the missile one) needs its weapon, as from its button.
    if (item_slot < 0 && (slot == 0 || slot == 1) && !weapon_in_hand_for(c, slot))
        return;
    // This check is wider than in start_ability_use: any type below 10, or 23, starts combat from
    // exploring mode.
    if (game_mode == game_mode_exploring && (type < 10 || type == 23)) {
        start_combat(true);
        return;
    }
    stop_moving(c);
    abil_reset();
    abil_set_user(c);
    abil_set_ability(ability);
    abil_set_ability_slot(slot);
    // The item is recorded only when an item slot was given and it lies within the character's
    // items.
    if (item_slot >= 0 && item_slot < char_item_count) {
        abil_set_item(ch->items[item_slot]);
        abil_set_item_slot(item_slot);
    }
    abil_locked = 1;
    char text[128];
    // Types 0–3 pick a foe, 4 an area, 5 a space, and 10–11 a friend; types 21–24 need no pick and
    // are used at once.
    if (type >= 0 && type <= 3) {
        std::snprintf(text, sizeof text, "%s: Select target (or hit Escape to cancel).", ch->name);
        show_notice(text, log_kind_normal);
        ui_mode = ui_mode_target_foe;
    } else if (type == 4 || type == 5) {
        std::snprintf(text, sizeof text, "%s: Select target space (or hit Escape to cancel).", ch->name);
        show_notice(text, log_kind_normal);
        ui_mode = type == 4 ? ui_mode_target_area : ui_mode_target_space;
    } else if (type == 10 || type == 11) {
        std::snprintf(text, sizeof text, "%s: Select friendly character (or hit Escape to cancel).", ch->name);
        show_notice(text, log_kind_normal);
        ui_mode = ui_mode_target_friend;
    } else if (type >= 21 && type <= 24) {
        start_ability_use(c);
    }
}

void arrive_at_object(int c, int object)
{
    char_record* ch = char_at(c);
    const zone_object* o = zone_object_at(object);
    if (ch == nullptr || o == nullptr || o->type < 0)
        return;
    const int16_t thing = static_cast<int16_t>(1000 + object);
    // The object counts as already walked to when it is the selection target and the action kind
    // is 5 or 6.
    const bool walking_to_it = ch->selection_target == thing && (ch->action_kind == 5 || ch->action_kind == 6);
    // A door is used where the walk to it ends, square before it: used on
    // the way, from a corner beside it, the wall would hide the room behind.
    const bool used_on_arrival = walking_to_it && target_is_door(thing);
    if (!used_on_arrival && rect_gap(ch->pos.world_area, o->pos.world_area) <= object_reach) {
        ch->selection_target = -1;
        // When the object's use script does not run, the inventory opens at the object's position
        // instead, in mode 2 for the forge type and 1 otherwise.
        if (!run_object_script_state(object, state_use))
            presentation.open_inventory(0, c, o->type == forge_object_type ? 2 : 1, -1, o->pos.x, o->pos.y);
        char_clear_action(c);
        ch->action_kind = 0;
        return;
    }
    // A walk already under way is left to go on.
    if (walking_to_it)
        return;
    ch->selection_target = thing;
    ch->action_kind = action_at_object;
    // A failed walk clears the selection and the action, so no half-set state remains.
    if (!move_next_to_target(c, thing)) {
        ch->selection_target = -1;
        char_clear_action(c);
        ch->action_kind = 0;
    }
}

void approach_target_for_action(int c, int target, int kind)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || !char_in_play(target) || !char_exists(c))
        return;
    const int32_t gap = rect_gap(ch->pos.world_area, chars[target].pos.world_area);
    const uint16_t k = ch->action_kind;
    // The walk keeps the kind of a walk; what it was for is told by the
    // ability engine, which holds the ability to use when it is locked.
    const uint16_t pending = abil_locked ? action_interaction_arrived : action_interaction;
    // A repeated call for the same target while walking (7, 8) or just arrived (15, 16) carries on
    // that approach.
    if (ch->selection_target == target && (k == 7 || k == 8 || k == 15 || k == 16)) {
        if (gap <= talk_reach) {
            if (k == 7 || k == 8)
                stop_moving(c);
            // An arrival (16) with no ability waiting is a talk.
            ch->action_kind = k == action_interaction ? k : pending;
            act_on_approach_target(c, target, ch->action_kind);
            return;
        }
        if (k == 7 || k == 8)
            return;  // still walking up
        // Arrived out of reach: the one approached has walked on; after it.
        kind = k == action_interaction ? k : pending;
    }
    // A fresh approach, or a resumed one, starts from a standstill with the new target and kind
    // recorded.
    stop_moving(c);
    ch->selection_target = static_cast<int16_t>(target);
    ch->action_kind = static_cast<uint16_t>(kind);
    if (gap <= talk_reach) {
        act_on_approach_target(c, target, kind);
        return;
    }
    const world_point tc = char_centre(target);
    // move_next_to_target is tried only when maintain_dist_to_char(c, 3, ...) returns false.
    if (!maintain_dist_to_char(c, 3, tc.x, tc.y) && !move_next_to_target(c, target)) {
        ch->selection_target = -1;
        char_clear_action(c);
        ch->action_kind = 0;
    }
}

void launch_missiles(int c, int mode, int spread, int count, int32_t x, int32_t y)
{
    const int ability = abil_current_ability();
    // Nothing is launched without a current ability.
    if (ability < 0) {
        add_string_to_log("Error: ability_used not set for ability.", log_kind_warning);
        return;
    }
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    const creature_type* t = char_creature_type(*ch);
    // The firing height comes from the creature type (0 without one) and drops by 8 when facing 2
    // or 6.
    int height = t != nullptr ? t->cr_missile_firing_height : 0;
    if (ch->facing == 2 || ch->facing == 6)
        height -= 8;
    int projectile_type = 0;
    const ability_type* a = ability_at(ability);
    const int node = abil_work.current_node;
    // The projectile type is the effect type of the ability's current node, or 0 when there is no
    // valid node.
    if (a != nullptr && node >= 0 && node < ability_node_count)
        projectile_type = a->ab_nodes[node].ab_node_effect_type;
    const world_point from = char_centre(c);
    const double aim = std::atan2(static_cast<double>(y - from.y), static_cast<double>(x - from.x));
    const double reach = std::sqrt(static_cast<double>(x - from.x) * (x - from.x) +
                                   static_cast<double>(y - from.y) * (y - from.y));
    // The mode-2 push is the spread clamped to 0–8.
    const int push = std::min(std::max(spread, 0), 8);
    for (int m = 0; m < count; ++m) {
        // Each missile gets up to 20 tries to find an aim point with an open line of sight. A
        // point outside the zone bounds gives up on that missile, while a blocked line draws a new
        // point.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int32_t fx = from.x, fy = from.y;
            int32_t tx = x, ty = y;
            if (mode == 0) {
                // Mode 0 fires the first missile exactly at (x, y); later missiles and retries are
                // offset by get_ran(1, -100, 100) on each axis.
                if (m > 0 || attempt > 0) {
                    tx = x + get_ran(1, -100, 100);
                    ty = y + get_ran(1, -100, 100);
                }
            } else if (mode == 1 || mode == 3) {
                // Modes 1 and 3 turn the aim by a fraction of pi/8 or pi/20 at the same reach,
                // then add the same jitter.
                const double limit = pi_value / (mode == 1 ? 8.0 : 20.0);
                const double turn = (get_ran(1, -1000, 1000) / 1000.0) * limit;
                tx = fx + get_ran(1, -100, 100) + round_double(std::cos(aim + turn) * reach);
                ty = fy + get_ran(1, -100, 100) + round_double(std::sin(aim + turn) * reach);
            } else if (mode == 2) {
                const int dir = get_ran(1, 0, direction_count - 1);
                // Mode 2 lands around (x, y) in a random direction, push * 32 units out plus small
                // jitter; for example, spread 5 gives 160 units. Any other mode aims at (x, y)
                // unchanged.
                tx = x + get_ran(1, -10, 10) + round_double(dir_cos[dir] * push * 32);
                ty = y + get_ran(1, -10, 10) - round_double(dir_sin[dir] * push * 32);
            }
            if (!point_in_zone_bounds(tx, ty))
                break;
            if (segment_blocked(0, line_sight, 0, 0, fx, fy, tx, ty))
                continue;
            launch_projectile(c, 0, projectile_type, -1, c, height, tx, ty);
            break;
        }
    }
}
