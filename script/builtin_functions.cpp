// Bodies of the built-in functions that are built, and their tables by row.
// The dispatchers (builtin_dispatch.cpp) check the rows' script kinds first.
#include "script/builtin_support.h"
#include "script/builtins.h"
#include "script/dialogue.h"
#include "world/message_log.h"
#include "world/byte_layout.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/settings_record.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

// A zone whose entry in world.zone_states equals this value counts as cleared for zone_clear; any
// other state reads as not cleared.
constexpr int16_t zone_state_cleared = 3;
constexpr int equipped_slot_count = 16;
constexpr int memory_cell_count = 10;
constexpr int zone_layer_count = 2;
// The item type of the tools that open locks and disarm traps.

int current_layer_index()
{
    // Any layer value other than 1 maps to index 0, so the result always indexes one of the two
    // entries of a zone's layers. For example, a current_layer of 5 or -1 gives 0, and only 1
    // gives 1.
    return world.current_layer == 1 ? 1 : 0;
}

// --- Zero-argument functions ---

int16_t current_unlock_strength(script_object&, int)
{
    return -1;
}

// A random party slot whose member is present and in use; -1 when there is
// none (the draw would never end).
int16_t random_party_member(script_object&, int)
{
    // The first pass checks that at least one slot is active before the random draw, so the draw
    // loop below always finds a member and ends.
    bool any = false;
    for (int i = 0; i < party_slot_count; ++i)
        any = any || creature_is_active(chars[i]);
    if (!any)
        return -1;
    for (;;) {
        // Each draw is uniform over all slots, including empty ones. Misses just draw again, so
        // with one active member out of four, about one draw in four returns.
        const int i = game_rand() % party_slot_count;
        if (creature_is_active(chars[i]))
            return static_cast<int16_t>(i);
    }
}

int16_t is_group(script_object&, int)
{
    // Only exploring mode gives 1; combat and every other mode give 0.
    return game_mode == game_mode_exploring ? 1 : 0;
}

int16_t is_combat(script_object&, int)
{
    return game_mode == game_mode_combat ? 1 : 0;
}

int16_t get_crime_level(script_object&, int)
{
    // A zone index at or past world_zone_count reads as crime level 0 instead of indexing past
    // crime_level.
    return world.current_zone_index < world_zone_count ? world.crime_level[world.current_zone_index] : 0;
}

int16_t coins_amount(script_object&, int)
{
    // The coin count is narrowed to the script's 16-bit word, so totals beyond the int16_t range
    // don't come through unchanged.
    return static_cast<int16_t>(world.coins);
}

int16_t get_current_tick(script_object&, int)
{
    // Scripts compare these values with tick_difference, which treats the counter as wrapping at
    // 10000.
    return static_cast<int16_t>(world.current_tick);
}

// The personality the conversation was started with (dialogue scripts only).
int16_t current_personality(script_object&, int)
{
    return talk_personality;
}

int16_t current_zone(script_object&, int)
{
    return static_cast<int16_t>(world.current_zone_index);
}

// Cells from the owner to the nearest party member.
int16_t dist_to_party(script_object& script, int)
{
    // An owner with no point on the map, or no owner at all, gives distance 0.
    world_point p{};
    if (!script_owner_point(script, p))
        return 0;
    // party_dist_to_nav works in 256ths of a cell, and integer division truncates the result. For
    // example, 640 becomes 2 cells.
    return static_cast<int16_t>(party_dist_to_nav(p.x, p.y) / 256);
}

// A character walking, attacking or animating; an object animating.
int16_t am_i_doing_action(script_object& script, int)
{
    // A character owner is busy whenever its action_kind is nonzero. Object owners and missing
    // owners fall through to the animation check.
    if (const char_record* c = script_owner_char(script))
        return c->action_kind != 0 ? 1 : 0;
    const zone_object* o = script_owner_object(script);
    // An object counts as busy only while it has an animation kind set that has not yet finished.
    // A missing owner gives 0.
    return o != nullptr && o->anim.kind != 0 && o->anim.finished == 0 ? 1 : 0;
}

// A present character of the other side.
int16_t target_ok(script_object& script, int)
{
    // The target index is range-checked before it indexes chars, so -1 or a stale large value
    // gives 0 rather than a read past the array.
    const char_record* c = script_owner_char(script);
    if (c == nullptr || !kelmor::in_range(c->target, 0, char_count - 1))
        return 0;
    // Hostility is checked between the target and the owner's own slot. A present ally as target
    // still gives 0.
    return creature_is_present(chars[c->target]) && are_hostile(c->target, c->slot) ? 1 : 0;
}

