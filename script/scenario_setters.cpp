#include "script/scenario_setters.h"

#include <span>

#include "script/keywords.h"
#include "script/scen_keywords.h"
#include "world/byte_layout.h"
#include "world/definitions.h"

namespace {

// A value field of a definition record: the member a number is written
// into, in whichever width it has, or a routine of its own.
template <typename R>
struct value_field {
    int16_t code;
    int16_t R::*w16 = nullptr;
    int32_t R::*w32 = nullptr;
    uint8_t R::*w8 = nullptr;
    void (*custom)(R&, int16_t) = nullptr;

    void store(R& record, int16_t value) const
    {
        if (w16 != nullptr)
            record.*w16 = value;
        else if (w32 != nullptr)
            record.*w32 = value;
        else if (w8 != nullptr)
            record.*w8 = static_cast<uint8_t>(value);
        else
            custom(record, value);
    }
};

template <typename R>
constexpr value_field<R> member(int16_t code, int16_t R::*m)
{
    return {code, m};
}
template <typename R>
constexpr value_field<R> member(int16_t code, int32_t R::*m)
{
    return {code, nullptr, m};
}
template <typename R>
constexpr value_field<R> member(int16_t code, uint8_t R::*m)
{
    return {code, nullptr, nullptr, m};
}

// A string field: the text is copied into its field, cut to the length the
// field keeps.
template <typename R>
struct text_field {
    int16_t code;
    bool (*set)(R&, const char*);
};

// An array field: the element is checked against the array's size first.
template <typename R>
struct element_field {
    int16_t code;
    bool (*set)(R&, int element, int16_t value);
};

// Everything the scenario data scripts write into one definition table.
template <typename R>
struct definition_table {
    R* (*at)(int number);
    std::span<const value_field<R>> values;
    std::span<const text_field<R>> texts;
    std::span<const element_field<R>> elements;
};

template <std::size_t N>
bool set_name(char (&field)[N], const char* text, int kept)
{
    if (text == nullptr)
        return false;
    kelmor::copy_string_kept(field, text, static_cast<std::size_t>(kept));
    return true;
}

template <typename T, std::size_t N>
bool store_element(T (&array)[N], int element, int16_t value)
{
    if (!kelmor::in_range(element, 0, static_cast<int>(N) - 1))
        return false;
    array[element] = value;
    return true;
}

// A member of the element-th record of an array of records (the creature's
// ability slots, the ability's nodes).
template <typename S, typename M, std::size_t N>
bool store_in_row(S (&rows)[N], int element, M S::*m, int16_t value)
{
    if (!kelmor::in_range(element, 0, static_cast<int>(N) - 1))
        return false;
    rows[element].*m = static_cast<M>(value);
    return true;
}

constexpr value_field<creature_type> creature_values[] = {
    {sf_cr_size, nullptr, nullptr, nullptr,
     [](creature_type& t, int16_t v) { t.cr_size[0] = t.cr_size[1] = clamp_definition_size(v); }},
    member(sf_cr_graphic_template, &creature_type::cr_graphic_template),
    member(sf_cr_graphic_sheet, &creature_type::cr_graphic_sheet),
    member(sf_cr_graphic_coloradj, &creature_type::cr_graphic_coloradj),
    member(sf_cr_graphic_appearadj, &creature_type::cr_graphic_appearadj),
    member(sf_cr_alt_missile_template, &creature_type::cr_alt_missile_template),
    member(sf_cr_base_health, &creature_type::cr_base_health),
    member(sf_cr_base_vitality, &creature_type::cr_base_vitality),
    member(sf_cr_bonus_aps, &creature_type::cr_bonus_aps),
    member(sf_cr_regen_rate, &creature_type::cr_regen_rate),
    member(sf_cr_default_attitude, &creature_type::cr_default_attitude),
    member(sf_cr_default_strategy, &creature_type::cr_default_strategy),
    member(sf_cr_default_courage, &creature_type::cr_default_courage),
    member(sf_cr_default_aggression, &creature_type::cr_default_aggression),
    member(sf_cr_walk_speed, &creature_type::cr_walk_speed),
    member(sf_cr_base_level, &creature_type::cr_base_level),
    member(sf_cr_species, &creature_type::cr_species),
    member(sf_cr_sound_when_slain, &creature_type::cr_sound_when_slain),
    member(sf_cr_effect_when_slain, &creature_type::cr_effect_when_slain),
    member(sf_cr_stain_when_slain, &creature_type::cr_stain_when_slain),
    member(sf_cr_missile_firing_height, &creature_type::cr_missile_firing_height),
    member(sf_cr_multiple_facings, &creature_type::cr_multiple_facings),
    member(sf_cr_vert_adjust, &creature_type::cr_vert_adjust),
    member(sf_cr_horiz_adjust, &creature_type::cr_horiz_adjust),
    member(sf_cr_scaling, &creature_type::cr_scaling),
    member(sf_cr_summonable, &creature_type::cr_summonable),
};

constexpr text_field<creature_type> creature_texts[] = {
    {strf_cr_name, [](creature_type& t, const char* s) { return set_name(t.cr_name, s, cr_name_kept); }},
    {strf_cr_default_script,
     [](creature_type& t, const char* s) { return set_name(t.cr_default_script, s, cr_default_script_kept); }},
};
// The starting level and the level share the slot's one level word.
constexpr element_field<creature_type> creature_elements[] = {
    {af_cr_statistic, [](creature_type& t, int e, int16_t v) { return store_element(t.cr_statistic, e, v); }},
    {af_cr_resistances, [](creature_type& t, int e, int16_t v) { return store_element(t.cr_resistances, e, v); }},
    {af_cr_start_item, [](creature_type& t, int e, int16_t v) { return store_element(t.cr_start_item, e, v); }},
    {af_cr_start_item_chance,
     [](creature_type& t, int e, int16_t v) { return store_element(t.cr_start_item_chance, e, v); }},
    {af_cr_abil_num,
     [](creature_type& t, int e, int16_t v) { return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_num, v); }},
    {af_cr_abil_level,
     [](creature_type& t, int e, int16_t v) { return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_level, v); }},
    {af_cr_abil_start_level,
     [](creature_type& t, int e, int16_t v) { return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_level, v); }},
    {af_cr_abil_casting_sound,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_casting_sound, v);
     }},
    {af_cr_abil_pose_for_casting,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_pose_for_casting, v);
     }},
    {af_cr_abil_time_per_step,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_time_per_step, v);
     }},
    {af_cr_abil_step_of_launch,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_step_of_launch, v);
     }},
    {af_cr_abil_anim_in_reverse,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_anim_in_reverse, v);
     }},
};

