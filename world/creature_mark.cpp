/*
 * Moves the marks that circle a character through time. init_creature_mark fills a slot;
 * advance_mark then steps it every 32 ms: it ages the mark, repeats or frees a run that outlived
 * its duration, keeps a wandering mark inside its band, and changes its speeds every 4th step.
 * spawn_creature_marks and add_creature_mark each claim free slots (kind -1) in the owner's array
 * and fill them with random start values. Angles, distances and speeds are kept x 10 in 16-bit
 * fields.
 */
#include "world/creature_mark.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "world/characters.h"
#include "world/game_clock.h"
#include "world/geometry.h"
#include "world/timers.h"

namespace {

constexpr uint32_t mark_step_ms = 32;
constexpr int16_t full_turn = 3600;
// Once age reaches this it goes back to 0, so the int16 counter never overflows.
constexpr int16_t age_wrap = 30000;

// The band a wandering mark keeps to (distances kept x 10).
constexpr int wander_low = 200;
constexpr int wander_high = 250;
constexpr int wander_calm_low = 75;
constexpr int wander_calm_high = 350;
constexpr int wander_floor = 20;
constexpr int wander_ceiling = 400;
constexpr int wander_turn_limit = 50;

constexpr int default_run_steps = 17;
constexpr int largest_start_wait = 8;

void free_mark(creature_mark& m)
{
    std::memset(&m, 0, sizeof m);
    m.kind = -1;
}

int16_t wrap_angle(int a)
{
    a %= full_turn;
    return static_cast<int16_t>(a < 0 ? a + full_turn : a);
}

// Distances below 200 get a distance speed change of +1 or +2, and distances above 250 get -1 or
// -2. Outside 75..350 the speed shrinks by a quarter. Below 20 or above 400 the speed is forced to
// point back inward, with a size of at least 1. For example, distance 10 with speed -8 becomes -6,
// then 6. An angle speed beyond ±50 is nudged back by 1.
void wander(creature_mark& m)
{
    if (m.distance < wander_low)
        m.distance_speed_change = get_ran(1, 1, 2);
    else if (m.distance > wander_high)
        m.distance_speed_change = saturate_i16(-get_ran(1, 1, 2));
    if (m.distance < wander_calm_low || m.distance > wander_calm_high)
        m.distance_speed = saturate_i16(m.distance_speed * 3 / 4);
    if (m.distance < wander_floor)
        m.distance_speed = saturate_i16(std::max<int>(std::abs(m.distance_speed), 1));
    else if (m.distance > wander_ceiling)
        m.distance_speed = saturate_i16(-std::max<int>(std::abs(m.distance_speed), 1));
    if (m.angle_speed > wander_turn_limit)
        m.angle_speed_change = -1;
    else if (m.angle_speed < -wander_turn_limit)
        m.angle_speed_change = 1;
}

creature_mark* free_slot(char_record& c)
{
    for (creature_mark& m : c.marks)
        if (m.kind < 0)
            return &m;
    return nullptr;
}

char_record* mark_owner(int c)
{
    // An index out of range or an empty record gives nullptr, so the spawn functions then do
    // nothing.
    if (c < 0 || c >= char_count || chars[c].type < 0)
        return nullptr;
    return &chars[c];
}

} // namespace

void init_creature_mark(creature_mark& m, int kind, int motion, int angle, int distance, int angle_speed_change,
                        int angle_speed, int distance_speed_change, int distance_speed, int duration, int repeats,
                        int wait)
{
    // Clearing first leaves unused_4 and any field not set below at zero.
    free_mark(m);
    m.kind = saturate_i16(kind);
    m.motion = static_cast<uint16_t>(motion == 1 ? 1 : 0);
    m.angle = wrap_angle(angle * 10);
    m.distance = saturate_i16(distance * 10);
    m.angle_speed_change = saturate_i16(angle_speed_change);
    m.angle_speed = saturate_i16(angle_speed * 10);
    m.distance_speed_change = saturate_i16(distance_speed_change);
    m.distance_speed = saturate_i16(distance_speed * 10);
    m.duration = saturate_i16(duration);
    m.repeats = saturate_i16(repeats);
    // A wait of 5 gives age -5: advance_mark returns early for 4 steps and first moves the mark on
    // the 5th.
    m.age = saturate_i16(-std::max(wait, 0));
    m.start_time = now_ms;
    m.next_step = now_ms + mark_step_ms;
}

void advance_mark(creature_mark& m)
{
    if (m.kind < 0 || !timer_is_due(m.next_step, now_ms))
        return;
    m.next_step += mark_step_ms;
    m.age = m.age >= age_wrap ? 0 : static_cast<int16_t>(m.age + 1);
    if (m.motion == 0 && m.age > m.duration) {
        if (m.repeats <= 0) {
            free_mark(m);
            return;
        }
        m.age = 0;
        // Takes off the distance of one run at the current speed. For example, speed 30 over 17
        // steps takes 510 off.
        m.distance = saturate_i16(m.distance - m.distance_speed * m.duration);
        --m.repeats;
    }
    if (m.age < 0)
        return;
    if (m.motion == 1)
        wander(m);
    // Speed changes apply only on every 4th step, not on each one.
    if (m.age % 4 == 0) {
        m.angle_speed = saturate_i16(m.angle_speed + m.angle_speed_change);
        m.distance_speed = saturate_i16(m.distance_speed + m.distance_speed_change);
    }
    m.distance = saturate_i16(m.distance + m.distance_speed);
    m.angle = wrap_angle(m.angle + m.angle_speed);
}

void clear_creature_marks(creature_mark (&marks)[creature_mark_count])
{
    for (creature_mark& m : marks)
        free_mark(m);
}

void spawn_creature_marks(int c, int count, int code, int p1, int p2)
{
    char_record* owner = mark_owner(c);
    if (owner == nullptr)
        return;
    const int turn = std::clamp(p1, 0, 90);
    const int steps = p2 > 0 ? std::min(p2, 1000) : default_run_steps;
    for (int k = 0; k < count; ++k) {
        creature_mark* m = free_slot(*owner);
        // When all 30 slots are taken, the marks still to be made are dropped.
        if (m == nullptr)
            return;
        // Start distance is 0..6 (stored x 10), outward speed 2..4, wait 0..8 steps, and turn
        // speed within ±p1 degrees (p1 kept to 0..90).
        init_creature_mark(*m, code, 0, get_ran(1, 0, 359), get_ran(1, 0, 6), 0, get_ran(1, -turn, turn), 0,
                           get_ran(1, 2, 4), steps, 0, get_ran(1, 0, largest_start_wait));
    }
}

void add_creature_mark(int c, int code, int p1, int p2)
{
    char_record* owner = mark_owner(c);
    if (owner == nullptr)
        return;
    creature_mark* m = free_slot(*owner);
    if (m == nullptr)
        return;
    // With motion 1 the duration check in advance_mark is skipped, so this mark lasts until it is
    // freed.
    init_creature_mark(*m, code, 1, get_ran(1, 0, 359), 22, 0, std::clamp(p1, -5, 5), 0, 0,
                       std::max(p2, 1), 0, 0);
}
