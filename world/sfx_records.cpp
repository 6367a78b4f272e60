/*
 * Keeps the two tables of special effects and timed effects. create_sfx fills a free record of the
 * 500-entry table with an effect type or a text bubble; add_bubble picks the record and a stacking
 * step for coloured bubbles. animate_sfx advances a record each time its next_step comes due,
 * strikes or heals around an effect at its special step, and frees the record when its life ends.
 * In both tables a negative kind marks a free record, the only in-use test the code makes. Timed
 * effects come from add_effect, which first frees the owner's earlier ones, and
 * setup_effect_record, which aims the record from a start point toward a target.
 */
#include "world/sfx_records.h"

#include <algorithm>
#include <cstring>

#include "world/char_queries.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_clock.h"
#include "world/geometry.h"
#include "world/presentation.h"
#include "world/things.h"
#include "world/timers.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

sfx_record sfx_records[sfx_record_count];
effect_record effects[effect_record_count];

namespace {

// Radius given to damage_nearby and heal_nearby around the effect's centre.
constexpr int effect_reach = 4;
constexpr int bubble_shift = 128;
// Bubbles start at this height; animate_sfx counts a rising bubble's age from it.
constexpr int bubble_start_height = 15;
constexpr int bubble_stack_step = 7;
constexpr int bubble_rise = 3;
// Modes 2 and 3 drop this much per step; with long_effect_lift it sets how many extra steps they
// last.
constexpr int long_effect_fall = 8;
constexpr int missile_sprite_template = 44;
constexpr int spell_effect_template = 45;

// A freed record is zeroed and then marked free by kind -1, with owner -1.
void free_sfx(sfx_record& r)
{
    std::memset(&r, 0, sizeof r);
    r.kind = r.owner = -1;
}

// Kinds 1000..1005: the plain bubble and the five coloured ones.
bool is_bubble(const sfx_record& r) { return r.kind >= sfx_bubble_plain && r.kind <= sfx_bubble_plain + 5; }

// The extra height of modes 2 and 3, which fall from above.
int long_effect_lift(int frames) { return frames * 50 / 6; }

// Unlike free_sfx, the owner is left at 0 rather than -1.
void free_effect(effect_record& r)
{
    std::memset(&r, 0, sizeof r);
    r.kind = -1;
}

void effect_strikes(const sfx_record& r, const sfx_type& t)
{
    // The type's amount passes through reduce_by_chance with 10 before striking; the strike lands
    // at the centre of the effect's world area.
    const int amount = reduce_by_chance(t.sfx_amount_of_effect, 10);
    const int32_t x = (r.pos.world_area.left + r.pos.world_area.right) / 2;
    const int32_t y = (r.pos.world_area.top + r.pos.world_area.bottom) / 2;
    // Effect codes 1, 7 and 8 damage with damage kinds 2, 6 and 1, code 2 heals, and any other
    // code does nothing.
    switch (t.sfx_sfx_effect) {
    case 1: damage_nearby(amount, 2, effect_reach, x, y); break;
    case 7: damage_nearby(amount, 6, effect_reach, x, y); break;
    case 8: damage_nearby(amount, 1, effect_reach, x, y); break;
    case 2: heal_nearby(amount, effect_reach, x, y); break;
    default: break;
    }
}

} // namespace

void construct_sfx_records()
{
    for (sfx_record& r : sfx_records)
        free_sfx(r);
}

void construct_effect_records()
{
    // The whole table is zeroed before the kinds are set to -1, so owners and positions start at
    // 0.
    std::memset(effects, 0, sizeof effects);
    free_effect_records();
}

void free_effect_records()
{
    // Only the kind changes; the rest of each record keeps its old bytes.
    for (effect_record& r : effects)
        r.kind = -1;
}

int first_free_sfx()
{
    // Scans from 0, so the lowest free record is reused first.
    for (int i = 0; i < sfx_record_count; ++i)
        if (sfx_records[i].kind < 0)
            return i;
    return -1;
}

int sfx_type_frames(int type)
{
    // An unknown type, a missing template, a sheet outside the template's animations or a sheet
    // with 0 icons all count as one frame, so an effect still lasts at least one step.
    const sfx_type* t = sfx_type_at(type);
    if (t == nullptr)
        return 1;
    const graphic_template_type* g = graphic_template_type_at(t->sfx_graphic_template);
    if (g == nullptr || t->sfx_graphic_sheet < 0 || t->sfx_graphic_sheet >= template_animation_count)
        return 1;
    return std::max<int>(g->tmp_num_icons[t->sfx_graphic_sheet], 1);
}

