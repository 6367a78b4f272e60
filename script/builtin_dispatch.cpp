// The dispatchers of the built-in functions and procedures: each row's own
// checks (script kinds, unnamed rows, procedure signatures, the character
// front end), then the row's body.
#include <cstring>

#include "script/builtin_support.h"
#include "script/builtins.h"
#include "script/keywords.h"
#include "world/message_log.h"
#include "world/byte_layout.h"
#include "world/world_state.h"

namespace {

bool creature_or_object_script(const script_object& script)
{
    return script.kind == script_kind_creature || script.kind == script_kind_object;
}

bool named(const keyword_table& table, int row)
{
    return keyword_at(table, row)[0] != 0;
}

template <typename Body>
Body body_at(const Body* bodies, int count, int row)
{
    return kelmor::in_range(row, 0, count - 1) ? bodies[row] : nullptr;
}


// Each procedure row's arguments in order ('N' number, 'L' location, 'S'
// string) and whether its first argument goes through the character front
// end.
struct procedure_signature {
    const char* args;
    bool character;
};

constexpr procedure_signature proc_arg_signatures[procedure_rows] = {
    {"N", false}, // 0 print_num
    {"NNN", false}, // 1 print_nums
    {"S", false}, // 2 print_str
    {"SN", false}, // 3 print_str_color
    {"L", false}, // 4 print_loc
    {"", false}, // 5 end
    {"N", false}, // 6 set_dialogue_pic
    {"N", false}, // 7 begin_talk_mode
    {"NN", false}, // 8 set_spec_item
    {"NNN", true}, // 9 alter_stat
    {"N", false}, // 10 set_state
    {"NNN", false}, // 11 run_object_animation
    {"NNN", false}, // 12 broadcast_char_message
    {"NN", false}, // 13 broadcast_object_message
    {"NNN", false}, // 14 heal_nearby
    {"NNNN", false}, // 15 damage_nearby
    {"NN", false}, // 16 run_reverse_object_animation
    {"", false}, // 17 open_container
    {"", false}, // 18 close_container
    {"N", false}, // 19 shift_graphic
    {"N", false}, // 20 shift_destroyed_graphic
    {"N", false}, // 21 play_sound
    {"N", false}, // 22 pc_heard_sound
    {"S", false}, // 23 set_terrain_string
    {"SN", false}, // 24 set_terrain_string_range
    {"S", false}, // 25 create_text_bubble
    {"NN", true}, // 26 set_speed_level
    {"NN", false}, // 27 set_memory_cell
    {"NN", false}, // 28 play_sound_delay
    {"NN", false}, // 29 pc_heard_sound_delay
    {"NN", true}, // 30 fidget
    {"NN", true}, // 31 set_facing
    {"", false}, // 32 do_attack
    {"NN", true}, // 33 set_foe_target
    {"NN", true}, // 34 set_friend_target
    {"NN", true}, // 35 kill_char
    {"NNN", false}, // 36 run_char_animation
    {"N", false}, // 37 deduct_ap
    {"", false}, // 38 end_combat_turn
    {"", false}, // 39 stop_moving
    {"N", false}, // 40 change_world_map
    {"", false}, // 41 run_prison
    {"NNN", false}, // 42 sf
    {"N", true}, // 43 clean_off_particles
    {"NNNN", true}, // 44 add_ability
    {"NNNNN", false}, // 45 set_floor_layer
    {"", false}, // 46 mission_completed
    {"N", true}, // 47 respec_char
    {"NN", true}, // 48 change_max_health
    {"NNNN", true}, // 49 place_particle_num
    {"NNNN", false}, // 50 status_nearby
    {"N", false}, // 51 set_light_level
    {"NN", true}, // 52 alter_cooldowns
    {"N", false}, // 53 close_zone
    {"", false}, // 54 shift_view_to_char
    {"N", false}, // 55 pause
    {"NN", false}, // 56 set_view_center
    {"NNNN", true}, // 57 run_a_char_animation
    {"N", false}, // 58 begin_sell_mode
    {"NNNNN", false}, // 59 change_level
    {"NNN", false}, // 60 set_flag
    {"", false}, // 61 clear_group
    {"NN", false}, // 62 add_char_to_group
    {"NN", false}, // 63 remove_char_from_group
    {"N", true}, // 64 char_clear_action
    {"NN", false}, // 65 kill_object
    {"NN", false}, // 66 change_object_type
    {"NN", false}, // 67 give_object_message
    {"NN", false}, // 68 set_object_icon
    {"NN", false}, // 69 set_object_destroyed_icon
    {"NN", true}, // 70 give_char_message
    {"NN", true}, // 71 set_attitude
    {"NNN", true}, // 72 set_char_status
    {"NN", true}, // 73 set_courage
    {"NN", true}, // 74 set_strategy
    {"NN", true}, // 75 set_aggression
    {"N", true}, // 76 erase_char
    {"NS", true}, // 77 set_name
    {"NN", true}, // 78 set_level
    {"N", true}, // 79 alert_char
    {"NN", false}, // 80 set_object_blockage
    {"SNS", false}, // 81 print_big_str
    {"SNSN", false}, // 82 print_big_str_color
    {"NNNN", false}, // 83 run_sparkles_on_char
    {"NNNN", false}, // 84 run_sparkles_on_object
    {"N", false}, // 85 activate_hidden_group
    {"NN", false}, // 86 award_party_xp
    {"N", false}, // 87 change_crime_level
    {"NN", false}, // 88 set_obj_act_at_dist
    {"N", false}, // 89 toggle_cutscene
    {"N", false}, // 90 add_string
    {"N", false}, // 91 remove_string
    {"", false}, // 92 clear_strings
    {"", false}, // 93 cs
    {"NNN", true}, // 94 place_particle
    {"NNN", true}, // 95 set_resistance
    {"NN", true}, // 96 set_summon_level
    {"NN", true}, // 97 set_char_unkillable
    {"NNN", true}, // 98 force_char_status
    {"NN", true}, // 99 set_walk_speed
    {"NNNN", false}, // 100 proj_on_zone_loc
    {"NNN", false}, // 101 inc_flag
    {"", false}, // 102 make_zone_hostile
    {"NN", false}, // 103 toggle_quest
    {"N", false}, // 104 change_coins
    {"N", false}, // 105 reward_give
    {"N", false}, // 106 take_item
    {"NN", false}, // 107 put_object_on_navpoint
    {"", false}, // 108 revive_party
    {"SSNNN", false}, // 109 begin_shop_mode
    {"N", false}, // 110 set_crime_tolerance
    {"NNN", false}, // 111 add_range_to_group
    {"N", false}, // 112 clear_zone
    {"NNNN", false}, // 113 set_terrain
    {"NNNN", false}, // 114 set_floor
    {"NN", true}, // 115 set_act_at_dist
    {"N", false}, // 116 drop_item
    {"NS", false}, // 117 print_named_str
    {"", false}, // 118 set_items_not_property
    {"NN", true}, // 119 heal_char
    {"N", false}, // 120 set_walk_damage
    {"NN", false}, // 121 take_num_of_item
    {"NNNNN", false}, // 122 nav_point_damage_party
    {"NN", true}, // 123 set_scaling
    {"", false}, // 124 turret_heal
    {"NN", true}, // 125 restore_vitality_char
    {"NN", false}, // 126 set_obj_tool_difficulty
    {"NS", false}, // 127 show_object_disarm_window
    {"NS", true}, // 128 give_char_text_bubble
    {"NN", false}, // 129 set_pc_presence
    {"NN", true}, // 130 set_attack_bonus
    {"NN", true}, // 131 set_new_abil
    {"NNN", false}, // 132 spray_missiles
    {"NN", true}, // 133 set_boss_level
    {"NNN", false}, // 134 shoot_projectile
    {"N", false}, // 135 as
    {"N", false}, // 136 rs
    {"NNNNN", false}, // 137 particle_nearby
    {"NNNNN", false}, // 138 loc_do_damage
    {"NNN", true}, // 139 damage_char
    {"N", true}, // 140 strip_items_away
    {"NNNN", false}, // 141 create_missile_spiral
    {"NN", true}, // 142 set_forced_abil
    {"N", false}, // 143 talk_no_exit
    {"", false}, // 144 clear_hints
    {"NN", false}, // 145 pacify_nearby
    {"NNNN", true}, // 146 relocate_char
    {"NNN", true}, // 147 telep_char_to_char
    {"NNNN", true}, // 148 approach_zone_loc
    {"NNNNN", false}, // 149 mark_quest_dest
    {"NNN", false}, // 150 remove_quest_mark
    {"N", false}, // 151 change_tag
    {"N", false}, // 152 set_kelmor_mode
    {"N", false}, // 153 assert_hint
    {"NNN", false}, // 154 change_layer
    {"NNN", false}, // 155 teleport_party
    {"N", false}, // 156 teach_codex
    {"NN", true}, // 157 set_coloradj
    {"S", false}, // 158 set_top_string
};

bool arguments_match(const procedure_signature& sig, const procedure_args& args)
{
    const std::size_t wanted = std::strlen(sig.args);
    for (int i = 0; i < procedure_arg_count; ++i) {
        const uint16_t kind = args.kinds[i];
        if (static_cast<std::size_t>(i) >= wanted) {
            if (kind != proc_arg_none)
                return false;
            continue;
        }
        const char letter = sig.args[i];
        if (letter == 'N' && kind != proc_arg_number)
            return false;
        if (letter == 'L' && kind != proc_arg_location)
            return false;
        if (letter == 'S' && kind != proc_arg_literal && kind != proc_arg_string_var)
            return false;
    }
    return true;
}

// Procedure rows limited to some kinds of script.
constexpr int dialogue_only_rows[] = {90, 91, 92, 93, 135, 136, 151};  // add_string .. change_tag
constexpr int object_only_rows[] = {19, 20, 51, 120};                // shift_graphic .. set_walk_damage
constexpr int creature_or_object_rows[] = {12, 14, 15, 50, 116};     // broadcast_char_message .. drop_item

template <std::size_t N>
bool listed(const int (&rows)[N], int row)
{
    for (int r : rows)
        if (r == row)
            return true;
    return false;
}

// Logs the error, marks the script failed and ends the run.
bool refuse(script_object& script, const char* message, int line)
{
    builtin_error(script, message, line);
    return true;
}

// The character front end: `me`, a slot, or each member of group 1000 + g
// (entries 0..9, empty entries skipped). The members are taken before the
// first step, so deaths on the way leave the later members as they were.
// True when the run ends (a bad character, or a step's error).
bool for_each_named_character(script_object& script, int row, const procedure_args& args, int line)
{
    named_chars named;
    if (!chars_named_by(script, proc_number_arg(args, 0), true, named))
        return refuse(script, " Error: Procedure call error in line ", line);
    const character_step_body step = character_procedures[static_cast<std::size_t>(row)];
    for (int k = 0; k < named.count && !script.failed; ++k)
        step(script, chars[named.slots[k]], args, line);
    return script.failed != 0;
}

} // namespace

