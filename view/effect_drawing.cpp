/*
 * Draws projectiles, special effects, text bubbles, timed effects and character marks, each at the
 * screen rectangle the projection gives its world position now, and each skipping anything not on
 * the current map layer. Sprites come from template sheets fetched through get_sheet, with icons
 * cut from rows of ten that stand one pixel apart, and halos stretch interface picture 135. Each
 * drawer sets alpha, tint, rotation or blend, makes its draw_graphic calls and ends with
 * reset_draw_state. Text bubbles share one per-frame table of placed rectangles, emptied by
 * begin_bubble_layout, so a later bubble is pushed above the earlier ones it would cover.
 */
#include "view/effect_drawing.h"

#include <algorithm>

#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/projectiles.h"
#include "world/settings_record.h"
#include "world/sfx_records.h"
#include "world/world_state.h"

namespace {

constexpr int icons_per_sheet_row = 10;
constexpr int missile_sprite_template = 44;
constexpr int spell_effect_template = 45;
constexpr int bubble_font_size = 12;
constexpr int shadow_height = 31;  // from this height a glow's shadow is fainter

// Icon n of a sheet whose icons stand in rows of ten, one pixel apart.
rect icon_source(int n, int w, int h)
{
    // Example: n 23 with 32 by 16 icons gives column 3 and row 2, so left is 33 * 3 + 1 = 100 and
    // top is 17 * 2 + 1 = 35, giving top 35, left 100, bottom 51, right 132.
    const int column = n % icons_per_sheet_row, row = n / icons_per_sheet_row;
    const int left = (w + 1) * column + 1, top = (h + 1) * row + 1;
    return rect{saturate_i16(top), saturate_i16(left), saturate_i16(top + h), saturate_i16(left + w)};
}

// The sheet picture of a template's sheet, loaded on demand; null when none.
KGraphic* template_sheet(int graphic_template, int sheet, int& w, int& h)
{
    const graphic_template_type* g = graphic_template_type_at(graphic_template);
    // A missing template, a sheet out of range or an icon size of zero gives null with w and h
    // left as they were, so callers must check for null before using them.
    if (g == nullptr || sheet < 0 || sheet >= template_animation_count || g->tmp_icon_width <= 0 ||
        g->tmp_icon_height <= 0)
        return nullptr;
    // Variant 0 of the sheet; a negative slot means it could not be had.
    const int16_t slot = get_sheet(sheet_key{static_cast<uint16_t>(graphic_template), static_cast<uint16_t>(sheet), 0});
    if (slot < 0)
        return nullptr;
    w = g->tmp_icon_width;
    h = g->tmp_icon_height;
    return sheet_graphics[slot];
}

// The screen rectangle of a placement as the projection puts it now.
rect placed_rect(const map_position& p)
{
    // The copy is moved by nothing, so the projection refreshes screen_area without touching the
    // caller's position.
    map_position copy = p;
    map_position_move(copy, 0, 0);
    return copy.screen_area;
}

// Moves a rectangle up the screen by `by` pixels, saturating each edge at the 16-bit range.
rect lifted(rect r, int32_t by)
{
    r.top = saturate_i16(r.top - by);
    r.bottom = saturate_i16(r.bottom - by);
    return r;
}

// The halo of interface picture 135 stretched over a rectangle.
void halo(float alpha, int16_t red, int16_t green, int16_t blue, rect area, int16_t blend)
{
    // Only at graphics detail 0: any other detail, or a missing picture, draws no halo at all.
    if (ui_graphic_135 == nullptr || settings.graphics_detail != 0)
        return;
    int16_t w = 0, h = 0;
    graphic_size(ui_graphic_135, w, h);
    set_draw_alpha(alpha);
    set_draw_tint(red, green, blue);
    // The whole picture (0, 0 to h, w) is stretched over the area; blend 1 is the additive mode
    // the glowing callers pass.
    draw_graphic(ui_graphic_135, 1, blend, 0, rect{0, 0, h, w}, area);
    reset_draw_state();
}

// Colours of the glowing nimbuses.
constexpr int16_t nimbus_tints[8][3] = {{31, 16, 0}, {31, 12, 4}, {8, 16, 31}, {8, 31, 8},
                                         {31, 8, 8}, {24, 8, 31}, {31, 31, 12}, {31, 31, 31}};

// The text styles of the bubble kinds: kind 1000 by the owner's side.
int16_t bubble_style(const sfx_record& r)
{
    // Coloured kinds take their style as the kind's offset from sfx_bubble_coloured. Plain bubbles
    // go by the owner's attitude: below 4 gives 0, 4 to 9 gives 1, 10 or more gives 3, and no
    // valid owner gives 0.
    if (r.kind > sfx_bubble_plain)
        return static_cast<int16_t>(r.kind - sfx_bubble_coloured);
    if (r.owner < 0 || r.owner >= char_count)
        return 0;
    const int16_t attitude = chars[r.owner].attitude;
    return attitude < 4 ? 0 : attitude < 10 ? 1 : 3;
}

} // namespace

