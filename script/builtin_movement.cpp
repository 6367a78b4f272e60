// Built-in functions of sight, distance, nearness and movement. Those that
// take a character or a group (1000 + g) act on each present member of the
// group in turn and give the result of the last one.
#include "script/builtin_support.h"
#include "script/builtins.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/creature_actions.h"
#include "world/creature_ai.h"
#include "world/equipment.h"
#include "world/geometry.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/things.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

// The furthest a character may be, in whole cells as cell_distance counts them, for
// can_see_char_fn to count it as seen (a distance of exactly 8 still counts).
constexpr int sight_range_cells = 8;
// Passed as the mode argument of start_creature_move_to by return_to_start and walk_toward.
constexpr int move_mode_straight_or_path = 1;
// Given to look_for_foes by get_foe_target, while want_friends goes to the same call from
// get_friendly_target.
constexpr int want_foes = 1;
constexpr int want_friends = 0;

// Kinds of get_nearest_char.
constexpr int nearest_any = 0;
// Each kind is bound into a nearest_char instantiation in unary rows 22 to 27 and reaches
// get_nearest_char or nearest_character_to_object unchanged.
constexpr int nearest_friendly = 1;
constexpr int nearest_hostile = 2;
constexpr int nearest_like = 3;
constexpr int nearest_hate = 4;
constexpr int nearest_party = 5;

// Only a current layer of exactly 1 selects layer 1; every other value, including 0, 2 or a
// negative, reads layer 0's waypoints.
int layer_index()
{
    return world.current_layer == 1 ? 1 : 0;
}

// Gives null for n outside 0..waypoint_count-1, such as -1; each caller turns that null into its
// call error.
const waypoint* waypoint_at(int n)
{
    return kelmor::in_range(n, 0, waypoint_count - 1) ? &current_zone_data.layers[layer_index()].waypoints[n] : nullptr;
}

// A cell spans 256 world units, so its centre is its corner plus 128; cell (3, 5) gives (896,
// 1408). No bounds are checked here, so any caller with unchecked cells gets points off the zone.
world_point cell_centre(int32_t cx, int32_t cy)
{
    return world_point{cx * 256 + 128, cy * 256 + 128};
}

// Runs step for each present character the argument names; the result of
// the last one, or `none` when there was none. A bad argument reports the
// call error.
template <typename Step>
int16_t for_each_present(script_object& script, int16_t who, const char* error, int line, int16_t none, Step step)
{
    // When chars_named_by refuses the argument, step is never called and the caller gets `none`
    // along with the reported error.
    named_chars named;
    if (!chars_named_by(script, who, false, named)) {
        builtin_error(script, error, line);
        return none;
    }
    // Members that are not present are skipped without touching result, so a group with no present
    // member returns `none`, and otherwise only the last present member's step decides the result.
    int16_t result = none;
    for (int k = 0; k < named.count; ++k)
        if (creature_is_present(chars[named.slots[k]]))
            result = step(named.slots[k]);
    return result;
}

// Each string goes to builtin_error with the script line, and the one used matches the argument
// count of the row the function sits in.
constexpr const char* unary_error = " Error: Function call error (unary) in line ";
constexpr const char* binary_error = " Error: Function call error (binary) in line ";
constexpr const char* trinary_error = " Error: Function call error (trinary) in line ";

// --- One argument ---

// Creature scripts only: any named character the running creature sees
// within 8 cells.
int16_t can_see_char_fn(script_object& script, int16_t a, int line)
{
    // A null owner (the script has no character of its own) is reported as the unary call error
    // and answers 0.
    const char_record* me = script_owner_char(script);
    if (me == nullptr) {
        builtin_error(script, unary_error, line);
        return 0;
    }
    // Unlike the other group functions, this one answers whether any member qualified: seen only
    // ever goes from 0 to 1, and the lambda returns it. The final value is read from seen, not
    // from for_each_present.
    int16_t seen = 0;
    for_each_present(script, a, unary_error, line, 0, [&](int ch) -> int16_t {
        if (char_in_play(ch) && char_can_see_rect(me->slot, chars[ch].pos.world_area) &&
            cell_distance(char_centre(*me), char_centre(chars[ch])) <= sight_range_cells)
            seen = 1;
        return seen;
    });
    return seen;
}

