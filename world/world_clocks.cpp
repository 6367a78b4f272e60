#include "world/game_flow.h"
#include "world/selection.h"
#include "world/world_clocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "script/script_instances.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/animation_tick.h"
#include "world/blockers.h"
#include "world/combat_actions.h"
#include "world/creature_actions.h"
#include "world/creature_ai.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/projectiles.h"
#include "world/sfx_records.h"
#include "world/presentation.h"
#include "world/settings_record.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_entry.h"
#include "world/combat_rounds.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/timers.h"

uint8_t long_pause = 0;
uint32_t next_anim_tick = 0;
uint32_t next_second_tick = 0;
uint32_t next_frame_time = 0;
uint32_t next_world_tick = 0;
uint32_t next_missile_tick = 0;
uint32_t next_scroll_tick = 0;
uint32_t next_view_refresh = 0;
uint32_t creature_turn_due[char_count] = {};
uint32_t last_creature_due = 0;
uint32_t object_script_due[zone_object_count] = {};
uint32_t last_object_due = 0;
uint8_t view_refresh_requested = 0;
uint8_t cutscene_active = 0;

namespace {

constexpr int catch_up_limit = 4;

// Runs `step` while the deadline is due, advancing it by one period from its
// old value after each step; a fifth due step is dropped with the rest and
// the deadline becomes now_ms + period. A step answering false ends the
// run at once with its deadline unchanged: -1. Else the steps run.
template <class Step>
int catch_up(uint32_t& deadline, uint32_t period, Step step)
{
    int steps = 0;
    while (timer_is_due(deadline, now_ms)) {
        if (steps == catch_up_limit) {
            deadline = now_ms + period;
            break;
        }
        if (!step())
            return -1;
        ++steps;
        deadline += period;
    }
    return steps;
}

// Party slots count only while in the party.
bool record_in_use(const char_record& c)
{
    if (c.type < 0)
        return false;
    return c.slot >= party_slot_count || c.party_state == party_state_in_party;
}

constexpr uint32_t creature_turn_period = 1000;
constexpr uint32_t creature_turn_spacing = 4;
constexpr uint32_t object_near_period = 500;
constexpr uint32_t object_far_period = 2000;
constexpr uint32_t object_spacing = 3;
constexpr int32_t object_script_reach = 3073;  // world units, larger axis
constexpr uint32_t world_tick_period = 32;
constexpr int sheet_purge_ticks = 200;

// The next deadline of a periodic job at least `spacing` ms after the one
// given last, so that few scripts run in one frame.
uint32_t spread_deadline(uint32_t period, uint32_t spacing, uint32_t& last)
{
    uint32_t due = now_ms + period;
    if (due - last < spacing)
        due = last + spacing;
    last = due;
    return due;
}

// One real-time turn of character `slot`.
void creature_turn(int slot)
{
    reset_creature_groups();
    const bool leader = slot == first_active_party_member();
    if (leader) {
        world.current_tick = static_cast<uint16_t>((world.current_tick + 1) % 10000);
        if (world.current_tick % sheet_purge_ticks == 0)
            presentation.purge_unused_sheets();
    }
    if (world.current_tick % 3 == 0)
        process_creature_turn_statuses(slot);
    if (char_in_play(slot)) {
        if (slot >= party_slot_count)
            run_creature_script_turn(slot);
        else if (!char_under_player_control(slot)) {
            if (chars[slot].status[status_charmed] > 0)
                do_attack(slot);
            else
                run_creature_script_turn(slot);
        }
    }
    if (leader && char_in_play(slot)) {
        spawn_roaming_groups();
        if (zone_script != nullptr)
            run_zone_state();
        check_medals();
        if (game_mode != game_mode_combat && !enemy_visible_to_party())
            revive_char(10);
        object_walk_damage();
    }
}

// Characters take real-time turns only while exploring in plain play.
bool creature_turns_run()
{
    return game_mode == game_mode_exploring && ui_mode == ui_mode_none;
}

void run_creature_turns()
{
    for (int slot = 0; slot < char_count; ++slot) {
        if (!creature_is_active(chars[slot]) || !timer_is_due(creature_turn_due[slot], now_ms))
            continue;
        if (!creature_turns_run())
            continue;  // keeps its due deadline
        creature_turn(slot);
        creature_turn_due[slot] = spread_deadline(creature_turn_period, creature_turn_spacing, last_creature_due);
    }
}

int32_t object_centre_x(const zone_object& o)
{
    return (o.pos.world_area.left + o.pos.world_area.right) / 2;
}

int32_t object_centre_y(const zone_object& o)
{
    return (o.pos.world_area.top + o.pos.world_area.bottom) / 2;
}

} // namespace