constexpr value_field<floor_type> floor_values[] = {
    member(sf_fl_graphic_template, &floor_type::fl_graphic_template),
    member(sf_fl_graphic_sheet, &floor_type::fl_graphic_sheet),
    member(sf_fl_graphic_coloradj, &floor_type::fl_graphic_coloradj),
    member(sf_fl_graphic_appearadj, &floor_type::fl_graphic_appearadj),
    member(sf_fl_which_icon, &floor_type::fl_which_icon),
    member(sf_fl_num_anim_steps, &floor_type::fl_num_anim_steps),
    member(sf_fl_block_rect1_top, &floor_type::fl_block_rect1_top),
    member(sf_fl_block_rect1_left, &floor_type::fl_block_rect1_left),
    member(sf_fl_block_rect1_bottom, &floor_type::fl_block_rect1_bottom),
    member(sf_fl_block_rect1_right, &floor_type::fl_block_rect1_right),
    member(sf_fl_block_rect2_top, &floor_type::fl_block_rect2_top),
    member(sf_fl_block_rect2_left, &floor_type::fl_block_rect2_left),
    member(sf_fl_block_rect2_bottom, &floor_type::fl_block_rect2_bottom),
    member(sf_fl_block_rect2_right, &floor_type::fl_block_rect2_right),
    member(sf_fl_blockage_type1, &floor_type::fl_blockage_type1),
    member(sf_fl_blockage_type2, &floor_type::fl_blockage_type2),
    member(sf_fl_surface_type, &floor_type::fl_surface_type),
    member(sf_fl_shortcut_key, &floor_type::fl_shortcut_key),
    member(sf_fl_graphic_ed_template, &floor_type::fl_graphic_ed_template),
    member(sf_fl_graphic_ed_sheet, &floor_type::fl_graphic_ed_sheet),
    member(sf_fl_editor_icon, &floor_type::fl_editor_icon),
};

