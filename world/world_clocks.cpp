#include "world/world_clocks.h"

#include <cstring>

#include "world/ability_setup.h"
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

// Party slots count only while in the party.
bool record_in_use(const char_record& c)
{
    if (c.type < 0)
        return false;
    return c.slot >= party_slot_count || c.party_state == party_state_in_party;
}

} // namespace

void read_frame_clock()
{
    uint32_t t = read_clock_ms();
    if (t - now_ms > 1000)
        long_pause = 1;
    now_ms = t;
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
}

int run_catching_up(uint32_t& deadline, uint32_t period, void (*step)())
{
    int steps = 0;
    while (timer_is_due(deadline, now_ms)) {
        if (steps == catch_up_limit) {
            deadline = now_ms + period;
            break;
        }
        step();
        ++steps;
        deadline += period;
    }
    return steps;
}

// Not built yet: creature turns, both object-script schedules, the world,
// projectile and scroll ticks, the party view, the draw list and the blocker
// rebuild, in that order.
void update_world_time() {}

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
