/*
 * Draws one zone object. It skips objects that are off the current layer or, on layer 1, outside
 * the party's region. Then it draws the object's effects and picks the sheet and icon from its
 * animation or its intact or destroyed state. It finds the sprite cell, tints it by the cell's
 * light, and draws it clipped to the screen. A debug label with the object's index can also be
 * drawn at the same place.
 */
#include "view/object_drawing.h"

#include <cstdio>

#include "view/draw_list.h"
#include "view/primitives.h"
#include "view/sprite_cells.h"
#include "view/terrain_drawing.h"
#include "view/text_drawing.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

constexpr int object_run_kind = 8;
constexpr int thing_object_base = 1000;

// The frame of a run: forth and back over 2 x frames steps with mode 1.
int run_frame(const anim_record& a)
{
    // Zero or negative frame counts are treated as 1, and a negative frame as 0, so the modulo
    // never divides by zero.
    const int frames = a.frames > 0 ? a.frames : 1;
    int f = a.frame < 0 ? 0 : a.frame;
    if (a.mode == 1) {
        f %= 2 * frames;
        // With 4 frames, steps 0..7 give 0,1,2,3,3,2,1,0, so each end frame shows twice.
        return f < frames ? f : 2 * frames - 1 - f;
    }
    return f % frames;
}

} // namespace

void draw_object(int index, int highlighted)
{
    zone_object* o = zone_object_at(index);
    if (o == nullptr || !object_on_current_layer(*o))
        return;
    const object_type* t = object_type_at(o->type);
    if (t == nullptr)
        return;
    const int cx = o->pos.cell_x, cy = o->pos.cell_y;
    // Layer 1 draws only objects in the party's region. The bounds check comes first so that
    // region_map is never indexed outside the zone.
    if (world.current_layer == 1 && (cx < 0 || cy < 0 || cx >= zone_cells || cy >= zone_cells ||
                                     region_map[cx][cy] != party_region()))
        return;
    // Effects belong to the object whose owner number is 1000 + index, and they are skipped when
    // the object is drawn highlighted.
    if (!highlighted && o->has_sfx)
        for (sfx_record& s : sfx_records)
            if (s.kind >= 0 && s.owner == thing_object_base + index)
                item_drawers.sfx(s);

    int sheet = t->ob_graphic_sheet, icon = 0;
    // A running animation of kind 8 uses its parameter as the sheet and its frame as the icon.
    // Otherwise the type's sheet is used, with the intact icon for state 0 and the destroyed icon
    // for any other state.
    if (o->anim.kind == object_run_kind && o->anim.frames > 0) {
        sheet = o->anim.parameter;
        icon = run_frame(o->anim);
    } else if (o->state == 0) {
        icon = o->icon;
    } else {
        icon = o->destroyed_icon;
    }
    sprite_cell cell;
    // An object with no matching sprite cell is not drawn, and the tint is left unchanged.
    if (!find_sprite_cell(t->ob_graphic_template, sheet, icon, cell))
        return;
    // The tint is saved before the cell light replaces it. When highlighted, the light tint is
    // multiplied by the saved tint.
    const float tint_red = draw_tint[0], tint_green = draw_tint[1], tint_blue = draw_tint[2];
    set_cell_light_tint(cx, cy);
    if (highlighted) {
        draw_tint[0] *= tint_red;
        draw_tint[1] *= tint_green;
        draw_tint[2] *= tint_blue;
    }
    // A negative effect from the object type is drawn as effect 0.
    draw_sprite(cell.picture, 0, 0, cell.source, o->pos.screen_area, screen_rect,
                static_cast<uint16_t>(t->ob_graphic_effect < 0 ? 0 : t->ob_graphic_effect));
}

void draw_object_debug_label(int index)
{
    const zone_object* o = zone_object_at(index);
    if (o == nullptr || !object_on_current_layer(*o))
        return;
    char text[32];
    std::snprintf(text, sizeof text, "Num = %d", index);
    draw_floating_label(text, 6, 0, o->pos.screen_area, 1, 12);
}
