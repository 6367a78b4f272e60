// Every character and creature in the world is one char_record in the table
// `chars`: slots 0..7 hold the party, 8..229 the creatures of the current
// zone. A slot is empty when its creature type is -1.
//
// Saved games write and read the record whole as a raw image, so its layout
// is a file format (docs/file-formats.md); every byte is kept, including the
// words whose meaning belongs to other parts of the game.
#pragma once

#include <cstdint>

#include "world/anim_record.h"
#include "world/creature_mark.h"
#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/item_instance.h"
#include "world/map_position.h"
#include "world/rect.h"

constexpr int char_count = 230;
constexpr int party_slot_count = 8;          // slots 0..7
constexpr int party_level_cap = 30;
constexpr int char_status_count = 30;
constexpr int char_item_count = 55;          // 0..15 equipped, 16..54 pack
constexpr int char_path_point_count = 64;
constexpr int char_trait_count = 3;
constexpr int char_aggro_count = 8;

// Carried item slots with a fixed role.
constexpr int item_slot_melee = 0;
constexpr int item_slot_missile = 11;

// Party states.
constexpr uint16_t party_state_in_party = 2;
constexpr uint16_t party_state_absent = 1;

// The four base stats.
constexpr int stat_strength = 0;
constexpr int stat_dexterity = 1;
constexpr int stat_intelligence = 2;
constexpr int stat_endurance = 3;

// A point of a path or route; an x of -1 ends a list.
using path_point = world_point;

