// Field codes of the scenario data scripts: the row of each field keyword in
// its table. Each field is listed once, with its table: the constants below
// (value fields prefixed sf_, array fields af_, string fields strf_, the
// keyword following the prefix), the keyword tables and the setters of the
// definition records are all made from these lists. A plain value field's
// keyword is also the name of its record's member.
#pragma once

#include <cstdint>

// The value fields of the creature records that are a member of the same name.
#define KELMOR_CREATURE_VALUE_FIELDS(X) \
    X(cr_graphic_template, 0) \
    X(cr_graphic_sheet, 1) \
    X(cr_graphic_coloradj, 2) \
    X(cr_graphic_appearadj, 3) \
    X(cr_alt_missile_template, 4) \
    X(cr_base_health, 5) \
    X(cr_base_vitality, 6) \
    X(cr_bonus_aps, 7) \
    X(cr_regen_rate, 8) \
    X(cr_default_attitude, 9) \
    X(cr_default_strategy, 10) \
    X(cr_default_courage, 11) \
    X(cr_default_aggression, 12) \
    X(cr_walk_speed, 13) \
    X(cr_base_level, 14) \
    X(cr_species, 16) \
    X(cr_sound_when_slain, 17) \
    X(cr_effect_when_slain, 18) \
    X(cr_stain_when_slain, 19) \
    X(cr_missile_firing_height, 20) \
    X(cr_multiple_facings, 21) \
    X(cr_vert_adjust, 22) \
    X(cr_horiz_adjust, 23) \
    X(cr_scaling, 24) \
    X(cr_summonable, 200)

// The value fields of the floor records that are a member of the same name.
#define KELMOR_FLOOR_VALUE_FIELDS(X) \
    X(fl_graphic_template, 25) \
    X(fl_graphic_sheet, 26) \
    X(fl_graphic_coloradj, 27) \
    X(fl_graphic_appearadj, 28) \
    X(fl_which_icon, 29) \
    X(fl_num_anim_steps, 30) \
    X(fl_block_rect1_top, 31) \
    X(fl_block_rect1_left, 32) \
    X(fl_block_rect1_bottom, 33) \
    X(fl_block_rect1_right, 34) \
    X(fl_block_rect2_top, 35) \
    X(fl_block_rect2_left, 36) \
    X(fl_block_rect2_bottom, 37) \
    X(fl_block_rect2_right, 38) \
    X(fl_blockage_type1, 39) \
    X(fl_blockage_type2, 40) \
    X(fl_surface_type, 41) \
    X(fl_shortcut_key, 42) \
    X(fl_graphic_ed_template, 43) \
    X(fl_graphic_ed_sheet, 44) \
    X(fl_editor_icon, 73)

// The value fields of the terrain records that are a member of the same name.
#define KELMOR_TERRAIN_VALUE_FIELDS(X) \
    X(tr_graphic_template, 45) \
    X(tr_graphic_sheet, 46) \
    X(tr_graphic_coloradj, 47) \
    X(tr_graphic_appearadj, 48) \
    X(tr_first_icon, 49) \
    X(tr_second_icon, 50) \
    X(tr_first_icon_offset_x, 51) \
    X(tr_first_icon_offset_y, 52) \
    X(tr_second_icon_offset_x, 53) \
    X(tr_second_icon_offset_y, 54) \
    X(tr_upper_left_point_x, 55) \
    X(tr_upper_left_point_y, 56) \
    X(tr_num_anim_steps, 57) \
    X(tr_block_rect1_top, 58) \
    X(tr_block_rect1_left, 59) \
    X(tr_block_rect1_bottom, 60) \
    X(tr_block_rect1_right, 61) \
    X(tr_block_rect2_top, 62) \
    X(tr_block_rect2_left, 63) \
    X(tr_block_rect2_bottom, 64) \
    X(tr_block_rect2_right, 65) \
    X(tr_blockage_type1, 66) \
    X(tr_blockage_type2, 67) \
    X(tr_suppress_floor, 68) \
    X(tr_surface_type, 69) \
    X(tr_shortcut_key, 70) \
    X(tr_graphic_ed_template, 71) \
    X(tr_graphic_ed_sheet, 72) \
    X(tr_editor_icon, 74) \
    X(tr_terrain_vertical_offset, 75) \
    X(tr_terrain_trait, 76) \
    X(tr_light_radius, 77)