// 0 for an owner without a start.
int16_t my_dist_from_start(script_object& script, int)
{
    const char_record* c = script_owner_char(script);
    world_point start{};
    if (c == nullptr || !char_start_point(*c, start))
        return 0;
    // The distance is in whole cells, measured from the owner's current position to the start
    // point that char_start_point filled in.
    return static_cast<int16_t>(cell_distance(world_point{c->pos.x, c->pos.y}, start));
}

// The friend target is the script word at 6532 (-1 none).
int16_t get_friend_target(script_object& script, int)
{
    const char_record* c = script_owner_char(script);
    // Owners that are not characters get -1, the same value as "no friend target".
    return c != nullptr ? c->script_word_6532 : -1;
}

int16_t friendly_target_ok(script_object& script, int)
{
    // This reuses get_friend_target, so a non-character owner yields -1 and fails the range check.
    // Unlike target_ok, there is no hostility test, only range and presence.
    const int t = get_friend_target(script, 0);
    return kelmor::in_range(t, 0, char_count - 1) && creature_is_present(chars[t]) ? 1 : 0;
}

int16_t cutscene_can_proceed(script_object&, int)
{
    // The cutscene may go on only when visible_activity_pending reports nothing under way.
    return visible_activity_pending() ? 0 : 1;
}

int16_t my_current_message(script_object& script, int)
{
    // A character's current_message comes first. Only owners that are not characters fall back to
    // the object's pending_message, and -1 means neither kind of owner.
    if (const char_record* c = script_owner_char(script))
        return c->current_message;
    const zone_object* o = script_owner_object(script);
    return o != nullptr ? o->pending_message : -1;
}

int16_t my_number(script_object& script, int)
{
    // This is the raw owner number, with no check that it names a character or an object.
    return script.owner;
}

int16_t my_loc_x(script_object& script, int)
{
    // The coordinate is a cell, not the finer position. Without an owner the result is 0, which
    // can't be told apart from cell 0.
    if (const char_record* c = script_owner_char(script))
        return static_cast<int16_t>(c->pos.cell_x);
    const zone_object* o = script_owner_object(script);
    return o != nullptr ? static_cast<int16_t>(o->pos.cell_x) : 0;
}

int16_t my_loc_y(script_object& script, int)
{
    if (const char_record* c = script_owner_char(script))
        return static_cast<int16_t>(c->pos.cell_y);
    const zone_object* o = script_owner_object(script);
    return o != nullptr ? static_cast<int16_t>(o->pos.cell_y) : 0;
}

int16_t get_target(script_object& script, int)
{
    const char_record* c = script_owner_char(script);
    // A non-character owner yields -1.
    return c != nullptr ? c->target : -1;
}

int16_t my_group(script_object& script, int)
{
    // The owner number is passed straight to what_group_in, whatever kind of owner it is.
    return static_cast<int16_t>(what_group_in(script.owner));
}

int16_t who_shot_me(script_object& script, int)
{
    const char_record* c = script_owner_char(script);
    return c != nullptr ? c->who_shot_me : -1;
}

int16_t my_ap(script_object& script, int)
{
    // Outside combat every owner reports 10 action points, whatever it actually holds.
    if (game_mode != game_mode_combat)
        return 10;
    const char_record* c = script_owner_char(script);
    // Action points are held in thousandths, and division truncates. For example, 3500 reports 3.
    // A non-character owner in combat reports 0.
    return c != nullptr ? static_cast<int16_t>(c->action_points / 1000) : 0;
}

int16_t on_which_layer(script_object&, int)
{
    // This returns the raw layer value, unlike current_layer_index, which folds it to 0 or 1.
    return static_cast<int16_t>(world.current_layer);
}

// --- One-argument functions ---

// The character of a character argument, or null after the unary call error.
char_record* unary_char(script_object& script, int16_t a, int line)
{
    // resolve_char returns a negative number when the argument names no character. The error
    // carries the script line, and callers must test for null.
    const int ch = resolve_char(script, a);
    if (ch < 0) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return nullptr;
    }
    return &chars[ch];
}

zone_object* unary_object(script_object& script, int16_t a, int line)
{
    // The argument is taken as an object number. A miss logs the unary error and returns null.
    zone_object* o = zone_object_at(a);
    if (o == nullptr)
        builtin_error(script, " Error: Function call error (unary) in line ", line);
    return o;
}

