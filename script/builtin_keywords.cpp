// The built-in function and procedure tables: a built-in's token value is
// its row here, and its row selects its body in the interpreter.
#include "script/keywords.h"
#include "script/keyword_rows.h"

namespace {

// Each entry pairs a token value with the name scripts use. Values 16 to 19 and 28 to 30 have no
// name.
constexpr keyword_row zero_arg_function_list[] = {
    {1, "current_unlock_strength"}, {2, "random_party_member"}, {3, "is_group"}, {4, "is_combat"},
    {5, "get_crime_level"}, {6, "coins_amount"}, {7, "get_current_tick"}, {8, "current_personality"},
    {9, "current_zone"}, {10, "dist_to_party"}, {11, "am_i_doing_action"}, {12, "my_current_message"},
    {13, "my_number"}, {14, "my_loc_x"}, {15, "my_loc_y"}, {20, "target_ok"},
    {21, "get_target"}, {22, "my_group"}, {23, "my_dist_from_start"}, {24, "friendly_target_ok"},
    {25, "who_shot_me"}, {26, "my_ap"}, {27, "get_friend_target"}, {31, "cutscene_can_proceed"},
    {32, "on_which_layer"},
};
// make_keyword_rows<40> places each name at the row equal to its value. The largest value, 32,
// must stay below 40.
constexpr auto zero_arg_function_rows = make_keyword_rows<40>(zero_arg_function_list);

// Forty-eight names use values 0 to 59. Some of them, such as 16, 17, 21 to 28, 40 and 41, get no
// body from the list in builtin_functions.cpp.
constexpr keyword_row unary_function_list[] = {
    {0, "char_ok"}, {1, "what_group_in"}, {2, "num_chars_in_group"}, {3, "get_attitude"},
    {4, "object_type"}, {5, "creature_type"}, {6, "has_spec_item"}, {7, "get_stat_total"},
    {8, "get_courage"}, {9, "get_strategy"}, {10, "get_aggression"}, {11, "pay_coins"},
    {12, "party_has_item"}, {13, "take_all_of_item"}, {14, "get_level"}, {15, "zone_clear"},
    {16, "can_see_char"}, {17, "spawn_creature"}, {18, "creature_on_obj"}, {19, "party_has_item_equip"},
    {20, "get_memory_cell"}, {21, "dist_to_char"}, {22, "get_nearest_char"}, {23, "get_nearest_good_char"},
    {24, "get_nearest_evil_char"}, {25, "get_nearest_like_char"}, {26, "get_nearest_hate_char"}, {27, "get_nearest_party_char"},
    {28, "summon_creature"}, {29, "get_attack_bonus"}, {30, "party_dist_to_nav"}, {31, "get_vitality"},
    {32, "char_loc_x"}, {33, "char_loc_y"}, {34, "run_hardcode"}, {40, "friends_nearby"},
    {41, "enemies_nearby"}, {49, "get_summon_level"}, {50, "get_health"}, {51, "get_max_health"},
    {52, "num_of_item"}, {53, "get_obj_tool_difficulty"}, {54, "get_obj_num_tools_needed"}, {55, "pc_can_disarm_obj"},
    {56, "get_highest_stat"}, {57, "char_in_party"}, {58, "trap_lev_to_xp_lev"}, {59, "random_group_member"},
};
// Sixty rows hold values up to 59. A unary name with value 60 or more would need a larger count
// here and in the table below.
constexpr auto unary_function_rows = make_keyword_rows<60>(unary_function_list);

// Get_sdf, get_flag and gf are three names whose rows, 0, 2 and 8, all lead to the same body in
// builtin_functions.cpp.
constexpr keyword_row binary_function_list[] = {
    {0, "get_sdf"}, {1, "char_in_group"}, {2, "get_flag"}, {3, "tick_difference"},
    {6, "get_char_status"}, {7, "dist_to_nav_point"}, {8, "gf"}, {9, "can_detect_char"},
    {10, "party_near_nav"}, {11, "get_stat"}, {20, "return_to_start"}, {21, "swap_item_to_item"},
    {22, "char_can_see_char"},
};
// Thirty rows, with 22 the highest value used.
constexpr auto binary_function_rows = make_keyword_rows<30>(binary_function_list);

// Values 0 to 4 and 20 to 29 are named. Only 0, 3 and 4 have bodies in the trinary list of
// builtin_functions.cpp.
constexpr keyword_row trinary_function_list[] = {
    {0, "get_ran"}, {1, "middle_num"}, {2, "last_num"}, {3, "get_terrain"},
    {4, "get_floor"}, {20, "follow_path"}, {21, "approach_char"}, {22, "approach_object"},
    {23, "approach_nav_point"}, {24, "move_to_loc"}, {25, "maintain_dist_to_char"}, {26, "flee_char"},
    {27, "get_foe_target"}, {28, "get_friendly_target"}, {29, "dist_to_zone_loc"},
};
// Thirty rows, with 29 the highest value used.
constexpr auto trinary_function_rows = make_keyword_rows<30>(trinary_function_list);

// Procedures are numbered without gaps from 0 to 158, so the token value is the position in this
// list.
constexpr keyword_row procedure_list[] = {
    {0, "print_num"}, {1, "print_nums"}, {2, "print_str"}, {3, "print_str_color"},
    {4, "print_loc"}, {5, "end"}, {6, "set_dialogue_pic"}, {7, "begin_talk_mode"},
    {8, "set_spec_item"}, {9, "alter_stat"}, {10, "set_state"}, {11, "run_object_animation"},
    {12, "broadcast_char_message"}, {13, "broadcast_object_message"}, {14, "heal_nearby"}, {15, "damage_nearby"},
    {16, "run_reverse_object_animation"}, {17, "open_container"}, {18, "close_container"}, {19, "shift_graphic"},
    {20, "shift_destroyed_graphic"}, {21, "play_sound"}, {22, "pc_heard_sound"}, {23, "set_terrain_string"},
    {24, "set_terrain_string_range"}, {25, "create_text_bubble"}, {26, "set_speed_level"}, {27, "set_memory_cell"},
    {28, "play_sound_delay"}, {29, "pc_heard_sound_delay"}, {30, "fidget"}, {31, "set_facing"},
    {32, "do_attack"}, {33, "set_foe_target"}, {34, "set_friend_target"}, {35, "kill_char"},
    {36, "run_char_animation"}, {37, "deduct_ap"}, {38, "end_combat_turn"}, {39, "stop_moving"},
    {40, "change_world_map"}, {41, "run_prison"}, {42, "sf"}, {43, "clean_off_particles"},
    {44, "add_ability"}, {45, "set_floor_layer"}, {46, "mission_completed"}, {47, "respec_char"},
    {48, "change_max_health"}, {49, "place_particle_num"}, {50, "status_nearby"}, {51, "set_light_level"},
    {52, "alter_cooldowns"}, {53, "close_zone"}, {54, "shift_view_to_char"}, {55, "pause"},
    {56, "set_view_center"}, {57, "run_a_char_animation"}, {58, "begin_sell_mode"}, {59, "change_level"},
    {60, "set_flag"}, {61, "clear_group"}, {62, "add_char_to_group"}, {63, "remove_char_from_group"},
    {64, "char_clear_action"}, {65, "kill_object"}, {66, "change_object_type"}, {67, "give_object_message"},
    {68, "set_object_icon"}, {69, "set_object_destroyed_icon"}, {70, "give_char_message"}, {71, "set_attitude"},
    {72, "set_char_status"}, {73, "set_courage"}, {74, "set_strategy"}, {75, "set_aggression"},
    {76, "erase_char"}, {77, "set_name"}, {78, "set_level"}, {79, "alert_char"},
    {80, "set_object_blockage"}, {81, "print_big_str"}, {82, "print_big_str_color"}, {83, "run_sparkles_on_char"},
    {84, "run_sparkles_on_object"}, {85, "activate_hidden_group"}, {86, "award_party_xp"}, {87, "change_crime_level"},
    {88, "set_obj_act_at_dist"}, {89, "toggle_cutscene"}, {90, "add_string"}, {91, "remove_string"},
    {92, "clear_strings"}, {93, "cs"}, {94, "place_particle"}, {95, "set_resistance"},
    {96, "set_summon_level"}, {97, "set_char_unkillable"}, {98, "force_char_status"}, {99, "set_walk_speed"},
    {100, "proj_on_zone_loc"}, {101, "inc_flag"}, {102, "make_zone_hostile"}, {103, "toggle_quest"},
    {104, "change_coins"}, {105, "reward_give"}, {106, "take_item"}, {107, "put_object_on_navpoint"},
    {108, "revive_party"}, {109, "begin_shop_mode"}, {110, "set_crime_tolerance"}, {111, "add_range_to_group"},
    {112, "clear_zone"}, {113, "set_terrain"}, {114, "set_floor"}, {115, "set_act_at_dist"},
    {116, "drop_item"}, {117, "print_named_str"}, {118, "set_items_not_property"}, {119, "heal_char"},
    {120, "set_walk_damage"}, {121, "take_num_of_item"}, {122, "nav_point_damage_party"}, {123, "set_scaling"},
    {124, "turret_heal"}, {125, "restore_vitality_char"}, {126, "set_obj_tool_difficulty"}, {127, "show_object_disarm_window"},
    {128, "give_char_text_bubble"}, {129, "set_pc_presence"}, {130, "set_attack_bonus"}, {131, "set_new_abil"},
    {132, "spray_missiles"}, {133, "set_boss_level"}, {134, "shoot_projectile"}, {135, "as"},
    {136, "rs"}, {137, "particle_nearby"}, {138, "loc_do_damage"}, {139, "damage_char"},
    {140, "strip_items_away"}, {141, "create_missile_spiral"}, {142, "set_forced_abil"}, {143, "talk_no_exit"},
    {144, "clear_hints"}, {145, "pacify_nearby"}, {146, "relocate_char"}, {147, "telep_char_to_char"},
    {148, "approach_zone_loc"}, {149, "mark_quest_dest"}, {150, "remove_quest_mark"}, {151, "change_tag"},
    {152, "set_kelmor_mode"}, {153, "assert_hint"}, {154, "change_layer"}, {155, "teleport_party"},
    {156, "teach_codex"}, {157, "set_coloradj"}, {158, "set_top_string"},
};
// Of the 160 rows, 159 are named, so row 159 is the only free one.
constexpr auto procedure_rows = make_keyword_rows<160>(procedure_list);

} // namespace

// Each table's count repeats the template argument used to build its rows. Changing one without
// the other would make the table claim more or fewer rows than exist.
const keyword_table zero_arg_function_table{zero_arg_function_rows.data(), 40};
const keyword_table unary_function_table{unary_function_rows.data(), 60};
const keyword_table binary_function_table{binary_function_rows.data(), 30};
const keyword_table trinary_function_table{trinary_function_rows.data(), 30};
const keyword_table procedure_table{procedure_rows.data(), 160};
