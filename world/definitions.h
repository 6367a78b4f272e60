// The world's fixed vocabulary: nine tables of definition records
// (creatures, floors, terrains, items, zone objects, abilities with their
// effect nodes, special effects, projectiles and graphic templates).
//
// Every record starts out named "Unused" with its defaults; the scenario
// data scripts then overwrite the records the scenario defines, field by
// field, under the keyword names used here as field names. The tables live
// for the whole run and are never freed, resized or reordered; everything
// else names a definition by its index (16-bit signed, -1 none), tested
// against the table size before use.
//
// Definition records are never written to disk raw; fields are kept in
// their keyword order with their keyword widths all the same.
#pragma once

#include <cstdint>

constexpr int graphic_template_type_count = 400;
constexpr int creature_type_count = 256;
constexpr int floor_type_count = 256;
constexpr int terrain_type_count = 256;
constexpr int item_type_count = 600;
constexpr int object_type_count = 300;
constexpr int ability_type_count = 256;
constexpr int sfx_type_count = 256;
constexpr int projectile_type_count = 256;

constexpr int creature_ability_slot_count = 40;
constexpr int creature_stat_count = 100;
constexpr int resistance_count = 10;
constexpr int creature_start_item_count = 10;
constexpr int ability_node_count = 12;
constexpr int template_animation_count = 10;
constexpr int item_stat_bonus_count = 4;

// One of a creature's 40 ability slots: seven words. A live character keeps
// the same seven-word slot.
struct creature_ability_slot {
    int16_t cr_abil_num;              // ability type, -1 none
    int16_t cr_abil_level;            // training level
    int16_t cr_abil_casting_sound;
    int16_t cr_abil_pose_for_casting;
    int16_t cr_abil_time_per_step;
    int16_t cr_abil_step_of_launch;
    int16_t cr_abil_anim_in_reverse;
};
static_assert(sizeof(creature_ability_slot) == 14);

struct creature_type {
    char cr_name[24];                 // 23 kept
    char cr_default_script[16];       // 15 kept
    int16_t cr_graphic_template;
    int16_t cr_graphic_sheet;
    int16_t cr_graphic_coloradj;
    int16_t cr_graphic_appearadj;
    int16_t cr_alt_missile_template;  // used while exploring and in missile mode
    int16_t cr_base_health;
    int16_t cr_base_vitality;         // base of the second pool
    int16_t cr_resistances[resistance_count];
    int16_t cr_bonus_aps;
    int16_t cr_regen_rate;
    int16_t cr_statistic[creature_stat_count];
    int16_t cr_default_attitude;
    int16_t cr_default_strategy;
    int16_t cr_default_courage;
    int16_t cr_default_aggression;
    int16_t cr_walk_speed;
    int16_t cr_base_level;
    int16_t cr_size[2];               // width, height; set together by the cr_size keyword
    creature_ability_slot cr_abilities[creature_ability_slot_count];
    int16_t cr_start_item[creature_start_item_count];
    int16_t cr_start_item_chance[creature_start_item_count];
    int16_t cr_species;
    int16_t cr_sound_when_slain;
    int16_t cr_effect_when_slain;
    int16_t cr_stain_when_slain;
    int16_t cr_missile_firing_height;
    int16_t cr_multiple_facings;
    int16_t cr_horiz_adjust;
    int16_t cr_vert_adjust;
    int16_t cr_scaling;               // percent
    uint8_t cr_summonable;
};

struct floor_type {
    char fl_name[14];                 // 12 kept
    int16_t fl_graphic_template;
    int16_t fl_graphic_sheet;
    int16_t fl_graphic_coloradj;
    int16_t fl_graphic_appearadj;
    int16_t fl_graphic_ed_template;
    int16_t fl_graphic_ed_sheet;
    int16_t fl_reserved[2];
    int16_t fl_which_icon;
    int16_t fl_editor_icon;
    int16_t fl_num_anim_steps;
    int32_t fl_block_rect1_top;
    int32_t fl_block_rect1_left;
    int32_t fl_block_rect1_bottom;
    int32_t fl_block_rect1_right;
    int32_t fl_block_rect2_top;
    int32_t fl_block_rect2_left;
    int32_t fl_block_rect2_bottom;
    int32_t fl_block_rect2_right;
    int16_t fl_blockage_type1;
    int16_t fl_blockage_type2;
    int16_t fl_surface_type;
    int16_t fl_shortcut_key;
};

