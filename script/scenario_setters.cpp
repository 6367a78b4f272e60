#include "script/scenario_setters.h"

#include "script/scen_keywords.h"
#include "world/byte_layout.h"
#include "world/definitions.h"

namespace {

// Stores a value into whichever width its field has.
struct field_ref {
    int16_t* w16 = nullptr;
    int32_t* w32 = nullptr;
    uint8_t* w8 = nullptr;

    bool store(int16_t value) const
    {
        if (w16 != nullptr)
            *w16 = value;
        else if (w32 != nullptr)
            *w32 = value;
        else if (w8 != nullptr)
            *w8 = static_cast<uint8_t>(value);
        else
            return false;
        return true;
    }
};

field_ref f(int16_t& v) { return {&v, nullptr, nullptr}; }
field_ref f(int32_t& v) { return {nullptr, &v, nullptr}; }
field_ref f(uint8_t& v) { return {nullptr, nullptr, &v}; }

template <std::size_t N>
bool set_name(char (&field)[N], const char* text, int kept)
{
    if (text == nullptr)
        return false;
    kelmor::copy_string_kept(field, text, static_cast<std::size_t>(kept));
    return true;
}

field_ref creature_field(creature_type& t, int16_t code)
{
    switch (code) {
    case sf_cr_graphic_template: return f(t.cr_graphic_template);
    case sf_cr_graphic_sheet: return f(t.cr_graphic_sheet);
    case sf_cr_graphic_coloradj: return f(t.cr_graphic_coloradj);
    case sf_cr_graphic_appearadj: return f(t.cr_graphic_appearadj);
    case sf_cr_alt_missile_template: return f(t.cr_alt_missile_template);
    case sf_cr_base_health: return f(t.cr_base_health);
    case sf_cr_base_vitality: return f(t.cr_base_vitality);
    case sf_cr_bonus_aps: return f(t.cr_bonus_aps);
    case sf_cr_regen_rate: return f(t.cr_regen_rate);
    case sf_cr_default_attitude: return f(t.cr_default_attitude);
    case sf_cr_default_strategy: return f(t.cr_default_strategy);
    case sf_cr_default_courage: return f(t.cr_default_courage);
    case sf_cr_default_aggression: return f(t.cr_default_aggression);
    case sf_cr_walk_speed: return f(t.cr_walk_speed);
    case sf_cr_base_level: return f(t.cr_base_level);
    case sf_cr_species: return f(t.cr_species);
    case sf_cr_sound_when_slain: return f(t.cr_sound_when_slain);
    case sf_cr_effect_when_slain: return f(t.cr_effect_when_slain);
    case sf_cr_stain_when_slain: return f(t.cr_stain_when_slain);
    case sf_cr_missile_firing_height: return f(t.cr_missile_firing_height);
    case sf_cr_multiple_facings: return f(t.cr_multiple_facings);
    case sf_cr_vert_adjust: return f(t.cr_vert_adjust);
    case sf_cr_horiz_adjust: return f(t.cr_horiz_adjust);
    case sf_cr_scaling: return f(t.cr_scaling);
    case sf_cr_summonable: return f(t.cr_summonable);
    default: return {};
    }
}

field_ref floor_field(floor_type& t, int16_t code)
{
    switch (code) {
    case sf_fl_graphic_template: return f(t.fl_graphic_template);
    case sf_fl_graphic_sheet: return f(t.fl_graphic_sheet);
    case sf_fl_graphic_coloradj: return f(t.fl_graphic_coloradj);
    case sf_fl_graphic_appearadj: return f(t.fl_graphic_appearadj);
    case sf_fl_which_icon: return f(t.fl_which_icon);
    case sf_fl_num_anim_steps: return f(t.fl_num_anim_steps);
    case sf_fl_block_rect1_top: return f(t.fl_block_rect1_top);
    case sf_fl_block_rect1_left: return f(t.fl_block_rect1_left);
    case sf_fl_block_rect1_bottom: return f(t.fl_block_rect1_bottom);
    case sf_fl_block_rect1_right: return f(t.fl_block_rect1_right);
    case sf_fl_block_rect2_top: return f(t.fl_block_rect2_top);
    case sf_fl_block_rect2_left: return f(t.fl_block_rect2_left);
    case sf_fl_block_rect2_bottom: return f(t.fl_block_rect2_bottom);
    case sf_fl_block_rect2_right: return f(t.fl_block_rect2_right);
    case sf_fl_blockage_type1: return f(t.fl_blockage_type1);
    case sf_fl_blockage_type2: return f(t.fl_blockage_type2);
    case sf_fl_surface_type: return f(t.fl_surface_type);
    case sf_fl_shortcut_key: return f(t.fl_shortcut_key);
    case sf_fl_graphic_ed_template: return f(t.fl_graphic_ed_template);
    case sf_fl_graphic_ed_sheet: return f(t.fl_graphic_ed_sheet);
    case sf_fl_editor_icon: return f(t.fl_editor_icon);
    default: return {};  // fl_is_set included: it has no field
    }
}

field_ref terrain_field(terrain_type& t, int16_t code)
{
    switch (code) {
    case sf_tr_graphic_template: return f(t.tr_graphic_template);
    case sf_tr_graphic_sheet: return f(t.tr_graphic_sheet);
    case sf_tr_graphic_coloradj: return f(t.tr_graphic_coloradj);
    case sf_tr_graphic_appearadj: return f(t.tr_graphic_appearadj);
    case sf_tr_first_icon: return f(t.tr_first_icon);
    case sf_tr_second_icon: return f(t.tr_second_icon);
    case sf_tr_first_icon_offset_x: return f(t.tr_first_icon_offset_x);
    case sf_tr_first_icon_offset_y: return f(t.tr_first_icon_offset_y);
    case sf_tr_second_icon_offset_x: return f(t.tr_second_icon_offset_x);
    case sf_tr_second_icon_offset_y: return f(t.tr_second_icon_offset_y);
    case sf_tr_upper_left_point_x: return f(t.tr_upper_left_point_x);
    case sf_tr_upper_left_point_y: return f(t.tr_upper_left_point_y);
    case sf_tr_num_anim_steps: return f(t.tr_num_anim_steps);
    case sf_tr_block_rect1_top: return f(t.tr_block_rect1_top);
    case sf_tr_block_rect1_left: return f(t.tr_block_rect1_left);
    case sf_tr_block_rect1_bottom: return f(t.tr_block_rect1_bottom);
    case sf_tr_block_rect1_right: return f(t.tr_block_rect1_right);
    case sf_tr_block_rect2_top: return f(t.tr_block_rect2_top);
    case sf_tr_block_rect2_left: return f(t.tr_block_rect2_left);
    case sf_tr_block_rect2_bottom: return f(t.tr_block_rect2_bottom);
    case sf_tr_block_rect2_right: return f(t.tr_block_rect2_right);
    case sf_tr_blockage_type1: return f(t.tr_blockage_type1);
    case sf_tr_blockage_type2: return f(t.tr_blockage_type2);
    case sf_tr_suppress_floor: return f(t.tr_suppress_floor);
    case sf_tr_surface_type: return f(t.tr_surface_type);
    case sf_tr_shortcut_key: return f(t.tr_shortcut_key);
    case sf_tr_graphic_ed_template: return f(t.tr_graphic_ed_template);
    case sf_tr_graphic_ed_sheet: return f(t.tr_graphic_ed_sheet);
    case sf_tr_editor_icon: return f(t.tr_editor_icon);
    case sf_tr_terrain_vertical_offset: return f(t.tr_terrain_vertical_offset);
    case sf_tr_terrain_trait: return f(t.tr_terrain_trait);
    case sf_tr_light_radius: return f(t.tr_light_radius);
    default: return {};
    }
}

field_ref item_field(item_type& t, int16_t code)
{
    switch (code) {
    case sf_it_graphic_template: return f(t.it_graphic_template);
    case sf_it_graphic_sheet: return f(t.it_graphic_sheet);
    case sf_it_graphic_coloradj: return f(t.it_graphic_coloradj);
    case sf_it_graphic_appearadj: return f(t.it_graphic_appearadj);
    case sf_it_which_icon_ground: return f(t.it_which_icon_ground);
    case sf_it_which_icon_inven: return f(t.it_which_icon_inven);
    case sf_it_variety: return f(t.it_variety);
    case sf_it_protection: return f(t.it_protection);
    case sf_it_charges: return f(t.it_charges);
    case sf_it_weight: return f(t.it_weight);
    case sf_it_ability: return f(t.it_ability);
    case sf_it_value: return f(t.it_value);
    case sf_it_level: return f(t.it_level);
    case sf_it_extra_description: return f(t.it_extra_description);
    case sf_it_abil_work_in_pack: return f(t.it_abil_work_in_pack);
    case sf_it_can_augment: return f(t.it_can_augment);
    case sf_it_min_str: return f(t.it_min_str);
    case sf_it_min_dex: return f(t.it_min_dex);
    case sf_it_min_int: return f(t.it_min_int);
    case sf_it_blademaster: return f(t.it_blademaster);
    case sf_it_shadowwalker: return f(t.it_shadowwalker);
    case sf_it_shaman: return f(t.it_shaman);
    case sf_it_sorceress: return f(t.it_sorceress);
    default: return {};
    }
}

field_ref object_field(object_type& t, int16_t code)
{
    switch (code) {
    case sf_ob_graphic_template: return f(t.ob_graphic_template);
    case sf_ob_graphic_sheet: return f(t.ob_graphic_sheet);
    case sf_ob_graphic_coloradj: return f(t.ob_graphic_coloradj);
    case sf_ob_graphic_appearadj: return f(t.ob_graphic_appearadj);
    case sf_ob_base_icon_num: return f(t.ob_base_icon_num);
    case sf_ob_num_anim_steps: return f(t.ob_num_anim_steps);
    case sf_ob_which_icon_destroyed: return f(t.ob_which_icon_destroyed);
    case sf_ob_num_anim_steps_destroyed: return f(t.ob_num_anim_steps_destroyed);
    case sf_ob_blockage_type: return f(t.ob_blockage_type);
    case sf_ob_block_move_when_destroyed: return f(t.ob_block_move_when_destroyed);
    case sf_ob_in_space_offset_x: return f(t.ob_in_space_offset_x);
    case sf_ob_in_space_offset_y: return f(t.ob_in_space_offset_y);
    case sf_ob_start_health: return f(t.ob_start_health);
    case sf_ob_sound_when_slain: return f(t.ob_sound_when_slain);
    case sf_ob_effect_when_slain: return f(t.ob_effect_when_slain);
    case sf_ob_object_type: return f(t.ob_object_type);
    case sf_ob_part_of_terrain: return f(t.ob_part_of_terrain);
    case sf_ob_light_level: return f(t.ob_light_level);
    case sf_ob_graphic_effect: return f(t.ob_graphic_effect);
    case sf_ob_anim_in_reverse: return f(t.ob_anim_in_reverse);
    case sf_ob_glow_type: return f(t.ob_glow_type);
    case sf_ob_glow_trans: return f(t.ob_glow_trans);
    case sf_ob_glow_offset: return f(t.ob_glow_offset);
    default: return {};
    }
}

field_ref ability_field(ability_type& t, int16_t code)
{
    switch (code) {
    case sf_ab_abil_type: return f(t.ab_abil_type);
    case sf_ab_base_cooldown: return f(t.ab_base_cooldown);
    case sf_ab_fatigue_cost: return f(t.ab_fatigue_cost);
    case sf_ab_skill_ability_linked_to: return f(t.ab_skill_ability_linked_to);
    case sf_ab_uses_weapon: return f(t.ab_uses_weapon);
    case sf_ab_range: return f(t.ab_range);
    case sf_ab_ability_sound: return f(t.ab_ability_sound);
    case sf_ab_when_use: return f(t.ab_when_use);
    case sf_ab_attack_type: return f(t.ab_attack_type);
    default: return {};
    }
}

field_ref sfx_field(sfx_type& t, int16_t code)
{
    switch (code) {
    case sf_sfx_graphic_template: return f(t.sfx_graphic_template);
    case sf_sfx_graphic_sheet: return f(t.sfx_graphic_sheet);
    case sf_sfx_graphic_coloradj: return f(t.sfx_graphic_coloradj);
    case sf_sfx_graphic_appearadj: return f(t.sfx_graphic_appearadj);
    case sf_sfx_ms_per_step: return f(t.sfx_ms_per_step);
    case sf_sfx_sfx_sound: return f(t.sfx_sfx_sound);
    case sf_sfx_step_special_thing_on: return f(t.sfx_step_special_thing_on);
    case sf_sfx_sfx_effect: return f(t.sfx_sfx_effect);
    case sf_sfx_amount_of_effect: return f(t.sfx_amount_of_effect);
    case sf_sfx_particle_type: return f(t.sfx_particle_type);
    case sf_sfx_particle_movement: return f(t.sfx_particle_movement);
    default: return {};
    }
}

field_ref projectile_field(projectile_type& t, int16_t code)
{
    switch (code) {
    case sf_proj_graphic_template: return f(t.proj_graphic_template);
    case sf_proj_graphic_sheet: return f(t.proj_graphic_sheet);
    case sf_proj_graphic_coloradj: return f(t.proj_graphic_coloradj);
    case sf_proj_speed: return f(t.proj_speed);
    case sf_proj_draw_type: return f(t.proj_draw_type);
    case sf_proj_graphic_type: return f(t.proj_graphic_type);
    case sf_proj_flight_type: return f(t.proj_flight_type);
    case sf_proj_start_height: return f(t.proj_start_height);
    case sf_proj_missile_nimbus: return f(t.proj_missile_nimbus);
    case sf_proj_particle_shedded: return f(t.proj_particle_shedded);
    case sf_proj_shed_chance: return f(t.proj_shed_chance);
    case sf_proj_glowing_nimbus: return f(t.proj_glowing_nimbus);
    case sf_proj_missile_nimbus_num: return f(t.proj_missile_nimbus_num);
    case sf_proj_missile_nimbus_range: return f(t.proj_missile_nimbus_range);
    case sf_proj_translucence: return f(t.proj_translucence);
    case sf_proj_rotation_speed: return f(t.proj_rotation_speed);
    case sf_proj_impact_sound: return f(t.proj_impact_sound);
    default: return {};
    }
}

field_ref template_field(graphic_template_type& t, int16_t code)
{
    switch (code) {
    case sf_tmp_icon_width: return f(t.tmp_icon_width);
    case sf_tmp_icon_height: return f(t.tmp_icon_height);
    case sf_tmp_horiz_offset: return f(t.tmp_horiz_offset);
    case sf_tmp_all_in_one_sheet: return f(t.tmp_all_in_one_sheet);
    case sf_tmp_invertible_lr: return f(t.tmp_invertible_lr);
    default: return {};
    }
}

template <typename T, std::size_t N>
bool store_element(T (&array)[N], int element, int16_t value)
{
    if (!kelmor::in_range(element, 0, static_cast<int>(N) - 1))
        return false;
    array[element] = value;
    return true;
}

} // namespace