// Every named character (a group's members), present or not, each at its
// placement's point, as the zone placed it.
int16_t spawn_creature_fn(script_object& script, int16_t a, int line)
{
    // Walks the named slots directly instead of using for_each_present, because absent characters
    // are exactly the ones to spawn; -1 is passed as spawn_creature's second argument.
    named_chars named;
    if (!chars_named_by(script, a, false, named)) {
        builtin_error(script, unary_error, line);
        return 0;
    }
    // Only the last member's success survives. A group whose last spawn fails answers 0 even if
    // earlier members appeared.
    int16_t result = 0;
    for (int k = 0; k < named.count; ++k)
        result = spawn_creature(named.slots[k], -1) ? 1 : 0;
    return result;
}

// As spawn_creature; the running script's owner becomes the summoner.
int16_t summon_creature_fn(script_object& script, int16_t a, int line)
{
    // The summoner is set only after a spawn that reported success. It also needs resolve_char to
    // give a slot and the running script to be a creature script, since only then is script.owner
    // a character.
    const int16_t spawned = spawn_creature_fn(script, a, line);
    const int ch = resolve_char(script, a);
    if (spawned != 0 && ch >= 0 && script.kind == script_kind_creature)
        chars[ch].summon_owner = script.owner;
    return spawned;
}

int16_t dist_to_char(script_object& script, int16_t a, int line)
{
    // The distance is measured from the script owner's point, so any script whose owner gives no
    // point is reported as a call error.
    world_point from{};
    const int ch = resolve_char(script, a);
    if (ch < 0 || !script_owner_point(script, from)) {
        builtin_error(script, unary_error, line);
        return 0;
    }
    return static_cast<int16_t>(cell_distance(from, char_centre(chars[ch])));
}

// Object scripts search from the object and creature scripts from the creature. Any other script
// kind is an error answering -1 rather than 0, so "nobody" and "error" can look alike to the
// script.
int16_t nearest_of_kind(script_object& script, int16_t range, int kind, int line)
{
    if (script.kind == script_kind_object)
        return static_cast<int16_t>(nearest_character_to_object(script.owner, range, kind, true));
    if (script.kind != script_kind_creature) {
        builtin_error(script, unary_error, line);
        return -1;
    }
    return static_cast<int16_t>(get_nearest_char(script.owner, range, kind));
}

// Binding the kind as a template argument gives each kind a plain function with the unary_body
// shape that the row table needs.
template <int Kind>
int16_t nearest_char(script_object& script, int16_t range, int line)
{
    return nearest_of_kind(script, range, Kind, line);
}

// Present characters within range that the owner sees, on its side or not.
int16_t count_nearby(script_object& script, int16_t range, bool hostile, int line)
{
    // me is the owner's slot for a creature; for an object it is offset by builtin_group_base, the
    // same offset approach_object uses when it names an object as a target. The offset number is
    // also what are_hostile is asked about.
    world_point from{};
    if (!script_owner_point(script, from)) {
        builtin_error(script, unary_error, line);
        return 0;
    }
    const int me = script.kind == script_kind_creature ? script.owner : builtin_group_base + script.owner;
    int16_t count = 0;
    for (int i = 0; i < char_count; ++i) {
        // Skipping i == me keeps a creature from counting itself. The range test is inclusive, so
        // with range 3 a character exactly 3 cells away is counted.
        if (i == me || !char_in_play(i) || cell_distance(from, char_centre(chars[i])) > range)
            continue;
        // For a creature the owner must see the character; for an object the character must see
        // the object's area instead.
        const bool seen = script.kind == script_kind_creature ? can_see_char(script.owner, i)
                                                              : char_can_see_thing(i, script_owner_object(script)->pos.world_area);
        // The hostile flag picks the side: friends_nearby counts those for which are_hostile is
        // false, and enemies_nearby counts those for which it is true.
        if (seen && are_hostile(i, me) == hostile)
            ++count;
    }
    return count;
}

