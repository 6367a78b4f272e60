/*
 * Picks and draws the current animation frame of a character. choose_creature_frame turns the
 * animation record, facing and template into a sheet, row, column and mirror flag.
 * find_sprite_cell_at turns that into a picture cell, and place_frame centres and scales it on the
 * character's screen rectangle. In mode 0, draw_creature layers owned effects behind the owner,
 * the selection ring and back marks, the tinted and faded sprite, a combat pulse pass, then front
 * marks and owned effects in front. Every pass works through the shared draw state (draw_alpha,
 * draw_tint), so each one saves and restores it or calls reset_draw_state before the next.
 */
#include "view/creature_drawing.h"

#include <algorithm>
#include <cstdio>

#include "view/draw_list.h"
#include "view/graphics_files.h"
#include "view/layer_styles.h"
#include "view/primitives.h"
#include "view/sprite_cells.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// A walking run and a winding-back loop both force the walking sheet, whatever the animation
// parameter says.
constexpr int walking_kind = 1;
// The death run; it fades in with its frames. (Scripted one-off runs, kind
// 6, are drawn like any other run.)
constexpr int dying_kind = 5;
// The walking sheet is paired with sheet 2: sheet 1 holds facings 0..3 and sheet 2 facings 4..7.
constexpr int walking_sheet = 1;
constexpr int fidget_sheet = 6;
constexpr int fidget_frame = 2;
// The last fidget_length frames of each 64-frame idle cycle show the fidget, so the counter shows
// it at 58..63, 122..127 and so on.
constexpr int idle_frames_per_fidget = 64;
constexpr int fidget_length = 6;
// Effect kinds at or above this are speech bubbles. They are never drawn here as owned effects.
constexpr int sfx_bubble_kind = 1000;
// Attitude at or above which a character counts as hostile, both for its health bar strip and for
// its label style.
constexpr int hostile_attitude = 10;

// Used on templates whose right-hand facings mirror the left: facings 5, 6 and 7 reuse rows 3, 2
// and 1 and are drawn flipped.
constexpr int facing_mirror[8] = {0, 1, 2, 3, 4, 3, 2, 1};

// The pairs are 1/2, 3/4 and 7/8. Together a pair holds all eight facings with two rows per
// facing, and each frame run is split in half across those two rows.
bool paired_sheet(int sheet)
{
    return sheet == 1 || sheet == 2 || sheet == 3 || sheet == 4 || sheet == 7 || sheet == 8;
}

// The sprite index lookup takes a non-const record, hence the cast.
const graphic_template_type* template_of(const char_record& c)
{
    char_record& mutable_c = const_cast<char_record&>(c);
    return graphic_template_type_at(creature_sprite_index(mutable_c));
}

// Forth and back over 2 x frames steps.
int forth_and_back(int f, int frames)
{
    // The caller must pass a non-negative f. With frames 4, steps 0..7 give 0,1,2,3,3,2,1,0, so
    // each end frame shows twice.
    f %= 2 * frames;
    return f < frames ? f : 2 * frames - 1 - f;
}