bool set_creature_value(int16_t value, int16_t code, int number)
{
    creature_type* t = creature_type_at(number);
    if (t == nullptr)
        return false;
    if (code == sf_cr_size) {
        t->cr_size[0] = t->cr_size[1] = clamp_definition_size(value);
        return true;
    }
    return creature_field(*t, code).store(value);
}

bool set_creature_array(int16_t value, int16_t code, int number, int element)
{
    creature_type* t = creature_type_at(number);
    if (t == nullptr)
        return false;
    if (code == af_cr_statistic)
        return store_element(t->cr_statistic, element, value);
    if (code == af_cr_resistances)
        return store_element(t->cr_resistances, element, value);
    if (code == af_cr_start_item)
        return store_element(t->cr_start_item, element, value);
    if (code == af_cr_start_item_chance)
        return store_element(t->cr_start_item_chance, element, value);
    if (!kelmor::in_range(element, 0, creature_ability_slot_count - 1))
        return false;
    creature_ability_slot& slot = t->cr_abilities[element];
    switch (code) {
    case af_cr_abil_num: slot.cr_abil_num = value; return true;
    // The starting level and the level share the slot's one level word.
    case af_cr_abil_level:
    case af_cr_abil_start_level: slot.cr_abil_level = value; return true;
    case af_cr_abil_casting_sound: slot.cr_abil_casting_sound = value; return true;
    case af_cr_abil_pose_for_casting: slot.cr_abil_pose_for_casting = value; return true;
    case af_cr_abil_time_per_step: slot.cr_abil_time_per_step = value; return true;
    case af_cr_abil_step_of_launch: slot.cr_abil_step_of_launch = value; return true;
    case af_cr_abil_anim_in_reverse: slot.cr_abil_anim_in_reverse = value; return true;
    default: return false;
    }
}