// The value fields of the object records that are a member of the same name.
#define KELMOR_OBJECT_VALUE_FIELDS(X) \
    X(ob_graphic_template, 90) \
    X(ob_graphic_sheet, 91) \
    X(ob_graphic_coloradj, 92) \
    X(ob_graphic_appearadj, 93) \
    X(ob_base_icon_num, 94) \
    X(ob_num_anim_steps, 95) \
    X(ob_which_icon_destroyed, 96) \
    X(ob_num_anim_steps_destroyed, 97) \
    X(ob_blockage_type, 99) \
    X(ob_block_move_when_destroyed, 100) \
    X(ob_in_space_offset_x, 101) \
    X(ob_in_space_offset_y, 102) \
    X(ob_start_health, 104) \
    X(ob_sound_when_slain, 106) \
    X(ob_effect_when_slain, 107) \
    X(ob_object_type, 109) \
    X(ob_part_of_terrain, 111) \
    X(ob_light_level, 112) \
    X(ob_graphic_effect, 113) \
    X(ob_anim_in_reverse, 114) \
    X(ob_glow_type, 115) \
    X(ob_glow_trans, 116) \
    X(ob_glow_offset, 117)

// The value fields of the ability records that are a member of the same name.
#define KELMOR_ABILITY_VALUE_FIELDS(X) \
    X(ab_abil_type, 120) \
    X(ab_base_cooldown, 121) \
    X(ab_fatigue_cost, 122) \
    X(ab_skill_ability_linked_to, 123) \
    X(ab_uses_weapon, 124) \
    X(ab_range, 125) \
    X(ab_ability_sound, 127) \
    X(ab_when_use, 128) \
    X(ab_attack_type, 129)

// The value fields of the sfx records that are a member of the same name.
#define KELMOR_SFX_VALUE_FIELDS(X) \
    X(sfx_graphic_template, 145) \
    X(sfx_graphic_sheet, 146) \
    X(sfx_graphic_coloradj, 147) \
    X(sfx_graphic_appearadj, 148) \
    X(sfx_ms_per_step, 149) \
    X(sfx_sfx_sound, 150) \
    X(sfx_step_special_thing_on, 151) \
    X(sfx_sfx_effect, 152) \
    X(sfx_amount_of_effect, 153) \
    X(sfx_particle_type, 154) \
    X(sfx_particle_movement, 155)

// The value fields of the projectile records that are a member of the same name.
#define KELMOR_PROJECTILE_VALUE_FIELDS(X) \
    X(proj_graphic_template, 158) \
    X(proj_graphic_sheet, 159) \
    X(proj_graphic_coloradj, 160) \
    X(proj_speed, 161) \
    X(proj_draw_type, 162) \
    X(proj_graphic_type, 163) \
    X(proj_flight_type, 164) \
    X(proj_start_height, 165) \
    X(proj_missile_nimbus, 166) \
    X(proj_particle_shedded, 167) \
    X(proj_shed_chance, 168) \
    X(proj_glowing_nimbus, 169) \
    X(proj_missile_nimbus_num, 170) \
    X(proj_missile_nimbus_range, 171) \
    X(proj_translucence, 172) \
    X(proj_rotation_speed, 173) \
    X(proj_impact_sound, 174)

// The value fields of the template records that are a member of the same name.
#define KELMOR_TEMPLATE_VALUE_FIELDS(X) \
    X(tmp_icon_width, 180) \
    X(tmp_icon_height, 181) \
    X(tmp_horiz_offset, 182) \
    X(tmp_all_in_one_sheet, 183) \
    X(tmp_invertible_lr, 184)

// The value fields of the item records that are a member of the same name.
#define KELMOR_ITEM_VALUE_FIELDS(X) \
    X(it_graphic_template, 225) \
    X(it_graphic_sheet, 226) \
    X(it_graphic_coloradj, 227) \
    X(it_graphic_appearadj, 228) \
    X(it_which_icon_ground, 229) \
    X(it_which_icon_inven, 230) \
    X(it_variety, 231) \
    X(it_protection, 232) \
    X(it_charges, 233) \
    X(it_weight, 234) \
    X(it_ability, 235) \
    X(it_value, 236) \
    X(it_level, 237) \
    X(it_extra_description, 238) \
    X(it_abil_work_in_pack, 239) \
    X(it_can_augment, 240) \
    X(it_min_str, 241) \
    X(it_min_dex, 242) \
    X(it_min_int, 243) \
    X(it_blademaster, 244) \
    X(it_shadowwalker, 245) \
    X(it_shaman, 246) \
    X(it_sorceress, 247)