void clear_procedure_args(procedure_args& args)
{
    for (int i = 0; i < procedure_arg_count; ++i) {
        args.kinds[i] = proc_arg_none;
        args.values[i] = 0;
        args.locs[i] = script_location{0, 0};
    }
}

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
    if (!named(zero_arg_function_table, row))
        return 0;
    if (row == 8 && script.kind != script_kind_dialogue) {  // current_personality
        builtin_error(script, " Error: Function call error (no parameters) in line ", line);
        return 0;
    }
    const zero_arg_body body = body_at(zero_arg_functions.data(), zero_arg_function_rows, row);
    return body != nullptr ? body(script, line) : 0;
}

int16_t eval_unary_function(script_object& script, int row, int16_t a, int line)
{
    if (row >= 20 && row <= 29 && !creature_or_object_script(script)) {
        builtin_error(script, " Error: Creature/object-only function in line ", line);
        return -1;
    }
    const unary_body body = body_at(unary_functions.data(), unary_function_rows, row);
    if (!named(unary_function_table, row) || body == nullptr) {
        builtin_error(script, " Error: Function call error (unary) in line ", line);
        return 0;
    }
    return body(script, a, line);
}

int16_t eval_binary_function(script_object& script, int row, int16_t a, int16_t b, int line)
{
    if (!named(binary_function_table, row) || row == 4 || row == 5 || (row >= 12 && row <= 19)) {
        builtin_error(script, " Error: Function call error (binary) in line ", line);
        return 0;
    }
    const binary_body body = body_at(binary_functions.data(), binary_function_rows, row);
    if (body == nullptr) {
        builtin_error(script, " Error: Function call error (binary) in line ", line);
        return 0;
    }
    return body(script, a, b, line);
}