bool rect_inside(const rect& inner, const rect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// An owned effect lies behind its owner when its footprint's lowest corner
// is nearer the top of the screen than the owner's.
bool sfx_behind(const sfx_record& s, const char_record& c)
{
    // The sum is taken in 64 bits so that two large coordinates cannot overflow. Equal depths
    // count as in front.
    const int64_t sfx_depth = int64_t(s.pos.world_area.right) + s.pos.world_area.bottom;
    const int64_t owner_depth = int64_t(c.pos.world_area.right) + c.pos.world_area.bottom;
    return sfx_depth < owner_depth;
}

void draw_owned_sfx(int ch, const char_record& c, bool behind)
{
    // Called twice per mode-0 draw, with behind true before the sprite and false after it. Each
    // owned non-bubble effect therefore lands in exactly one of the two passes.
    for (sfx_record& s : sfx_records)
        if (s.kind >= 0 && s.kind < sfx_bubble_kind && s.owner == ch && sfx_behind(s, c) == behind)
            item_drawers.sfx(s);
}

void draw_marks(char_record& c, int front)
{
    // Each live mark goes to the drawer in both passes; front tells it which pass is running (0
    // before the sprite, 1 after).
    for (creature_mark& m : c.marks)
        if (m.kind >= 0)
            item_drawers.mark(m, front, c.pos.screen_area);
}

void draw_ring(int ch, const char_record& c)
{
    // The later test wins. In combat the hovered character's 1.0 overrides the turn holder's 0.6,
    // and while exploring a selected character gets 0.5.
    float alpha = 0.0f;
    if (game_mode == game_mode_exploring && char_is_selected(ch))
        alpha = 0.5f;
    if (game_mode == game_mode_combat) {
        if (combat_turn_char == ch)
            alpha = 0.6f;
        if (hover_thing == ch)
            alpha = 1.0f;
    }
    if (alpha <= 0.0f || ui_graphic_301 == nullptr)
        return;
    // The source is 34 high and 47 wide, the same size as the destination. The destination runs
    // from 24 above the footprint's bottom to 10 below it, centred across the footprint.
    const rect source{165, 1, 199, 48};
    const rect& s = c.pos.screen_area;
    const int mid = (s.left + s.right) / 2;
    const rect dest{saturate_i16(s.bottom - 24), saturate_i16(mid - 24), saturate_i16(s.bottom + 10), saturate_i16(mid + 23)};
    // The previous alpha is restored rather than reset, so the caller's draw state survives.
    const float saved_alpha = draw_alpha;
    set_draw_alpha(alpha);
    draw_graphic_clipped(ui_graphic_301, 1, 0, 0, source, dest, screen_rect);
    set_draw_alpha(saved_alpha);
}

// Tint adjustments by status (first match), then the light of the cell.
void status_tint(const char_record& c, int adjust[3])
{
    // Example: a feared character on a cell of light 6, on a layer adjusting by 0, gets red -12 +
    // 6 = -6 and green and blue +6.
    adjust[0] = adjust[1] = adjust[2] = 0;
    if (c.status[status_fear] > 0)
        adjust[0] = -12;
    else if (c.status[status_dazed] > 0)
        adjust[0] = adjust[1] = -9;
    else if (c.status[status_silenced] > 0)
        adjust[0] = adjust[2] = -9;
    else if (c.status[status_poisoned] > 0 || c.status[status_acid_burn] > 0 || c.status[status_dissolving] > 0)
        adjust[0] = adjust[2] = -5;
    else if (!creature_is_present(c) || c.health < 0)
        adjust[1] = adjust[2] = -9;
    const layer_map& m = current_zone_data.layers[world.current_layer & 1];
    // Light 4 is neutral. Each step above or below it shifts all three channels by 3 before the
    // clamp to -31..31.
    const int light = (light_at_tile(c.pos.cell_x, c.pos.cell_y) - 4) * 3;
    for (int k = 0; k < 3; ++k)
        adjust[k] = std::clamp(adjust[k] + light + layer_colour_adjustment(m, k), -31, 31);
}

void draw_health_bar(const char_record& c, int mode)
{
    // A character only partly on screen gets no bar.
    if (game_mode != game_mode_combat || ui_graphic_133 == nullptr || !rect_inside(c.pos.screen_area, screen_rect))
        return;
    const graphic_template_type* t = template_of(c);
    const rect& s = c.pos.screen_area;
    const int mid = (s.left + s.right) / 2 + (t != nullptr ? t->tmp_horiz_offset : 0);
    const int left = mid - 29 / 2;
    const rect frame{saturate_i16(s.bottom - 12), saturate_i16(left), saturate_i16(s.bottom - 8), saturate_i16(left + 29)};
    // Hostile characters use the strip at row 194 of the picture, others the one at 184. Each
    // strip is a 4-row frame with its 4-row fill 5 rows below.
    const int16_t source_top = c.attitude >= hostile_attitude ? 194 : 184;
    const float saved_alpha = draw_alpha;
    if (mode == 2)
        set_draw_alpha(0.6f);
    draw_graphic(ui_graphic_133, 1, 0, 0, rect{source_top, 1, static_cast<int16_t>(source_top + 4), 30}, frame);
    // A maximum below 1 is read as 1 so the division cannot fault.
    const int maximum = c.max_health > 0 ? c.max_health : 1;
    const int health = std::clamp<int>(c.health, 0, maximum);
    // Example: 15 of 40 health gives 27 * 15 / 40 + 1 = 11 pixels. Width runs 1..28; a living
    // character with a tiny share still gets 2, and a dead one gets 1.
    int width = 27 * health / maximum + 1;
    if (health > 0)
        width = std::max(width, 2);
    const int16_t fill_top = static_cast<int16_t>(source_top + 5);
    draw_graphic(ui_graphic_133, 1, 0, 0,
                 rect{fill_top, 1, static_cast<int16_t>(fill_top + 4), static_cast<int16_t>(1 + width)},
                 rect{frame.top, frame.left, frame.bottom, saturate_i16(frame.left + width)});
    set_draw_alpha(saved_alpha);
}

// The frame's source and destination with the scale applied.
void place_frame(const char_record& c, const creature_type& type, const rect& cell, rect& source, rect& dest)
{
    // Unscaled, the cell is centred on the footprint's centre and shifted by the type's
    // adjustments.
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    const rect& s = c.pos.screen_area;
    const int left = (s.left + s.right) / 2 - w / 2 + type.cr_horiz_adjust;
    const int top = (s.top + s.bottom) / 2 - h / 2 + type.cr_vert_adjust;
    source = cell;
    dest = rect{saturate_i16(top), saturate_i16(left), saturate_i16(top + h), saturate_i16(left + w)};
    const int scale = creature_scale_percent(c);
    if (scale == 100)
        return;
    // Scaled frames drop the cell's one-pixel border and stay standing on the unscaled bottom
    // edge, centred. Example: a 66x82 cell at 150% becomes 96x120.
    source = rect{saturate_i16(cell.top + 1), saturate_i16(cell.left + 1), saturate_i16(cell.bottom - 1), saturate_i16(cell.right - 1)};
    const int sw = (w - 2) * scale / 100, sh = (h - 2) * scale / 100;
    const int mid = (dest.left + dest.right) / 2;
    dest = rect{saturate_i16(dest.bottom - sh), saturate_i16(mid - sw / 2), dest.bottom, saturate_i16(mid - sw / 2 + sw)};
}

} // namespace

