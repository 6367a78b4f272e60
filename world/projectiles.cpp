/*
 * Runs the fixed table of missile records, a record being free while its type is negative.
 * launch_projectile fills a record with type, target, a start beside the source character, a speed
 * scaled for low frame rates and a height. move_projectile advances one record per call: it counts
 * down a delay held as a negative frame, then picks the frame and moves by flight type. Flights up
 * to 2 steer toward the target and strike on hitting or passing it, 3 falls, 4 and 5 animate in
 * place, and 6 and 7 spiral. Sprays, spirals and scatters go through launch_from.
 */
#include "world/projectiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/geometry.h"
#include "world/presentation.h"
#include "world/things.h"
#include "world/world_state.h"

projectile_record projectiles[projectile_count];

namespace {

// The eight facings of the 64 directions.
constexpr int8_t facing_of_direction[direction_count] = {
    0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4,
    4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0, 0};

constexpr int footprint = 64;
constexpr int32_t no_source_reach = 255;  // a sourceless missile ends at walls beyond this
constexpr int spray_largest_delay = 30;

// The negative type marks the record free for first_free_projectile and the launch checks.
void free_projectile(projectile_record& p)
{
    std::memset(&p, 0, sizeof p);
    p.type = -1;
    p.source = -1;
    p.word_8 = -1;
}

// The result is at least 1, and 1 for a missing template or a sheet index out of range, so callers
// may divide by it.
int frames_of(const projectile_type& t)
{
    const graphic_template_type* g = graphic_template_type_at(t.proj_graphic_template);
    if (g == nullptr || t.proj_graphic_sheet < 0 || t.proj_graphic_sheet >= template_animation_count)
        return 1;
    return std::max<int>(g->tmp_num_icons[t.proj_graphic_sheet], 1);
}

// Must be rerun after any change of speed (pos.distance) or direction.
void set_velocity(projectile_record& p)
{
    const int dir = p.pos.direction % direction_count;
    p.pos.offset_x = static_cast<int16_t>(p.pos.distance * dir_cos[dir]);
    p.pos.offset_y = static_cast<int16_t>(-p.pos.distance * dir_sin[dir]);
}

// Negative values fold into range too: with 64 directions, -1 gives ((-1 % 64) + 64) % 64 = 63.
void set_direction(projectile_record& p, int dir)
{
    p.pos.direction = static_cast<uint16_t>(((dir % direction_count) + direction_count) % direction_count);
    p.facing = facing_of_direction[p.pos.direction];
    set_velocity(p);
}

// The record placed at (x, y) as its start point, its screen rectangle
// sized by the type's template.
void place_at(projectile_record& p, const projectile_type& t, int32_t x, int32_t y)
{
    const uint16_t layer = p.pos.layer;
    const uint16_t speed = p.pos.distance;
    map_position_init(p.pos, x, y, footprint, footprint);
    p.pos.layer = layer;
    p.pos.distance = speed;
    const graphic_template_type* g = graphic_template_type_at(t.proj_graphic_template);
    const int16_t w = g != nullptr ? g->tmp_icon_width : 0;
    const int16_t h = g != nullptr ? g->tmp_icon_height : 0;
    p.pos.screen_area = rect{0, 0, h, w};
    map_position_move(p.pos, 0, 0);
    p.start_x = x;
    p.start_y = y;
}

// Works in doubles so the squares cannot overflow; (0, 0) to (3, 4) gives 5.
int32_t straight_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

int first_free_projectile()
{
    for (int i = 0; i < projectile_count; ++i)
        if (projectiles[i].type < 0)
            return i;
    return -1;
}

// A missile of a type from (x, y) toward (tx, ty), no source, after a delay;
// false when no record is free.
bool launch_from(int type, int delay, int32_t x, int32_t y, int32_t tx, int32_t ty)
{
    const int slot = first_free_projectile();
    if (slot < 0)
        return false;
    // Without a source character, launch_projectile starts the record at the target plus 64 on
    // each axis with direction 0, so the missile is moved and aimed below; the type check catches
    // a refused launch.
    launch_projectile(-1, delay, type, slot, -1, 0, tx, ty);
    projectile_record& p = projectiles[slot];
    if (p.type < 0)
        return false;
    place_at(p, projectile_types[type], x, y);
    set_direction(p, direction_to(x, y, tx, ty));
    return true;
}

// `count` missiles from random points around (x, y), `spread` units at most
// on each axis, each after a random delay.
void spray_at(int32_t x, int32_t y, int type, int count, int32_t spread)
{
    for (int k = 0; k < count; ++k) {
        // A roll of 75 with spread 512 gives (75 - 50) * 512 / 50 = 256 units.
        const int32_t fx = x + (get_ran(1, 0, 100) - 50) * spread / 50;
        const int32_t fy = y + (get_ran(1, 0, 100) - 50) * spread / 50;
        if (!launch_from(type, get_ran(1, 0, spray_largest_delay), fx, fy, x, y))
            return;
    }
}

// The target's rectangle: the footprint of a character standing on the
// point, else the point grown by 64. `who` receives the character or -1.
world_rect target_rect(const projectile_record& p, int16_t& who)
{
    who = -1;
    character_at_point(&who, p.target_x, p.target_y);
    if (who >= 0)
        return chars[who].pos.world_area;
    return world_rect{p.target_y - 64, p.target_x - 64, p.target_y + 64, p.target_x + 64};
}

// One turn step of the direction toward the target, the shorter way.
void steer(projectile_record& p)
{
    // Turns one direction step per move, the shorter way: with 64 directions, have 60 and want 2
    // give turn 6 and direction 61, while have 2 and want 60 give turn 58 and direction 1.
    const int want = direction_to(p.pos.x, p.pos.y, p.target_x, p.target_y);
    const int have = p.pos.direction % direction_count;
    int turn = (want - have + direction_count) % direction_count;
    if (turn == 0)
        set_velocity(p);
    else
        set_direction(p, have + (turn <= direction_count / 2 ? 1 : -1));
}

// The vertical offset of a steered flight: aimed at the middle of a
// character on the target, plus the arc of flights 1 and 2.
void aim_height(projectile_record& p, const projectile_type& t, int16_t who, int32_t total, int32_t left)
{
    double offset = 0;
    if (who >= 0) {
        const int middle = thing_height(who) / 2;
        // Grows linearly as the distance left falls: total 1000, left 250, middle 40 and height 20
        // give 20 * 750 / 1000 = 15.
        offset = static_cast<double>(middle - p.height) * (total - std::min(left, total)) / total;
    }
    if (t.proj_flight_type == 1 || t.proj_flight_type == 2) {
        double peak = t.proj_flight_type == 1 ? 25 : 60;
        if (t.proj_flight_type == 2 &&
            straight_distance(p.start_x, p.start_y, p.target_x, p.target_y) < 768)
            peak /= 2;
        // A parabola over the distance left, topping out at left = h and zero at 0 and 2h: total
        // 1128 gives h 500, so left 500 adds the whole peak and left 1000 adds nothing.
        const double h = std::max(total - 128, 128) / 2.0;
        offset += peak - peak * (left - h) * (left - h) / (h * h);
    }
    p.vertical_offset = static_cast<int16_t>(std::clamp(offset, -32768.0, 32767.0));
}

void strike(const projectile_record& p, const projectile_type& t)
{
    // Only missiles with a source sound and spray a nimbus; nimbus missiles are sourceless, so
    // they never spray again.
    if (p.source < 0)
        return;
    if (t.proj_impact_sound >= 0)
        presentation.pc_heard_sound(t.proj_impact_sound, p.pos.x / 256, p.pos.y / 256);
    if (t.proj_missile_nimbus >= 0)
        spray_at(p.pos.x, p.pos.y, t.proj_missile_nimbus, t.proj_missile_nimbus_num,
                 std::max<int32_t>(t.proj_missile_nimbus_range, 1) * 256);
}

// Spiral flights: the point along the line of flight, on a circle round it.
bool spiral_step(projectile_record& p, const projectile_type& t, int32_t total, int frames)
{
    // The flight ends once steps times speed reaches the start-to-target length; frames 8, total
    // 1000 and flown 500 give frame 4.
    const int32_t flown = p.steps * static_cast<int32_t>(p.pos.distance);
    if (flown >= total)
        return false;
    p.frame = static_cast<int16_t>(std::clamp<int64_t>(static_cast<int64_t>(flown) * frames / total, 0, frames - 1));
    // The turning angle stays in 0..359 whatever the speed's sign.
    p.facing = static_cast<int16_t>(((p.facing + p.pos.distance) % 360 + 360) % 360);
    const double along_x = p.start_x + static_cast<double>(p.target_x - p.start_x) * flown / total;
    const double along_y = p.start_y + static_cast<double>(p.target_y - p.start_y) * flown / total;
    // The circle widens by 20 (flight 6) or 30 units a step, so the path spirals outward.
    const double radius = (t.proj_flight_type == 6 ? 20.0 : 30.0) * p.steps;
    const int a = p.facing;
    const int32_t x = static_cast<int32_t>(along_x + radius * degree_cos[a]);
    const int32_t y = static_cast<int32_t>(along_y - radius * degree_sin[a]);
    map_position_move(p.pos, x - p.pos.x, y - p.pos.y);
    return true;
}

} // namespace

