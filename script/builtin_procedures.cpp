// The built-in procedures: the signature check, the shared character front
// end, and the procedures by keyword row. Rows whose world side is not built
// yet report themselves as script errors.
#include <cstring>

#include "script/builtin_support.h"
#include "script/builtins.h"
#include "script/keywords.h"
#include "script/script_instances.h"
#include "ui/message_log.h"
#include "world/byte_layout.h"
#include "world/world_state.h"

namespace {

// Each row's arguments in order ('N' number, 'L' location, 'S' string) and
// whether its first argument goes through the character front end.
struct procedure_signature {
    const char* args;
    bool character;
};

constexpr int procedure_row_count = 159;

constexpr procedure_signature proc_arg_signatures[procedure_row_count] = {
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
        switch (sig.args[i]) {
        case 'N':
            if (kind != proc_arg_number)
                return false;
            break;
        case 'L':
            if (kind != proc_arg_location)
                return false;
            break;
        default:
            if (kind != proc_arg_literal && kind != proc_arg_string_var)
                return false;
            break;
        }
    }
    return true;
}

// Procedure rows by name, for the bodies below.
enum procedure_row : int {
    pr_print_num = 0,
    pr_print_nums = 1,
    pr_print_str = 2,
    pr_print_str_color = 3,
    pr_print_loc = 4,
    pr_end = 5,
    pr_set_spec_item = 8,
    pr_set_state = 10,
    pr_broadcast_char_message = 12,
    pr_heal_nearby = 14,
    pr_damage_nearby = 15,
    pr_shift_graphic = 19,
    pr_shift_destroyed_graphic = 20,
    pr_set_terrain_string_range = 24,
    pr_change_world_map = 40,
    pr_run_prison = 41,
    pr_sf = 42,
    pr_status_nearby = 50,
    pr_set_light_level = 51,
    pr_close_zone = 53,
    pr_set_flag = 60,
    pr_clear_group = 61,
    pr_add_char_to_group = 62,
    pr_remove_char_from_group = 63,
    pr_give_char_message = 70,
    pr_set_attitude = 71,
    pr_set_courage = 73,
    pr_set_strategy = 74,
    pr_set_aggression = 75,
    pr_print_big_str = 81,
    pr_print_big_str_color = 82,
    pr_change_crime_level = 87,
    pr_add_string = 90,
    pr_remove_string = 91,
    pr_clear_strings = 92,
    pr_cs = 93,
    pr_set_summon_level = 96,
    pr_set_char_unkillable = 97,
    pr_set_walk_speed = 99,
    pr_inc_flag = 101,
    pr_toggle_quest = 103,
    pr_change_coins = 104,
    pr_add_range_to_group = 111,
    pr_clear_zone = 112,
    pr_set_act_at_dist = 115,
    pr_drop_item = 116,
    pr_print_named_str = 117,
    pr_set_walk_damage = 120,
    pr_as = 135,
    pr_rs = 136,
    pr_mark_quest_dest = 149,
    pr_remove_quest_mark = 150,
    pr_change_tag = 151,
    pr_set_kelmor_mode = 152,
    pr_set_top_string = 158,
};

bool dialogue_only(int row)
{
    switch (row) {
    case pr_add_string:
    case pr_remove_string:
    case pr_clear_strings:
    case pr_cs:
    case pr_as:
    case pr_rs:
    case pr_change_tag:
        return true;
    default:
        return false;
    }
}

bool object_only(int row)
{
    return row == pr_shift_graphic || row == pr_shift_destroyed_graphic || row == pr_set_light_level ||
           row == pr_set_walk_damage;
}

bool creature_or_object_only(int row)
{
    return row == pr_broadcast_char_message || row == pr_heal_nearby || row == pr_damage_nearby ||
           row == pr_status_nearby || row == pr_drop_item;
}

// Logs the error, marks the script failed and ends the run.
bool refuse(script_object& script, const char* message, int line)
{
    builtin_error(script, message, line);
    return true;
}

bool not_built(script_object& script, int row, int line)
{
    builtin_not_built(script, keyword_at(procedure_table, row), line);
    return true;
}

bool character_row_built(int row)
{
    switch (row) {
    case pr_give_char_message:
    case pr_set_attitude:
    case pr_set_courage:
    case pr_set_strategy:
    case pr_set_aggression:
    case pr_set_summon_level:
    case pr_set_char_unkillable:
    case pr_set_walk_speed:
    case pr_set_act_at_dist:
        return true;
    default:
        return false;
    }
}