struct terrain_type {
    char tr_name[14];                 // 12 kept
    int16_t tr_graphic_template;
    int16_t tr_graphic_sheet;
    int16_t tr_graphic_coloradj;
    int16_t tr_graphic_appearadj;
    int16_t tr_graphic_ed_template;
    int16_t tr_graphic_ed_sheet;
    int16_t tr_reserved1[2];
    int16_t tr_editor_icon;
    int16_t tr_first_icon;
    int16_t tr_second_icon;
    int16_t tr_first_icon_offset_x;
    int16_t tr_first_icon_offset_y;
    int16_t tr_second_icon_offset_x;
    int16_t tr_second_icon_offset_y;
    int16_t tr_upper_left_point_x;
    int16_t tr_upper_left_point_y;
    int16_t tr_num_anim_steps;
    int16_t tr_reserved2;
    int32_t tr_block_rect1_top;
    int32_t tr_block_rect1_left;
    int32_t tr_block_rect1_bottom;
    int32_t tr_block_rect1_right;
    int32_t tr_block_rect2_top;
    int32_t tr_block_rect2_left;
    int32_t tr_block_rect2_bottom;
    int32_t tr_block_rect2_right;
    int16_t tr_blockage_type1;
    int16_t tr_blockage_type2;
    int16_t tr_suppress_floor;
    int16_t tr_surface_type;
    int16_t tr_shortcut_key;
    int16_t tr_terrain_vertical_offset;
    int16_t tr_terrain_trait;
    int16_t tr_light_radius;
};

struct item_type {
    char it_name[26];                 // 24 kept
    int16_t it_graphic_template;
    int16_t it_graphic_sheet;
    int16_t it_graphic_coloradj;
    int16_t it_graphic_appearadj;
    int16_t it_which_icon_ground;
    int16_t it_which_icon_inven;
    int16_t it_variety;
    int16_t it_protection;
    int16_t it_charges;
    int16_t it_weight;                // tenths
    int16_t it_level;
    int16_t it_ability;
    int16_t it_min_str;
    int16_t it_min_dex;
    int16_t it_min_int;
    int16_t it_blademaster;           // class limits: 0 none, 1 barred, 2 required
    int16_t it_shadowwalker;
    int16_t it_shaman;
    int16_t it_sorceress;
    int16_t it_value;
    int16_t it_stats_to_affect[item_stat_bonus_count];
    int16_t it_stats_addition[item_stat_bonus_count];
    int16_t it_abil_work_in_pack;
    int16_t it_extra_description;
    int16_t it_can_augment;
};

struct object_type {
    int16_t ob_object_type;           // behaviour; modulo 10 is the behaviour kind
    char ob_name[14];                 // 12 kept
    int16_t ob_graphic_template;
    int16_t ob_graphic_sheet;
    int16_t ob_graphic_coloradj;
    int16_t ob_graphic_appearadj;
    char ob_default_script[16];       // 15 kept
    int16_t ob_base_icon_num;
    int16_t ob_num_anim_steps;
    int16_t ob_anim_in_reverse;
    int16_t ob_which_icon_destroyed;
    int16_t ob_num_anim_steps_destroyed;
    int16_t ob_width;
    int16_t ob_height;
    int16_t ob_blockage_type;
    int16_t ob_block_move_when_destroyed;
    int16_t ob_reserved1;
    int32_t ob_in_space_offset_x;
    int32_t ob_in_space_offset_y;
    int16_t ob_start_health;
    int16_t ob_sound_when_slain;
    int16_t ob_effect_when_slain;
    uint8_t ob_part_of_terrain;
    uint8_t ob_spare;
    int16_t ob_light_level;
    int16_t ob_glow_type;
    int16_t ob_glow_trans;
    int16_t ob_glow_offset;
    int16_t ob_graphic_effect;
    int16_t ob_reserved2;
};

// One effect step of an ability: fourteen words.
struct ability_node {
    int16_t ab_node_type;             // -1: node not used
    int16_t ab_node_effect_type;
    int16_t ab_node_base_amount;
    int16_t ab_node_amount_per_level;
    int16_t ab_node_percent_per_level;
    int16_t ab_node_min_training;
    int16_t ab_node_max_training;
    int16_t ab_node_require_hit;
    int16_t ab_node_hold_abil;
    int16_t ab_node_effect_range;
    int16_t ab_node_probability;
    int16_t ab_node_prob_per_train_level;
    int16_t ab_node_force_if_last_node;
    int16_t ab_node_sound;
};
static_assert(sizeof(ability_node) == 28);