// Needed before any launch: zero-filled records have type 0 and would count as in use.
void construct_projectiles()
{
    for (projectile_record& p : projectiles)
        free_projectile(p);
}

void launch_projectile(int source, int delay, int type, int record, int source_char, int extra_height,
                       int32_t target_x, int32_t target_y)
{
    if (record < 0)
        record = first_free_projectile();
    if (record < 0 || record >= projectile_count || projectiles[record].type >= 0)
        return;
    const projectile_type* t = projectile_type_at(type);
    if (t == nullptr)
        return;
    projectile_record& p = projectiles[record];
    free_projectile(p);
    // 1.
    p.type = static_cast<int16_t>(type);
    // A source beyond the int16 range becomes -1, so its missile never strikes.
    p.source = static_cast<int16_t>(source < 0 || source > INT16_MAX ? -1 : source);
    // The delay is a negative frame counted up one per move: delay 5 gives -5, and the sixth call
    // moves the missile.
    p.frame = static_cast<int16_t>(delay < 1 ? 0 : -std::min(delay, 32767));
    p.target_x = target_x;
    p.target_y = target_y;
    p.pos.layer = static_cast<uint16_t>(world.current_layer);
    // 2., 3.
    const char_record* from = thing_is_valid(source_char) && source_char < thing_object_base ? &chars[source_char] : nullptr;
    int dir = 0;
    int32_t sx = target_x + footprint, sy = target_y + footprint;
    if (from != nullptr) {
        dir = direction_to(from->pos.x, from->pos.y, target_x, target_y);
        const int32_t size = from->pos.world_area.right - from->pos.world_area.left;
        // The start lies three quarters of the source's width out along the aim, plus half its
        // width on both axes: width 64 gives 48 units along the aim and 32 on each axis.
        sx = from->pos.x + static_cast<int32_t>(size * 3 / 4 * dir_cos[dir]) + size / 2;
        sy = from->pos.y - static_cast<int32_t>(size * 3 / 4 * dir_sin[dir]) + size / 2;
    }
    // 4.
    place_at(p, *t, sx, sy);
    // 5.
    int speed = t->proj_speed;
    // At low frame rates the speed is doubled under 20 frames per second and multiplied by 1.5
    // under 40, so 40 becomes 60 at 30.
    if (frames_per_second < 20)
        speed *= 2;
    else if (frames_per_second < 40)
        speed = speed * 3 / 2;
    p.pos.distance = static_cast<uint16_t>(std::clamp(speed, 0, 65535));
    // Comes after the speed, since the velocity is built from it.
    set_direction(p, from != nullptr ? dir : 0);
    // 6.
    p.launch_time = now_ms;
    // Seven tenths of the source's height, plus the type's start height and the caller's extra.
    const int lift = from != nullptr ? thing_height(source_char) * 7 / 10 : 0;
    p.height = static_cast<int16_t>(std::clamp(lift + t->proj_start_height + extra_height, -32768, 32767));
    p.vertical_offset = 0;
}