bool set_creature_string(const char* text, int16_t code, int number)
{
    creature_type* t = creature_type_at(number);
    if (t == nullptr)
        return false;
    if (code == strf_cr_name)
        return set_name(t->cr_name, text, cr_name_kept);
    if (code == strf_cr_default_script)
        return set_name(t->cr_default_script, text, cr_default_script_kept);
    return false;
}

bool set_floor_value(int16_t value, int16_t code, int number)
{
    floor_type* t = floor_type_at(number);
    return t != nullptr && floor_field(*t, code).store(value);
}

bool set_floor_name(const char* text, int16_t code, int number)
{
    floor_type* t = floor_type_at(number);
    return t != nullptr && code == strf_fl_name && set_name(t->fl_name, text, fl_name_kept);
}

bool set_terrain_value(int16_t value, int16_t code, int number)
{
    terrain_type* t = terrain_type_at(number);
    return t != nullptr && terrain_field(*t, code).store(value);
}

bool set_terrain_name(const char* text, int16_t code, int number)
{
    terrain_type* t = terrain_type_at(number);
    return t != nullptr && code == strf_tr_name && set_name(t->tr_name, text, tr_name_kept);
}

bool set_item_value(int16_t value, int16_t code, int number)
{
    item_type* t = item_type_at(number);
    return t != nullptr && item_field(*t, code).store(value);
}

