// Built-in procedures that act on the zone, its objects, items, effects and
// screens. Locations given by scripts are map cells; the world operations
// take world units (256 to a cell). An index out of its table is a script
// error naming the line, and the run ends.
#include <algorithm>
#include <cstring>

#include "script/builtin_support.h"
#include "script/builtins.h"
#include "script/dialogue.h"
#include "script/interpreter.h"
#include "script/text_library.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/creature_ai.h"
#include "world/damage.h"
#include "world/data_faults.h"
#include "world/equipment.h"
#include "world/experience.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/projectiles.h"
#include "world/selection.h"
#include "world/things.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

// The one text shared by every refusal below. builtin_error adds the script and line to it.
constexpr const char* call_error = " Error: Procedure call error in line ";
// Layer arguments of the terrain procedures must be 0 or 1.
constexpr int zone_layers = 2;
// Bounds the cell of set_memory_cell for both character spawn words and object memory cells.
constexpr int memory_cell_count = 10;
// The step time handed to both forward and reverse object animations.
constexpr int object_animation_step_ms = 100;
constexpr int container_open_sound = 27;
constexpr int container_close_sound = 28;
constexpr int container_sub_mode = 1;
constexpr int plain_sub_mode = 0;
constexpr int missile_spiral_radius = 3;
constexpr int projectile_largest_delay = 10;
constexpr int pacified_attitude = 4;
constexpr int codex_flag_group = 101;
constexpr int codex_entry_count = 50;
// The codex title of entry e is text string e * 5, so entry 3 reads string 15.
constexpr int codex_strings_per_entry = 5;
// Added to both health and vitality of each party member by revive_party.
constexpr int revive_amount = 800;
constexpr int companion_first_id = 4;
// Inclusive: companion ids 4, 5, 6 and 7 are scanned.
constexpr int companion_last_id = 7;
constexpr int mission_flag_group = 100;
// The flag bit that set_items_not_property clears from floor items.
constexpr uint8_t item_property_bit = 1;

bool refuse(script_object& script, int line)
{
    // A refusal returns true, the same value that the screen-opening procedures return. The plain
    // procedures return false.
    builtin_error(script, call_error, line);
    return true;
}

int16_t arg(const procedure_args& args, int i)
{
    return proc_number_arg(args, i);
}

bool is_cell(int x, int y)
{
    return kelmor::in_range(x, 0, zone_cells - 1) && kelmor::in_range(y, 0, zone_cells - 1);
}

world_point cell_point_of(int x, int y)
{
    // The centre of a cell in world units: cell (3, 5) becomes (896, 1408).
    return world_point{x * 256 + 128, y * 256 + 128};
}

int current_layer_index()
{
    // Any layer value other than 1 selects index 0 of the zone's layers array.
    return world.current_layer == 1 ? 1 : 0;
}

// The owner's position; zone and dialogue scripts use the main character's.
bool action_point(const script_object& script, world_point& out)
{
    // Falls back to the centre of the main character. It is false only when find_main_pc finds
    // none.
    if (script_owner_point(script, out))
        return true;
    const int main_pc = find_main_pc();
    if (main_pc < 0)
        return false;
    out = char_centre(chars[main_pc]);
    return true;
}

// The first selected party member, else the first active one.
int first_selected_pc()
{
    // The first selection entry counts only when it is a party slot whose character exists.
    const int s = selection_list[0];
    if (kelmor::in_range(s, 0, party_slot_count - 1) && char_exists(s))
        return s;
    return first_active_party_member();
}

zone_object* object_arg(int16_t value, const script_object& script)
{
    // builtin_me names the owner only in object scripts. Other values go straight to
    // zone_object_at, and callers treat a null result as a bad argument.
    if (value == builtin_me && script.kind == script_kind_object)
        return zone_object_at(script.owner);
    return zone_object_at(value);
}

// --- Sounds, texts and effects ---

bool play_sound_proc(script_object&, const procedure_args& args, int)
{
    presentation.play_sound(arg(args, 0), 255);
    return false;
}

bool pc_heard_sound_proc(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    // World units are divided by 256 into cells. Without a point, no sound is played and nothing
    // is reported.
    if (action_point(script, p))
        presentation.pc_heard_sound(arg(args, 0), p.x / 256, p.y / 256);
    return false;
}

bool play_sound_delay_proc(script_object&, const procedure_args& args, int)
{
    presentation.play_sound_delay(arg(args, 0));
    return false;
}

bool pc_heard_sound_delay_proc(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    if (action_point(script, p))
        presentation.pc_heard_sound_delay(arg(args, 0), p.x / 256, p.y / 256, arg(args, 1));
    return false;
}