void draw_projectile(projectile_record& p)
{
    const projectile_type* t = projectile_type_at(p.type);
    // A negative frame means the projectile is not shown yet.
    if (t == nullptr || p.frame < 0 || p.pos.layer != world.current_layer)
        return;
    int w = 0, h = 0;
    KGraphic* sheet = template_sheet(t->proj_graphic_template, t->proj_graphic_sheet, w, h);
    if (sheet == nullptr)
        return;
    const rect ground = placed_rect(p.pos);
    const int lift = p.height + p.vertical_offset + 4;
    const rect sprite = lifted(ground, lift);
    // The type's translucence is clamped to 0..100 and scaled: 40 gives 0.4, 150 gives 1.0.
    const float translucence = std::clamp(t->proj_translucence, int16_t{0}, int16_t{100}) / 100.0f;
    // Every draw type but 4 and 5 gets a dark shadow (negative tint) half an icon tall on the
    // ground line: with h 32 it spans ground.bottom - 8 to + 8, fainter from height 31.
    if (t->proj_draw_type != 4 && t->proj_draw_type != 5) {
        const rect shadow{saturate_i16(ground.bottom - h / 4), ground.left, saturate_i16(ground.bottom + h / 4), ground.right};
        halo(p.height >= shadow_height ? 0.2f : 0.3f, -31, -31, -31, shadow, 0);
    }
    // The nimbus index wraps through the eight tints; the halo reaches half an icon beyond the
    // sprite on each side, at half the translucence, additively.
    if (t->proj_glowing_nimbus >= 0) {
        const int16_t* tint = nimbus_tints[t->proj_glowing_nimbus % 8];
        const rect around{saturate_i16(sprite.top - h / 2), saturate_i16(sprite.left - w / 2), saturate_i16(sprite.bottom + h / 2),
                          saturate_i16(sprite.right + w / 2)};
        halo(0.5f * translucence, tint[0], tint[1], tint[2], around, 1);
    }
    const graphic_template_type* g = graphic_template_type_at(t->proj_graphic_template);
    // At least one frame, so the modulo below never divides by zero.
    const int frames = std::max<int>(g->tmp_num_icons[t->proj_graphic_sheet], 1);
    // Sheets of eight or more still icons hold one per facing.
    const int icon = t->proj_graphic_type == 0 && frames >= 8 ? (p.facing % 8 + 8) % 8 : (p.frame % frames + frames) % frames;
    set_draw_alpha(translucence);
    // A spinning type turns by steps times speed, kept under 360 (5 steps at 30 gives 150);
    // otherwise graphic types 3 to 5 face one of eight 45-degree directions.
    if (t->proj_rotation_speed != 0)
        draw_rotation = static_cast<float>(p.steps * t->proj_rotation_speed % 360);
    else if (t->proj_graphic_type >= 3 && t->proj_graphic_type <= 5)
        draw_rotation = static_cast<float>((p.facing % 8) * 45);
    draw_graphic(sheet, 1, t->proj_draw_type == 2 ? 1 : 0, 0, icon_source(icon, w, h), sprite);
    reset_draw_state();
}