// A plain read of one field of the character argument.
template <int16_t char_record::*Field>
int16_t char_field(script_object& script, int16_t a, int line)
{
    const char_record* c = unary_char(script, a, line);
    return c != nullptr ? c->*Field : 0;
}

// Unlike unary_char, a failed lookup here logs nothing. It just gives 0, as does an inactive
// character.
int16_t char_ok(script_object& script, int16_t a, int)
{
    const int ch = resolve_char(script, a);
    return ch >= 0 && creature_is_active(chars[ch]) ? 1 : 0;
}

int16_t what_group_in_fn(script_object& script, int16_t a, int line)
{
    const char_record* c = unary_char(script, a, line);
    // An unresolved character gives -1 after the error is logged.
    return c != nullptr ? static_cast<int16_t>(what_group_in(c->slot)) : -1;
}

int16_t num_chars_in_group_fn(script_object&, int16_t a, int)
{
    // The group number goes to num_chars_in_group unchecked.
    return static_cast<int16_t>(num_chars_in_group(a));
}

int16_t object_type(script_object& script, int16_t a, int line)
{
    // A missing object gives -1 after the error.
    const zone_object* o = unary_object(script, a, line);
    return o != nullptr ? o->type : -1;
}

int16_t creature_type_fn(script_object& script, int16_t a, int line)
{
    // An unresolved character gives -1. An inactive one only gets a log line and still returns its
    // stored type.
    const char_record* c = unary_char(script, a, line);
    if (c == nullptr)
        return -1;
    if (!creature_is_active(*c))
        add_string_to_log("Error: Called for creature type of dead creature.", log_kind_normal);
    return c->type;
}

int16_t has_spec_item(script_object&, int16_t a, int)
{
    // An out-of-range index gives 0 with a warning instead of reading past special_items.
    if (!kelmor::in_range(a, 0, special_item_count - 1)) {
        add_string_to_log("Error: Special item out of range.", log_kind_warning);
        return 0;
    }
    return static_cast<int16_t>(world.special_items[a]);
}

int16_t pay_coins(script_object&, int16_t a, int)
{
    // Payment is all or nothing. With 50 coins, asking for 80 returns 0 and takes nothing, while
    // asking for 30 leaves 20 and returns 1.
    if (world.coins < a)
        return 0;
    change_coins(-a);
    return 1;
}

int16_t zone_clear(script_object&, int16_t a, int)
{
    // An argument of -1 means the current zone. Any other value is used as a zone number and then
    // range-checked.
    const int zone = a == -1 ? world.current_zone_index : a;
    if (!kelmor::in_range(zone, 0, world_zone_count - 1)) {
        add_string_to_log("Error: Zone out of range.", log_kind_warning);
        return 0;
    }
    return world.zone_states[zone] == zone_state_cleared ? 1 : 0;
}

int16_t get_stat_total_fn(script_object& script, int16_t a, int line)
{
    // Only stat indices below creature_stat_count reach get_stat_total. Others log the error and
    // give 0.
    if (!kelmor::in_range(a, 0, creature_stat_count - 1)) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return 0;
    }
    return get_stat_total(a);
}

int16_t get_highest_stat_fn(script_object& script, int16_t a, int line)
{
    // This uses the same range rule as get_stat_total_fn.
    if (!kelmor::in_range(a, 0, creature_stat_count - 1)) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return 0;
    }
    return get_highest_stat(a);
}

int16_t party_has_item_fn(script_object&, int16_t a, int)
{
    // The false argument only asks whether the item is present. take_all_of_item passes true to
    // remove one each call.
    return party_has_item(a, false) ? 1 : 0;
}

// One at a time until none is left; at most every carried slot of the party.
int16_t take_all_of_item(script_object&, int16_t a, int)
{
    int16_t taken = 0;
    // The cap of every party slot times every carried item bounds the loop even if removal never
    // makes party_has_item false. The count of calls that succeeded is returned.
    while (taken < party_slot_count * char_item_count && party_has_item(a, true))
        ++taken;
    return taken;
}

int16_t party_has_item_equip(script_object&, int16_t a, int)
{
    // Only active party members are searched, and only the first equipped_slot_count item slots
    // count as equipped.
    for (int p = 0; p < party_slot_count; ++p) {
        if (!creature_is_active(chars[p]))
            continue;
        // The a >= 0 test means a negative item type never matches any slot.
        for (int slot = 0; slot < equipped_slot_count; ++slot)
            if (chars[p].items[slot].type == a && a >= 0)
                return 1;
    }
    return 0;
}