// Value fields with rules of their own: sizes kept in range, the floor's set
// flag (no member) and the import command.
#define KELMOR_OTHER_VALUE_FIELDS(X) \
    X(cr_size, 15) \
    X(fl_is_set, 78) \
    X(import, 88) \
    X(ob_width, 98) \
    X(ob_height, 110)

#define KELMOR_VALUE_FIELDS(X) \
    KELMOR_CREATURE_VALUE_FIELDS(X) \
    KELMOR_FLOOR_VALUE_FIELDS(X) \
    KELMOR_TERRAIN_VALUE_FIELDS(X) \
    KELMOR_OBJECT_VALUE_FIELDS(X) \
    KELMOR_ABILITY_VALUE_FIELDS(X) \
    KELMOR_SFX_VALUE_FIELDS(X) \
    KELMOR_PROJECTILE_VALUE_FIELDS(X) \
    KELMOR_TEMPLATE_VALUE_FIELDS(X) \
    KELMOR_ITEM_VALUE_FIELDS(X) \
    KELMOR_OTHER_VALUE_FIELDS(X)

// Array fields (an element number, then the value).
#define KELMOR_ARRAY_FIELDS(X) \
    X(cr_statistic, 0) \
    X(cr_abil_num, 1) \
    X(cr_abil_level, 2) \
    X(cr_abil_casting_sound, 3) \
    X(cr_abil_pose_for_casting, 4) \
    X(cr_abil_time_per_step, 5) \
    X(cr_resistances, 6) \
    X(cr_abil_step_of_launch, 7) \
    X(cr_abil_anim_in_reverse, 8) \
    X(cr_abil_start_level, 10) \
    X(cr_start_item, 11) \
    X(cr_start_item_chance, 12) \
    X(it_stats_to_affect, 15) \
    X(it_stats_addition, 16) \
    X(tmp_num_icons, 20) \
    X(ab_node_type, 22) \
    X(ab_node_effect_type, 23) \
    X(ab_node_base_amount, 24) \
    X(ab_node_amount_per_level, 25) \
    X(ab_node_percent_per_level, 26) \
    X(ab_node_min_training, 27) \
    X(ab_node_max_training, 28) \
    X(ab_node_require_hit, 29) \
    X(ab_node_hold_abil, 30) \
    X(ab_node_effect_range, 31) \
    X(ab_node_probability, 32) \
    X(ab_node_prob_per_train_level, 33) \
    X(ab_node_force_if_last_node, 34) \
    X(ab_node_sound, 35) \
    X(shop_item, 36)

// String fields.
#define KELMOR_STRING_FIELDS(X) \
    X(cr_name, 0) \
    X(cr_default_script, 1) \
    X(fl_name, 2) \
    X(tr_name, 3) \
    X(it_name, 4) \
    X(ob_name, 5) \
    X(ob_default_script, 6) \
    X(ab_name, 7) \
    X(sfx_name, 8) \
    X(tmp_name, 9) \
    X(proj_name, 10)

#define KELMOR_VALUE_FIELD_CODE(name, row) constexpr int16_t sf_##name = row;
#define KELMOR_ARRAY_FIELD_CODE(name, row) constexpr int16_t af_##name = row;
#define KELMOR_STRING_FIELD_CODE(name, row) constexpr int16_t strf_##name = row;
KELMOR_VALUE_FIELDS(KELMOR_VALUE_FIELD_CODE)
KELMOR_ARRAY_FIELDS(KELMOR_ARRAY_FIELD_CODE)
KELMOR_STRING_FIELDS(KELMOR_STRING_FIELD_CODE)
#undef KELMOR_VALUE_FIELD_CODE
#undef KELMOR_ARRAY_FIELD_CODE
#undef KELMOR_STRING_FIELD_CODE