void run_object_script_near_party(int i)
{
    if (i < 0 || i >= zone_object_count)
        return;
    zone_object& o = zone_objects[i];
    if (o.state == 0 && object_scripts[i] != nullptr &&
        (nearest_party_axis_distance(object_centre_x(o), object_centre_y(o)) <= object_script_reach ||
         o.script_word_84 != 0)) {
        run_object_state(*object_scripts[i]);
        zone_objects[i].pending_message = -1;
    }
}

namespace {

// Runs the object's script (run_object_script_near_party), then schedules
// its next run.
void run_and_schedule_object(int i, int kind)
{
    run_object_script_near_party(i);
    const bool busy = (kind == 3 || kind == 4) && nearest_character_to_object(i, 4, 0, false) >= 0;
    object_script_due[i] = spread_deadline(busy ? object_near_period : object_far_period, object_spacing,
                                           last_object_due);
}

// Whether the object's script runs on its own deadline (the objects of the
// second kind run on the world tick).
bool on_first_object_schedule(const zone_object& o)
{
    const int kind = object_behaviour_kind(o);
    return kind == 4 || ((kind == 2 || kind == 3) && game_mode == game_mode_exploring);
}

void run_first_object_schedule()
{
    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        if (o.type < 0 || o.pos.layer != world.current_layer || !timer_is_due(object_script_due[i], now_ms))
            continue;
        if (on_first_object_schedule(o))
            run_and_schedule_object(i, object_behaviour_kind(o));
    }
}

void run_second_object_schedule()
{
    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        if (o.type < 0 || o.pos.layer != world.current_layer)
            continue;
        const int kind = object_behaviour_kind(o);
        if (kind != 1 && kind != 3)
            continue;
        if (o.pending_message < 0 &&
            (!timer_is_due(object_script_due[i], now_ms) || nearest_character_to_object(i, 1, 0, false) < 0))
            continue;
        run_and_schedule_object(i, kind);
    }
}

// The pending zone change: saved, entered, and play goes on there.
void change_zone_now()
{
    game_flow.autosave();
    enter_zone(pending_zone, pending_zone_layer, pending_zone_entry);
    presentation.view_tile_from_origin();
    view_refresh_requested = 1;
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    select_whole_party(false);
    pending_zone = -1;
}

// One step of the 32 ms world tick; false when the pass ends in it.
bool world_tick_step()
{
    reset_creature_groups();
    run_second_object_schedule();
    presentation.run_delayed_sounds();
    animate_all();
    presentation.ambient_tick();
    update_creature_motion();
    if (game_mode == game_mode_travel_map)
        return false;
    continue_current_pc_action();
    if (ui_mode == ui_mode_none && pending_zone >= 0) {
        change_zone_now();
        return false;
    }
    presentation.update_hover_thing();
    for (effect_record& e : effects) {
        if (e.kind < 0)
            continue;
        if (e.countdown > 0)
            --e.countdown;
        if (e.kind == 2 && e.countdown == 0)
            e.kind = -1;
    }
    return true;
}

// The world tick under the catch-up rule: the steps run, or -1 when the
// pass ended inside one (its deadline is then left where it was).
int run_world_ticks()
{
    return catch_up(next_world_tick, world_tick_period, world_tick_step);
}

} // namespace

bool read_frame_clock()
{
    uint32_t t = read_clock_ms();
    const bool paused = t - now_ms > 1000;
    if (paused)
        long_pause = 1;
    now_ms = t;
    return paused;
}