int16_t num_of_item_fn(script_object&, int16_t a, int)
{
    return num_of_item(a);
}

int16_t creature_on_obj_fn(script_object& script, int16_t a, int line)
{
    const zone_object* o = unary_object(script, a, line);
    // The lookup uses the object's world_area. A missing object gives -1.
    return o != nullptr ? static_cast<int16_t>(creature_on_obj(o->pos.world_area)) : -1;
}

int16_t get_obj_num_tools_needed_fn(script_object& script, int16_t a, int line)
{
    // The object is checked first, then the object number itself is passed to
    // get_obj_num_tools_needed. A missing object gives 0.
    return unary_object(script, a, line) != nullptr ? static_cast<int16_t>(get_obj_num_tools_needed(a)) : 0;
}

int16_t pc_can_disarm_obj(script_object& script, int16_t a, int line)
{
    if (unary_object(script, a, line) == nullptr)
        return 0;
    // This compares the party's count of tool items with the number needed. For example, 2 tools
    // against 3 needed gives 0.
    return num_of_item(tool_item_type) >= get_obj_num_tools_needed(a) ? 1 : 0;
}

int16_t char_in_party_fn(script_object&, int16_t a, int)
{
    return static_cast<int16_t>(char_in_party(a));
}

// Memory cells: ten words of each character (its placement's words) and of
// each object.
int16_t get_memory_cell(script_object& script, int16_t a, int line)
{
    // The cell index is limited to 0..9 before either array is read.
    if (!kelmor::in_range(a, 0, memory_cell_count - 1)) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return 0;
    }
    // A character's cells are its spawn_words. An object's come from object_memory_cell, and an
    // owner that is neither gives 0.
    if (const char_record* c = script_owner_char(script))
        return c->spawn_words[a];
    const zone_object* o = script_owner_object(script);
    return o != nullptr ? object_memory_cell(*o, a) : 0;
}

int16_t get_attack_bonus(script_object& script, int16_t a, int line)
{
    // The bonus read is the character's script word at 6536.
    const char_record* c = unary_char(script, a, line);
    return c != nullptr ? c->script_word_6536 : 0;
}

int16_t party_dist_to_nav_fn(script_object& script, int16_t a, int line)
{
    // The waypoint index is range-checked against waypoint_count, and the waypoint is taken from
    // the current layer's list.
    if (!kelmor::in_range(a, 0, waypoint_count - 1)) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return 0;
    }
    const waypoint& w = current_zone_data.layers[current_layer_index()].waypoints[a];
    // The waypoint cell is turned into a finer point at the cell's centre. Cell (3, 5) becomes
    // (896, 1408), and the distance comes back divided by 256, in cells.
    return static_cast<int16_t>(party_dist_to_nav(w.x * 256 + 128, w.y * 256 + 128) / 256);
}

int16_t run_hardcode(script_object&, int16_t a, int)
{
    // Nothing happens while entry_counter, read as a 16-bit value, is positive.
    if (static_cast<int16_t>(world.entry_counter) > 0)
        return 0;
    // Code 1 awards medal 8 when lowest_difficulty is at least 2. Code 2 awards medal 9 when it is
    // at least 3. The function always returns 0.
    if (a == 1 && world.lowest_difficulty >= 2)
        award_medal(8);
    else if (a == 2 && world.lowest_difficulty >= 3)
        award_medal(9);
    return 0;
}

int16_t char_loc_x(script_object& script, int16_t a, int line)
{
    const char_record* c = unary_char(script, a, line);
    return c != nullptr ? static_cast<int16_t>(c->pos.cell_x) : 0;
}

int16_t char_loc_y(script_object& script, int16_t a, int line)
{
    const char_record* c = unary_char(script, a, line);
    return c != nullptr ? static_cast<int16_t>(c->pos.cell_y) : 0;
}

int16_t get_obj_tool_difficulty(script_object& script, int16_t a, int line)
{
    const zone_object* o = unary_object(script, a, line);
    // A missing object gives 0.
    return o != nullptr ? static_cast<int16_t>(o->tool_difficulty) : 0;
}

// Levels below 0 count as level 0.
int16_t trap_lev_to_xp_lev(script_object&, int16_t a, int)
{
    // The result is a plain table lookup. For example, level 5 reads table[5] and gives 12, and
    // every level from 20 up gives 30.
    static constexpr int16_t table[20] = {4, 4, 4, 5, 7, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 30};
    if (a < 0)
        return table[0];
    return a < 20 ? table[a] : 30;
}