// One step of a character procedure (a row character_row_built knows) on
// one resolved character.
void character_step(int row, char_record& c, const procedure_args& args)
{
    const int16_t n = proc_number_arg(args, 1);
    switch (row) {
    case pr_give_char_message: c.current_message = n; break;
    case pr_set_attitude: c.attitude = n; break;
    case pr_set_courage: c.courage = n; break;
    case pr_set_strategy: c.strategy = n; break;
    case pr_set_aggression: c.aggression = n; break;
    case pr_set_summon_level: c.summon_counter = n; break;
    case pr_set_char_unkillable: c.cannot_die = n; break;
    case pr_set_walk_speed: c.walk_speed = n; break;
    case pr_set_act_at_dist: c.always_active = n; break;
    default: break;
    }
}

// The character front end: `me`, a slot, or each member of group 1000 + g.
bool run_character_procedure(script_object& script, int row, int line, const procedure_args& args)
{
    if (!character_row_built(row))
        return not_built(script, row, line);
    const int16_t who = proc_number_arg(args, 0);
    int members[creature_group_size];
    int count = 0;
    if (who >= builtin_group_base && who < builtin_group_base + creature_group_count) {
        for (int k = 0; k < creature_group_size; ++k) {
            const int ch = world.char_groups[who - builtin_group_base][k];
            if (kelmor::in_range(ch, 0, char_count - 1))
                members[count++] = ch;
        }
    } else {
        const int ch = resolve_char(script, who);
        if (ch >= 0)
            members[count++] = ch;
    }
    for (int k = 0; k < count; ++k)
        character_step(row, chars[members[k]], args);
    return false;
}

bool set_state(script_object& script, int16_t state)
{
    if (state < 2) {
        add_string_to_log("Error: Can't use set_state with value below 2.", log_kind_normal);
        return false;
    }
    set_script_owner_state(script, state);
    return true;
}

bool set_flag_checked(script_object& script, const procedure_args& args, int line)
{
    const int16_t group = proc_number_arg(args, 0);
    const int16_t index = proc_number_arg(args, 1);
    if (!kelmor::in_range(group, 0, sdf_group_count - 1) || !kelmor::in_range(index, 0, sdf_index_count - 1))
        return refuse(script, " Error: Bad SDF parameters in line ", line);
    set_flag(group, index, proc_number_arg(args, 2));
    return false;
}

void change_coins_logged(int16_t amount)
{
    char line[log_line_width + 1];
    if (amount < 0)
        KELMOR_FORMAT(line, "You pay %d coins.", -amount);
    else
        KELMOR_FORMAT(line, "You gain %d coins.", amount);
    if (amount != 0)
        add_string_to_log(line, log_kind_normal);
    change_coins(amount);
}

void mark_quest_dest(const procedure_args& args)
{
    for (int i = 0; i < quest_mark_count; ++i) {
        if (world.quest_mark_quest[i] != -1)
            continue;
        world.quest_marks[i].x = proc_number_arg(args, 0);
        world.quest_marks[i].y = proc_number_arg(args, 1);
        world.quest_mark_word1[i] = args.values[2];
        world.quest_mark_word2[i] = args.values[3];
        world.quest_mark_quest[i] = proc_number_arg(args, 4);
        return;
    }
}

void remove_quest_mark(const procedure_args& args)
{
    for (int i = 0; i < quest_mark_count; ++i) {
        if (world.quest_marks[i].x != proc_number_arg(args, 0) || world.quest_marks[i].y != proc_number_arg(args, 1) ||
            world.quest_mark_word1[i] != args.values[2])
            continue;
        world.quest_marks[i] = quest_mark_point{0, 0};
        world.quest_mark_word1[i] = 0;
        world.quest_mark_word2[i] = 0;
        world.quest_mark_quest[i] = -1;
    }
}