int16_t friends_nearby(script_object& script, int16_t range, int line)
{
    return count_nearby(script, range, false, line);
}

int16_t enemies_nearby(script_object& script, int16_t range, int line)
{
    return count_nearby(script, range, true, line);
}

// --- Two arguments ---

int16_t dist_to_nav_point(script_object& script, int16_t a, int16_t b, int line)
{
    // Measures from the character's centre to the waypoint cell's centre in the current layer.
    const int ch = resolve_char(script, a);
    const waypoint* w = waypoint_at(b);
    if (ch < 0 || w == nullptr) {
        builtin_error(script, binary_error, line);
        return 0;
    }
    return static_cast<int16_t>(cell_distance(char_centre(chars[ch]), cell_centre(w->x, w->y)));
}

int16_t can_detect_char(script_object& script, int16_t a, int16_t range, int line)
{
    world_point from{};
    const int ch = resolve_char(script, a);
    if (ch < 0 || !script_owner_point(script, from)) {
        builtin_error(script, binary_error, line);
        return 0;
    }
    // A target out of play or beyond range is an ordinary 0, not an error.
    if (!char_in_play(ch) || cell_distance(from, char_centre(chars[ch])) > range)
        return 0;
    // The direction of sight differs by script kind: a creature owner must see the target, while
    // for an object owner the target must see the object's area.
    if (script.kind == script_kind_creature)
        return char_can_see_rect(script.owner, chars[ch].pos.world_area) ? 1 : 0;
    return char_can_see_thing(ch, script_owner_object(script)->pos.world_area) ? 1 : 0;
}

int16_t party_near_nav(script_object& script, int16_t a, int16_t range, int line)
{
    const waypoint* w = waypoint_at(a);
    if (w == nullptr) {
        builtin_error(script, binary_error, line);
        return 0;
    }
    // Party members are the first party_slot_count character slots. The answer is 1 as soon as one
    // member in play is within range (inclusive), else 0.
    for (int p = 0; p < party_slot_count; ++p)
        if (char_in_play(p) && cell_distance(char_centre(chars[p]), cell_centre(w->x, w->y)) <= range)
            return 1;
    return 0;
}

// Nothing for a character without a start.
int16_t return_to_start(script_object& script, int16_t a, int16_t, int line)
{
    // The third argument is ignored. A busy member or one for whom char_start_point finds no start
    // contributes 0 and is not moved.
    return for_each_present(script, a, binary_error, line, 0, [](int ch) -> int16_t {
        world_point start{};
        if (char_is_busy(ch) || !char_start_point(chars[ch], start))
            return 0;
        return start_creature_move_to(ch, true, move_mode_straight_or_path, true, -1, start.x, start.y) ? 1 : 0;
    });
}

// Carried items of type a in the party's packs become type b.
int16_t swap_item_to_item(script_object& script, int16_t a, int16_t b, int line)
{
    // Both item types are checked before anything changes. Every matching item in every party
    // slot's items is retyped, in play or not, and the answer is 1 if at least one changed.
    if (!kelmor::in_range(a, 0, item_type_count - 1) || !kelmor::in_range(b, 0, item_type_count - 1)) {
        builtin_error(script, binary_error, line);
        return 0;
    }
    int16_t changed = 0;
    for (int p = 0; p < party_slot_count; ++p)
        for (item_instance& item : chars[p].items)
            if (item.type == a) {
                item.type = b;
                changed = 1;
            }
    return changed;
}