int16_t random_group_member(script_object& script, int16_t a, int line)
{
    // The group number is range-checked here before group_random_member is called. A bad one gives
    // -1.
    if (!kelmor::in_range(a, 0, creature_group_count - 1)) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return -1;
    }
    return static_cast<int16_t>(group_random_member(a));
}

// --- Two-argument functions ---

// get_sdf, get_flag and gf.
int16_t get_sdf_fn(script_object& script, int16_t a, int16_t b, int line)
{
    // Both the group and the index are range-checked. A failure logs the SDF error with the line
    // and yields -1.
    if (!kelmor::in_range(a, 0, sdf_group_count - 1) || !kelmor::in_range(b, 0, sdf_index_count - 1)) {
        builtin_error(script, " Error: Bad SDF in line ", line);
        return -1;
    }
    return static_cast<int16_t>(get_sdf(a, b));
}

int16_t char_in_group_fn(script_object& script, int16_t a, int16_t b, int)
{
    // The first argument is the character and the second the group. An unresolved character gives
    // 0 without logging.
    const int ch = resolve_char(script, a);
    return ch >= 0 && char_in_group(b, ch) ? 1 : 0;
}

// The tick counter wraps at 10000.
int16_t tick_difference(script_object&, int16_t a, int16_t b, int)
{
    // A later tick that is numerically smaller has wrapped. For example, a=9990 and b=15 gives
    // 15-9990+10000 = 25, and equal ticks give 0.
    return static_cast<int16_t>(b < a ? b - a + 10000 : b - a);
}

int16_t get_char_status(script_object& script, int16_t a, int16_t b, int line)
{
    const int ch = resolve_char(script, a);
    // Both the character and the status index are checked before chars[ch].status is read.
    if (ch < 0 || !kelmor::in_range(b, 0, char_status_count - 1)) {
        builtin_error(script, " Error: Function call error (binary) in line ", line);
        return 0;
    }
    return chars[ch].status[b];
}

int16_t get_stat_fn(script_object& script, int16_t a, int16_t b, int line)
{
    const int ch = resolve_char(script, a);
    // Only stat numbers 0 to 99 are passed on to get_stat. Others log the binary error and give 0.
    if (ch < 0 || !kelmor::in_range(b, 0, 99)) {
        builtin_error(script, " Error: Function call error (binary) in line ", line);
        return 0;
    }
    return get_stat(chars[ch], b);
}

// --- Three-argument functions ---

int16_t get_ran_fn(script_object&, int16_t a, int16_t b, int16_t c, int)
{
    // The three arguments go to get_ran unchanged.
    return get_ran(a, b, c);
}

// get_terrain and get_floor: a cell of a layer of the current zone.
const layer_map* cell_layer(script_object& script, int16_t layer, int16_t x, int16_t y, int line)
{
    // The check covers the layer and both coordinates. Callers index terrain and floor with x and
    // y only after getting a non-null pointer.
    if (!kelmor::in_range(layer, 0, zone_layer_count - 1) || !kelmor::in_range(x, 0, zone_cells - 1) ||
        !kelmor::in_range(y, 0, zone_cells - 1)) {
        builtin_error(script, " Error: Function call error (trinary) in line ", line);
        return nullptr;
    }
    return &current_zone_data.layers[layer];
}

int16_t get_terrain(script_object& script, int16_t layer, int16_t x, int16_t y, int line)
{
    const layer_map* m = cell_layer(script, layer, x, y, line);
    // Bad coordinates or layer give -1.
    return m != nullptr ? m->terrain[x][y] : -1;
}

int16_t get_floor(script_object& script, int16_t layer, int16_t x, int16_t y, int line)
{
    const layer_map* m = cell_layer(script, layer, x, y, line);
    // This follows the same rule as get_terrain.
    return m != nullptr ? m->floor[x][y] : -1;
}

// Each entry pairs a row number with its body. The numbers match the zero-argument rows named in
// builtin_keywords.cpp.
constexpr body_row<zero_arg_body> zero_arg_list[] = {
    {1, current_unlock_strength}, {2, random_party_member}, {3, is_group},    {4, is_combat},
    {5, get_crime_level},         {6, coins_amount},        {7, get_current_tick}, {8, current_personality}, {9, current_zone},
    {10, dist_to_party},          {11, am_i_doing_action},
    {12, my_current_message},     {13, my_number},          {14, my_loc_x},   {15, my_loc_y},
    {20, target_ok},              {21, get_target},         {22, my_group},   {23, my_dist_from_start},
    {24, friendly_target_ok},     {25, who_shot_me},        {26, my_ap},      {27, get_friend_target},
    {31, cutscene_can_proceed},   {32, on_which_layer},
};