// The procedures that are not character procedures.
bool run_plain_procedure(script_object& script, int row, int line, const procedure_args& args)
{
    const int16_t a = proc_number_arg(args, 0);
    const int16_t b = proc_number_arg(args, 1);
    const int16_t c = proc_number_arg(args, 2);
    char text[log_line_width + 1];
    switch (row) {
    case pr_print_num:
        KELMOR_FORMAT(text, "Debug Value: %d", a);
        add_string_to_log(text, log_kind_normal);
        return false;
    case pr_print_nums:
        log_debug_nums(a, b, c, 0);
        return false;
    case pr_print_str:
        show_notice(proc_string_arg(script, args, 0), log_kind_normal);
        return false;
    case pr_print_str_color:
        show_notice(proc_string_arg(script, args, 0), b);
        return false;
    case pr_print_loc:
        KELMOR_FORMAT(text, "Debug location: %d %d", args.locs[0].x, args.locs[0].y);
        add_string_to_log(text, log_kind_normal);
        return false;
    case pr_end:
        return true;
    case pr_set_spec_item:
        set_spec_item(a, b);
        return false;
    case pr_set_state:
        return set_state(script, a);
    case pr_set_terrain_string_range:
    case pr_run_prison:
        return false;
    case pr_change_world_map:
        world.travel_map_region = args.values[0];
        world.travel_map_changes = static_cast<uint16_t>(world.travel_map_changes + 15);
        return false;
    case pr_sf:
    case pr_set_flag:
        return set_flag_checked(script, args, line);
    case pr_close_zone:
        close_or_clear_zone(args.values[0], 1);
        return false;
    case pr_clear_zone:
        close_or_clear_zone(args.values[0], 0);
        return false;
    case pr_clear_group:
        build_creature_groups();
        return false;
    case pr_add_char_to_group:
        add_char_to_group(a, resolve_char(script, b));
        return false;
    case pr_remove_char_from_group:
        remove_char_from_group(a, resolve_char(script, b));
        return false;
    case pr_add_range_to_group:
        for (int ch = b; ch <= c; ++ch)
            add_char_to_group(a, ch);
        return false;
    case pr_print_big_str:
    case pr_print_big_str_color: {
        char notice[sizeof notice_text];
        KELMOR_FORMAT(notice, "%s%d%s", proc_string_arg(script, args, 0), b, proc_string_arg(script, args, 2));
        show_notice(notice, row == pr_print_big_str ? log_kind_normal : proc_number_arg(args, 3));
        return false;
    }
    case pr_change_crime_level:
        change_crime_level(a);
        return false;
    case pr_inc_flag:
        inc_flag(a, b, c);
        return false;
    case pr_toggle_quest:
        toggle_quest(a, b);
        return false;
    case pr_change_coins:
        change_coins_logged(a);
        return false;
    case pr_print_named_str: {
        const int ch = resolve_char(script, a);
        if (ch < 0)
            return refuse(script, " Error: Procedure call error in line ", line);
        KELMOR_FORMAT(text, "%s %s", chars[ch].name, proc_string_arg(script, args, 1));
        add_string_to_log(text, log_kind_normal);
        return false;
    }
    case pr_mark_quest_dest:
        mark_quest_dest(args);
        return false;
    case pr_remove_quest_mark:
        remove_quest_mark(args);
        return false;
    case pr_set_kelmor_mode:
        world.party_test = args.values[0];
        return false;
    case pr_set_top_string:
        set_second_notice(proc_string_arg(script, args, 0));
        return false;
    default:
        return not_built(script, row, line);
    }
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

bool run_script_procedure(script_object& script, int row, int line, const procedure_args& given)
{
    if (!kelmor::in_range(row, 0, procedure_row_count - 1)) {
        add_string_to_log("Peculiar error. Undefined function called.", log_kind_warning);
        return true;
    }
    // The procedure works on its own copy: whatever it runs meanwhile cannot
    // change its arguments.
    const procedure_args args = given;
    const procedure_signature& sig = proc_arg_signatures[row];
    if (!arguments_match(sig, args))
        return refuse(script, " Error: Wrong number/type of procedure parameters in line ", line);
    if (dialogue_only(row) && script.kind != script_kind_dialogue)
        return refuse(script, " Error: Dialogue-only procedure in line ", line);
    if ((object_only(row) && script.kind != script_kind_object) ||
        (creature_or_object_only(row) && script.kind != script_kind_creature && script.kind != script_kind_object))
        return refuse(script, " Error: Procedure call error in line ", line);
    if (sig.character)
        return run_character_procedure(script, row, line, args);
    return run_plain_procedure(script, row, line, args);
}