bool set_terrain_string(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    // The notice is placed at the world point itself, not at a cell.
    if (action_point(script, p))
        show_notice_at(log_kind_normal, proc_string_arg(script, args, 0), p.x, p.y);
    return false;
}

// The owner's one text bubble; an object's shows as a floating notice at
// its place.
bool create_text_bubble(script_object& script, const procedure_args& args, int line)
{
    const char* text = proc_string_arg(script, args, 0);
    if (const char_record* c = script_owner_char(script)) {
        // Only the character path checks the length. An object's text goes to show_notice_at as
        // given.
        text = bubble_text_that_fits(script, text, line);
        if (text == nullptr)
            return false;
        // Earlier bubbles are cleared even when the character is out of play; only the new float
        // waits on char_in_play.
        presentation.clear_bubble_texts(c->slot);
        if (char_in_play(c->slot))
            presentation.float_text(c->slot, text);
        return false;
    }
    const zone_object* o = script_owner_object(script);
    if (o == nullptr)
        return refuse(script, line);
    // An object's bubbles are addressed as builtin_group_base plus its index, the same offset
    // run_sparkles_on_object uses.
    presentation.clear_bubble_texts(builtin_group_base + o->index);
    show_notice_at(log_kind_normal, text, o->pos.x, o->pos.y);
    return false;
}

bool set_dialogue_pic(script_object&, const procedure_args& args, int)
{
    // The number is stored unchecked for the talk screen to use.
    talk_portrait = arg(args, 0);
    return false;
}

bool run_sparkles_on_char(script_object& script, const procedure_args& args, int line)
{
    const int ch = resolve_char(script, arg(args, 0));
    // A slot that resolves but is not in play is refused like a bad one.
    if (ch < 0 || !char_in_play(ch))
        return refuse(script, line);
    presentation.make_sfx_on(ch, arg(args, 1), arg(args, 2), arg(args, 3));
    return false;
}

bool run_sparkles_on_object(script_object& script, const procedure_args& args, int line)
{
    const zone_object* o = object_arg(arg(args, 0), script);
    if (o == nullptr)
        return refuse(script, line);
    presentation.make_sfx_on(builtin_group_base + o->index, arg(args, 1), arg(args, 2), arg(args, 3));
    return false;
}

bool clear_hints_proc(script_object&, const procedure_args&, int)
{
    presentation.clear_hints();
    return false;
}

bool assert_hint_proc(script_object&, const procedure_args& args, int)
{
    // An all-zero rectangle is passed with the hint number.
    presentation.assert_hint(rect{0, 0, 0, 0}, arg(args, 0), false);
    return false;
}

// --- Things around the owner ---

// (message, range, same attitude only)
bool broadcast_char_message_proc(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    // Uses the owner's point only, so zone and dialogue scripts send nothing.
    if (!script_owner_point(script, p))
        return false;
    const char_record* me = script_owner_char(script);
    const zone_object* o = script_owner_object(script);
    const int16_t attitude = me != nullptr ? me->attitude : 4;
    // Every character's current_message is saved before the broadcast, so the filter below can
    // undo it.
    int16_t kept[char_count];
    for (int i = 0; i < char_count; ++i)
        kept[i] = chars[i].current_message;
    broadcast_char_message(-1, arg(args, 0), arg(args, 1), p.x, p.y);
    // With the third argument set and a creature owner, any character whose attitude differs from
    // the owner's gets its old message back. An owner attitude of 2 restores, for instance, a
    // character at 10.
    if (arg(args, 2) != 0 && o == nullptr) {
        for (int i = 0; i < char_count; ++i)
            if (chars[i].attitude != attitude)
                chars[i].current_message = kept[i];
    }
    return false;
}

// (range, message)
bool broadcast_object_message_proc(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    // The arguments come as range then message, the reverse of the character broadcast.
    if (action_point(script, p))
        broadcast_object_message(arg(args, 0), arg(args, 1), p.x, p.y);
    return false;
}

// (amount, range, unused)
bool heal_nearby_proc(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    // Nothing happens without an owner point, so zone and dialogue scripts heal no one.
    if (script_owner_point(script, p))
        heal_nearby(arg(args, 0), arg(args, 1), p.x, p.y);
    return false;
}

// (amount, type, range, unused)
bool damage_nearby_proc(script_object& script, const procedure_args& args, int line)
{
    // The damage type is checked before the owner's position, so a bad type is refused even when
    // there is no owner point.
    if (!kelmor::in_range(arg(args, 1), 0, damage_type_count - 1))
        return refuse(script, line);
    world_point p{};
    if (script_owner_point(script, p))
        damage_nearby(arg(args, 0), arg(args, 1), arg(args, 2), p.x, p.y);
    return false;
}