void create_sfx(int owner, int kind, int record, int first_step, const char* text, int start_height, int mode,
                int32_t x, int32_t y)
{
    // -1 asks for the first free record; when none is free, nothing is created.
    if (record < 0)
        record = first_free_sfx();
    // A record already in use is never overwritten.
    if (record < 0 || record >= sfx_record_count || sfx_records[record].kind >= 0)
        return;
    const bool bubble = kind >= sfx_bubble_plain && kind <= sfx_bubble_plain + 5;
    // An effect kind must name a known type; bubbles need no type.
    if (!bubble && sfx_type_at(kind) == nullptr)
        return;
    sfx_record& r = sfx_records[record];
    free_sfx(r);
    r.kind = static_cast<int16_t>(kind);
    // Owners outside 0..INT16_MAX become -1.
    r.owner = static_cast<int16_t>(owner >= 0 && owner <= INT16_MAX ? owner : -1);
    // An object that owns an effect draws it with itself.
    if (zone_object* o = zone_object_at(owner - thing_object_base))
        o->has_sfx = 1;
    // Bubbles are shifted before the position is set: a bubble asked for at (1000, 500) starts at
    // (1128, 628).
    if (bubble) {
        x += bubble_shift;
        y += bubble_shift;
    }
    map_position_init(r.pos, x, y, 64, 64);
    r.pos.layer = static_cast<uint16_t>(world.current_layer);
    if (!bubble) {
        const graphic_template_type* g = graphic_template_type_at(sfx_types[kind].sfx_graphic_template);
        if (g != nullptr)
            r.pos.screen_area = rect{0, 0, g->tmp_icon_height, g->tmp_icon_width};
    }
    map_position_move(r.pos, 0, 0);
    // Text is copied only for bubbles; an effect ignores it.
    if (text != nullptr && bubble)
        kelmor::copy_string(r.text, text);
    // A next step of now lets the first animate_sfx call on this layer act at once.
    r.next_step = now_ms;
    r.step = static_cast<int16_t>(first_step);
    r.mode = static_cast<int16_t>(mode);
    int height = start_height;
    // Modes 2 and 3 start higher by the lift: an effect of 6 frames starts 50 pixels higher, one
    // of 12 frames 100.
    if (!bubble && (mode == 2 || mode == 3))
        height += long_effect_lift(sfx_type_frames(kind));
    r.height = static_cast<int16_t>(std::clamp(height, -32768, 32767));
}

void animate_sfx(sfx_record& r)
{
    // 1.
    // Effects of the other layer of the zone wait until it is in play.
    if (r.kind < 0 || r.pos.layer != world.current_layer || !timer_is_due(r.next_step, now_ms))
        return;
    // 2.
    if (is_bubble(r)) {
        // Plain bubbles step every 80 ms, coloured ones every 32 ms.
        r.next_step = now_ms + (r.kind == sfx_bubble_plain ? 80 : 32);
        ++r.step;
        if (r.mode == 1)
            r.height = static_cast<int16_t>(r.height + bubble_rise);
        // The life counts from the rise, as a coloured bubble's step holds
        // its height above the others.
        const int age = r.mode == 1 ? (r.height - bubble_start_height) / bubble_rise : r.step;
        // A rising bubble made at height 15 reaches 75 after 20 steps, so its age is 20 and the
        // record is freed, whatever step it started from.
        if (age >= sfx_bubble_steps)
            free_sfx(r);
        return;
    }
    // 3.
    const sfx_type* t = sfx_type_at(r.kind);
    if (t == nullptr) {
        free_sfx(r);
        return;
    }
    // A ms_per_step of 0 or below is treated as 1.
    r.next_step = now_ms + static_cast<uint32_t>(std::max<int16_t>(t->sfx_ms_per_step, 1));
    ++r.step;
    if (r.mode == 1)
        r.height = static_cast<int16_t>(r.height + bubble_rise);
    else if (r.mode == 2 || r.mode == 3)
        r.height = static_cast<int16_t>(r.height - long_effect_fall);
    // The step is raised before this test, so only a record created at step 0 reaches step 1 and
    // plays its sound.
    if (r.step == 1 && t->sfx_sfx_sound >= 0)
        presentation.pc_heard_sound(t->sfx_sfx_sound, r.pos.cell_x, r.pos.cell_y);
    // The strike happens only on the step equal to the type's special step.
    if (r.step == t->sfx_step_special_thing_on)
        effect_strikes(r, *t);
    const int frames = sfx_type_frames(r.kind);
    int lasts = frames;
    // Modes 2 and 3 add the steps their lift takes to fall: 6 frames give a lift of 50, 50 / 8 = 6
    // extra steps, 12 steps in all.
    if (r.mode == 2 || r.mode == 3)
        lasts += long_effect_lift(frames) / long_effect_fall;
    if (r.step >= lasts)
        free_sfx(r);
}