struct ability_type {
    char ab_name[24];                 // 23 kept
    int16_t ab_abil_type;
    ability_node ab_nodes[ability_node_count];
    int16_t ab_base_cooldown;
    int16_t ab_fatigue_cost;
    int16_t ab_skill_ability_linked_to;
    int16_t ab_attack_type;
    int16_t ab_uses_weapon;
    int16_t ab_range;
    int16_t ab_ability_sound;
    int16_t ab_when_use;
};

struct sfx_type {
    char sfx_name[16];                // 8 kept
    int16_t sfx_particle_type;
    int16_t sfx_particle_movement;
    int16_t sfx_graphic_template;
    int16_t sfx_graphic_sheet;
    int16_t sfx_graphic_coloradj;
    int16_t sfx_graphic_appearadj;
    int16_t sfx_ms_per_step;
    int16_t sfx_sfx_sound;
    int16_t sfx_step_special_thing_on;
    int16_t sfx_sfx_effect;
    int16_t sfx_amount_of_effect;
};

struct projectile_type {
    char proj_name[16];               // 15 kept
    int16_t proj_graphic_template;
    int16_t proj_graphic_sheet;
    int16_t proj_graphic_coloradj;
    int16_t proj_reserved;
    int16_t proj_speed;
    int16_t proj_draw_type;
    int16_t proj_graphic_type;
    int16_t proj_flight_type;
    int16_t proj_start_height;
    int16_t proj_glowing_nimbus;
    int16_t proj_missile_nimbus;
    int16_t proj_missile_nimbus_num;
    int16_t proj_missile_nimbus_range;
    int16_t proj_translucence;
    int16_t proj_rotation_speed;
    int16_t proj_particle_shedded;
    int16_t proj_shed_chance;         // percent
    int16_t proj_impact_sound;
};

struct graphic_template_type {
    char tmp_name[12];                // 11 kept
    int16_t tmp_icon_width;
    int16_t tmp_icon_height;
    int16_t tmp_num_icons[template_animation_count];
    int16_t tmp_horiz_offset;
    int16_t tmp_invertible_lr;
    int16_t tmp_all_in_one_sheet;
};

// Characters kept of each name when a scenario script sets it.
constexpr int cr_name_kept = 23;
constexpr int cr_default_script_kept = 15;
constexpr int fl_name_kept = 12;
constexpr int tr_name_kept = 12;
constexpr int it_name_kept = 24;
constexpr int ob_name_kept = 12;
constexpr int ob_default_script_kept = 15;
constexpr int ab_name_kept = 23;
constexpr int sfx_name_kept = 8;
constexpr int proj_name_kept = 15;
constexpr int tmp_name_kept = 11;

extern graphic_template_type graphic_template_types[graphic_template_type_count];
extern creature_type creature_types[creature_type_count];
extern floor_type floor_types[floor_type_count];
extern terrain_type terrain_types[terrain_type_count];
extern item_type item_types[item_type_count];
extern object_type object_types[object_type_count];
extern ability_type ability_types[ability_type_count];
extern sfx_type sfx_types[sfx_type_count];
extern projectile_type projectile_types[projectile_type_count];

// Each sets every field of one record to its defaults (zeroing it first).
void creature_ability_slot_init(creature_ability_slot& slot);
void creature_type_init(creature_type& t);
void floor_type_init(floor_type& t);
void terrain_type_init(terrain_type& t);
void item_type_init(item_type& t);
void object_type_init(object_type& t);
void ability_node_init(ability_node& node);
void ability_type_init(ability_type& t);
void sfx_type_init(sfx_type& t);
void projectile_type_init(projectile_type& t);
void graphic_template_type_init(graphic_template_type& t);

// Start-up construction of the definition tables: steps 1 (templates,
// creatures, floors, terrains, items) and 2 (objects, abilities, special
// effects, projectiles), every record at its defaults.
void construct_definition_tables_1();
void construct_definition_tables_2();

// Size words of creatures (cr_size) and objects (ob_width, ob_height): the
// value rounded toward zero to a multiple of 64, then kept within 64..256.
int16_t clamp_definition_size(int32_t value);

// Checked lookups: the record at index, or nullptr when the index lies
// outside its table.
creature_type* creature_type_at(int index);
floor_type* floor_type_at(int index);
terrain_type* terrain_type_at(int index);
item_type* item_type_at(int index);
object_type* object_type_at(int index);
ability_type* ability_type_at(int index);
sfx_type* sfx_type_at(int index);
projectile_type* projectile_type_at(int index);
graphic_template_type* graphic_template_type_at(int index);