constexpr text_field<floor_type> floor_texts[] = {
    {strf_fl_name, [](floor_type& t, const char* s) { return set_name(t.fl_name, s, fl_name_kept); }},
};

constexpr value_field<terrain_type> terrain_values[] = {
    member(sf_tr_graphic_template, &terrain_type::tr_graphic_template),
    member(sf_tr_graphic_sheet, &terrain_type::tr_graphic_sheet),
    member(sf_tr_graphic_coloradj, &terrain_type::tr_graphic_coloradj),
    member(sf_tr_graphic_appearadj, &terrain_type::tr_graphic_appearadj),
    member(sf_tr_first_icon, &terrain_type::tr_first_icon),
    member(sf_tr_second_icon, &terrain_type::tr_second_icon),
    member(sf_tr_first_icon_offset_x, &terrain_type::tr_first_icon_offset_x),
    member(sf_tr_first_icon_offset_y, &terrain_type::tr_first_icon_offset_y),
    member(sf_tr_second_icon_offset_x, &terrain_type::tr_second_icon_offset_x),
    member(sf_tr_second_icon_offset_y, &terrain_type::tr_second_icon_offset_y),
    member(sf_tr_upper_left_point_x, &terrain_type::tr_upper_left_point_x),
    member(sf_tr_upper_left_point_y, &terrain_type::tr_upper_left_point_y),
    member(sf_tr_num_anim_steps, &terrain_type::tr_num_anim_steps),
    member(sf_tr_block_rect1_top, &terrain_type::tr_block_rect1_top),
    member(sf_tr_block_rect1_left, &terrain_type::tr_block_rect1_left),
    member(sf_tr_block_rect1_bottom, &terrain_type::tr_block_rect1_bottom),
    member(sf_tr_block_rect1_right, &terrain_type::tr_block_rect1_right),
    member(sf_tr_block_rect2_top, &terrain_type::tr_block_rect2_top),
    member(sf_tr_block_rect2_left, &terrain_type::tr_block_rect2_left),
    member(sf_tr_block_rect2_bottom, &terrain_type::tr_block_rect2_bottom),
    member(sf_tr_block_rect2_right, &terrain_type::tr_block_rect2_right),
    member(sf_tr_blockage_type1, &terrain_type::tr_blockage_type1),
    member(sf_tr_blockage_type2, &terrain_type::tr_blockage_type2),
    member(sf_tr_suppress_floor, &terrain_type::tr_suppress_floor),
    member(sf_tr_surface_type, &terrain_type::tr_surface_type),
    member(sf_tr_shortcut_key, &terrain_type::tr_shortcut_key),
    member(sf_tr_graphic_ed_template, &terrain_type::tr_graphic_ed_template),
    member(sf_tr_graphic_ed_sheet, &terrain_type::tr_graphic_ed_sheet),
    member(sf_tr_editor_icon, &terrain_type::tr_editor_icon),
    member(sf_tr_terrain_vertical_offset, &terrain_type::tr_terrain_vertical_offset),
    member(sf_tr_terrain_trait, &terrain_type::tr_terrain_trait),
    member(sf_tr_light_radius, &terrain_type::tr_light_radius),
};

constexpr text_field<terrain_type> terrain_texts[] = {
    {strf_tr_name, [](terrain_type& t, const char* s) { return set_name(t.tr_name, s, tr_name_kept); }},
};

