// The world tick of motion (walkers, area triggers, walk damage, exits), the
// small movement behaviours of creatures and the per-frame action of a
// character.
#include <algorithm>
#include <cstdlib>

#include "script/script_instances.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/damage.h"
#include "world/data_faults.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

int16_t pending_triggers[pending_trigger_count];

namespace {

bool exit_question_held = false;  // until the party is off every exit

const layer_map& layer_in_play()
{
    return current_zone_data.layers[world.current_layer == 1 ? 1 : 0];
}

bool char_walking(const char_record& c)
{
    return c.action_kind >= 1 && c.action_kind <= 10;
}

// In combat a walker nobody watches (off screen, or beyond the view's reach
// from the party) hurries: up to 12 more steps in the same tick.
void hurry_unwatched_walker(int slot)
{
    const char_record& c = chars[slot];
    const int32_t reach_tiles = (screen_rect.right / 236 + 1) * 7 / 4 + 1;
    const bool far = nearest_party_axis_distance(c.pos.x, c.pos.y) / 256 > reach_tiles;
    if (!far && rect_on_screen(c.pos.screen_area))
        return;
    for (int i = 0; i < 12 && char_walking(chars[slot]); ++i)
        advance_creature_walk(slot);
}

world_rect area_tile_rect(const world_rect& cells)
{
    return world_rect{cells.top * 256, cells.left * 256, (cells.bottom + 1) * 256, (cells.right + 1) * 256};
}

// An area trigger whose zone state the zone's script does not have (or a
// zone with no script at all) runs nothing: said once per area.
void report_trigger_without_state(int16_t id, int16_t state, const char* script_name)
{
    const int zone = world.current_zone_index;
    const int layer = world.current_layer == 1 ? 1 : 0;
    char cause[48];
    KELMOR_FORMAT(cause, "area %d %d %d", zone, layer, id);
    char where[64] = "";
    const layer_map& m = layer_in_play();
    for (int i = 0; i < area_rect_count; ++i)
        if (m.area_ids[i] == id) {
            const world_rect& r = m.area_rects[i];
            KELMOR_FORMAT(where, " (cells %d,%d to %d,%d)", r.left, r.top, r.right, r.bottom);
            break;
        }
    char line[160];
    if (script_name != nullptr)
        KELMOR_FORMAT(line, "%s has no state %d for area %d%s.", script_name, state, id, where);
    else
        KELMOR_FORMAT(line, "Zone %d has no script to run state %d for area %d%s.", zone, state, id, where);
    report_data_fault_once(cause, line);
}

void fire_trigger(int16_t id)
{
    if (id < 100) {
        // No speaker: the zone's name and no personality.
        const int zone = world.current_zone_index;
        const char* name = zone < max_zones ? scen_header.zones[zone].name : "";
        presentation.begin_talk_mode(-1, id, false, -1, name);
        return;
    }
    const auto state = static_cast<int16_t>(id % 100);
    if (zone_script == nullptr) {
        report_trigger_without_state(id, state, nullptr);
        return;
    }
    // A script that failed was said already when it failed.
    if (zone_script->tokens != nullptr && zone_script->failed == 0 && find_state(*zone_script, state) < 0) {
        report_trigger_without_state(id, state, zone_script->name);
        return;
    }
    run_zone_script_state(state);
}

// The first pending trigger runs and is cleared.
void run_pending_trigger()
{
    for (int16_t& t : pending_triggers) {
        if (t == 0)
            continue;
        const int16_t id = t;
        t = 0;
        fire_trigger(id);
        return;
    }
}

// The area rectangle the party member's rectangle newly overlaps; -1 none.
int newly_entered_area(const world_rect& before, const world_rect& after)
{
    const layer_map& m = layer_in_play();
    for (int i = 0; i < area_rect_count; ++i) {
        if (m.area_ids[i] < 0)
            continue;
        const world_rect r = area_tile_rect(m.area_rects[i]);
        if (rects_overlap32(after, r) && !rects_overlap32(before, r))
            return i;
    }
    return -1;
}

bool centre_in(const world_rect& who, const world_rect& r)
{
    const int32_t x = (who.left + who.right) / 2, y = (who.top + who.bottom) / 2;
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// A party member that newly stands in a zone object with walk damage takes
// its dice (the first such object only).
void walk_damage_on_entry(int slot, const world_rect& before)
{
    const char_record& c = chars[slot];
    for (const zone_object& o : zone_objects) {
        if (o.type < 0 || o.pos.layer != world.current_layer || o.walk_damage == 0)
            continue;
        if (!centre_in(c.pos.world_area, o.pos.world_area) || centre_in(before, o.pos.world_area))
            continue;
        int amount = 0;
        for (int i = 0; i < o.walk_damage; ++i)
            amount += game_rand() % 6 + 1;
        damage_char(slot, amount, 1, true);
        return;
    }
}

void check_exits()
{
    bool on_exit = false;
    for (int s = 0; s < party_slot_count && !on_exit; ++s)
        on_exit = creature_is_present(chars[s]) && overlaps_exit(chars[s].pos.world_area);
    if (!on_exit) {
        world.menu_word = 0;
        exit_question_held = false;
        return;
    }
    if (exit_question_held || modal_window_up())
        return;
    if (world.menu_word == 0) {
        presentation.open_confirm_window(8);
        return;
    }
    world.menu_word = static_cast<uint16_t>(static_cast<int16_t>(world.menu_word) > 0 ? world.menu_word - 1
                                                                                        : world.menu_word + 1);
}

} // namespace

bool overlaps_exit(const world_rect& r)
{
    const layer_map& m = layer_in_play();
    for (const world_rect& e : m.regions) {
        if (e.right < e.left || e.bottom < e.top || (e.left == 0 && e.right == 0 && e.top == 0 && e.bottom == 0))
            continue;
        if (rects_overlap32(r, area_tile_rect(e)))
            return true;
    }
    return false;
}

void hold_exit_question()
{
    exit_question_held = true;
}

void clear_creature_moves()
{
    exit_question_held = false;
    std::fill(std::begin(pending_triggers), std::end(pending_triggers), static_cast<int16_t>(0));
}

void find_area_rects_hit(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const layer_map& m = layer_in_play();
    for (int i = 0; i < area_rect_count; ++i) {
        if (m.area_ids[i] < 0)
            continue;
        const world_rect r = area_tile_rect(m.area_rects[i]);
        if (!segment_hits_rect(x1, y1, x2, y2, r))
            continue;
        for (int16_t& t : pending_triggers) {
            if (t == 0) {
                t = m.area_ids[i];
                break;
            }
        }
    }
}

void update_creature_motion()
{
    run_pending_trigger();
    for (int s = 0; s < char_count; ++s) {
        char_record& c = chars[s];
        if (!creature_is_present(c) || !char_walking(c))
            continue;
        const world_rect before = c.pos.world_area;
        advance_creature_walk(s);
        if (game_mode == game_mode_combat)
            hurry_unwatched_walker(s);
        if (s >= party_slot_count)
            continue;
        const int area = newly_entered_area(before, c.pos.world_area);
        if (area >= 0) {
            fire_trigger(layer_in_play().area_ids[area]);
            return;
        }
        walk_damage_on_entry(s, before);
    }
    check_exits();
}

bool follow_path(int slot, int path, int mode)
{
    char_record* cp = char_at(slot);
    if (cp == nullptr || path < 0 || path >= script_path_count || !creature_is_present(*cp))
        return true;
    char_record& c = *cp;
    const int count = route_point_count(path);
    if (count <= 0)
        return true;
    const cell_point* pts = layer_in_play().paths[path].points;
    auto world_of = [&](int i) { return world_point{pts[i].x * 256 + 64, pts[i].y * 256 + 64}; };
    const world_rect& r = c.pos.world_area;
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;

    int best = -1;
    int64_t best_score = 0;
    for (int i = 0; i < count; ++i) {
        const world_point p = world_of(i);
        if (segment_blocked(0, line_sight, 0, 0, cx, cy, p.x, p.y))
            continue;
        const int32_t d = fast_dist(c.pos.x, c.pos.y, p.x, p.y);
        if (mode == 0 && d > 1536)
            continue;
        const int64_t score = mode == 0 ? d + static_cast<int64_t>(route_distance_from(i, path)) * 256 : d;
        if (best < 0 || score < best_score) {
            best = i;
            best_score = score;
        }
    }
    if (best < 0) {
        const world_point p = world_of(0);
        start_creature_move_to(slot, true, 1, true, -1, p.x, p.y);
        return false;
    }
    int target = best;
    if (fast_dist(c.pos.x, c.pos.y, world_of(best).x, world_of(best).y) <= 256) {
        if (mode == 0 && best == count - 1)
            return true;
        target = best + 1 < count ? best + 1 : 0;
    }
    const world_point goal = world_of(target);
    if (c.action_kind >= 1 && c.action_kind <= 2 && c.route_points[0].x != -1) {
        // Already walking toward that point: wait.
        for (const path_point& p : c.route_points)
            if (p.x == goal.x && p.y == goal.y)
                return false;
    }
    // The rest of the path becomes the route (round paths: up to 3 points
    // from the start again).
    for (path_point& p : c.route_points)
        p = path_point{-1, -1};
    int n = 0;
    for (int i = target; i < count && n < char_path_point_count; ++i)
        c.route_points[n++] = world_of(i);
    for (int i = 0; mode > 0 && i < 3 && i < target && n < char_path_point_count; ++i)
        c.route_points[n++] = world_of(i);
    c.move_retries = 0;
    c.arrival_facing = -1;
    if (c.action_kind != 1 && c.action_kind != 2)
        c.action_kind = action_walk;
    if (start_creature_move_to(slot, true, 2, false, -1, 0, 0))
        return false;
    world_point spot{};
    if (random_spot_near(5, 1, 128, spot, goal.x, goal.y, 0, 0))
        start_creature_move_to(slot, true, 1, true, -1, spot.x, spot.y);
    return false;
}

bool wander_step(int slot)
{
    char_record* c = char_at(slot);
    if (c == nullptr || c->action_kind != action_idle || !creature_is_present(*c))
        return false;
    const creature_type* t = char_creature_type(*c);
    const int size = t != nullptr ? std::max(t->cr_size[0], t->cr_size[1]) : 128;
    for (int tries = 0; tries < 3; ++tries) {
        const int distance = 4 + game_rand() % 3 - tries;
        world_point spot{};
        if (!random_spot_near(1, distance, size, spot, c->pos.x, c->pos.y, 0, 0))
            continue;
        if (start_creature_move_to(slot, false, 1, true, -1, spot.x, spot.y))
            return true;
    }
    return false;
}

bool maintain_dist_to_char(int slot, int band, int32_t x, int32_t y)
{
    char_record* c = char_at(slot);
    if (c == nullptr || !creature_is_present(*c))
        return false;
    const uint16_t k = c->action_kind;
    if (k != action_idle && k != 7 && k != 8 && k != 15 && k != 16)
        return false;
    const creature_type* t = char_creature_type(*c);
    const int size = t != nullptr ? std::max(t->cr_size[0], t->cr_size[1]) : 128;
    for (int tries = 0; tries < 25; ++tries) {
        world_point spot{};
        if (!random_spot_near(1, band, size, spot, x, y, 0, 0))
            continue;
        if (start_creature_move_to(slot, false, 1, true, -1, spot.x, spot.y))
            return true;
    }
    return false;
}

bool run_char_animation(int slot, int kind)
{
    char_record* c = char_at(slot);
    if (c == nullptr || kind < 0 || kind >= char_anim_kind_count || !creature_is_present(*c))
        return false;
    const int frames = presentation.sprite_anim_frames(slot, kind);
    if (frames <= 0)
        return false;
    c->action_kind = action_one_off;
    set_anim(c->anim, 6, static_cast<uint16_t>(std::min(frames, 0xFFFF)), static_cast<uint16_t>(kind), 0, 80);
    return true;
}

namespace {

// The walk up to an object to use or to a character to talk to (or to use an
// ability on) goes on, and ends in the use or the talk on arrival.
void continue_approach(int actor, bool acting)
{
    char_record* c = char_at(actor);
    if (c == nullptr || !creature_is_present(*c))
        return;
    switch (c->action_kind) {
    case 5: case 6: case 12:
        // The object being walked to is the interaction target that
        // arrive_at_object stored.
        if (c->selection_target >= 1000)
            arrive_at_object(actor, c->selection_target - 1000);
        break;
    case 7: case 8: case 15: case 16:
        // The one being approached is the interaction target that
        // approach_target_for_action stored, not the attack target. An
        // ability held for the one acting is not another walker's to use.
        if (c->selection_target >= 0 && c->selection_target < char_count &&
            (acting || abil_locked == 0 || abil_work.user == actor))
            approach_target_for_action(actor, c->selection_target, c->action_kind);
        break;
    default:
        break;
    }
}

} // namespace

void continue_current_pc_action()
{
    if (game_mode == game_mode_combat) {
        continue_approach(combat_turn_char, true);
        return;
    }
    // Exploring, the one who set off is served, not only whoever acts now:
    // a member told to use a lever while the leader lay stunned still pulls
    // it once the leader is back on its feet.
    const int actor = first_active_party_member();
    continue_approach(actor, true);
    for (int s = 0; s < party_slot_count; ++s)
        if (s != actor)
            continue_approach(s, false);
}

void run_creature_action(int slot)
{
    char_record* cp = char_at(slot);
    if (cp == nullptr || !creature_is_present(*cp))
        return;
    char_record& c = *cp;
    if (c.target >= 0 && c.target < char_count && !creature_is_present(chars[c.target]))
        c.target = -1;
    if (c.engaged == 0 && c.anim.kind != anim_dying &&
        nearest_party_axis_distance(c.pos.x, c.pos.y) > 4096) {
        char_clear_action(slot);
        return;
    }
    if (c.anim.kind == anim_idle) {
        if (c.health < 0) {
            start_creature_death(slot);
            return;
        }
        if (c.action_kind == 3 || c.action_kind == 4 || c.action_kind == 11) {
            if (c.target >= 0)
                continue_attack(slot);
            else
                c.action_kind = action_idle;
        }
    }
    const int16_t frame_before = c.anim.frame;
    const bool ended = advance_anim(c.anim);
    // The attack run, and the casting run of a helping ability, fire the
    // ability set up for this character when they reach the launch frame.
    if (launches_ability(c.anim) && c.anim.frame == attack_launch_frame && frame_before != attack_launch_frame &&
        abil_work.user == slot && abil_running == 0)
        abil_use();
    if (!ended)
        return;
    switch (c.anim.kind) {
    case anim_dying:
        if (c.health < 1)
            kill_char(slot, 0);
        else
            set_anim_idle(c.anim);
        break;
    case 6: case 8:
        c.action_kind = action_idle;
        set_anim_idle(c.anim);
        break;
    case anim_waiting:
        set_anim_idle(c.anim);
        if (char_under_player_control(slot) && c.move_retries < move_retry_limit) {
            if (!start_creature_move_to(slot, true, 1, false, c.arrival_facing, 0, 0)) {
                set_anim(c.anim, anim_waiting, 1, 0, 0, 400);
                ++c.move_retries;
            }
        } else {
            tell_walk_given_up(slot);
            char_clear_action(slot);
        }
        break;
    case anim_attack: case anim_cast:
        c.action_kind = action_idle;
        set_anim_idle(c.anim);
        break;
    default:
        set_anim_idle(c.anim);
        break;
    }
    if (c.action_kind == action_one_off && c.route_points[0].x != -1) {
        c.action_kind = action_walk;
        start_creature_move_to(slot, true, 1, false, c.arrival_facing, 0, 0);
    }
}
