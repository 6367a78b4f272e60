/*
 * Keeps a fixed pool of screen-space particles. The spawners fill the lowest free slots (kind
 * below 0) and stop quietly when none are left; update_particles ages, moves and frees them once
 * per tick; draw_particles turns each record's angle, height, age and mode into a position, size,
 * alpha and rotation on the effect sheet. A zero-filled pool has kind 0 in every slot, so
 * clear_particles has to run before the first spawn.
 */
#include "view/particles.h"

#include <algorithm>

#include "view/graphics_files.h"
#include "view/primitives.h"
#include "world/geometry.h"

particle_record particles[particle_count];

namespace {

// Age goes back to 0 on reaching this, so a particle with a nonzero mode, which never expires by
// age, cycles instead of overflowing int16.
constexpr int16_t age_wrap = 30000;
constexpr int16_t full_turn = 3600;

// Particle cells come from the effect sheet (interface picture 300), a grid
// of 8 x 8 cells of 32 pixels: a small picture n is the 13 x 13 middle of
// cell n, a large one (row set picture / 1000, cell picture % 1000 / 10)
// the whole cell of row set - 1, drawn 41 pixels wide.
constexpr int small_cell = 13;
constexpr int large_cell = 41;
constexpr int sheet_cell = 32;
constexpr int sheet_cells_per_row = 8;

particle_record* free_particle()
{
    for (particle_record& p : particles)
        if (p.kind < 0)
            return &p;
    return nullptr;
}

// C++ % keeps the sign, so -5 stays -5 and is then lifted to 3595.
int16_t wrap_angle(int a)
{
    a %= full_turn;
    return static_cast<int16_t>(a < 0 ? a + full_turn : a);
}

rect particle_source(uint16_t picture)
{
    const bool large = picture >= 1000;
    // Example: picture 1203 gives row set 1 and cell 20, a 32-pixel cell at top 64, left 128;
    // picture 9 gives cell 9 inset by 9, a 13-pixel square at top 41, left 41.
    const int cell = large ? ((picture / 1000 - 1) * sheet_cells_per_row + picture % 1000 / 10) % 64 : picture % 64;
    const int left = cell % sheet_cells_per_row * sheet_cell;
    const int top = cell / sheet_cells_per_row * sheet_cell;
    const int inset = large ? 0 : (sheet_cell - small_cell) / 2;
    const int size = large ? sheet_cell : small_cell;
    return rect{saturate_i16(top + inset), saturate_i16(left + inset), saturate_i16(top + inset + size), saturate_i16(left + inset + size)};
}

} // namespace

void clear_particles()
{
    for (particle_record& p : particles) {
        p = particle_record{};
        p.kind = -1;
    }
}

void spawn_particle_burst(int count, int32_t x, int32_t y, int kind, int spin)
{
    for (int k = 0; k < count; ++k) {
        particle_record* p = free_particle();
        if (p == nullptr)
            return;
        *p = particle_record{};
        p->kind = saturate_i16(kind);
        p->picture = 9;
        p->x = x;
        p->y = y;
        p->height = 600;
        p->vertical_speed = -20;
        p->angle = wrap_angle(get_ran(1, 0, full_turn - 1));
        p->spin = saturate_i16(spin);
        // Falling 20 a tick from 600, a burst particle reaches height 0 on its 30th step, with age
        // 30 not yet over the lifetime, so landing frees it.
        p->lifetime = 30;
    }
}

void spawn_particles(int count, int kind, int vertical_speed, int spin, int lifetime, int largest_delay,
                     int picture, rect area)
{
    for (int k = 0; k < count; ++k) {
        particle_record* p = free_particle();
        if (p == nullptr)
            return;
        *p = particle_record{};
        p->kind = saturate_i16(kind);
        p->picture = static_cast<uint16_t>(std::clamp(picture, 0, 65535));
        p->x = area.right > area.left ? get_ran_32(1, area.left, area.right - 1) : area.left;
        p->y = area.bottom > area.top ? get_ran_32(1, area.top, area.bottom - 1) : area.top;
        p->vertical_speed = saturate_i16(vertical_speed);
        p->angle = wrap_angle(get_ran(1, 0, full_turn - 1));
        p->spin = saturate_i16(spin);
        p->lifetime = saturate_i16(lifetime);
        // A negative age is the delay: update_particles counts it up to 0 without moving the
        // particle, and draw_particles skips it.
        p->age = saturate_i16(-get_ran(1, 0, static_cast<int16_t>(std::clamp(largest_delay, 0, 30000))));
    }
}

void update_particles()
{
    for (particle_record& p : particles) {
        if (p.kind < 0)
            continue;
        // 1.
        p.age = p.age >= age_wrap ? 0 : static_cast<int16_t>(p.age + 1);
        // 2.
        if (p.mode == 0 && p.age > p.lifetime) {
            // Only mode 0 expires by age; with any mode bit set a particle lives until it lands.
            p.kind = -1;
            continue;
        }
        // 3.
        if (p.age < 0)
            continue;
        // 4.
        p.height = saturate_i16(p.height + p.vertical_speed);
        p.angle = wrap_angle(p.angle + p.spin);
        // 5.
        if (p.vertical_speed < 0 && p.height <= 0)
            p.kind = -1;
    }
}

void draw_particles()
{
    KGraphic* sheet = ui_graphic_300;
    if (sheet == nullptr)
        return;
    // Particles use screen coordinates, so game_area clipping is off for the loop.
    const uint8_t was_absolute = absolute_coords;
    absolute_coords = 1;
    for (const particle_record& p : particles) {
        if (p.kind < 0 || p.age < 0)
            continue;
        // The centre is offset by the height along the angle, through the whole-degree tables
        // divided by 10.
        const int degrees = p.angle / 10 % 360;
        const int32_t cx = p.x + static_cast<int32_t>(p.height * degree_cos[degrees] / 10);
        const int32_t cy = p.y + static_cast<int32_t>(p.height * degree_sin[degrees] / 10);
        const bool large = p.picture >= 1000;
        const int half = large ? 20 : 6;
        const int size = large ? large_cell : small_cell;
        // life runs 0..1 over the lifetime (1 for lifetime 0); mode 2 shrinks to half size, 8
        // grows to double, 4 fades out, 1 turns 4 degrees per tick of age.
        const double life = p.lifetime > 0 ? std::min(1.0, static_cast<double>(p.age) / p.lifetime) : 1.0;
        double scale = 1.0;
        if (p.mode & 2)
            scale *= 1.0 - 0.5 * life;
        if (p.mode & 8)
            scale *= 1.0 + life;
        const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(half * scale));
        const int32_t extent = std::max<int32_t>(1, static_cast<int32_t>(size * scale));
        const rect dest{saturate_i16(cy - h), saturate_i16(cx - h), saturate_i16(cy - h + extent), saturate_i16(cx - h + extent)};
        draw_alpha = (p.mode & 4) ? static_cast<float>(1.0 - life) : 1.0f;
        draw_rotation = (p.mode & 1) ? static_cast<float>(p.age * 4 % 360) : 0.0f;
        draw_graphic(sheet, 1, 1, 0, particle_source(p.picture), dest);
    }
    // blit resets only the tint, so the per-particle alpha and rotation are put back here.
    draw_alpha = 1.0f;
    draw_rotation = 0.0f;
    absolute_coords = was_absolute;
}
