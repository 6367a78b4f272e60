/*
 * Defines the nine definition tables and their default records. Each init zeroes its record, names
 * it "Unused" and sets its non-zero defaults, and the two construct steps run the inits over every
 * table. Lookups return nullptr outside a table, and clamp_definition_size rounds size words.
 */
#include "world/definitions.h"

#include <cstring>

#include "world/byte_layout.h"

graphic_template_type graphic_template_types[graphic_template_type_count];
creature_type creature_types[creature_type_count];
floor_type floor_types[floor_type_count];
terrain_type terrain_types[terrain_type_count];
item_type item_types[item_type_count];
object_type object_types[object_type_count];
ability_type ability_types[ability_type_count];
sfx_type sfx_types[sfx_type_count];
projectile_type projectile_types[projectile_type_count];

namespace {

constexpr const char* unused_name = "Unused";

template <typename T>
void zero(T& record)
{
    // Zeroing through void* clears every byte, padding included.
    std::memset(static_cast<void*>(&record), 0, sizeof(T));
}

// N is deduced from the array, so each lookup's bounds follow its table's size.
template <typename T, int N>
T* checked(T (&table)[N], int index)
{
    return kelmor::in_range(index, 0, N - 1) ? &table[index] : nullptr;
}

} // namespace

void creature_ability_slot_init(creature_ability_slot& slot)
{
    slot.cr_abil_num = -1;
    slot.cr_abil_level = 0;
    slot.cr_abil_casting_sound = -1;
    slot.cr_abil_pose_for_casting = 2;
    slot.cr_abil_time_per_step = 1;
    slot.cr_abil_step_of_launch = 9;
    slot.cr_abil_anim_in_reverse = 1;
}

void creature_type_init(creature_type& t)
{
    // Every field not set below stays 0, including stain, species and summonable.
    zero(t);
    kelmor::copy_string(t.cr_name, unused_name);
    kelmor::copy_string(t.cr_default_script, "mobbasic");
    t.cr_alt_missile_template = -1;
    t.cr_base_health = 1;
    t.cr_base_vitality = 1;
    t.cr_regen_rate = 1;
    // Only the first four statistics start at 1; the other 96 stay 0.
    for (int i = 0; i < 4; ++i)
        t.cr_statistic[i] = 1;
    t.cr_default_attitude = 2;
    t.cr_default_strategy = 0;
    t.cr_default_courage = 100;
    t.cr_default_aggression = 12;
    t.cr_walk_speed = 26;
    t.cr_base_level = 1;
    t.cr_size[0] = 128;
    t.cr_size[1] = 128;
    // Each ability slot starts empty (cr_abil_num -1).
    for (auto& slot : t.cr_abilities)
        creature_ability_slot_init(slot);
    // A start item of -1 is skipped by the spawner's test for above 0; its chance defaults to 100.
    for (int i = 0; i < creature_start_item_count; ++i) {
        t.cr_start_item[i] = -1;
        t.cr_start_item_chance[i] = 100;
    }
    t.cr_sound_when_slain = 42;
    t.cr_effect_when_slain = -1;
    t.cr_multiple_facings = 1;
    t.cr_scaling = 100;
}

void floor_type_init(floor_type& t)
{
    zero(t);
    kelmor::copy_string(t.fl_name, unused_name);
    t.fl_blockage_type1 = 1;
    t.fl_blockage_type2 = 1;
}

void terrain_type_init(terrain_type& t)
{
    zero(t);
    kelmor::copy_string(t.tr_name, unused_name);
    t.tr_first_icon = -1;
    t.tr_second_icon = -1;
    t.tr_blockage_type1 = 1;
    t.tr_blockage_type2 = 1;
}

void item_type_init(item_type& t)
{
    zero(t);
    kelmor::copy_string(t.it_name, unused_name);
    t.it_which_icon_inven = 1;
    t.it_weight = 1;
    t.it_level = 1;
    t.it_ability = -1;
    // Stat bonuses start unused (-1), with an addition of 1.
    for (int i = 0; i < item_stat_bonus_count; ++i) {
        t.it_stats_to_affect[i] = -1;
        t.it_stats_addition[i] = 1;
    }
    t.it_extra_description = -1;
}