namespace {

// The text bubbles drawn so far this frame: a bubble that would cover one of
// them (the experience, the damage and the statistic gained of a level-up,
// all over one character at once) goes up above it.
struct placed_bubble {
    int32_t top, left, bottom, right;
};
// Only 64 bubbles a frame are remembered; one placed after that is still moved clear of the first
// 64 but does not push later ones.
constexpr int placed_bubble_capacity = 64;
placed_bubble placed_bubbles[placed_bubble_capacity];
int placed_bubble_count = 0;

// The line's top moved up until it covers no bubble placed before it.
int32_t free_bubble_top(int32_t top, int32_t left, int32_t right, int32_t height)
{
    // Each pass lifts the line above every recorded bubble it overlaps, and passes repeat until
    // one moves nothing, at most 64. Example: a 16-row line at top 100 over a bubble whose top is
    // 90 goes to 74, then is checked again against the rest.
    for (int pass = 0; pass < placed_bubble_capacity; ++pass) {
        bool moved = false;
        for (int i = 0; i < placed_bubble_count; ++i) {
            const placed_bubble& p = placed_bubbles[i];
            // Edges that only touch do not count as covering.
            if (left < p.right && p.left < right && top < p.bottom && p.top < top + height) {
                top = p.top - height;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    if (placed_bubble_count < placed_bubble_capacity)
        placed_bubbles[placed_bubble_count++] = placed_bubble{top, left, top + height, right};
    return top;
}

} // namespace

void draw_bubble_text(const sfx_record& r, rect area)
{
    draw_outlined_text(1, r.text, bubble_font_size, bubble_style(r), area);
}

int bubble_text_width(const sfx_record& r)
{
    return string_width(r.text) + 8;
}

void begin_bubble_layout()
{
    placed_bubble_count = 0;
}

void draw_sfx(sfx_record& r)
{
    if (r.kind < 0 || r.step < 0 || r.pos.layer != world.current_layer)
        return;
    const rect ground = placed_rect(r.pos);
    // Bubble kinds skip the sheet path: the line, as wide as the text plus a 4-pixel margin each
    // side, starts one line above the raised ground point. Coloured bubbles rise by their step.
    // Example: bottom 300, height 20, step 10 gives top 254, so y is 270 and the text is drawn in
    // rows 254..270 and 200 pixels wide about x.
    if (r.kind >= sfx_bubble_plain) {
        const int x = (ground.left + ground.right) / 2;
        const int half = string_width(r.text) / 2 + 4;
        const int y = bubble_line_rows +
                      free_bubble_top(ground.bottom - r.height - (r.kind > sfx_bubble_plain ? r.step : 0) -
                                          bubble_line_rows,
                                      x - half, x + half, bubble_line_rows);
        draw_bubble_text(r, rect{saturate_i16(y - 16), saturate_i16(x - 100), saturate_i16(y), saturate_i16(x + 100)});
        return;
    }
    const sfx_type* t = sfx_type_at(r.kind);
    if (t == nullptr)
        return;
    int w = 0, h = 0;
    KGraphic* sheet = template_sheet(t->sfx_graphic_template, t->sfx_graphic_sheet, w, h);
    if (sheet == nullptr)
        return;
    const int frames = sfx_type_frames(r.kind);
    // The frame is raised above the ground point by the record's height.
    const rect dest = lifted(ground, r.height);
    const bool additive = t->sfx_particle_movement == 3 || t->sfx_particle_movement == 4;
    draw_graphic(sheet, 1, additive ? 1 : 0, 0, icon_source(r.step % frames, w, h), dest);
    reset_draw_state();
}

void draw_effect(effect_record& r)
{
    if (r.kind < 0 || r.pos.layer != world.current_layer)
        return;
    int w = 0, h = 0;
    // Kind 2 uses sheet 0 of template 44, every other kind sheet 0 of template 45.
    KGraphic* sheet = template_sheet(r.kind == 2 ? missile_sprite_template : spell_effect_template, 0, w, h);
    if (sheet == nullptr)
        return;
    const rect dest = placed_rect(r.pos);
    if (r.kind == 2) {
        // Direction 0 points up the screen's y axis; the sprite points right.
        draw_rotation = static_cast<float>((450 - (90 + r.pos.direction * 5.625)) - 360);
        draw_graphic(sheet, 1, 0, 0, icon_source(0, w, h), dest);
    } else {
        // Kinds are clamped to 10..16 to index the tints, so a kind below 10 gets row 0 (no tint)
        // and one above 16 gets row 6; the countdown picks the frame.
        const int kind = std::clamp<int>(r.kind, 10, 16) - 10;
        constexpr int16_t tints[7][3] = {{0, 0, 0}, {16, -8, -8}, {-8, -8, 16}, {-8, 16, -8},
                                         {16, 16, -8}, {16, -8, 16}, {-8, 16, 16}};
        set_draw_tint(tints[kind][0], tints[kind][1], tints[kind][2]);
        const graphic_template_type* g = graphic_template_type_at(spell_effect_template);
        const int frames = std::max<int>(g->tmp_num_icons[0], 1);
        draw_graphic(sheet, 1, 1, 0, icon_source(r.countdown % frames, w, h), dest);
    }
    reset_draw_state();
}

void draw_mark(creature_mark& m, int front, rect owner)
{
    if (m.kind < 0 || m.age < 0)
        return;
    // The thousands pick the picture and the rest the cell: kind 1017 is cell 17 of picture 301,
    // and every kind from 2000 up uses picture 300.
    const int picture = m.kind / 1000;
    const int cell = m.kind % 1000;
    KGraphic* source = picture == 0 ? ui_graphic_134 : picture == 1 ? ui_graphic_301 : ui_graphic_300;
    if (source == nullptr)
        return;
    const bool back_half = m.angle < 1800;
    // Picture 300 icons draw only in the front pass; the others draw in the back pass while the
    // angle is below 1800 and in the front pass from 1800.
    if (picture == 2 ? front == 0 : back_half == (front != 0))
        return;
    // The angle is taken in tenths of a degree and wrapped into 0..359, so 2700 gives 270 and -100
    // gives 350.
    const int degrees = (m.angle / 10 % 360 + 360) % 360;
    const int cx = (owner.left + owner.right) / 2;
    const int cy = (owner.top + owner.bottom) / 2;
    const double reach = m.distance / 10.0;
    // Around the owner on the ground: the circle seen at a slant.
    const int x = cx + static_cast<int>(reach * degree_cos[degrees]);
    // Screen y grows downward, hence the minus; halving the sine flattens the circle into the
    // slant of the ground. The distance is likewise in tenths of a pixel.
    const int y = cy - static_cast<int>(reach * degree_sin[degrees] * 0.5);
    // Cells are 32-pixel squares in an eight-by-eight grid: cell 17 is column 1, row 2, source top
    // 64, left 32.
    const int column = cell % 8, row = cell / 8 % 8;
    const rect src{saturate_i16(row * 32), saturate_i16(column * 32), saturate_i16(row * 32 + 32), saturate_i16(column * 32 + 32)};
    const int half = picture == 2 ? 12 : 8;
    // A running mark fades over its last quarter.
    float alpha = 1.0f;
    // Only a one-shot mark at rest with a duration fades: age 90 of 100 gives 1 - (360 - 300) /
    // 100 = 0.4.
    if (m.motion == 0 && m.duration > 0 && m.repeats == 0 && m.age * 4 > m.duration * 3)
        alpha = std::max(0.0f, 1.0f - (m.age * 4 - m.duration * 3) / static_cast<float>(m.duration));
    set_draw_alpha(alpha);
    // Picture 301 marks draw additively, the others normally, 16 pixels square (24 for picture
    // 300) about the point.
    draw_graphic(source, 1, picture == 1 ? 1 : 0, 0, src, rect{saturate_i16(y - half), saturate_i16(x - half), saturate_i16(y + half),
                                                              saturate_i16(x + half)});
    reset_draw_state();
}
