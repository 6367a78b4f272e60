#include "script/keywords.h"
#include "script/keyword_rows.h"

namespace {

constexpr keyword_row value_field_list[] = {
    {0, "cr_graphic_template"}, {1, "cr_graphic_sheet"}, {2, "cr_graphic_coloradj"}, {3, "cr_graphic_appearadj"},
    {4, "cr_alt_missile_template"}, {5, "cr_base_health"}, {6, "cr_base_vitality"}, {7, "cr_bonus_aps"},
    {8, "cr_regen_rate"}, {9, "cr_default_attitude"}, {10, "cr_default_strategy"}, {11, "cr_default_courage"},
    {12, "cr_default_aggression"}, {13, "cr_walk_speed"}, {14, "cr_base_level"}, {15, "cr_size"},
    {16, "cr_species"}, {17, "cr_sound_when_slain"}, {18, "cr_effect_when_slain"}, {19, "cr_stain_when_slain"},
    {20, "cr_missile_firing_height"}, {21, "cr_multiple_facings"}, {22, "cr_vert_adjust"}, {23, "cr_horiz_adjust"},
    {24, "cr_scaling"}, {200, "cr_summonable"}, {25, "fl_graphic_template"}, {26, "fl_graphic_sheet"},
    {27, "fl_graphic_coloradj"}, {28, "fl_graphic_appearadj"}, {29, "fl_which_icon"}, {30, "fl_num_anim_steps"},
    {31, "fl_block_rect1_top"}, {32, "fl_block_rect1_left"}, {33, "fl_block_rect1_bottom"}, {34, "fl_block_rect1_right"},
    {35, "fl_block_rect2_top"}, {36, "fl_block_rect2_left"}, {37, "fl_block_rect2_bottom"}, {38, "fl_block_rect2_right"},
    {39, "fl_blockage_type1"}, {40, "fl_blockage_type2"}, {41, "fl_surface_type"}, {42, "fl_shortcut_key"},
    {43, "fl_graphic_ed_template"}, {44, "fl_graphic_ed_sheet"}, {73, "fl_editor_icon"}, {78, "fl_is_set"},
    {45, "tr_graphic_template"}, {46, "tr_graphic_sheet"}, {47, "tr_graphic_coloradj"}, {48, "tr_graphic_appearadj"},
    {49, "tr_first_icon"}, {50, "tr_second_icon"}, {51, "tr_first_icon_offset_x"}, {52, "tr_first_icon_offset_y"},
    {53, "tr_second_icon_offset_x"}, {54, "tr_second_icon_offset_y"}, {55, "tr_upper_left_point_x"}, {56, "tr_upper_left_point_y"},
    {57, "tr_num_anim_steps"}, {58, "tr_block_rect1_top"}, {59, "tr_block_rect1_left"}, {60, "tr_block_rect1_bottom"},
    {61, "tr_block_rect1_right"}, {62, "tr_block_rect2_top"}, {63, "tr_block_rect2_left"}, {64, "tr_block_rect2_bottom"},
    {65, "tr_block_rect2_right"}, {66, "tr_blockage_type1"}, {67, "tr_blockage_type2"}, {68, "tr_suppress_floor"},
    {69, "tr_surface_type"}, {70, "tr_shortcut_key"}, {71, "tr_graphic_ed_template"}, {72, "tr_graphic_ed_sheet"},
    {74, "tr_editor_icon"}, {75, "tr_terrain_vertical_offset"}, {76, "tr_terrain_trait"}, {77, "tr_light_radius"},
    {88, "import"}, {90, "ob_graphic_template"}, {91, "ob_graphic_sheet"}, {92, "ob_graphic_coloradj"},
    {93, "ob_graphic_appearadj"}, {94, "ob_base_icon_num"}, {95, "ob_num_anim_steps"}, {96, "ob_which_icon_destroyed"},
    {97, "ob_num_anim_steps_destroyed"}, {98, "ob_width"}, {99, "ob_blockage_type"}, {100, "ob_block_move_when_destroyed"},
    {101, "ob_in_space_offset_x"}, {102, "ob_in_space_offset_y"}, {104, "ob_start_health"}, {106, "ob_sound_when_slain"},
    {107, "ob_effect_when_slain"}, {109, "ob_object_type"}, {110, "ob_height"}, {111, "ob_part_of_terrain"},
    {112, "ob_light_level"}, {113, "ob_graphic_effect"}, {114, "ob_anim_in_reverse"}, {115, "ob_glow_type"},
    {116, "ob_glow_trans"}, {117, "ob_glow_offset"}, {120, "ab_abil_type"}, {121, "ab_base_cooldown"},
    {122, "ab_fatigue_cost"}, {123, "ab_skill_ability_linked_to"}, {124, "ab_uses_weapon"}, {125, "ab_range"},
    {127, "ab_ability_sound"}, {128, "ab_when_use"}, {129, "ab_attack_type"}, {145, "sfx_graphic_template"},
    {146, "sfx_graphic_sheet"}, {147, "sfx_graphic_coloradj"}, {148, "sfx_graphic_appearadj"}, {149, "sfx_ms_per_step"},
    {150, "sfx_sfx_sound"}, {151, "sfx_step_special_thing_on"}, {152, "sfx_sfx_effect"}, {153, "sfx_amount_of_effect"},
    {154, "sfx_particle_type"}, {155, "sfx_particle_movement"}, {158, "proj_graphic_template"}, {159, "proj_graphic_sheet"},
    {160, "proj_graphic_coloradj"}, {161, "proj_speed"}, {162, "proj_draw_type"}, {163, "proj_graphic_type"},
    {164, "proj_flight_type"}, {165, "proj_start_height"}, {166, "proj_missile_nimbus"}, {167, "proj_particle_shedded"},
    {168, "proj_shed_chance"}, {169, "proj_glowing_nimbus"}, {170, "proj_missile_nimbus_num"}, {171, "proj_missile_nimbus_range"},
    {172, "proj_translucence"}, {173, "proj_rotation_speed"}, {174, "proj_impact_sound"}, {180, "tmp_icon_width"},
    {181, "tmp_icon_height"}, {182, "tmp_horiz_offset"}, {183, "tmp_all_in_one_sheet"}, {184, "tmp_invertible_lr"},
    {225, "it_graphic_template"}, {226, "it_graphic_sheet"}, {227, "it_graphic_coloradj"}, {228, "it_graphic_appearadj"},
    {229, "it_which_icon_ground"}, {230, "it_which_icon_inven"}, {231, "it_variety"}, {232, "it_protection"},
    {233, "it_charges"}, {234, "it_weight"}, {235, "it_ability"}, {236, "it_value"},
    {237, "it_level"}, {238, "it_extra_description"}, {239, "it_abil_work_in_pack"}, {240, "it_can_augment"},
    {241, "it_min_str"}, {242, "it_min_dex"}, {243, "it_min_int"}, {244, "it_blademaster"},
    {245, "it_shadowwalker"}, {246, "it_shaman"}, {247, "it_sorceress"},
};
constexpr auto value_field_rows = make_keyword_rows<250>(value_field_list);

constexpr keyword_row array_field_list[] = {
    {0, "cr_statistic"}, {1, "cr_abil_num"}, {2, "cr_abil_level"}, {3, "cr_abil_casting_sound"},
    {4, "cr_abil_pose_for_casting"}, {5, "cr_abil_time_per_step"}, {7, "cr_abil_step_of_launch"}, {8, "cr_abil_anim_in_reverse"},
    {10, "cr_abil_start_level"}, {6, "cr_resistances"}, {11, "cr_start_item"}, {12, "cr_start_item_chance"},
    {15, "it_stats_to_affect"}, {16, "it_stats_addition"}, {20, "tmp_num_icons"}, {22, "ab_node_type"},
    {23, "ab_node_effect_type"}, {24, "ab_node_base_amount"}, {25, "ab_node_amount_per_level"}, {26, "ab_node_percent_per_level"},
    {27, "ab_node_min_training"}, {28, "ab_node_max_training"}, {29, "ab_node_require_hit"}, {30, "ab_node_hold_abil"},
    {31, "ab_node_effect_range"}, {32, "ab_node_probability"}, {33, "ab_node_prob_per_train_level"}, {34, "ab_node_force_if_last_node"},
    {35, "ab_node_sound"},
};
constexpr auto array_field_rows = make_keyword_rows<40>(array_field_list);

constexpr keyword_row string_field_list[] = {
    {0, "cr_name"}, {1, "cr_default_script"}, {2, "fl_name"}, {3, "tr_name"},
    {4, "it_name"}, {5, "ob_name"}, {6, "ob_default_script"}, {7, "ab_name"},
    {8, "sfx_name"}, {9, "tmp_name"}, {10, "proj_name"},
};
constexpr auto string_field_rows = make_keyword_rows<20>(string_field_list);

} // namespace

const keyword_table scen_value_field_table{value_field_rows.data(), 250};
const keyword_table scen_array_field_table{array_field_rows.data(), 40};
const keyword_table scen_string_field_table{string_field_rows.data(), 20};