void object_type_init(object_type& t)
{
    zero(t);
    kelmor::copy_string(t.ob_name, unused_name);
    t.ob_num_anim_steps = 1;
    t.ob_which_icon_destroyed = 1;
    t.ob_num_anim_steps_destroyed = 1;
    t.ob_width = 64;
    t.ob_height = 64;
    t.ob_block_move_when_destroyed = 1;
    t.ob_start_health = 10000;
    t.ob_sound_when_slain = -1;
    t.ob_glow_type = -1;
    t.ob_glow_trans = 50;
}

void ability_node_init(ability_node& node)
{
    node.ab_node_type = -1;
    node.ab_node_effect_type = 0;
    node.ab_node_base_amount = 0;
    node.ab_node_amount_per_level = 0;
    node.ab_node_percent_per_level = 0;
    node.ab_node_min_training = -1;
    node.ab_node_max_training = -1;
    node.ab_node_require_hit = 0;
    node.ab_node_hold_abil = 0;
    node.ab_node_effect_range = -1;
    node.ab_node_probability = 100;
    node.ab_node_prob_per_train_level = 0;
    node.ab_node_force_if_last_node = 0;
    node.ab_node_sound = -1;
}

void ability_type_init(ability_type& t)
{
    zero(t);
    kelmor::copy_string(t.ab_name, unused_name);
    // The ability type is -1 and every node starts unused (type -1).
    t.ab_abil_type = -1;
    for (auto& node : t.ab_nodes)
        ability_node_init(node);
    t.ab_skill_ability_linked_to = -1;
    t.ab_attack_type = -1;
    t.ab_range = 5;
    t.ab_ability_sound = -1;
}

void sfx_type_init(sfx_type& t)
{
    zero(t);
    kelmor::copy_string(t.sfx_name, unused_name);
    t.sfx_particle_type = -1;
    t.sfx_ms_per_step = 100;
    t.sfx_sfx_sound = -1;
    t.sfx_step_special_thing_on = -1;
    t.sfx_amount_of_effect = 1;
}

void projectile_type_init(projectile_type& t)
{
    zero(t);
    kelmor::copy_string(t.proj_name, unused_name);
    t.proj_speed = 100;
    t.proj_glowing_nimbus = -1;
    t.proj_missile_nimbus = -1;
    t.proj_missile_nimbus_num = 8;
    t.proj_missile_nimbus_range = 4;
    t.proj_translucence = 100;
    t.proj_particle_shedded = -1;
    t.proj_impact_sound = -1;
}

void graphic_template_type_init(graphic_template_type& t)
{
    zero(t);
    kelmor::copy_string(t.tmp_name, unused_name);
}

void construct_definition_tables_1()
{
    for (auto& t : graphic_template_types)
        graphic_template_type_init(t);
    for (auto& t : creature_types)
        creature_type_init(t);
    for (auto& t : floor_types)
        floor_type_init(t);
    for (auto& t : terrain_types)
        terrain_type_init(t);
    for (auto& t : item_types)
        item_type_init(t);
}

void construct_definition_tables_2()
{
    for (auto& t : object_types)
        object_type_init(t);
    for (auto& t : ability_types)
        ability_type_init(t);
    for (auto& t : sfx_types)
        sfx_type_init(t);
    for (auto& t : projectile_types)
        projectile_type_init(t);
}

int16_t clamp_definition_size(int32_t value)
{
    // For example, 200 gives 192, 50 gives 0 and then 64, 1000 gives 256, and -100 gives -64 and
    // then 64.
    int32_t v = (value / 64) * 64; // division truncates toward zero
    if (v < 64)
        v = 64;
    if (v > 256)
        v = 256;
    return static_cast<int16_t>(v);
}

// Each lookup returns the record address or nullptr, such as creature_type_at(256) returning
// nullptr.
creature_type* creature_type_at(int index) { return checked(creature_types, index); }
floor_type* floor_type_at(int index) { return checked(floor_types, index); }
terrain_type* terrain_type_at(int index) { return checked(terrain_types, index); }
item_type* item_type_at(int index) { return checked(item_types, index); }
object_type* object_type_at(int index) { return checked(object_types, index); }
ability_type* ability_type_at(int index) { return checked(ability_types, index); }
sfx_type* sfx_type_at(int index) { return checked(sfx_types, index); }
projectile_type* projectile_type_at(int index) { return checked(projectile_types, index); }
graphic_template_type* graphic_template_type_at(int index) { return checked(graphic_template_types, index); }