// Example: at frame 60 (60 % 64 = 60 >= 58) the fidget shows; at frame 57 it does not.
bool creature_idle_fidgets(const char_record& c)
{
    return game_mode == game_mode_exploring && c.anim.kind == 0 && !c.anim.winding && c.action_kind == 0 &&
           c.anim.frame % idle_frames_per_fidget >= idle_frames_per_fidget - fidget_length;
}

// Example: type scaling 120 with size percent 50 gives 60. A missing type or a scaling of 0 counts
// as 100, and size percent 0 means no change.
int creature_scale_percent(const char_record& c)
{
    const creature_type* t = creature_type_at(c.type);
    int scale = t != nullptr && t->cr_scaling > 0 ? t->cr_scaling : 100;
    if (c.size_percent != 0)
        scale = scale * c.size_percent / 100;
    return scale;
}

bool choose_creature_frame(const char_record& c, creature_frame& out)
{
    const creature_type* type = creature_type_at(c.type);
    const graphic_template_type* t = template_of(c);
    if (type == nullptr || t == nullptr)
        return false;
    const anim_record& a = c.anim;
    // The parameter names the sheet only when it is a valid template animation index.
    int sheet = a.parameter < template_animation_count ? a.parameter : 0;
    if (a.kind == walking_kind || a.winding)
        sheet = walking_sheet;
    // The fidget needs at least two frames on sheet 6; otherwise the plain idle run is drawn.
    const bool fidget = a.kind == 0 && !a.winding && creature_is_present(c) && creature_idle_fidgets(c) &&
                        t->tmp_num_icons[fidget_sheet] > 1;
    if (fidget)
        sheet = fidget_sheet;
    // Sheets 1, 3 and 7 hold facings 0..3; facings 4..7 move to partner sheets 2, 4 and 8.
    const int facing = std::clamp<int>(c.facing, 0, 7);
    if ((sheet == 1 || sheet == 3 || sheet == 7) && facing > 3)
        ++sheet;

    int row = 0;
    bool flip = false;
    // A type with a single facing keeps row 0 and is never flipped.
    if (type->cr_multiple_facings > 0) {
        row = facing;
        if (t->tmp_invertible_lr > 0) {
            row = facing_mirror[facing];
            flip = facing > 4;
        }
        // A pair of sheets holds all eight facings: nothing is mirrored.
        if (paired_sheet(sheet)) {
            // Two rows per facing: facing 5 gives 10 - 8 = row 2 on the partner sheet.
            row = facing * 2 - (facing > 3 ? 8 : 0);
            flip = false;
        }
    }

    // A sheet with no frames counts as one, so the modulo below cannot divide by zero.
    const int frames = std::max<int>(t->tmp_num_icons[sheet], 1);
    int f = 0;
    // Order of precedence: the winding frame, then the fixed fidget frame, then a running
    // animation by mode (1 back and forth, 2 reversed, otherwise looping). Plain idle swings back
    // and forth.
    if (a.winding)
        f = a.winding_frame % frames;
    else if (fidget)
        f = std::min(fidget_frame, frames - 1);
    else if (a.kind != 0) {
        f = std::max<int>(a.frame, 0);
        if (a.mode == 1)
            f = forth_and_back(f, frames);
        else
            f %= frames;
        if (a.mode == 2)
            f = frames - 1 - f;
    } else {
        f = forth_and_back(std::max<int>(a.frame, 0), frames);
    }
    // Example: with 7 frames, half is 4, so frames 0..3 stay on the row and 4..6 become columns
    // 0..2 of the next row.
    if (paired_sheet(sheet) && frames > 1) {
        const int half = (frames + 1) / 2;
        if (f >= half) {
            f -= half;
            ++row;
        }
    }
    out = creature_frame{sheet, row, f, flip};
    return true;
}