void shed_particle(int parent, int record, int child_type)
{
    if (parent < 0 || parent >= projectile_count || projectiles[parent].type < 0)
        return;
    const projectile_record& from = projectiles[parent];
    if (record < 0 || record >= projectile_count || projectiles[record].type >= 0)
        return;
    // A sourceless launch starts at the target plus 64, so aiming at the parent's point minus 64
    // starts the child exactly on it.
    launch_projectile(-1, 0, child_type, record, -1, 0, from.pos.x - footprint, from.pos.y - footprint);
    projectile_record& p = projectiles[record];
    if (p.type < 0)
        return;
    p.height = static_cast<int16_t>(std::clamp(from.height + from.vertical_offset, -32768, 32767));
}

void move_projectile(int i)
{
    if (i < 0 || i >= projectile_count)
        return;
    projectile_record& p = projectiles[i];
    const projectile_type* t = projectile_type_at(p.type);
    if (t == nullptr) {
        free_projectile(p);
        return;
    }
    // 1.
    if (p.pos.layer != world.current_layer) {
        free_projectile(p);
        return;
    }
    if (p.frame < 0) {
        ++p.frame;
        return;
    }
    // 2.
    int32_t total = straight_distance(p.start_x, p.start_y, p.target_x, p.target_y);
    if (total == 0)
        total = 128;
    p.steps = static_cast<int16_t>(p.steps < INT16_MAX ? p.steps + 1 : p.steps);
    const int flight = t->proj_flight_type;
    const int frames = frames_of(*t);
    const int32_t speed = p.pos.distance;
    // 3.
    if (flight == 4 || flight == 5) {
        // Flights 4 and 5 step a frame every 16 or 8 moves and end after the last frame.
        if (p.steps % (flight == 4 ? 16 : 8) == 0 && ++p.frame >= frames) {
            free_projectile(p);
            return;
        }
    } else if (p.steps % 2 == 1) {
        if (t->proj_graphic_type == 1) {
            ++p.frame;
        } else if (flight <= 2) {
            const int64_t flown = straight_distance(p.start_x, p.start_y, p.pos.x, p.pos.y);
            p.frame = static_cast<int16_t>(std::min<int64_t>(flown * frames / total, frames));
        } else if (flight == 3) {
            const int height = p.height != 0 ? p.height : 1;
            // Flight 3 follows the height lost: frames 8, height 100 and offset -50 give 8 - 50 *
            // 7 / 100 - 1 = 4, while offset 0 gives 0.
            p.frame = static_cast<int16_t>(frames - (p.height + p.vertical_offset) * (frames - 1) / height - 1);
        }
    }
    p.frame = static_cast<int16_t>(std::clamp<int>(p.frame, 0, frames - 1));
    // 4.
    if (flight == 3) {
        // Falls by the speed each move and is freed, without a strike, once height plus offset is
        // below 1.
        p.vertical_offset = static_cast<int16_t>(std::max(p.vertical_offset - speed, -32768));
        if (p.height + p.vertical_offset < 1) {
            free_projectile(p);
            return;
        }
    } else if (flight == 4) {
        p.vertical_offset = static_cast<int16_t>(std::min(p.vertical_offset + speed, 32767));
    }
    // 5.
    if (flight == 6 || flight == 7) {
        if (!spiral_step(p, *t, total, frames))
            free_projectile(p);
        return;
    }
    if (flight > 2)
        return;
    // 6.
    int16_t who = -1;
    const world_rect aim = target_rect(p, who);
    steer(p);
    const int32_t before = straight_distance(p.pos.x, p.pos.y, p.target_x, p.target_y);
    aim_height(p, *t, who, total, before);
    // 7.
    const int32_t nx = p.pos.x + p.pos.offset_x;
    const int32_t ny = p.pos.y + p.pos.offset_y;
    // The hit box is the target shrunk by 32 on each side, tested against the step from the
    // footprint's centre; the 128 square round a bare point leaves 64, and a box 64 wide or less
    // leaves none.
    const world_rect inner{aim.top + 32, aim.left + 32, aim.bottom - 32, aim.right - 32};
    const int32_t half = footprint / 2;
    const bool hit = inner.top < inner.bottom && inner.left < inner.right &&
                     segment_hits_rect(p.pos.x + half, p.pos.y + half, nx + half, ny + half, inner);
    bool ended = false;
    // Sourceless missiles pass anything within 255 units (larger axis) of their start; beyond
    // that, a next footprint that is not clear ends them in place.
    if (p.source < 0 && std::max(std::abs(nx - p.start_x), std::abs(ny - p.start_y)) > no_source_reach &&
        !rect_is_clear(nullptr, 0, world_rect{ny, nx, ny + footprint, nx + footprint}))
        ended = true;
    else
        map_position_move(p.pos, p.pos.offset_x, p.pos.offset_y);
    // 8.
    const int32_t after = straight_distance(p.pos.x, p.pos.y, p.target_x, p.target_y);
    // Moving away from the target means the missile has passed it.
    if (after > before || hit || ended) {
        strike(p, *t);
        free_projectile(p);
        return;
    }
    // 9.
    if (!point_in_zone_bounds(p.pos.x, p.pos.y))
        free_projectile(p);
}