// (status, amount, range, unused)
bool status_nearby_proc(script_object& script, const procedure_args& args, int line)
{
    // A bad status index is refused even when the run has no owner point.
    if (!kelmor::in_range(arg(args, 0), 0, char_status_count - 1))
        return refuse(script, line);
    world_point p{};
    if (script_owner_point(script, p))
        status_nearby(arg(args, 0), arg(args, 1), arg(args, 2), p.x, p.y);
    return false;
}

// (count, code, range, x, y)
bool particle_nearby_proc(script_object& script, const procedure_args& args, int line)
{
    // The point comes from the arguments, not the owner, so any script may use it.
    if (!is_cell(arg(args, 3), arg(args, 4)))
        return refuse(script, line);
    const world_point p = cell_point_of(arg(args, 3), arg(args, 4));
    particle_nearby(arg(args, 0), arg(args, 1), arg(args, 2), p.x, p.y);
    return false;
}

// A random amount 1..n of a damage type on each present character within
// range cells of a point (party members only when asked).
void damage_around(world_point at, int range, int amount, int type, bool party_only)
{
    // The targets are gathered first and damaged after, so a character leaving play during the
    // damage does not change who else is hit.
    int hit[char_count];
    int count = 0;
    // party_only stops the scan at the party slots; otherwise every character slot is tested.
    for (int i = 0; i < (party_only ? party_slot_count : char_count); ++i)
        if (char_in_play(i) && cell_distance(at, char_centre(chars[i])) <= range)
            hit[count++] = i;
    for (int k = 0; k < count; ++k)
        damage_char(hit[k], get_ran(1, 1, static_cast<int16_t>(amount)), type, true);
}

// (x, y, range, amount, type)
bool loc_do_damage(script_object& script, const procedure_args& args, int line)
{
    if (!is_cell(arg(args, 0), arg(args, 1)) || !kelmor::in_range(arg(args, 4), 0, damage_type_count - 1))
        return refuse(script, line);
    damage_around(cell_point_of(arg(args, 0), arg(args, 1)), arg(args, 2), arg(args, 3), arg(args, 4), false);
    return false;
}

// (waypoint, range, amount, type, unused)
bool nav_point_damage_party(script_object& script, const procedure_args& args, int line)
{
    if (!kelmor::in_range(arg(args, 0), 0, waypoint_count - 1) ||
        !kelmor::in_range(arg(args, 3), 0, damage_type_count - 1))
        return refuse(script, line);
    // The waypoint is looked up on the current layer only.
    const waypoint& w = current_zone_data.layers[current_layer_index()].waypoints[arg(args, 0)];
    damage_around(cell_point_of(w.x, w.y), arg(args, 1), arg(args, 2), arg(args, 3), true);
    return false;
}

// (range, unused): hostile creatures around the owner calm down.
bool pacify_nearby(script_object& script, const procedure_args& args, int)
{
    world_point p{};
    if (!action_point(script, p))
        return false;
    // Starts after the party slots, so party members are never pacified.
    for (int i = party_slot_count; i < char_count; ++i) {
        char_record& c = chars[i];
        // Only characters in play, with attitude 10 or more, within the range in whole cells, are
        // changed.
        if (!char_in_play(i) || c.attitude < 10 || cell_distance(p, char_centre(c)) > arg(args, 0))
            continue;
        c.attitude = pacified_attitude;
        // The creature's area is marked dirty and a log line is written for each creature calmed.
        mark_creature_area_dirty(i);
        add_formatted_to_log("Pacification Pylon calms ", name_of(c).c_str(), "", "", -1, "");
    }
    return false;
}

// --- Projectiles ---

// (type, x, y, extra height)
bool proj_on_zone_loc(script_object& script, const procedure_args& args, int line)
{
    if (!is_cell(arg(args, 1), arg(args, 2)))
        return refuse(script, line);
    const world_point p = cell_point_of(arg(args, 1), arg(args, 2));
    // There is no source character. The delay is drawn with get_ran up to
    // projectile_largest_delay.
    launch_projectile(-1, get_ran(1, 0, projectile_largest_delay), arg(args, 0), -1, -1, arg(args, 3), p.x, p.y);
    return false;
}

// (thing, type, count)
bool spray_missiles_proc(script_object& script, const procedure_args& args, int line)
{
    // Only the source thing is checked; the type and count are passed as given.
    if (!thing_in_play(arg(args, 0)))
        return refuse(script, line);
    spray_missiles(arg(args, 0), arg(args, 1), arg(args, 2), 0);
    return false;
}

// (x, y, type, count)
bool create_missile_spiral_proc(script_object& script, const procedure_args& args, int line)
{
    if (!is_cell(arg(args, 0), arg(args, 1)))
        return refuse(script, line);
    const world_point p = cell_point_of(arg(args, 0), arg(args, 1));
    // The spiral radius is fixed, not taken from the script.
    create_missile_spiral(p.x, p.y, arg(args, 2), arg(args, 3), missile_spiral_radius);
    return false;
}