void draw_creature(int ch, int mode)
{
    char_record* c = char_at(ch);
    // A negative type marks an empty character slot.
    if (c == nullptr || c->type < 0)
        return;
    if (mode >= 2) {
        draw_health_bar(*c, mode);
        return;
    }
    // Effects behind the character go first so the sprite covers them.
    if (mode == 0)
        draw_owned_sfx(ch, *c, true);
    creature_frame frame;
    const creature_type* type = creature_type_at(c->type);
    const graphic_template_type* t = template_of(*c);
    // If the type, template or sprite cell is missing, nothing more is drawn, not even the ring.
    if (!choose_creature_frame(*c, frame) || type == nullptr || t == nullptr)
        return;
    sprite_cell cell;
    if (!find_sprite_cell_at(creature_sprite_index(*c), frame.sheet, frame.column, frame.row, cell))
        return;
    rect source, dest;
    place_frame(*c, *type, cell.source, source, dest);
    const int16_t flip = frame.flip ? 1 : 0;

    if (mode == 0) {
        draw_ring(ch, *c);
        draw_marks(*c, 0);
    }
    // A dying character fades in at frame / 8, reaching full alpha at frame 8. It skips tint,
    // fade, pulse, highlight and everything in front.
    if (c->anim.kind == dying_kind) {
        set_draw_alpha(std::clamp(c->anim.frame * 0.125f, 0.0f, 1.0f));
        draw_sprite(cell.picture, 0, flip, source, dest, screen_rect, 0);
        reset_draw_state();
        return;
    }
    // The caller's tint (the highlight) multiplies the character's own.
    const float caller_tint[3] = {draw_tint[0], draw_tint[1], draw_tint[2]};
    int adjust[3];
    status_tint(*c, adjust);
    set_draw_tint(static_cast<int16_t>(adjust[0]), static_cast<int16_t>(adjust[1]), static_cast<int16_t>(adjust[2]));
    for (int k = 0; k < 3; ++k)
        draw_tint[k] *= caller_tint[k];
    const fade_record& fade = char_fades[ch];
    // The slot's fade scales whatever alpha is in force.
    set_draw_alpha(draw_alpha * fade_alpha(fade));
    // Tint and alpha are captured before reset_draw_state so that the mode-1 pass can redraw the
    // same look.
    const float tint_now[3] = {draw_tint[0], draw_tint[1], draw_tint[2]};
    const float alpha_now = draw_alpha;
    draw_sprite(cell.picture, 0, flip, source, dest, screen_rect, 0);
    reset_draw_state();

    // The combat turn holder gets a second pass at alpha anim_pulse / 256, but not while its fade
    // is running.
    if (game_mode == game_mode_combat && combat_turn_char == ch && fade.kind == 0) {
        set_draw_alpha(anim_pulse / 256.0f);
        draw_graphic_clipped(cell.picture, 1, 1, flip, source, dest, screen_rect);
        reset_draw_state();
    }
    if (mode == 1) {
        draw_tint[0] = tint_now[0];
        draw_tint[1] = tint_now[1];
        draw_tint[2] = tint_now[2];
        // The highlight pass uses 0.7, or 0 when the character's own alpha was 0.
        set_draw_alpha(0.7f * (alpha_now > 0 ? 1.0f : 0.0f));
        draw_sprite(cell.picture, 0, flip, source, dest, screen_rect, 0);
        reset_draw_state();
        draw_health_bar(*c, mode);
    }
    if (mode == 0) {
        draw_marks(*c, 1);
        draw_owned_sfx(ch, *c, false);
    }
}