bool add_bubble(int ch, int kind, const char* text)
{
    // Fails without a present character or text; the text must fit with its NUL in 40 bytes, so 39
    // characters at most.
    if (ch < 0 || ch >= char_count || !creature_is_present(chars[ch]) || text == nullptr)
        return false;
    if (kind < sfx_bubble_plain || kind > sfx_bubble_plain + 5 || std::strlen(text) >= sfx_bubble_text_size)
        return false;
    // The record is chosen here so that the result can be checked after create_sfx.
    const int record = first_free_sfx();
    if (record < 0)
        return false;
    int lift = 0;
    // Only coloured bubbles stack; a plain bubble starts at step 0.
    if (kind != sfx_bubble_plain) {
        bool any = false;
        int highest = 0;
        // With no earlier coloured bubble of this owner the new one starts at step 0; with ones at
        // steps 0 and 7 it starts at 14.
        for (const sfx_record& r : sfx_records)
            if (r.owner == ch && r.kind > sfx_bubble_plain && r.kind <= sfx_bubble_plain + 5) {
                highest = any ? std::max<int>(highest, r.step) : r.step;
                any = true;
            }
        lift = any ? highest + bubble_stack_step : 0;
    }
    const char_record& c = chars[ch];
    // The step carries the stacking lift while the height starts at 15 in mode 1; since the life
    // counts from the height, a stacked bubble still lives 20 steps.
    create_sfx(ch, kind, record, lift, text, bubble_start_height, 1, c.pos.x, c.pos.y);
    // True only when the record took this kind, so a refusal inside create_sfx returns false.
    return sfx_records[record].kind == kind;
}

void setup_effect_record(int index, int kind, int countdown, int owner, int32_t start_x, int32_t start_y,
                         int32_t target_x, int32_t target_y)
{
    // Out-of-range indexes are ignored; an in-range record is overwritten whether or not it is
    // free.
    if (index < 0 || index >= effect_record_count)
        return;
    effect_record& r = effects[index];
    free_effect(r);
    r.kind = static_cast<int16_t>(kind);
    r.owner = static_cast<int16_t>(owner >= 0 && owner <= INT16_MAX ? owner : -1);
    // Kind 2 takes its size from template 44, every other kind from template 45; without a
    // template the size is 64 by 64.
    const graphic_template_type* g =
        graphic_template_type_at(kind == 2 ? missile_sprite_template : spell_effect_template);
    const int16_t w = g != nullptr ? g->tmp_icon_width : 64;
    const int16_t h = g != nullptr ? g->tmp_icon_height : 64;
    map_position_init(r.pos, start_x, start_y, std::max<int16_t>(w, 1), std::max<int16_t>(w, 1));
    r.pos.layer = static_cast<uint16_t>(world.current_layer);
    // The direction is set from the start point toward the target point.
    map_position_set_direction(r.pos, direction_to(start_x, start_y, target_x, target_y));
    r.pos.screen_area = rect{0, 0, h, w};
    map_position_move(r.pos, 0, 0);
    // The countdown is clamped to the 16-bit field: 70000 becomes 65535, a negative value 0.
    r.countdown = static_cast<uint16_t>(std::clamp(countdown, 0, 65535));
}

int add_effect(int owner, int kind, int countdown, int32_t start_x, int32_t start_y, int32_t target_x,
               int32_t target_y)
{
    // Earlier effects of the same owner are freed first, so an owner keeps only the newest effect
    // made through add_effect.
    for (effect_record& r : effects)
        if (r.kind >= 0 && r.owner == owner)
            free_effect(r);
    // The scan runs after the frees, so a record just freed can be reused at once.
    for (int i = 0; i < effect_record_count; ++i)
        if (effects[i].kind < 0) {
            setup_effect_record(i, kind, countdown, owner, start_x, start_y, target_x, target_y);
            return i;
        }
    return -1;
}

void spawn_effect_at_creature(int c, int kind, int countdown, int32_t target_x, int32_t target_y)
{
    // Nothing happens for an absent creature or one on the other layer.
    if (c < 0 || c >= char_count || !creature_is_present(chars[c]) || chars[c].pos.layer != world.current_layer)
        return;
    add_effect(c, kind, countdown, chars[c].pos.x, chars[c].pos.y, target_x, target_y);
}
