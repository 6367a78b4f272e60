// Clicks on the map: what the acting character does with the thing or spot
// clicked, the thing under a screen point, and the drag rectangle.
#include <algorithm>
#include <cstring>

#include "shell/input_dispatch.h"
#include "shell/startup.h"
#include "ui/mouseover_items.h"
#include "view/creature_drawing.h"
#include "view/draw_list.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

// An attitude of 10 or more counts as a foe in sprite_char_counts.
constexpr int attitude_hostile = 10;
// In combat this many action points are taken before a character uses an object. A character with
// fewer gets a notice, keeps its points, and the click still counts as handled.
constexpr int16_t use_object_cost = 1000;
constexpr int action_talk = 15;
constexpr int action_ability = 16;
// Character screen boxes are cut to their lowest 60 pixels, and figure boxes are at most this tall
// before scaling.
constexpr int char_box_height = 60;
// A square with any of these flags set is not clear.
constexpr uint8_t grid_taken = grid_blocked | grid_friendly | grid_hostile | grid_neutral;

bool in_world_rect(const world_rect& r, int32_t x, int32_t y)
{
    // Half-open: a point on the right or bottom edge is outside.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int selection_count()
{
    // Negative slots in selection_list are empty.
    return static_cast<int>(std::count_if(std::begin(selection_list), std::end(selection_list),
                                          [](int16_t s) { return s >= 0; }));
}

bool charmed(int c)
{
    return get_status(c, status_charmed) > 0;
}

// The grid square under a world point holds nothing.
bool grid_square_clear(int32_t x, int32_t y)
{
    // Squares are 128 world units wide, and the grid is stored column by column (cx * grid_cells +
    // cy). Division truncates toward zero, so x = -50 would give cx = 0. The sign test below keeps
    // such points from landing on the first column.
    const int32_t cx = x / 128, cy = y / 128;
    // A point outside the grid never counts as clear.
    if (x < 0 || y < 0 || cx >= grid_cells || cy >= grid_cells)
        return false;
    return (cell_grid[cx * grid_cells + cy] & grid_taken) == 0;
}

bool target_mode()
{
    // In these modes the player aims at ground, so find_thing_at_point skips objects.
    return ui_mode == ui_mode_target_space || ui_mode == ui_mode_target_area;
}

// A character the sprite pass may pick: in combat with the player's
// character acting, only that one, foes that are not charmed and friends
// that are.
bool sprite_char_counts(int c, const char_record& r)
{
    const int acting = combat_turn_char;
    // Outside combat, while an interface mode is up, with no acting character, or when that
    // character is not under the player's control, every character counts.
    if (game_mode != game_mode_combat || ui_mode != ui_mode_none || acting < 0 || !char_under_player_control(acting))
        return true;
    if (c == acting)
        return true;
    if (r.attitude >= attitude_hostile)
        return !charmed(c);
    return charmed(c);
}

// The usable object under the world point, watched by the party, intact and
// seen at its cell.
bool object_hit_in_world(const zone_object& o, int32_t x, int32_t y)
{
    // A negative type, another layer, or a kind group other than 1 rules the object out.
    if (o.type < 0 || !object_on_current_layer(o) || object_kind_group(o) != 1)
        return false;
    if (!in_world_rect(o.pos.world_area, x, y))
        return false;
    // Objects that block sight use the party's sight test. Others need their cell watched and its
    // visibility above 0.
    const bool seen = object_blocks_sight(o) ? object_seen_by_party(true, o)
                                             : point_watched(o.pos.world_area, o.pos.cell_x, o.pos.cell_y) &&
                                                   tile_visibility(o.pos.cell_x, o.pos.cell_y) > 0;
    return seen && o.state == 0;
}

// The click box of an object's sprite, with the half that counts for the
// types drawn against a wall.
rect object_click_box(const zone_object& o)
{
    const rect s = o.pos.screen_area;
    // The width comes from the world footprint: 128 world units give 128 / 64 * 15 = 30 pixels,
    // centred on the sprite. Integer division makes 100 units give only 15.
    const int width = (o.pos.world_area.right - o.pos.world_area.left) / 64 * 15;
    const int centre = (s.left + s.right) / 2;
    rect box{s.top, static_cast<int16_t>(centre - width / 2), s.bottom, static_cast<int16_t>(centre - width / 2 + width)};
    const int mid = (box.left + box.right) / 2;
    // Types 181, 182, 185 and 186 keep the left half of the box, and types 180, 183, 184 and 187
    // keep the right half.
    switch (o.type) {
    case 181:
    case 182:
    case 185:
    case 186:
        box.right = static_cast<int16_t>(mid);
        break;
    case 180:
    case 183:
    case 184:
    case 187:
        box.left = static_cast<int16_t>(mid);
        break;
    default:
        break;
    }
    return box;
}

bool object_sprite_visible(const zone_object& o)
{
    const int cx = o.pos.cell_x, cy = o.pos.cell_y;
    // Cells outside 0..127 are never visible.
    if (cx < 0 || cx > 127 || cy < 0 || cy > 127)
        return false;
    // On layer 1 the object must also lie in the party's region.
    if (world.current_layer == 1 && find_region_at(current_zone_data, cx, cy) != party_region())
        return false;
    return object_seen_by_party(true, o);
}

} // namespace