constexpr value_field<item_type> item_values[] = {
    member(sf_it_graphic_template, &item_type::it_graphic_template),
    member(sf_it_graphic_sheet, &item_type::it_graphic_sheet),
    member(sf_it_graphic_coloradj, &item_type::it_graphic_coloradj),
    member(sf_it_graphic_appearadj, &item_type::it_graphic_appearadj),
    member(sf_it_which_icon_ground, &item_type::it_which_icon_ground),
    member(sf_it_which_icon_inven, &item_type::it_which_icon_inven),
    member(sf_it_variety, &item_type::it_variety),
    member(sf_it_protection, &item_type::it_protection),
    member(sf_it_charges, &item_type::it_charges),
    member(sf_it_weight, &item_type::it_weight),
    member(sf_it_ability, &item_type::it_ability),
    member(sf_it_value, &item_type::it_value),
    member(sf_it_level, &item_type::it_level),
    member(sf_it_extra_description, &item_type::it_extra_description),
    member(sf_it_abil_work_in_pack, &item_type::it_abil_work_in_pack),
    member(sf_it_can_augment, &item_type::it_can_augment),
    member(sf_it_min_str, &item_type::it_min_str),
    member(sf_it_min_dex, &item_type::it_min_dex),
    member(sf_it_min_int, &item_type::it_min_int),
    member(sf_it_blademaster, &item_type::it_blademaster),
    member(sf_it_shadowwalker, &item_type::it_shadowwalker),
    member(sf_it_shaman, &item_type::it_shaman),
    member(sf_it_sorceress, &item_type::it_sorceress),
};

constexpr text_field<item_type> item_texts[] = {
    {strf_it_name, [](item_type& t, const char* s) { return set_name(t.it_name, s, it_name_kept); }},
};
constexpr element_field<item_type> item_elements[] = {
    {af_it_stats_to_affect, [](item_type& t, int e, int16_t v) { return store_element(t.it_stats_to_affect, e, v); }},
    {af_it_stats_addition, [](item_type& t, int e, int16_t v) { return store_element(t.it_stats_addition, e, v); }},
};

constexpr value_field<object_type> object_values[] = {
    {sf_ob_width, nullptr, nullptr, nullptr, [](object_type& t, int16_t v) { t.ob_width = clamp_definition_size(v); }},
    {sf_ob_height, nullptr, nullptr, nullptr, [](object_type& t, int16_t v) { t.ob_height = clamp_definition_size(v); }},
    member(sf_ob_graphic_template, &object_type::ob_graphic_template),
    member(sf_ob_graphic_sheet, &object_type::ob_graphic_sheet),
    member(sf_ob_graphic_coloradj, &object_type::ob_graphic_coloradj),
    member(sf_ob_graphic_appearadj, &object_type::ob_graphic_appearadj),
    member(sf_ob_base_icon_num, &object_type::ob_base_icon_num),
    member(sf_ob_num_anim_steps, &object_type::ob_num_anim_steps),
    member(sf_ob_which_icon_destroyed, &object_type::ob_which_icon_destroyed),
    member(sf_ob_num_anim_steps_destroyed, &object_type::ob_num_anim_steps_destroyed),
    member(sf_ob_blockage_type, &object_type::ob_blockage_type),
    member(sf_ob_block_move_when_destroyed, &object_type::ob_block_move_when_destroyed),
    member(sf_ob_in_space_offset_x, &object_type::ob_in_space_offset_x),
    member(sf_ob_in_space_offset_y, &object_type::ob_in_space_offset_y),
    member(sf_ob_start_health, &object_type::ob_start_health),
    member(sf_ob_sound_when_slain, &object_type::ob_sound_when_slain),
    member(sf_ob_effect_when_slain, &object_type::ob_effect_when_slain),
    member(sf_ob_object_type, &object_type::ob_object_type),
    member(sf_ob_part_of_terrain, &object_type::ob_part_of_terrain),
    member(sf_ob_light_level, &object_type::ob_light_level),
    member(sf_ob_graphic_effect, &object_type::ob_graphic_effect),
    member(sf_ob_anim_in_reverse, &object_type::ob_anim_in_reverse),
    member(sf_ob_glow_type, &object_type::ob_glow_type),
    member(sf_ob_glow_trans, &object_type::ob_glow_trans),
    member(sf_ob_glow_offset, &object_type::ob_glow_offset),
};

constexpr text_field<object_type> object_texts[] = {
    {strf_ob_name, [](object_type& t, const char* s) { return set_name(t.ob_name, s, ob_name_kept); }},
    {strf_ob_default_script,
     [](object_type& t, const char* s) { return set_name(t.ob_default_script, s, ob_default_script_kept); }},
};

