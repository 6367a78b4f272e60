// The built-in functions: five dispatchers by keyword row. Rows whose world
// side is not built yet report themselves as script errors.
#include "script/builtin_support.h"
#include "script/builtins.h"
#include "script/keywords.h"
#include "ui/message_log.h"
#include "world/byte_layout.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

constexpr int16_t zone_state_cleared = 3;

bool creature_or_object_script(const script_object& script)
{
    return script.kind == script_kind_creature || script.kind == script_kind_object;
}

zone_object* script_owner_object(const script_object& script)
{
    return script.kind == script_kind_object ? zone_object_at(script.owner) : nullptr;
}

int16_t not_built(script_object& script, const keyword_table& table, int row, int line, int16_t result)
{
    builtin_not_built(script, keyword_at(table, row), line);
    return result;
}

int16_t random_party_member()
{
    bool any = false;
    for (int i = 0; i < party_slot_count; ++i)
        any = any || creature_is_present(chars[i]);
    if (!any)
        return -1;
    for (;;) {
        const int i = game_rand() % party_slot_count;
        if (creature_is_present(chars[i]))
            return static_cast<int16_t>(i);
    }
}

// Rows 10..19 (creature and object scripts) and 20..29 (creature scripts).
int16_t owner_zero_arg(script_object& script, int row, int line)
{
    char_record* c = script_owner_char(script);
    zone_object* o = script_owner_object(script);
    switch (row) {
    case 12:  // my_current_message
        if (c != nullptr)
            return c->current_message;
        return o != nullptr ? o->pending_message : -1;
    case 13:  // my_number
        return script.owner;
    case 14:  // my_loc_x
        if (c != nullptr)
            return static_cast<int16_t>(c->pos.cell_x);
        return o != nullptr ? static_cast<int16_t>(o->pos.cell_x) : 0;
    case 15:  // my_loc_y
        if (c != nullptr)
            return static_cast<int16_t>(c->pos.cell_y);
        return o != nullptr ? static_cast<int16_t>(o->pos.cell_y) : 0;
    case 21:  // get_target
        return c != nullptr ? c->target : -1;
    case 22:  // my_group
        return static_cast<int16_t>(what_group_in(script.owner));
    case 25:  // who_shot_me
        return c != nullptr ? c->who_shot_me : -1;
    case 26:  // my_ap
        if (game_mode != game_mode_combat)
            return 10;
        return c != nullptr ? static_cast<int16_t>(c->action_points / 1000) : 0;
    default:
        return not_built(script, zero_arg_function_table, row, line, 0);
    }
}

// Character-argument rows of the one-argument table: the record, or null
// after the unary call error.
char_record* unary_char(script_object& script, int16_t a, int line)
{
    const int ch = resolve_char(script, a);
    if (ch < 0) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return nullptr;
    }
    return &chars[ch];
}

int16_t trap_level_to_xp_level(int level)
{
    static constexpr int16_t table[20] = {4, 4, 4, 5, 7, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 30};
    if (level < 0)
        return table[0];
    return level < 20 ? table[level] : 30;
}

bool bad_sdf(int i, int j)
{
    return !kelmor::in_range(i, 0, sdf_group_count - 1) || !kelmor::in_range(j, 0, sdf_index_count - 1);
}

} // namespace

int16_t eval_zero_arg_function(script_object& script, int row, int line)
{
    if (row >= 10 && row <= 19 && !creature_or_object_script(script)) {
        builtin_error(script, " Error: Creature/object-only function in line ", line);
        return 0;
    }
    if (row >= 20 && row <= 29 && script.kind != script_kind_creature) {
        builtin_error(script, " Error: Creature-only function in line ", line);
        return 0;
    }
    if (keyword_at(zero_arg_function_table, row)[0] == 0)
        return 0;
    switch (row) {
    case 1:  // current_unlock_strength
        return -1;
    case 2:
        return random_party_member();
    case 3:  // is_group
        return game_mode == game_mode_exploring ? 1 : 0;
    case 4:  // is_combat
        return game_mode == game_mode_combat ? 1 : 0;
    case 5:  // get_crime_level
        return world.current_zone_index < world_zone_count ? world.crime_level[world.current_zone_index] : 0;
    case 6:  // coins_amount
        return static_cast<int16_t>(world.coins);
    case 7:  // get_current_tick
        return static_cast<int16_t>(world.current_tick);
    case 8:  // current_personality
        if (script.kind != script_kind_dialogue) {
            builtin_error(script, " Error: Function call error (no parameters) in line ", line);
            return 0;
        }
        return not_built(script, zero_arg_function_table, row, line, -1);
    case 9:  // current_zone
        return static_cast<int16_t>(world.current_zone_index);
    case 32:  // on_which_layer
        return static_cast<int16_t>(world.current_layer);
    default:
        if (row >= 10 && row <= 29)
            return owner_zero_arg(script, row, line);
        return not_built(script, zero_arg_function_table, row, line, 0);
    }
}