rect char_figure_box(int c)
{
    const char_record* r = char_at(c);
    // A missing character gives an empty box, which holds no point.
    if (r == nullptr)
        return rect{};
    const creature_type* t = char_creature_type(*r);
    // A creature drawn larger (or smaller) than its kind is as large as
    // drawn: its box grows up and out from its feet.
    const int scale = creature_scale_percent(*r);
    // The scale is applied after the integer steps: cr_size 128 at 150% gives 128 / 64 * 15 = 30,
    // then 30 * 150 / 100 = 45 pixels.
    const int width = (t != nullptr ? t->cr_size[0] : 0) / 64 * 15 * scale / 100;
    const rect s = r->pos.screen_area;
    const int centre = (s.left + s.right) / 2;
    // The height is capped before scaling: a sprite 90 pixels tall at 150% gives min(90, 60) * 150
    // / 100 = 90.
    const int tall = std::min<int>(s.bottom - s.top, char_box_height) * scale / 100;
    return rect{static_cast<int16_t>(s.bottom - tall), static_cast<int16_t>(centre - width / 2), s.bottom,
                static_cast<int16_t>(centre - width / 2 + width)};
}

rect char_screen_box(int c)
{
    const char_record* r = char_at(c);
    if (r == nullptr)
        return rect{};
    rect box = r->pos.screen_area;
    if (box.bottom - box.top > char_box_height)
        box.top = static_cast<int16_t>(box.bottom - char_box_height);
    return box;
}

int find_thing_at_point(int x, int y)
{
    // There are three passes. The first finds a character standing on the ground point. Failing
    // that, an object whose world area holds the point wins at once. Otherwise the sprite pass
    // picks the figure drawn lowest on screen, and objects then compete by the same rule.
    const world_point w = screen_to_world({x, y});

    int underfoot = -1;
    // The loop stops at the first match, so the lowest index wins when footprints overlap.
    for (int c = 0; c < char_count && underfoot < 0; ++c) {
        const char_record* r = char_at(c);
        if (r != nullptr && creature_is_present(*r) && in_world_rect(r->pos.world_area, w.x, w.y) &&
            figure_seen_by_party(r->pos))
            underfoot = c;
    }
    // An object is found by ground position only when no character stands there, and it is
    // returned before any sprite is looked at.
    if (underfoot < 0 && !target_mode()) {
        for (int i = 0; i < zone_object_count; ++i) {
            const zone_object* o = zone_object_at(i);
            if (o != nullptr && object_hit_in_world(*o, w.x, w.y))
                return 1000 + i;
        }
    }

    int best = -1;
    int best_bottom = 0;
    for (int c = 0; c < char_count; ++c) {
        const char_record* r = char_at(c);
        if (r == nullptr || !creature_is_present(*r) || !sprite_char_counts(c, *r))
            continue;
        if (!figure_seen_by_party(r->pos))
            continue;
        const rect s = r->pos.screen_area;
        // A larger bottom edge is drawn nearer the viewer. The strict comparison lets the earlier
        // index keep a tie.
        if (rect_holds(char_figure_box(c), x, y) && (best < 0 || s.bottom > best_bottom)) {
            best = c;
            best_bottom = s.bottom;
        }
    }
    // The ground under the pointer may lie in the footprint of one standing
    // behind a figure drawn in front of it there (in isometric view a
    // figure's body hides the cells behind its feet): the figure the player
    // sees and aims at wins.
    if (underfoot >= 0)
        return best >= 0 && best_bottom > chars[underfoot].pos.screen_area.bottom ? best : underfoot;
    if (!target_mode()) {
        for (int i = 0; i < zone_object_count; ++i) {
            const zone_object* o = zone_object_at(i);
            if (o == nullptr || o->type < 0 || !object_on_current_layer(*o) || o->state != 0 ||
                object_kind_group(*o) != 1)
                continue;
            if (!rect_holds(object_click_box(*o), x, y) || !object_sprite_visible(*o))
                continue;
            // An object's click box can displace a figure only when its sprite's bottom edge is
            // strictly lower on screen.
            if (best < 0 || o->pos.screen_area.bottom > best_bottom) {
                best = 1000 + i;
                best_bottom = o->pos.screen_area.bottom;
            }
        }
    }
    // -1 when neither a character nor an object was found.
    return best;
}