void reset_all_timers()
{
    read_frame_clock();
    if (now_ms >= 0xFFFFFFFFu - 31)
        now_ms = 0;
    const uint32_t now = now_ms;
    next_missile_tick = now + 16;
    next_world_tick = now + 32;
    next_scroll_tick = now + 32;
    next_anim_tick = now + 32;
    next_frame_time = now;
    next_view_refresh = now + 250;
    next_second_tick = now + 1000;
    for (int i = 0; i < char_count; ++i)
        creature_turn_due[i] = now + static_cast<uint32_t>(i * 1000 / char_count);
    last_creature_due = now;
    for (int i = 0; i < zone_object_count; ++i)
        object_script_due[i] = now + static_cast<uint32_t>(i * 2000 / zone_object_count);
    last_object_due = now;

    for (char_record& c : chars) {
        if (!record_in_use(c))
            continue;
        c.anim.next_step = now;
        for (creature_mark& m : c.marks)
            m.next_step = now;
    }
    for (zone_object& o : zone_objects)
        if (o.type >= 0)
            o.anim.next_step = now;
    for (sfx_record& r : sfx_records)
        if (r.kind >= 0)
            r.next_step = now;
    // A running ability's node times its wait from now, as if the world had
    // not stood still.
    if (abil_running != 0)
        abil_work.node_start = now;
}

int run_catching_up(uint32_t& deadline, uint32_t period, void (*step)())
{
    return catch_up(deadline, period, [step] {
        step();
        return true;
    });
}

void update_world_time()
{
    // 1.
    run_creature_turns();
    // 2.
    run_first_object_schedule();
    // 3.
    const int world_steps = run_world_ticks();
    if (world_steps < 0)
        return;  // the travel map, or a zone change: the pass ends there
    // 4.
    bool projectile_ran = false;
    if (timer_is_due(next_missile_tick, now_ms)) {
        for (int i = 0; i < projectile_count; ++i)
            if (projectiles[i].type >= 0)
                move_projectile(i);
        for (int i = 0; i < 3; ++i)
            abil_carry_out();
        next_missile_tick = now_ms + 16;
        projectile_ran = true;
    }
    // 5.
    bool scroll_ran = false;
    if (timer_is_due(next_scroll_tick, now_ms)) {
        presentation.scroll_tick();
        next_scroll_tick = now_ms + 32;
        scroll_ran = true;
    }
    // 6.
    if (timer_is_due(next_view_refresh, now_ms) || view_refresh_requested != 0) {
        view_refresh_requested = 0;
        compute_party_view();
        next_view_refresh = now_ms + 250;
    } else if (world_steps == 0 && !projectile_ran && !scroll_ran) {
        return;
    }
    // 7.
    presentation.build_draw_list();
    if (blocker_dirty_flag != 0) {
        rebuild_blockers(blocker_dirty_rect);
        blocker_dirty_flag = 0;
    }
}

uint32_t ms_until_next_deadline(uint32_t now, bool world_runs)
{
    uint32_t wait = UINT32_MAX;
    // Takes one deadline into the wait; true once one is due (a deadline of
    // the past, or always due).
    const auto due = [&wait, now](uint32_t deadline) {
        const uint32_t ahead = deadline - now;
        const bool past = deadline == deadline_always_due || ahead > static_cast<uint32_t>(INT32_MAX);
        wait = past ? 0 : std::min(wait, ahead);
        return wait == 0;
    };
    if (due(next_frame_time) || due(next_anim_tick) || due(next_second_tick) || !world_runs)
        return wait;
    if (view_refresh_requested != 0 || due(next_world_tick) || due(next_missile_tick) || due(next_scroll_tick) ||
        due(next_view_refresh))
        return 0;
    if (creature_turns_run())
        for (int slot = 0; slot < char_count; ++slot)
            if (creature_is_active(chars[slot]) && due(creature_turn_due[slot]))
                return 0;
    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        if (o.type >= 0 && o.pos.layer == world.current_layer && on_first_object_schedule(o) &&
            due(object_script_due[i]))
            return 0;
    }
    return wait;
}

bool input_is_allowed()
{
    if (abil_running != 0)
        return false;
    if (game_mode == game_mode_combat)
        return !game_is_busy();
    if (game_mode != game_mode_exploring || modal_window_up())
        return true;
    for (const char_record& c : chars)
        if (creature_is_present(c) && (c.anim.kind == 3 || c.anim.kind == 4))
            return false;
    return true;
}

void reset_world_clocks()
{
    long_pause = 0;
    next_anim_tick = next_second_tick = next_frame_time = next_world_tick = 0;
    next_missile_tick = next_scroll_tick = next_view_refresh = 0;
    std::memset(creature_turn_due, 0, sizeof creature_turn_due);
    std::memset(object_script_due, 0, sizeof object_script_due);
    last_creature_due = last_object_due = 0;
    view_refresh_requested = 0;
    cutscene_active = 0;
}