int16_t eval_unary_function(script_object& script, int row, int16_t a, int line)
{
    if (row >= 20 && row <= 29 && !creature_or_object_script(script)) {
        builtin_error(script, " Error: Creature/object-only function in line ", line);
        return -1;
    }
    if (keyword_at(unary_function_table, row)[0] == 0) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return 0;
    }
    char_record* c = nullptr;
    switch (row) {
    case 0: {  // char_ok
        const int ch = resolve_char(script, a);
        return ch >= 0 && creature_is_active(chars[ch]) ? 1 : 0;
    }
    case 1:  // what_group_in
        return (c = unary_char(script, a, line)) ? static_cast<int16_t>(what_group_in(c->slot)) : 0;
    case 2:  // num_chars_in_group
        return static_cast<int16_t>(num_chars_in_group(a));
    case 3:
        return (c = unary_char(script, a, line)) ? c->attitude : 0;
    case 4: {  // object_type
        const zone_object* o = zone_object_at(a);
        if (o == nullptr) {
            builtin_error(script, " Error: Function call error (unary) in line ", line);
            return -1;
        }
        return o->type;
    }
    case 5:  // creature_type
        if ((c = unary_char(script, a, line)) == nullptr)
            return -1;
        if (!creature_is_active(*c))
            add_string_to_log("Error: Called for creature type of dead creature.", log_kind_normal);
        return c->type;
    case 6:  // has_spec_item
        if (!kelmor::in_range(a, 0, special_item_count - 1)) {
            add_string_to_log("Error: Special item out of range.", log_kind_warning);
            return 0;
        }
        return static_cast<int16_t>(world.special_items[a]);
    case 8:
        return (c = unary_char(script, a, line)) ? c->courage : 0;
    case 9:
        return (c = unary_char(script, a, line)) ? c->strategy : 0;
    case 10:
        return (c = unary_char(script, a, line)) ? c->aggression : 0;
    case 11:  // pay_coins
        if (a < 0 || world.coins < a)
            return 0;
        change_coins(-a);
        return 1;
    case 14:
        return (c = unary_char(script, a, line)) ? c->level : 0;
    case 15: {  // zone_clear
        const int zone = a == -1 ? world.current_zone_index : a;
        if (!kelmor::in_range(zone, 0, world_zone_count - 1)) {
            add_string_to_log("Error: Zone out of range.", log_kind_warning);
            return 0;
        }
        return world.zone_states[zone] == zone_state_cleared ? 1 : 0;
    }
    case 31:  // get_vitality
        return (c = unary_char(script, a, line)) ? c->vitality : 0;
    case 32:  // char_loc_x
        return (c = unary_char(script, a, line)) ? static_cast<int16_t>(c->pos.cell_x) : 0;
    case 33:  // char_loc_y
        return (c = unary_char(script, a, line)) ? static_cast<int16_t>(c->pos.cell_y) : 0;
    case 49:  // get_summon_level
        return (c = unary_char(script, a, line)) ? c->summon_counter : 0;
    case 50:
        return (c = unary_char(script, a, line)) ? c->health : 0;
    case 51:
        return (c = unary_char(script, a, line)) ? c->max_health : 0;
    case 53: {  // get_obj_tool_difficulty
        const zone_object* o = zone_object_at(a);
        if (o == nullptr) {
            builtin_error(script, " Error: Function call error (unary) in line ", line);
            return 0;
        }
        return static_cast<int16_t>(o->tool_difficulty);
    }
    case 58:
        return trap_level_to_xp_level(a);
    case 59: {  // random_group_member
        if (!kelmor::in_range(a, 0, creature_group_count - 1)) {
            builtin_error(script, " Error: Function call error (unary) in line ", line);
            return -1;
        }
        return static_cast<int16_t>(group_random_member(a));
    }
    default:
        return not_built(script, unary_function_table, row, line, 0);
    }
}

int16_t eval_binary_function(script_object& script, int row, int16_t a, int16_t b, int line)
{
    if (keyword_at(binary_function_table, row)[0] == 0 || row == 4 || row == 5 || (row >= 12 && row <= 19)) {
        builtin_error(script, " Error: Function call error (binary) in line ", line);
        return 0;
    }
    switch (row) {
    case 0:  // get_sdf
    case 2:  // get_flag
    case 8:  // gf
        if (bad_sdf(a, b)) {
            builtin_error(script, " Error: Bad SDF in line ", line);
            return -1;
        }
        return static_cast<int16_t>(get_sdf(a, b));
    case 1: {  // char_in_group
        const int ch = resolve_char(script, a);
        return ch >= 0 && char_in_group(b, ch) ? 1 : 0;
    }
    case 3:  // tick_difference
        return static_cast<int16_t>(b < a ? b - a + 10000 : b - a);
    case 6: {  // get_char_status
        const int ch = resolve_char(script, a);
        if (ch < 0 || !kelmor::in_range(b, 0, char_status_count - 1)) {
            builtin_error(script, " Error: Function call error (binary) in line ", line);
            return 0;
        }
        return chars[ch].status[b];
    }
    case 11: {  // get_stat
        const int ch = resolve_char(script, a);
        if (ch < 0 || !kelmor::in_range(b, 0, 99)) {
            builtin_error(script, " Error: Function call error (binary) in line ", line);
            return 0;
        }
        return get_stat(chars[ch], b);
    }
    default:
        return not_built(script, binary_function_table, row, line, 0);
    }
}

int16_t eval_trinary_function(script_object& script, int row, int16_t a, int16_t b, int16_t c, int line)
{
    if (keyword_at(trinary_function_table, row)[0] == 0 || row == 1 || row == 2 || (row >= 5 && row <= 19)) {
        builtin_error(script, " Error: Function call error (trinary) in line ", line);
        return 0;
    }
    if (row == 0)  // get_ran
        return get_ran(a, b, c);
    return not_built(script, trinary_function_table, row, line, 0);
}

script_location eval_location_function(script_object& script, int row, int16_t a, int line)
{
    const char_record* c = nullptr;
    if (row == loc_fn_character_loc) {
        const int ch = resolve_char(script, a);
        if (ch >= 0 && creature_is_present(chars[ch]))
            c = &chars[ch];
    } else if (row == loc_fn_my_loc) {
        c = script_owner_char(script);
    }
    if (c == nullptr) {
        builtin_error(script, " Error: Location-returning function error in line ", line);
        return script_location{-1, -1};
    }
    return script_location{c->pos.cell_x, c->pos.cell_y};
}