int16_t char_can_see_char(script_object& script, int16_t a, int16_t b, int line)
{
    // The target is resolved once; each present member named by a is then asked whether it sees
    // the target's area, and the last member's answer is returned.
    const int target = resolve_char(script, b);
    if (target < 0) {
        builtin_error(script, binary_error, line);
        return 0;
    }
    return for_each_present(script, a, binary_error, line, 0, [&](int ch) -> int16_t {
        return char_can_see_rect(ch, chars[target].pos.world_area) ? 1 : 0;
    });
}

// --- Three arguments ---

int16_t follow_path_fn(script_object& script, int16_t a, int16_t path, int16_t, int line)
{
    // The path index must lie in 0..script_path_count-1. Each present member then starts the same
    // path at step 0, and the third argument is ignored.
    if (!kelmor::in_range(path, 0, script_path_count - 1)) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    return for_each_present(script, a, trinary_error, line, 0,
                            [&](int ch) -> int16_t { return follow_path(ch, path, 0) ? 1 : 0; });
}

int16_t approach_char(script_object& script, int16_t a, int16_t b, int16_t distance, int line)
{
    // A member that is busy or already within distance of the target (inclusive) is left alone and
    // gives 0. With distance 2, a member 2 cells away does not move.
    const int target = resolve_char(script, b);
    if (target < 0) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    return for_each_present(script, a, trinary_error, line, 0, [&](int ch) -> int16_t {
        if (char_is_busy(ch) || cell_distance(char_centre(chars[ch]), char_centre(chars[target])) <= distance)
            return 0;
        return move_next_to_target(ch, target) ? 1 : 0;
    });
}

int16_t approach_object(script_object& script, int16_t a, int16_t b, int16_t distance, int line)
{
    // The object must exist, have a type of 0 or more and lie on the current layer. Its centre
    // uses integer halves, so left 512 and right 767 give x 639.
    const zone_object* o = zone_object_at(b);
    if (o == nullptr || o->type < 0 || o->pos.layer != world.current_layer) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    const world_rect& r = o->pos.world_area;
    const world_point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return for_each_present(script, a, trinary_error, line, 0, [&](int ch) -> int16_t {
        if (char_is_busy(ch) || cell_distance(char_centre(chars[ch]), at) <= distance)
            return 0;
        // The object is named as a move target by adding builtin_group_base to its number.
        return move_next_to_target(ch, builtin_group_base + b) ? 1 : 0;
    });
}

// Unless busy and within the distance, a walk toward the point.
int16_t walk_toward(int ch, world_point at, int distance)
{
    // move_to_loc passes -1 here, so for it the distance test never holds for a distance from zero
    // up, and only being busy stops the walk.
    if (char_is_busy(ch) || cell_distance(char_centre(chars[ch]), at) <= distance)
        return 0;
    return start_creature_move_to(ch, true, move_mode_straight_or_path, true, -1, at.x, at.y) ? 1 : 0;
}

int16_t approach_nav_point(script_object& script, int16_t a, int16_t b, int16_t distance, int line)
{
    // The waypoint is read from the current layer, and its cell centre is shared by every member.
    const waypoint* w = waypoint_at(b);
    if (w == nullptr) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    const world_point at = cell_centre(w->x, w->y);
    return for_each_present(script, a, trinary_error, line, 0,
                            [&](int ch) -> int16_t { return walk_toward(ch, at, distance); });
}

int16_t move_to_loc(script_object& script, int16_t a, int16_t x, int16_t y, int line)
{
    // Both cells must lie in 0..zone_cells-1 before any member walks.
    if (!kelmor::in_range(x, 0, zone_cells - 1) || !kelmor::in_range(y, 0, zone_cells - 1)) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    const world_point at = cell_centre(x, y);
    return for_each_present(script, a, trinary_error, line, 0,
                            [&](int ch) -> int16_t { return walk_toward(ch, at, -1); });
}