struct char_record {
    int16_t slot;                          // 0: own slot index 0..229
    int16_t type;                          // 2: creature type, -1 empty slot
    char name[24];                         // 4
    int16_t char_id;                       // 28: 0..3 the main character (its class); class = id % 4
    uint16_t party_state;                  // 30: 2 in the party, 1 absent (health -1), 0
    map_position pos;                      // 32
    int16_t facing;                        // 84: sprite facing 0..7
    uint16_t noticed_this_round;           // 86: 1 once its alertness grew in this combat round
    int32_t dest_x;                        // 88: point of the current walking step
    int32_t dest_y;                        // 92
    path_point path_points[char_path_point_count];   // 96: planned path of the current move
    uint16_t path_index;                   // 608
    int16_t arrival_facing;                // 610: -1 none
    uint16_t move_retries;                 // 612
    uint16_t round_move_done;              // 614: 1 once its movement ended this combat round
    path_point route_points[char_path_point_count];  // 616: the long route; point 0 is the next stop
    uint16_t not_an_obstacle;              // 1128: 1 while a group move is planned
    int16_t level;                         // 1130
    int16_t health;                        // 1132: below 0 down or absent
    int16_t max_health;                    // 1134
    int16_t shown_health;                  // 1136: as last drawn in the roster
    int16_t vitality;                      // 1138: the second pool
    int16_t max_vitality;                  // 1140
    int16_t shown_vitality;                // 1142
    int16_t resistances[resistance_count]; // 1144
    int16_t status[char_status_count];     // 1164: status counters in turns
    int16_t attitude;                      // 1224: < 4 friendly, 4 neutral, >= 10 hostile
    int16_t strategy;                      // 1226
    int16_t courage;                       // 1228: 0..100
    int16_t aggression;                    // 1230: also the noticing radius in tiles
    int16_t alertness;                     // 1232: 0..14
    int16_t summon_counter;                // 1234: above 0 while summoned
    int16_t summon_owner;                  // 1236
    int16_t walk_speed;                    // 1238: below 1 cannot move
    int16_t spawn_words[10];               // 1240: from the creature's placement
    int16_t spawn_script_word;             // 1260
    int16_t action_points;                 // 1262: thousandths
    int16_t stats[creature_stat_count];    // 1264: 0 Str, 1 Dex, 2 Int, 3 End
    uint16_t traits[char_trait_count];     // 1464: chosen traits
    creature_ability_slot abilities[creature_ability_slot_count];  // 1470
    int16_t cooldowns[creature_ability_slot_count];                // 2030: turns
    uint16_t experience;                   // 2110: at most 47500
    int16_t training_points;               // 2112: unspent
    uint16_t fight_bonus;                  // 2114: bonus of fights settled out of the party's sight
    item_instance items[char_item_count];  // 2116
    char script_name[16];                  // 5416: empty = no script
    int16_t who_shot_me;                   // 5432: the character that last hurt it, -1 none (one turn)
    uint16_t engaged;                      // 5434: 0 keeps a far creature idle
    int16_t script_state;                  // 5436: state its script runs next
    int16_t selection_target;              // 5438: interaction target (char, 1000 + object), -1 none
    int16_t target;                        // 5440: char slot, 1000 + object, or -1
    int16_t slow_turn;                     // 5442: 1 while sluggishness costs it its turns
    int16_t ai_target;                     // 5444
    int16_t inactive;                      // 5446: party member taking no orders
    int16_t turn_attack_mode;              // 5448: 1 fires the missile weapon this turn
    int16_t on_hit_kind;                   // 5450: what a blow against it or by it does (0 nothing)
    int32_t placement_words[2];            // 5452: start position (world units), -1 none
    int16_t used_ability;                  // 5460
    int16_t acted_this_round;              // 5462
    int16_t current_message;               // 5464: message given to it, -1 none (one turn)
    uint16_t aggro_targets[char_aggro_count];  // 5466: -1 none
    uint16_t aggro_values[char_aggro_count];   // 5482: 0..1000
    uint16_t action_kind;                  // 5498: what the character is doing
    anim_record anim;                      // 5500
    uint16_t size_percent;                 // 5536: drawn at this percent of its type's scale; 0 = 100
    uint16_t anim_spare;                   // 5538
    uint16_t move_state[16];               // 5540: word 15 (5570) is 0xFFFF when clear
    creature_mark marks[creature_mark_count];  // 5572: first word -1 when free
    int16_t script_word_6532;              // 6532
    int16_t script_word_6534;              // 6534
    int16_t script_word_6536;              // 6536
    int16_t script_word_6538;              // 6538
    int16_t quick_spells[4];               // 6540: ability slot numbers, -1 none
    int16_t attack_mode;                   // 6548: preferred, 0 melee, 1 missile
    int16_t cannot_die;                    // 6550
    int16_t extra_max_health;              // 6552
    int16_t placement_round_word;          // 6554
    int16_t bonus_aps;                     // 6556: own bonus action points (0: the type's)
    int16_t script_word_6558;              // 6558
    int16_t boost_level;                   // 6560: health scaling level given by scripts
    int16_t burst_marker;                  // 6562: burst of speed this round
    int16_t forced_ability_slot;           // 6564: ability slot a script forces (0 none)
    int16_t word_6566;                     // 6566
    int16_t creation_word;                 // 6568
    uint8_t padding[2];                    // 6570
};
KELMOR_RECORD_SIZE(char_record, 6572);
KELMOR_FIELD_AT(char_record, slot, 0);
KELMOR_FIELD_AT(char_record, type, 2);
KELMOR_FIELD_AT(char_record, name, 4);
KELMOR_FIELD_AT(char_record, char_id, 28);
KELMOR_FIELD_AT(char_record, party_state, 30);
KELMOR_FIELD_AT(char_record, pos, 32);
KELMOR_FIELD_AT(char_record, facing, 84);
KELMOR_FIELD_AT(char_record, noticed_this_round, 86);
KELMOR_FIELD_AT(char_record, dest_x, 88);
KELMOR_FIELD_AT(char_record, dest_y, 92);
KELMOR_FIELD_AT(char_record, path_points, 96);
KELMOR_FIELD_AT(char_record, path_index, 608);
KELMOR_FIELD_AT(char_record, arrival_facing, 610);
KELMOR_FIELD_AT(char_record, move_retries, 612);
KELMOR_FIELD_AT(char_record, round_move_done, 614);
KELMOR_FIELD_AT(char_record, route_points, 616);
KELMOR_FIELD_AT(char_record, not_an_obstacle, 1128);
KELMOR_FIELD_AT(char_record, level, 1130);
KELMOR_FIELD_AT(char_record, health, 1132);
KELMOR_FIELD_AT(char_record, max_health, 1134);
KELMOR_FIELD_AT(char_record, shown_health, 1136);
KELMOR_FIELD_AT(char_record, vitality, 1138);
KELMOR_FIELD_AT(char_record, max_vitality, 1140);
KELMOR_FIELD_AT(char_record, shown_vitality, 1142);
KELMOR_FIELD_AT(char_record, resistances, 1144);
KELMOR_FIELD_AT(char_record, status, 1164);
KELMOR_FIELD_AT(char_record, attitude, 1224);
KELMOR_FIELD_AT(char_record, strategy, 1226);
KELMOR_FIELD_AT(char_record, courage, 1228);
KELMOR_FIELD_AT(char_record, aggression, 1230);
KELMOR_FIELD_AT(char_record, alertness, 1232);
KELMOR_FIELD_AT(char_record, summon_counter, 1234);
KELMOR_FIELD_AT(char_record, summon_owner, 1236);
KELMOR_FIELD_AT(char_record, walk_speed, 1238);
KELMOR_FIELD_AT(char_record, spawn_words, 1240);
KELMOR_FIELD_AT(char_record, spawn_script_word, 1260);
KELMOR_FIELD_AT(char_record, action_points, 1262);
KELMOR_FIELD_AT(char_record, stats, 1264);
KELMOR_FIELD_AT(char_record, traits, 1464);
KELMOR_FIELD_AT(char_record, abilities, 1470);
KELMOR_FIELD_AT(char_record, cooldowns, 2030);
KELMOR_FIELD_AT(char_record, experience, 2110);
KELMOR_FIELD_AT(char_record, training_points, 2112);
KELMOR_FIELD_AT(char_record, fight_bonus, 2114);
KELMOR_FIELD_AT(char_record, items, 2116);
KELMOR_FIELD_AT(char_record, script_name, 5416);
KELMOR_FIELD_AT(char_record, who_shot_me, 5432);
KELMOR_FIELD_AT(char_record, engaged, 5434);
KELMOR_FIELD_AT(char_record, script_state, 5436);
KELMOR_FIELD_AT(char_record, selection_target, 5438);
KELMOR_FIELD_AT(char_record, target, 5440);
KELMOR_FIELD_AT(char_record, slow_turn, 5442);
KELMOR_FIELD_AT(char_record, ai_target, 5444);
KELMOR_FIELD_AT(char_record, inactive, 5446);
KELMOR_FIELD_AT(char_record, turn_attack_mode, 5448);
KELMOR_FIELD_AT(char_record, on_hit_kind, 5450);
KELMOR_FIELD_AT(char_record, placement_words, 5452);
KELMOR_FIELD_AT(char_record, used_ability, 5460);
KELMOR_FIELD_AT(char_record, acted_this_round, 5462);
KELMOR_FIELD_AT(char_record, current_message, 5464);
KELMOR_FIELD_AT(char_record, aggro_targets, 5466);
KELMOR_FIELD_AT(char_record, aggro_values, 5482);
KELMOR_FIELD_AT(char_record, action_kind, 5498);
KELMOR_FIELD_AT(char_record, anim, 5500);
KELMOR_FIELD_AT(char_record, size_percent, 5536);
KELMOR_FIELD_AT(char_record, anim_spare, 5538);
KELMOR_FIELD_AT(char_record, move_state, 5540);
KELMOR_FIELD_AT(char_record, marks, 5572);
KELMOR_FIELD_AT(char_record, script_word_6532, 6532);
KELMOR_FIELD_AT(char_record, script_word_6534, 6534);
KELMOR_FIELD_AT(char_record, script_word_6536, 6536);
KELMOR_FIELD_AT(char_record, script_word_6538, 6538);
KELMOR_FIELD_AT(char_record, quick_spells, 6540);
KELMOR_FIELD_AT(char_record, attack_mode, 6548);
KELMOR_FIELD_AT(char_record, cannot_die, 6550);
KELMOR_FIELD_AT(char_record, extra_max_health, 6552);
KELMOR_FIELD_AT(char_record, placement_round_word, 6554);
KELMOR_FIELD_AT(char_record, bonus_aps, 6556);
KELMOR_FIELD_AT(char_record, script_word_6558, 6558);
KELMOR_FIELD_AT(char_record, boost_level, 6560);
KELMOR_FIELD_AT(char_record, burst_marker, 6562);
KELMOR_FIELD_AT(char_record, forced_ability_slot, 6564);
KELMOR_FIELD_AT(char_record, word_6566, 6566);
KELMOR_FIELD_AT(char_record, creation_word, 6568);
KELMOR_FIELD_AT(char_record, padding, 6570);