constexpr value_field<ability_type> ability_values[] = {
    member(sf_ab_abil_type, &ability_type::ab_abil_type),
    member(sf_ab_base_cooldown, &ability_type::ab_base_cooldown),
    member(sf_ab_fatigue_cost, &ability_type::ab_fatigue_cost),
    member(sf_ab_skill_ability_linked_to, &ability_type::ab_skill_ability_linked_to),
    member(sf_ab_uses_weapon, &ability_type::ab_uses_weapon),
    member(sf_ab_range, &ability_type::ab_range),
    member(sf_ab_ability_sound, &ability_type::ab_ability_sound),
    member(sf_ab_when_use, &ability_type::ab_when_use),
    member(sf_ab_attack_type, &ability_type::ab_attack_type),
};

constexpr text_field<ability_type> ability_texts[] = {
    {strf_ab_name, [](ability_type& t, const char* s) { return set_name(t.ab_name, s, ab_name_kept); }},
};
constexpr element_field<ability_type> ability_elements[] = {
    {af_ab_node_type, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_type, v); }},
    {af_ab_node_effect_type, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_effect_type, v); }},
    {af_ab_node_base_amount, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_base_amount, v); }},
    {af_ab_node_amount_per_level, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_amount_per_level, v); }},
    {af_ab_node_percent_per_level, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_percent_per_level, v); }},
    {af_ab_node_min_training, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_min_training, v); }},
    {af_ab_node_max_training, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_max_training, v); }},
    {af_ab_node_require_hit, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_require_hit, v); }},
    {af_ab_node_hold_abil, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_hold_abil, v); }},
    {af_ab_node_effect_range, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_effect_range, v); }},
    {af_ab_node_probability, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_probability, v); }},
    {af_ab_node_prob_per_train_level, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_prob_per_train_level, v); }},
    {af_ab_node_force_if_last_node, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_force_if_last_node, v); }},
    {af_ab_node_sound, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_sound, v); }},
};

constexpr value_field<sfx_type> sfx_values[] = {
    member(sf_sfx_graphic_template, &sfx_type::sfx_graphic_template),
    member(sf_sfx_graphic_sheet, &sfx_type::sfx_graphic_sheet),
    member(sf_sfx_graphic_coloradj, &sfx_type::sfx_graphic_coloradj),
    member(sf_sfx_graphic_appearadj, &sfx_type::sfx_graphic_appearadj),
    member(sf_sfx_ms_per_step, &sfx_type::sfx_ms_per_step),
    member(sf_sfx_sfx_sound, &sfx_type::sfx_sfx_sound),
    member(sf_sfx_step_special_thing_on, &sfx_type::sfx_step_special_thing_on),
    member(sf_sfx_sfx_effect, &sfx_type::sfx_sfx_effect),
    member(sf_sfx_amount_of_effect, &sfx_type::sfx_amount_of_effect),
    member(sf_sfx_particle_type, &sfx_type::sfx_particle_type),
    member(sf_sfx_particle_movement, &sfx_type::sfx_particle_movement),
};

constexpr text_field<sfx_type> sfx_texts[] = {
    {strf_sfx_name, [](sfx_type& t, const char* s) { return set_name(t.sfx_name, s, sfx_name_kept); }},
};

constexpr value_field<projectile_type> projectile_values[] = {
    member(sf_proj_graphic_template, &projectile_type::proj_graphic_template),
    member(sf_proj_graphic_sheet, &projectile_type::proj_graphic_sheet),
    member(sf_proj_graphic_coloradj, &projectile_type::proj_graphic_coloradj),
    member(sf_proj_speed, &projectile_type::proj_speed),
    member(sf_proj_draw_type, &projectile_type::proj_draw_type),
    member(sf_proj_graphic_type, &projectile_type::proj_graphic_type),
    member(sf_proj_flight_type, &projectile_type::proj_flight_type),
    member(sf_proj_start_height, &projectile_type::proj_start_height),
    member(sf_proj_missile_nimbus, &projectile_type::proj_missile_nimbus),
    member(sf_proj_particle_shedded, &projectile_type::proj_particle_shedded),
    member(sf_proj_shed_chance, &projectile_type::proj_shed_chance),
    member(sf_proj_glowing_nimbus, &projectile_type::proj_glowing_nimbus),
    member(sf_proj_missile_nimbus_num, &projectile_type::proj_missile_nimbus_num),
    member(sf_proj_missile_nimbus_range, &projectile_type::proj_missile_nimbus_range),
    member(sf_proj_translucence, &projectile_type::proj_translucence),
    member(sf_proj_rotation_speed, &projectile_type::proj_rotation_speed),
    member(sf_proj_impact_sound, &projectile_type::proj_impact_sound),
};