int16_t maintain_dist_fn(script_object& script, int16_t a, int16_t b, int16_t distance, int line)
{
    const int target = resolve_char(script, b);
    if (target < 0) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    // The target's centre is taken once before the loop, so every member keeps its distance from
    // the same point.
    const world_point at = char_centre(chars[target]);
    return for_each_present(script, a, trinary_error, line, 0, [&](int ch) -> int16_t {
        return maintain_dist_to_char(ch, distance, at.x, at.y) ? 1 : 0;
    });
}

int16_t flee_char_fn(script_object& script, int16_t a, int16_t thing, int16_t distance, int line)
{
    // The thing is validated once up front. Each present member then flees it, with distance and
    // false passed on unchanged.
    if (!thing_is_valid(thing)) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    return for_each_present(script, a, trinary_error, line, 0,
                            [&](int ch) -> int16_t { return flee_char(ch, thing, distance, false) ? 1 : 0; });
}

int16_t get_foe_target(script_object& script, int16_t a, int16_t range, int16_t, int line)
{
    // `none` is -1 here, so a bad or memberless argument answers -1. Each present member's target
    // is overwritten with whatever look_for_foes returned, including a failed search.
    return for_each_present(script, a, trinary_error, line, -1, [&](int ch) -> int16_t {
        const int found = look_for_foes(ch, range, want_foes, false, nullptr);
        chars[ch].target = static_cast<int16_t>(found);
        return static_cast<int16_t>(found);
    });
}

// The friend target is kept in the script word at 6532.
int16_t get_friendly_target(script_object& script, int16_t a, int16_t range, int16_t, int line)
{
    return for_each_present(script, a, trinary_error, line, -1, [&](int ch) -> int16_t {
        const int found = look_for_foes(ch, range, want_friends, false, nullptr);
        chars[ch].script_word_6532 = static_cast<int16_t>(found);
        return static_cast<int16_t>(found);
    });
}

// Unlike move_to_loc, x and y are not range-checked here; cell_centre still converts them.
int16_t dist_to_zone_loc(script_object& script, int16_t a, int16_t x, int16_t y, int line)
{
    const int ch = resolve_char(script, a);
    if (ch < 0) {
        builtin_error(script, trinary_error, line);
        return 0;
    }
    return static_cast<int16_t>(cell_distance(char_centre(chars[ch]), cell_centre(x, y)));
}

// Each row pairs a function's number within the one-argument set with its body. Numbers are per
// table, so unary 21 and binary 21 are different functions.
constexpr body_row<unary_body> unary_list[] = {
    {16, can_see_char_fn},
    {17, spawn_creature_fn},
    {21, dist_to_char},
    {22, nearest_char<nearest_any>},
    {23, nearest_char<nearest_friendly>},
    {24, nearest_char<nearest_hostile>},
    {25, nearest_char<nearest_like>},
    {26, nearest_char<nearest_hate>},
    {27, nearest_char<nearest_party>},
    {28, summon_creature_fn},
    {40, friends_nearby},
    {41, enemies_nearby},
};

// Two-argument functions by number.
constexpr body_row<binary_body> binary_list[] = {
    {7, dist_to_nav_point}, {9, can_detect_char},    {10, party_near_nav},
    {20, return_to_start},  {21, swap_item_to_item}, {22, char_can_see_char},
};

// Three-argument functions by number; the unused third argument of get_foe_target and
// get_friendly_target still fills the shape.
constexpr body_row<trinary_body> trinary_list[] = {
    {20, follow_path_fn},     {21, approach_char},  {22, approach_object},  {23, approach_nav_point},
    {24, move_to_loc},        {25, maintain_dist_fn}, {26, flee_char_fn},   {27, get_foe_target},
    {28, get_friendly_target}, {29, dist_to_zone_loc},
};

} // namespace

// Exports each table as its first row and std::size's element count.
const body_rows<unary_body> movement_unary_rows{unary_list, std::size(unary_list)};
const body_rows<binary_body> movement_binary_rows{binary_list, std::size(binary_list)};
const body_rows<trinary_body> movement_trinary_rows{trinary_list, std::size(trinary_list)};