// The 230 characters of the world.
extern char_record chars[char_count];

// The fade of each character (in or out over eight 64 ms steps); not saved.
extern fade_record char_fades[char_count];

// The record the character-creation screen edits.
extern char_record creation_char;

// The record in slot `index`, or nullptr when index is not 0..229.
char_record* char_at(int index);

// The creature type of a record, or nullptr when its type is not 0..255.
creature_type* char_creature_type(const char_record& c);

// The character's name for printing: never longer than its 24-byte field,
// even when the name fills it without a NUL.
inline kelmor::field_text<sizeof(char_record::name)> name_of(const char_record& c)
{
    return kelmor::text_of(c.name);
}

// Constructor: zeroes the whole record (placement, both point lists,
// animation and move state included), gives the ability slots the creature
// defaults, empties the 55 items, slot 0, then reset_creature.
void char_record_init(char_record& c);

// Sets every field to its value for an empty slot (type -1). The slot index
// and the placement are kept.
void reset_creature(char_record& c);

// Start-up: every slot of `chars` constructed as an empty slot numbered by
// its place.
void construct_chars();

// The first party slot whose character is the main character (id 0..3);
// -1 when there is none.
int find_main_pc();

// Copies from the record's creature type; with `full` also the level, pools,
// stats, AI values, resistances, speed and name.
void load_creature_from_type(bool full, char_record& c);

// Copies the type's 40 ability slots into the record.
void copy_creature_type_abilities(char_record& c);

// Type >= 0; for party slots also in the party with health >= 0.
bool creature_is_active(const char_record& c);

// Active and on the current map layer.
bool creature_is_present(const char_record& c);

// Recomputes the picture rectangle of an active record.
void update_creature_bounds(char_record& c);

// The graphic template used to draw the record now.
int16_t creature_sprite_index(char_record& c);

// Changes a stat (0..99) by amount; with announce > 0 a log line says so.
void alter_stat(char_record& c, int stat, int amount, int announce);

// Rebuilds the stats for the record's level and class.
void apply_level_stat_gains(char_record& c);

// Recomputes the maxima of both pools, lowering the pools to them.
void recalc_max_health(char_record& c);

// What the level adds to a stat (0 for stats outside 0..99).
int16_t level_stat_gain(const char_record& c, int stat);

// One level up for a party member below the level cap.
void level_up_character(char_record& c);

// Changes a creature's level by amount, keeping its share of health.
void change_creature_level(int amount, char_record& c);

// How many of the three trait words equal trait (0..3).
int count_trait_picks(int trait, const char_record& c);