void spray_missiles(int thing, int type, int count, int mode)
{
    if (!thing_in_play(thing) || projectile_type_at(type) == nullptr)
        return;
    const world_rect r = thing_rect(thing);
    // The spread is mode tiles, at most 16, else 512 units.
    const int32_t spread = mode > 0 ? std::min(mode, 16) * 256 : 512;
    spray_at((r.left + r.right) / 2, (r.top + r.bottom) / 2, type, std::clamp(count, 0, projectile_count), spread);
}

void create_missile_spiral(int32_t x, int32_t y, int type, int count, int radius)
{
    if (projectile_type_at(type) == nullptr)
        return;
    count = std::clamp(count, 0, projectile_count);
    // Directions are spread evenly: 8 missiles get directions 0, 8, 16 and on, with start angles
    // 0, 45, 90 and on.
    radius = std::max(radius, 256);
    for (int k = 0; k < count; ++k) {
        const int dir = k * direction_count / std::max(count, 1);
        const int32_t tx = x + static_cast<int32_t>(radius * dir_cos[dir]);
        const int32_t ty = y - static_cast<int32_t>(radius * dir_sin[dir]);
        // The free record is looked up first because launch_from takes this same record, whose
        // start angle is set next.
        const int slot = first_free_projectile();
        if (slot < 0 || !launch_from(type, 0, x, y, tx, ty))
            return;
        // Each starts its turn a share of the circle further on.
        projectiles[slot].facing = static_cast<int16_t>(k * 360 / std::max(count, 1));
    }
}

void scatter_particles(int count, int radius, int32_t x, int32_t y, int type)
{
    if (projectile_type_at(type) == nullptr)
        return;
    // The radius is in tiles, clamped to 0..64; points outside the zone or out of sight of the
    // centre are skipped, not retried.
    const int32_t reach = std::clamp(radius, 0, 64) * 256;
    for (int k = 0; k < std::clamp(count, 0, projectile_count); ++k) {
        const int32_t px = x + get_ran_32(1, -reach, reach);
        const int32_t py = y + get_ran_32(1, -reach, reach);
        if (!point_in_zone_bounds(px, py) || segment_blocked(0, line_sight, 0, 0, x, y, px, py))
            continue;
        if (!launch_from(type, get_ran(1, 0, spray_largest_delay), px, py, px, py))
            return;
    }
}