// The row numbers match the unary keyword rows. Rows 3, 8, 9, 10, 14, 31, 49, 50 and 51 read
// single character fields; row 49 (get_summon_level) reads summon_counter.
constexpr body_row<unary_body> unary_list[] = {
    {0, char_ok},
    {1, what_group_in_fn},
    {2, num_chars_in_group_fn},
    {3, char_field<&char_record::attitude>},
    {4, object_type},
    {5, creature_type_fn},
    {6, has_spec_item},
    {7, get_stat_total_fn},
    {8, char_field<&char_record::courage>},
    {9, char_field<&char_record::strategy>},
    {10, char_field<&char_record::aggression>},
    {11, pay_coins},
    {12, party_has_item_fn},
    {13, take_all_of_item},
    {14, char_field<&char_record::level>},
    {15, zone_clear},
    {18, creature_on_obj_fn},
    {19, party_has_item_equip},
    {20, get_memory_cell},
    {29, get_attack_bonus},
    {30, party_dist_to_nav_fn},
    {31, char_field<&char_record::vitality>},
    {32, char_loc_x},
    {33, char_loc_y},
    {34, run_hardcode},
    {49, char_field<&char_record::summon_counter>},
    {50, char_field<&char_record::health>},
    {51, char_field<&char_record::max_health>},
    {52, num_of_item_fn},
    {53, get_obj_tool_difficulty},
    {54, get_obj_num_tools_needed_fn},
    {55, pc_can_disarm_obj},
    {56, get_highest_stat_fn},
    {57, char_in_party_fn},
    {58, trap_lev_to_xp_lev},
    {59, random_group_member},
};

// Rows 0, 2 and 8 are get_sdf, get_flag and gf in the keyword table, and all three share one body.
constexpr body_row<binary_body> binary_list[] = {
    {0, get_sdf_fn}, {1, char_in_group_fn}, {2, get_sdf_fn}, {3, tick_difference},
    {6, get_char_status}, {8, get_sdf_fn}, {11, get_stat_fn},
};

// Rows 3 and 4 share the checks in cell_layer.
constexpr body_row<trinary_body> trinary_list[] = {
    {0, get_ran_fn},
    {3, get_terrain},
    {4, get_floor},
};

} // namespace

// The zero-argument table is built from its list alone. The other three tables add the movement
// rows after their own rows are placed.
std::array<zero_arg_body, zero_arg_function_rows> zero_arg_functions =
    make_body_table<zero_arg_body, zero_arg_function_rows>(zero_arg_list);
// The lambda runs once, at static initialization, so the table is complete before any script runs.
std::array<unary_body, unary_function_rows> unary_functions = [] {
    auto table = make_body_table<unary_body, unary_function_rows>(unary_list);
    add_body_rows(table, movement_unary_rows);
    return table;
}();
std::array<binary_body, binary_function_rows> binary_functions = [] {
    auto table = make_body_table<binary_body, binary_function_rows>(binary_list);
    add_body_rows(table, movement_binary_rows);
    return table;
}();
std::array<trinary_body, trinary_function_rows> trinary_functions = [] {
    auto table = make_body_table<trinary_body, trinary_function_rows>(trinary_list);
    add_body_rows(table, movement_trinary_rows);
    return table;
}();

// Row 0 (character_loc) resolves its argument and needs an active character. Row 1 (my_loc) uses
// the owner with no activity check. Any other row, or a failed lookup, logs the error and returns
// {-1, -1}.
script_location eval_location_function(script_object& script, int row, int16_t a, int line)
{
    const char_record* c = nullptr;
    if (row == 0) {  // character_loc
        const int ch = resolve_char(script, a);
        if (ch >= 0 && creature_is_active(chars[ch]))
            c = &chars[ch];
    } else if (row == 1) {  // my_loc
        c = script_owner_char(script);
    }
    if (c == nullptr) {
        builtin_error(script, " Error: Location-returning function error in line ", line);
        return script_location{-1, -1};
    }
    return script_location{c->pos.cell_x, c->pos.cell_y};
}