constexpr text_field<projectile_type> projectile_texts[] = {
    {strf_proj_name, [](projectile_type& t, const char* s) { return set_name(t.proj_name, s, proj_name_kept); }},
};

constexpr value_field<graphic_template_type> template_values[] = {
    member(sf_tmp_icon_width, &graphic_template_type::tmp_icon_width),
    member(sf_tmp_icon_height, &graphic_template_type::tmp_icon_height),
    member(sf_tmp_horiz_offset, &graphic_template_type::tmp_horiz_offset),
    member(sf_tmp_all_in_one_sheet, &graphic_template_type::tmp_all_in_one_sheet),
    member(sf_tmp_invertible_lr, &graphic_template_type::tmp_invertible_lr),
};

constexpr text_field<graphic_template_type> template_texts[] = {
    {strf_tmp_name, [](graphic_template_type& t, const char* s) { return set_name(t.tmp_name, s, tmp_name_kept); }},
};
constexpr element_field<graphic_template_type> template_elements[] = {
    {af_tmp_num_icons,
     [](graphic_template_type& t, int e, int16_t v) { return store_element(t.tmp_num_icons, e, v); }},
};

constexpr definition_table<creature_type> creature_table{creature_type_at, creature_values, creature_texts,
                                                         creature_elements};
constexpr definition_table<floor_type> floor_table{floor_type_at, floor_values, floor_texts, {}};
constexpr definition_table<terrain_type> terrain_table{terrain_type_at, terrain_values, terrain_texts, {}};
constexpr definition_table<item_type> item_table{item_type_at, item_values, item_texts, item_elements};
constexpr definition_table<object_type> object_table{object_type_at, object_values, object_texts, {}};
constexpr definition_table<ability_type> ability_table{ability_type_at, ability_values, ability_texts,
                                                       ability_elements};
constexpr definition_table<sfx_type> sfx_table{sfx_type_at, sfx_values, sfx_texts, {}};
constexpr definition_table<projectile_type> projectile_table{projectile_type_at, projectile_values,
                                                             projectile_texts, {}};
constexpr definition_table<graphic_template_type> template_table{graphic_template_type_at, template_values,
                                                                 template_texts, template_elements};

// Calls `write` with the table the block fills; false for any other block.
template <typename F>
bool with_table(int16_t block, F&& write)
{
    switch (block) {
    case bd_begindefinecreature: return write(creature_table);
    case bd_begindefinefloor: return write(floor_table);
    case bd_begindefineterrain: return write(terrain_table);
    case bd_begindefineitem: return write(item_table);
    case bd_begindefineobject: return write(object_table);
    case bd_begindefineability: return write(ability_table);
    case bd_begindefinesfx: return write(sfx_table);
    case bd_begindefinetemplate: return write(template_table);
    case bd_begindefineprojectile: return write(projectile_table);
    default: return false;
    }
}

// The field of `fields` with the code, or nullptr.
template <typename Field>
const Field* field_with(std::span<const Field> fields, int16_t code)
{
    for (const Field& f : fields)
        if (f.code == code)
            return &f;
    return nullptr;
}

} // namespace

bool set_definition_value(int16_t block, int16_t value, int16_t code, int number)
{
    return with_table(block, [&](const auto& table) {
        auto* record = table.at(number);
        const auto* field = field_with(table.values, code);
        if (record == nullptr || field == nullptr)
            return false;
        field->store(*record, value);
        return true;
    });
}

bool set_definition_text(int16_t block, const char* text, int16_t code, int number)
{
    return with_table(block, [&](const auto& table) {
        auto* record = table.at(number);
        const auto* field = field_with(table.texts, code);
        return record != nullptr && field != nullptr && field->set(*record, text);
    });
}

bool set_definition_element(int16_t block, int16_t value, int16_t code, int number, int element)
{
    return with_table(block, [&](const auto& table) {
        auto* record = table.at(number);
        const auto* field = field_with(table.elements, code);
        return record != nullptr && field != nullptr && field->set(*record, element, value);
    });
}