bool map_left_click(int sx, int sy, int32_t wx, int32_t wy)
{
    const bool combat = game_mode == game_mode_combat;
    // In combat the character whose turn it is acts; otherwise the first active party member does.
    const int acting = combat ? combat_turn_char : first_active_party_member();
    char_record* a = char_at(acting);
    // false tells the caller nothing here handled the click.
    if (a == nullptr || !creature_is_present(*a))
        return false;
    if (combat) {
        // In combat the selection is reduced to the acting character, or emptied if the player
        // does not control it.
        clear_selection();
        if (char_under_player_control(acting))
            add_to_selection(acting);
    }
    set_second_notice("");
    const int t = find_thing_at_point(sx, sy);
    // Kind 2 is used as an object id (1000 + index) and kind 1 as a creature index.
    const int kind = thing_id_kind(t);

    if (kind == 2 && ui_mode == ui_mode_none) {
        const zone_object* o = zone_object_at(t - 1000);
        if (o != nullptr && object_kind_group(*o) == 1) {
            if (combat) {
                if (a->action_points < use_object_cost) {
                    show_notice("Use Object: You don't have enough action points (Need 5).", log_kind_normal);
                    return true;
                }
                // Points are deducted before the character sets off for the object.
                a->action_points = static_cast<int16_t>(a->action_points - use_object_cost);
            }
            arrive_at_object(acting, t - 1000);
            return true;
        }
    }
    if (kind == 1 && ui_mode == ui_mode_none) {
        const char_record* r = char_at(t);
        // An inactive character below index 8 is brought back before its click is handled.
        if (t < 8 && r->inactive != 0)
            reactivate_pc(t);
        if (char_under_player_control(t)) {
            // A click on a controlled character that is not the sole selection makes it the sole
            // selection. A click on the sole selection does nothing, except that in combat a click
            // on the acting character asks to end its turn.
            if (!char_is_selected(t) || selection_count() > 1) {
                clear_selection();
                add_to_selection(t);
                return true;
            }
            if (combat && t == acting)
                confirm_end_turn();
            return true;
        }
        // Both hints are marked seen once the player clicks any creature not under their control.
        mark_hint_seen(sdf_hint_click_enemy);
        mark_hint_seen(sdf_hint_click_wolves);
        if (!are_hostile(t, acting)) {
            if (charmed(t))
                show_notice("Talk: You can't talk to charmed characters.", log_kind_normal);
            else if (combat)
                show_notice("Talk: You can't start a conversation while in combat mode.", log_kind_normal);
            else
                approach_target_for_action(acting, t, action_talk);
            return true;
        }
        // A hostile creature is attacked at once in combat. Outside combat the click only starts
        // combat.
        if (combat) {
            ui_mode = ui_mode_none;
            try_attack(acting, t);
        } else {
            start_combat(true);
        }
        return true;
    }
    if (kind == 1) {
        if (ui_mode == ui_mode_target_friend) {
            if (abil_can_target_this_char(t)) {
                approach_target_for_action(acting, t, action_ability);
                ui_mode = ui_mode_none;
            }
            return true;
        }
        // Here ui_mode stays set on refusal, so the next click tries again.
        if (ui_mode == ui_mode_target_foe || ui_mode == ui_mode_target_area) {
            // An ability meant for foes refuses a friend or its own user
            // (the engine says why) and keeps waiting for a foe.
            if (!abil_can_target_this_char(t))
                return true;
            // The creature is the acting character's target, which the
            // attack keeps going against, and the ability's.
            a->target = static_cast<int16_t>(t);
            abil_set_target_char(t);
            continue_attack(acting);
            ui_mode = ui_mode_none;
            return true;
        }
        if (ui_mode == ui_mode_target_space) {
            show_notice("You need to select an empty space to target this ability.", log_kind_normal);
            return true;
        }
    }

    // Outside combat any ground point is accepted. In combat the grid square must be clear.
    if (ui_mode == ui_mode_target_space) {
        if (combat && !grid_square_clear(wx, wy)) {
            show_notice("You need to select an empty space to use this ability.", log_kind_normal);
            return true;
        }
        abil_set_target_loc(wx, wy);
        continue_attack(acting);
        ui_mode = ui_mode_none;
        return true;
    }
    if (ui_mode == ui_mode_target_foe || ui_mode == ui_mode_target_foe_too) {
        show_notice("Move: You can't move when targeting an ability. (Press Escape to cancel the ability.)",
                    log_kind_normal);
        return true;
    }
    // Any other targeting mode is cancelled by a ground click instead of a move.
    if (choosing_target()) {
        add_string_to_log("Action canceled.", log_kind_normal);
        ui_mode = ui_mode_none;
        return true;
    }
    // Only characters below index 8 are held back by having acted this round.
    if (combat && acting < 8 && a->acted_this_round != 0) {
        show_notice("Move: You can't move in a combat round after you've attacked, used an ability, or been "
                    "stopped by an enemy. (Click the character or press the space bar to end your turn early.)",
                    log_kind_normal);
        return true;
    }
    order_move_to(wx, wy);
    return true;
}