void draw_creature_portrait(int creature_type_index, rect area)
{
    const creature_type* type = creature_type_at(creature_type_index);
    if (type == nullptr)
        return;
    draw_panel(2, 1.0f, screen_point{0, 0}, area);
    const rect inner{saturate_i16(area.top + 6), saturate_i16(area.left + 6), saturate_i16(area.bottom - 6), saturate_i16(area.right - 6)};
    draw_panel(0, 1.0f, screen_point{0, 0}, inner);
    sprite_cell cell;
    // The portrait uses sheet 0, column 0, row 0 of the type's template.
    if (!find_sprite_cell_at(type->cr_graphic_template, 0, 0, 0, cell))
        return;
    rect source = cell.source;
    const int w = source.right - source.left;
    int h = source.bottom - source.top;
    // Frames taller than 100 pixels keep only their top 100 rows.
    if (h > 100) {
        source.bottom = saturate_i16(source.top + 100);
        h = 100;
    }
    const int left = (inner.left + inner.right) / 2 - w / 2, top = (inner.top + inner.bottom) / 2 - h / 2;
    const rect dest{saturate_i16(top), saturate_i16(left), saturate_i16(top + h), saturate_i16(left + w)};
    // absolute_coords is switched on for this one draw and put back afterwards.
    const uint8_t saved = absolute_coords;
    absolute_coords = 1;
    draw_graphic_clipped(cell.picture, 1, 0, 0, source, dest, inner);
    absolute_coords = saved;
    reset_draw_state();
}

void draw_creature_effects(int ch)
{
    const char_record* c = char_at(ch);
    if (c == nullptr || !creature_is_present(*c) || c->status[status_light] <= 0)
        return;
    const rect& s = c->pos.screen_area;
    // The glow is 360 wide and 240 high, centred on a point 10 pixels above the footprint's
    // bottom.
    const int mid_x = (s.left + s.right) / 2, mid_y = s.bottom - 10;
    draw_glow(0.6f, 1.0f, 0.9f, 0.7f,
              rect{saturate_i16(mid_y - 120), saturate_i16(mid_x - 180), saturate_i16(mid_y + 120), saturate_i16(mid_x + 180)});
}

bool creature_name_label(int ch, char* text, std::size_t size, int16_t& style)
{
    const char_record* c = char_at(ch);
    if (c == nullptr || c->type < 0)
        return false;
    std::snprintf(text, size, "%s (%d/%d)", name_of(*c).c_str(), c->health, c->max_health);
    // Attitude 10 and up gives style 1, below 4 gives style 2, and anything between gives 0.
    style = c->attitude >= hostile_attitude ? 1 : (c->attitude < 4 ? 2 : 0);
    return true;
}

int sprite_anim_frames(int ch, int anim_kind)
{
    const char_record* c = char_at(ch);
    if (c == nullptr || anim_kind < 0 || anim_kind >= template_animation_count)
        return 0;
    const graphic_template_type* t = template_of(*c);
    if (t == nullptr)
        return 0;
    // Negative counts read as 0.
    return std::max<int>(t->tmp_num_icons[anim_kind], 0);
}