bool set_item_array(int16_t value, int16_t code, int number, int element)
{
    item_type* t = item_type_at(number);
    if (t == nullptr)
        return false;
    if (code == af_it_stats_to_affect)
        return store_element(t->it_stats_to_affect, element, value);
    if (code == af_it_stats_addition)
        return store_element(t->it_stats_addition, element, value);
    return false;
}

bool set_item_name(const char* text, int16_t code, int number)
{
    item_type* t = item_type_at(number);
    return t != nullptr && code == strf_it_name && set_name(t->it_name, text, it_name_kept);
}

bool set_object_value(int16_t value, int16_t code, int number)
{
    object_type* t = object_type_at(number);
    if (t == nullptr)
        return false;
    if (code == sf_ob_width) {
        t->ob_width = clamp_definition_size(value);
        return true;
    }
    if (code == sf_ob_height) {
        t->ob_height = clamp_definition_size(value);
        return true;
    }
    return object_field(*t, code).store(value);
}

bool set_object_string(const char* text, int16_t code, int number)
{
    object_type* t = object_type_at(number);
    if (t == nullptr)
        return false;
    if (code == strf_ob_name)
        return set_name(t->ob_name, text, ob_name_kept);
    if (code == strf_ob_default_script)
        return set_name(t->ob_default_script, text, ob_default_script_kept);
    return false;
}