int16_t eval_trinary_function(script_object& script, int row, int16_t a, int16_t b, int16_t c, int line)
{
    if (!named(trinary_function_table, row) || row == 1 || row == 2 || (row >= 5 && row <= 19)) {
        builtin_error(script, " Error: Function call error (trinary) in line ", line);
        return 0;
    }
    const trinary_body body = body_at(trinary_functions.data(), trinary_function_rows, row);
    if (body == nullptr) {
        builtin_error(script, " Error: Function call error (trinary) in line ", line);
        return 0;
    }
    return body(script, a, b, c, line);
}

const char* procedure_arg_letters(int row)
{
    return kelmor::in_range(row, 0, procedure_rows - 1) ? proc_arg_signatures[row].args : "";
}

bool run_script_procedure(script_object& script, int row, int line, const procedure_args& given)
{
    if (!kelmor::in_range(row, 0, procedure_rows - 1)) {
        add_string_to_log("Peculiar error. Undefined function called.", log_kind_warning);
        return true;
    }
    // The procedure works on its own copy: whatever it runs meanwhile cannot
    // change its arguments.
    const procedure_args args = given;
    const procedure_signature& sig = proc_arg_signatures[row];
    if (!arguments_match(sig, args))
        return refuse(script, " Error: Wrong number/type of procedure parameters in line ", line);
    if (listed(dialogue_only_rows, row) && script.kind != script_kind_dialogue)
        return refuse(script, " Error: Dialogue-only procedure in line ", line);
    if ((listed(object_only_rows, row) && script.kind != script_kind_object) ||
        (listed(creature_or_object_rows, row) && !creature_or_object_script(script)))
        return refuse(script, " Error: Procedure call error in line ", line);
    if (sig.character && character_procedures[static_cast<std::size_t>(row)] != nullptr)
        return for_each_named_character(script, row, args, line);
    const procedure_body body = procedures[static_cast<std::size_t>(row)];
    if (body == nullptr)
        return refuse(script, " Error: Procedure call error in line ", line);
    return body(script, args, line);
}