bool map_right_click(int sx, int sy, int32_t, int32_t)
{
    // hover_thing keeps what the right click found, -1 included, and the click counts as handled
    // only when something was there.
    hover_thing = static_cast<int16_t>(find_thing_at_point(sx, sy));
    look_at_thing(hover_thing);
    return hover_thing >= 0;
}

void update_drag_rect(int pointer_x, int pointer_y)
{
    // In combat every call cancels the drag, so a selection rectangle never starts there.
    if (game_mode == game_mode_combat) {
        drag_select_active = 0;
        return;
    }
    if (left_button_down == 0)
        return;
    const screen_point p = world_to_screen(left_press_world.x, left_press_world.y);
    // Min and max order the corners, so dragging up or left still gives top < bottom and left <
    // right.
    drag_rect.top = static_cast<int16_t>(std::min(p.y, pointer_y));
    drag_rect.bottom = static_cast<int16_t>(std::max(p.y, pointer_y));
    drag_rect.left = static_cast<int16_t>(std::min(p.x, pointer_x));
    drag_rect.right = static_cast<int16_t>(std::max(p.x, pointer_x));
    // The drag becomes active past 30 pixels on either axis: a press at (100,100) with the pointer
    // at (125,140) is 25 wide but 40 tall, so it starts. Nothing here clears it again outside
    // combat.
    if (game_mode == game_mode_exploring && ui_mode == ui_mode_none && cutscene_active == 0 &&
        (drag_rect.right - drag_rect.left > 30 || drag_rect.bottom - drag_rect.top > 30))
        drag_select_active = 1;
}

void finish_drag_select()
{
    if (!exploring_or_combat() || ui_mode != ui_mode_none ||
        cutscene_active != 0)
        return;
    // The selection is cleared first, so a rectangle that touches no one leaves nothing selected.
    clear_selection();
    for (int c = 0; c < char_count; ++c) {
        const char_record* r = char_at(c);
        if (r == nullptr || !creature_is_present(*r) || !char_under_player_control(c))
            continue;
        // The overlap test uses the 60-pixel screen box, not the scaled figure box that pointer
        // picking uses.
        if (rects_overlap16(char_screen_box(c), drag_rect))
            add_to_selection(c);
    }
}