// (source thing, target thing, projectile type)
bool shoot_projectile(script_object& script, const procedure_args& args, int line)
{
    const int source = arg(args, 0);
    const int target = arg(args, 1);
    if (!thing_in_play(source) || !thing_in_play(target))
        return refuse(script, line);
    const world_rect r = thing_rect(target);
    // The source is passed as a character only when it is a character slot, otherwise as -1.
    const int source_char = kelmor::in_range(source, 0, char_count - 1) ? source : -1;
    // The target is the centre of the target's rectangle.
    launch_projectile(source, 0, arg(args, 2), -1, source_char, 0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return false;
}

// --- Zone objects ---

bool run_object_animation_proc(script_object& script, const procedure_args& args, int line)
{
    if (object_arg(arg(args, 1), script) == nullptr)
        return refuse(script, line);
    // The second argument names the object and the first the animation. Each is passed with the
    // 100 ms step.
    run_object_animation(arg(args, 0), object_arg(arg(args, 1), script)->index, arg(args, 2),
                         object_animation_step_ms);
    return false;
}

bool run_reverse_object_animation_proc(script_object& script, const procedure_args& args, int line)
{
    if (object_arg(arg(args, 1), script) == nullptr)
        return refuse(script, line);
    run_reverse_object_animation(arg(args, 0), object_arg(arg(args, 1), script)->index, object_animation_step_ms);
    return false;
}

// Object scripts only (checked by the dispatcher).
bool shift_graphic(script_object& script, const procedure_args& args, int)
{
    zone_object* o = script_owner_object(script);
    // The sum is computed in int and cast to int16_t, so it wraps past 32767.
    o->icon = static_cast<int16_t>(o->icon + arg(args, 0));
    return false;
}

bool shift_destroyed_graphic(script_object& script, const procedure_args& args, int)
{
    zone_object* o = script_owner_object(script);
    o->destroyed_icon = static_cast<int16_t>(o->destroyed_icon + arg(args, 0));
    return false;
}

bool set_light_level(script_object& script, const procedure_args& args, int)
{
    zone_object* o = script_owner_object(script);
    o->light_level = arg(args, 0);
    const int32_t x = o->pos.cell_x;
    const int32_t y = o->pos.cell_y;
    // The light map is recomputed for the cells one step around the object's cell, not for the
    // whole zone.
    compute_light_map(world_rect{y - 1, x - 1, y + 1, x + 1});
    return false;
}

// (cell 0..9, value) of the owner, character or object.
bool set_memory_cell(script_object& script, const procedure_args& args, int line)
{
    const int cell = arg(args, 0);
    if (!kelmor::in_range(cell, 0, memory_cell_count - 1))
        return refuse(script, line);
    // A character keeps its cells in spawn_words and an object in script_values. Any other owner
    // is refused.
    if (char_record* c = script_owner_char(script))
        c->spawn_words[cell] = arg(args, 1);
    else if (zone_object* o = script_owner_object(script))
        set_object_memory_cell(*o, cell, arg(args, 1));
    else
        return refuse(script, line);
    return false;
}

bool set_walk_damage(script_object& script, const procedure_args& args, int)
{
    // The value passes through minmax(0, 255, ...) before it is narrowed to uint8_t.
    script_owner_object(script)->walk_damage = static_cast<uint8_t>(minmax(0, 255, arg(args, 0)));
    return false;
}

// The object argument (-1: the owner object), checked, then the step.
template <void (*Step)(zone_object&, int16_t)>
bool object_setter(script_object& script, const procedure_args& args, int line)
{
    // One refusal path serves every setter below. Argument 0 names the object and argument 1 is
    // its value.
    zone_object* o = object_arg(arg(args, 0), script);
    if (o == nullptr)
        return refuse(script, line);
    Step(*o, arg(args, 1));
    return false;
}

void give_message(zone_object& o, int16_t v) { o.pending_message = v; }
void set_icon(zone_object& o, int16_t v) { o.icon = v; }
void set_destroyed_icon(zone_object& o, int16_t v) { o.destroyed_icon = v; }
// Stored as unsigned bits, so -1 becomes 65535.
void set_act_at_dist(zone_object& o, int16_t v) { o.script_word_84 = static_cast<uint16_t>(v); }
void set_tool_difficulty(zone_object& o, int16_t v) { o.tool_difficulty = static_cast<uint8_t>(minmax(0, 255, v)); }
void kill(zone_object& o, int16_t how) { kill_object(o.index, how); }
void change_type(zone_object& o, int16_t type) { change_object_type(o.index, type); }
void set_blockage(zone_object& o, int16_t value) { set_object_blockage(o.index, value); }

// --- Terrain ---

bool set_terrain_proc(script_object& script, const procedure_args& args, int line)
{
    // Layer 0..1, a cell inside the zone and a value 0..255 are all required before anything
    // changes.
    if (!kelmor::in_range(arg(args, 0), 0, zone_layers - 1) || !is_cell(arg(args, 1), arg(args, 2)) ||
        !kelmor::in_range(arg(args, 3), 0, 255))
        return refuse(script, line);
    set_terrain(arg(args, 0), arg(args, 1), arg(args, 2), arg(args, 3));
    return false;
}

bool set_floor_proc(script_object& script, const procedure_args& args, int line)
{
    if (!kelmor::in_range(arg(args, 0), 0, zone_layers - 1) || !is_cell(arg(args, 1), arg(args, 2)) ||
        !kelmor::in_range(arg(args, 3), 0, 255))
        return refuse(script, line);
    set_floor(arg(args, 0), arg(args, 1), arg(args, 2), arg(args, 3));
    return false;
}

bool set_floor_layer_proc(script_object& script, const procedure_args& args, int line)
{
    if (!kelmor::in_range(arg(args, 0), 0, zone_layers - 1) || !is_cell(arg(args, 1), arg(args, 2)) ||
        !kelmor::in_range(arg(args, 3), 0, 7))
        return refuse(script, line);
    set_floor_layer(arg(args, 0), arg(args, 1), arg(args, 2), arg(args, 3), arg(args, 4));
    return false;
}

bool set_crime_tolerance(script_object&, const procedure_args& args, int)
{
    // Stored unchecked.
    current_zone_data.crime_tolerance = arg(args, 0);
    return false;
}

// Whether the party may be moved to cell (x, y) of a layer: a cell outside
// the layer's bounds has no room for it, so the move is left undone and said
// once for each place in a script that asks for it.
bool party_cell_in_bounds(const script_object& script, int layer, int x, int y, int line)
{
    // layer & 1 keeps the index within the two layers. The bounds include their edges.
    const world_rect& b = current_zone_data.layers[layer & 1].bounds;
    if (b.left <= x && x <= b.right && b.top <= y && y <= b.bottom)
        return true;
    char cause[64];
    KELMOR_FORMAT(cause, "bounds %s %d", script.name, line);
    // A repeat from the same script line is silent but still refuses the move.
    if (!first_report_of(cause))
        return false;
    char message[64];
    KELMOR_FORMAT(message, " Error: Cell %d,%d is outside the bounds in line ", x, y);
    log_script_error(script, message, line, log_kind_warning);
    return false;
}

// (x, y, facing)
bool change_layer_proc(script_object& script, const procedure_args& args, int line)
{
    if (!is_cell(arg(args, 0), arg(args, 1)))
        return refuse(script, line);
    // The bounds checked are those of the other layer, where the party will stand. The cell is
    // passed to change_layer as a cell, not in world units.
    if (!party_cell_in_bounds(script, 1 - world.current_layer, arg(args, 0), arg(args, 1), line))
        return false;
    change_layer(arg(args, 0), arg(args, 1), arg(args, 2));
    return false;
}

// (x, y, facing)
bool teleport_party_proc(script_object& script, const procedure_args& args, int line)
{
    if (!is_cell(arg(args, 0), arg(args, 1)))
        return refuse(script, line);
    // Bounds come from the current layer. Here the cell is turned into world units, and the facing
    // goes first.
    if (!party_cell_in_bounds(script, world.current_layer, arg(args, 0), arg(args, 1), line))
        return false;
    const world_point p = cell_point_of(arg(args, 0), arg(args, 1));
    teleport_party(arg(args, 2), p.x, p.y);
    return false;
}

bool make_zone_hostile_proc(script_object&, const procedure_args&, int)
{
    make_zone_hostile();
    return false;
}

bool activate_hidden_group_proc(script_object& script, const procedure_args& args, int line)
{
    if (!kelmor::in_range(arg(args, 0), 0, creature_group_count - 1))
        return refuse(script, line);
    activate_hidden_group(arg(args, 0));
    return false;
}

// --- The view and the world's pace ---

bool shift_view_to_char(script_object&, const procedure_args&, int)
{
    const int main_pc = find_main_pc();
    if (main_pc >= 0) {
        const world_point p = char_centre(chars[main_pc]);
        presentation.set_view_center(p.x, p.y);
    }
    // The draw list is rebuilt even when there is no main character to centre on.
    presentation.build_draw_list();
    return false;
}

bool set_view_center_proc(script_object& script, const procedure_args& args, int line)
{
    if (!is_cell(arg(args, 0), arg(args, 1)))
        return refuse(script, line);
    const world_point p = cell_point_of(arg(args, 0), arg(args, 1));
    presentation.set_view_center(p.x, p.y);
    return false;
}

// The wait ends early when the run's time budget runs out first; the run
// then ends with its error after this statement.
bool pause_proc(script_object&, const procedure_args& args, int)
{
    // Zero or a negative count skips the pause. A positive int16_t converts to uint32_t unchanged,
    // and the smaller of it and the time left is waited.
    if (arg(args, 0) > 0)
        pause(std::min(static_cast<uint32_t>(arg(args, 0)), script_run_ms_left()));
    return false;
}

bool toggle_cutscene(script_object&, const procedure_args& args, int)
{
    // Entering a cutscene ends combat mode first. Any positive argument sets the flag to 1,
    // anything else to 0.
    if (arg(args, 0) > 0 && game_mode == game_mode_combat)
        end_combat_mode(true);
    cutscene_active = arg(args, 0) > 0 ? 1 : 0;
    return false;
}

// --- The owner's actions ---

bool do_attack_proc(script_object& script, const procedure_args&, int line)
{
    const char_record* c = script_owner_char(script);
    if (c == nullptr)
        return refuse(script, line);
    do_attack(c->slot);
    return false;
}

// (character, kind, unused)
bool run_char_animation_proc(script_object& script, const procedure_args& args, int line)
{
    const int ch = resolve_char(script, arg(args, 0));
    // The animation kind must be 0..20.
    if (ch < 0 || !kelmor::in_range(arg(args, 1), 0, 20))
        return refuse(script, line);
    run_char_animation(ch, arg(args, 1));
    return false;
}

bool deduct_ap_proc(script_object& script, const procedure_args& args, int)
{
    const char_record* c = script_owner_char(script);
    // Outside combat, or without a creature owner, it does nothing. The count is scaled by 1000: 3
    // deducts 3000.
    if (c != nullptr && game_mode == game_mode_combat)
        deduct_ap(c->slot, arg(args, 0) * 1000);
    return false;
}

bool end_combat_turn(script_object& script, const procedure_args&, int)
{
    const char_record* c = script_owner_char(script);
    // Deducts a fixed amount instead of an argument.
    if (c != nullptr && game_mode == game_mode_combat)
        deduct_ap(c->slot, 30000);
    return false;
}

bool stop_moving_proc(script_object& script, const procedure_args&, int)
{
    // Any other owner is ignored rather than refused.
    if (const char_record* c = script_owner_char(script))
        stop_moving(c->slot);
    return false;
}

// The owner heals the nearest wounded friend in reach, then ends its turn.
bool turret_heal(script_object& script, const procedure_args&, int line)
{
    const char_record* c = script_owner_char(script);
    if (c == nullptr)
        return refuse(script, line);
    const int friend_slot = look_for_foes(c->slot, -1, 1, true, nullptr);
    // The amount is level * 2 + 10: level 5 heals 20.
    if (friend_slot >= 0)
        heal_char(friend_slot, c->level * 2 + 10, true);
    // The turn ends whether or not a friend was healed.
    end_char_turn(c->slot);
    return false;
}

// --- The party, items and experience ---

bool mission_completed(script_object&, const procedure_args&, int)
{
    for (int id = companion_first_id; id <= companion_last_id; ++id) {
        if (char_in_party(id) < 0)
            continue;
        // Companion id n in the party raises flag n + 2 of group 100, so id 4 raises flag 6.
        inc_flag(mission_flag_group, id + 2, 1);
    }
    return false;
}

bool award_party_xp_proc(script_object&, const procedure_args& args, int)
{
    award_party_xp(arg(args, 0), arg(args, 1), true);
    return false;
}

bool set_pc_presence_proc(script_object&, const procedure_args& args, int)
{
    set_pc_presence(arg(args, 0), arg(args, 1));
    return false;
}

bool revive_party(script_object&, const procedure_args&, int)
{
    for (int i = 0; i < party_slot_count; ++i) {
        char_record& c = chars[i];
        // Empty slots (type below 0) are skipped.
        if (c.type < 0)
            continue;
        // Health is capped at max_health: 300 plus 800 against a maximum of 900 gives 900.
        c.health = static_cast<int16_t>(std::min<int>(c.health + revive_amount, c.max_health));
        // The upper bound is kept at 0 or more so that std::clamp always gets low ≤ high, even
        // when max_vitality is negative.
        c.vitality = static_cast<int16_t>(std::clamp<int>(c.vitality + revive_amount, 0, std::max<int>(c.max_vitality, 0)));
    }
    return false;
}

bool reward_give(script_object& script, const procedure_args& args, int line)
{
    const item_type* t = item_type_at(arg(args, 0));
    const int pc = first_selected_pc();
    // The item type and a receiving party member are both required before anything is given.
    if (t == nullptr || pc < 0)
        return refuse(script, line);
    if (give_new_item(pc, arg(args, 0))) {
        add_formatted_to_log("You get an item: ", t->it_name, "", "", -1, "");
        return false;
    }
    add_string_to_log("You don't have room to carry this item. It falls to the floor.", log_kind_normal);
    // An item that does not fit goes to the floor at the receiver's position on the current layer.
    drop_new_item(arg(args, 0), world.current_layer, chars[pc].pos.x, chars[pc].pos.y);
    return false;
}

bool take_item(script_object&, const procedure_args& args, int)
{
    party_has_item(arg(args, 0), true);
    return false;
}

bool take_num_of_item(script_object&, const procedure_args& args, int)
{
    // The repeat count is capped at the number of item slots the whole party has, so a huge count
    // cannot loop beyond it.
    for (int n = 0; n < arg(args, 1) && n < party_slot_count * char_item_count; ++n)
        party_has_item(arg(args, 0), true);
    return false;
}

// (item type, waypoint)
bool put_object_on_navpoint(script_object& script, const procedure_args& args, int line)
{
    // Both the waypoint and the item type are checked before anything is dropped.
    if (!kelmor::in_range(arg(args, 1), 0, waypoint_count - 1) || item_type_at(arg(args, 0)) == nullptr)
        return refuse(script, line);
    const waypoint& w = current_zone_data.layers[current_layer_index()].waypoints[arg(args, 1)];
    const world_point p = cell_point_of(w.x, w.y);
    drop_new_item(arg(args, 0), world.current_layer, p.x, p.y);
    return false;
}

// Creature and object scripts only (checked by the dispatcher).
bool drop_item(script_object& script, const procedure_args& args, int line)
{
    world_point p{};
    if (item_type_at(arg(args, 0)) == nullptr || !script_owner_point(script, p))
        return refuse(script, line);
    drop_new_item(arg(args, 0), world.current_layer, p.x, p.y);
    return false;
}

bool set_items_not_property(script_object&, const procedure_args&, int)
{
    for (item_instance& item : floor_items) {
        // Types at or past item_type_count are set to -1; every other item loses
        // item_property_bit.
        if (item.type >= item_type_count)
            item.type = -1;
        else
            item.flags = static_cast<uint8_t>(item.flags & ~item_property_bit);
    }
    return false;
}

// "This book is about <title>" and whether the entry is new, shown whole as
// a notice (a log line would cut it).
bool teach_codex(script_object& script, const procedure_args& args, int line)
{
    const int entry = arg(args, 0);
    if (!kelmor::in_range(entry, 0, codex_entry_count - 1))
        return refuse(script, line);
    char title[text_string_buffer_size];
    get_text_string(entry * codex_strings_per_entry, text_lib_codex, title);
    // A positive flag means the entry is known already; only a new entry sets its flag to 1.
    if (get_sdf(codex_flag_group, entry) > 0) {
        show_notice_formatted("This book is about ", title, ". This entry is already in your codex.", -1, "");
        return false;
    }
    set_flag(codex_flag_group, entry, 1);
    show_notice_formatted("This book is about ", title,
                          ". This entry has been added to your codex (which can be read in the Journal).", -1, "");
    return false;
}

// --- Screens ---

bool start_talk(script_object& script, int16_t tag, bool exit_barred)
{
    // Creature talk uses the speaker's slot, spawn script word and name. Any other owner talks as
    // -1 under the zone's name.
    if (const char_record* c = script_owner_char(script)) {
        // A creature's personality is its placement's spawn and script word.
        presentation.begin_talk_mode(c->slot, tag, exit_barred, c->spawn_script_word, c->name);
    } else {
        const int zone = world.current_zone_index;
        // A zone index at or past max_zones gets an empty name.
        const char* name = zone < max_zones ? scen_header.zones[zone].name : "";
        presentation.begin_talk_mode(-1, tag, exit_barred, -1, name);
    }
    return true;
}

bool begin_talk_mode_proc(script_object& script, const procedure_args& args, int)
{
    return start_talk(script, arg(args, 0), false);
}

bool talk_no_exit(script_object& script, const procedure_args& args, int)
{
    return start_talk(script, arg(args, 0), true);
}

bool open_container(script_object& script, const procedure_args&, int)
{
    world_point p{};
    // The result is not checked: without a point, p keeps its value-initialised zeros.
    action_point(script, p);
    presentation.play_sound(container_open_sound, 255);
    presentation.open_inventory(0, first_selected_pc(), container_sub_mode, -1, p.x, p.y);
    return true;
}

bool close_container(script_object&, const procedure_args&, int)
{
    presentation.play_sound(container_close_sound, 255);
    return false;
}

bool begin_sell_mode(script_object& script, const procedure_args& args, int line)
{
    if (!kelmor::in_range(arg(args, 0), 0, shop_count - 1))
        return refuse(script, line);
    // Shop stocks are initialised before the window opens. The first active party member sells,
    // not the selected one.
    init_shop_stocks();
    world_point p{};
    action_point(script, p);
    presentation.open_inventory(1, first_active_party_member(), plain_sub_mode, arg(args, 0), p.x, p.y);
    return true;
}

bool begin_shop_mode_proc(script_object& script, const procedure_args& args, int)
{
    // Arguments 2 and 3 are numbers and 0 and 1 are texts; the texts read "" when unset.
    presentation.begin_shop_mode(arg(args, 2), arg(args, 3), proc_string_arg(script, args, 0),
                                 proc_string_arg(script, args, 1));
    return true;
}

// (maximum picks, required companion, three numbers not read)
bool change_level(script_object&, const procedure_args& args, int)
{
    presentation.open_party_pick_window(arg(args, 0), arg(args, 1));
    return false;
}

// (kind, text): the query window for the owner object.
bool show_object_disarm_window(script_object& script, const procedure_args& args, int line)
{
    // Only an object owner may open the window; any other script is refused.
    const zone_object* o = script_owner_object(script);
    if (o == nullptr)
        return refuse(script, line);
    presentation.open_query_window(arg(args, 0), o->index, proc_string_arg(script, args, 1));
    return true;
}

// Each row pairs a procedure number with its body. The numbers go into the table unchanged, and
// numbers not listed are left for other rows or stay null.
constexpr body_row<procedure_body> procedure_list[] = {
    {6, set_dialogue_pic},
    {7, begin_talk_mode_proc},
    {11, run_object_animation_proc},
    {12, broadcast_char_message_proc},
    {13, broadcast_object_message_proc},
    {14, heal_nearby_proc},
    {15, damage_nearby_proc},
    {16, run_reverse_object_animation_proc},
    {17, open_container},
    {18, close_container},
    {19, shift_graphic},
    {20, shift_destroyed_graphic},
    {21, play_sound_proc},
    {22, pc_heard_sound_proc},
    {23, set_terrain_string},
    {25, create_text_bubble},
    {27, set_memory_cell},
    {28, play_sound_delay_proc},
    {29, pc_heard_sound_delay_proc},
    {32, do_attack_proc},
    {36, run_char_animation_proc},
    {37, deduct_ap_proc},
    {38, end_combat_turn},
    {39, stop_moving_proc},
    {45, set_floor_layer_proc},
    {46, mission_completed},
    {50, status_nearby_proc},
    {51, set_light_level},
    {54, shift_view_to_char},
    {55, pause_proc},
    {56, set_view_center_proc},
    {58, begin_sell_mode},
    {59, change_level},
    {65, object_setter<kill>},
    {66, object_setter<change_type>},
    {67, object_setter<give_message>},
    {68, object_setter<set_icon>},
    {69, object_setter<set_destroyed_icon>},
    {80, object_setter<set_blockage>},
    {83, run_sparkles_on_char},
    {84, run_sparkles_on_object},
    {85, activate_hidden_group_proc},
    {86, award_party_xp_proc},
    {88, object_setter<set_act_at_dist>},
    {89, toggle_cutscene},
    {100, proj_on_zone_loc},
    {102, make_zone_hostile_proc},
    {105, reward_give},
    {106, take_item},
    {107, put_object_on_navpoint},
    {108, revive_party},
    {109, begin_shop_mode_proc},
    {110, set_crime_tolerance},
    {113, set_terrain_proc},
    {114, set_floor_proc},
    {116, drop_item},
    {118, set_items_not_property},
    {120, set_walk_damage},
    {121, take_num_of_item},
    {122, nav_point_damage_party},
    {124, turret_heal},
    {126, object_setter<set_tool_difficulty>},
    {127, show_object_disarm_window},
    {129, set_pc_presence_proc},
    {132, spray_missiles_proc},
    {134, shoot_projectile},
    {137, particle_nearby_proc},
    {138, loc_do_damage},
    {141, create_missile_spiral_proc},
    {143, talk_no_exit},
    {144, clear_hints_proc},
    {145, pacify_nearby},
    {153, assert_hint_proc},
    {154, change_layer_proc},
    {155, teleport_party_proc},
    {156, teach_codex},
};

} // namespace

// The count is taken with std::size, so adding a row above needs no other change here.
const body_rows<procedure_body> world_procedure_rows{procedure_list, std::size(procedure_list)};