bool set_ability_value(int16_t value, int16_t code, int number)
{
    ability_type* t = ability_type_at(number);
    return t != nullptr && ability_field(*t, code).store(value);
}

bool set_ability_node(int16_t value, int16_t code, int number, int element)
{
    ability_type* t = ability_type_at(number);
    if (t == nullptr || !kelmor::in_range(element, 0, ability_node_count - 1))
        return false;
    ability_node& n = t->ab_nodes[element];
    switch (code) {
    case af_ab_node_type: n.ab_node_type = value; return true;
    case af_ab_node_effect_type: n.ab_node_effect_type = value; return true;
    case af_ab_node_base_amount: n.ab_node_base_amount = value; return true;
    case af_ab_node_amount_per_level: n.ab_node_amount_per_level = value; return true;
    case af_ab_node_percent_per_level: n.ab_node_percent_per_level = value; return true;
    case af_ab_node_min_training: n.ab_node_min_training = value; return true;
    case af_ab_node_max_training: n.ab_node_max_training = value; return true;
    case af_ab_node_require_hit: n.ab_node_require_hit = value; return true;
    case af_ab_node_hold_abil: n.ab_node_hold_abil = value; return true;
    case af_ab_node_effect_range: n.ab_node_effect_range = value; return true;
    case af_ab_node_probability: n.ab_node_probability = value; return true;
    case af_ab_node_prob_per_train_level: n.ab_node_prob_per_train_level = value; return true;
    case af_ab_node_force_if_last_node: n.ab_node_force_if_last_node = value; return true;
    case af_ab_node_sound: n.ab_node_sound = value; return true;
    default: return false;
    }
}

bool set_ability_name(const char* text, int16_t code, int number)
{
    ability_type* t = ability_type_at(number);
    return t != nullptr && code == strf_ab_name && set_name(t->ab_name, text, ab_name_kept);
}

bool set_sfx_value(int16_t value, int16_t code, int number)
{
    sfx_type* t = sfx_type_at(number);
    return t != nullptr && sfx_field(*t, code).store(value);
}

bool set_sfx_name(const char* text, int16_t code, int number)
{
    sfx_type* t = sfx_type_at(number);
    return t != nullptr && code == strf_sfx_name && set_name(t->sfx_name, text, sfx_name_kept);
}

bool set_projectile_value(int16_t value, int16_t code, int number)
{
    projectile_type* t = projectile_type_at(number);
    return t != nullptr && projectile_field(*t, code).store(value);
}

bool set_projectile_name(const char* text, int16_t code, int number)
{
    projectile_type* t = projectile_type_at(number);
    return t != nullptr && code == strf_proj_name && set_name(t->proj_name, text, proj_name_kept);
}

bool set_template_value(int16_t value, int16_t code, int number)
{
    graphic_template_type* t = graphic_template_type_at(number);
    return t != nullptr && template_field(*t, code).store(value);
}

bool set_template_array(int16_t value, int16_t code, int number, int element)
{
    graphic_template_type* t = graphic_template_type_at(number);
    return t != nullptr && code == af_tmp_num_icons && store_element(t->tmp_num_icons, element, value);
}

bool set_template_name(const char* text, int16_t code, int number)
{
    graphic_template_type* t = graphic_template_type_at(number);
    return t != nullptr && code == strf_tmp_name && set_name(t->tmp_name, text, tmp_name_kept);
}
