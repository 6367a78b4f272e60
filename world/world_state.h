// The world state: everything the party has done that must survive zone
// changes (zone states, coins, stuff-done flags, shop stock, special items,
// quests, crime levels, creature groups, interface options saved with a
// game), held in the one global `world`. Saved games write and read it whole
// as a raw image, so its layout is a file format (docs/file-formats.md).
//
// Beside it live the per-zone explored bit maps and the journal notes.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/rect.h"

constexpr int world_zone_count = 100;
constexpr int sdf_group_count = 110;
constexpr int sdf_index_count = 80;
constexpr int shop_count = 100;
constexpr int shop_stock_words = 76;
constexpr int special_item_count = 60;
constexpr int quest_count = 300;
constexpr int creature_group_count = 40;
constexpr int creature_group_size = 10;
constexpr int quest_mark_count = 16;
constexpr int dead_char_slots = 200;
constexpr int destroyed_object_slots = 600;
constexpr int max_coins = 30000;

using quest_mark_point = world_point;

struct world_state {
    uint16_t zone_states[world_zone_count];                 // 0: see close_or_clear_zone
    uint16_t coins;                                         // 200: 0..30000
    uint16_t spare_202;
    uint8_t stuff_done[sdf_group_count][sdf_index_count];   // 204: [group][index]
    uint16_t current_layer;                                 // 9004: map layer in play, 0 or 1
    uint16_t spare_9006;
    uint16_t current_zone_index;                            // 9008: zone in play, 0..99
    uint16_t zone_script_state;
    uint8_t zone_intro_bits[world_zone_count][3];           // 9012: dialogue nodes already introduced
    int16_t shop_stock[shop_count][shop_stock_words];       // 9312: 75 item types (-1 empty) + one word
    uint16_t special_items[special_item_count];             // 24512: count per special item
    uint16_t current_tick;                                  // 24632: game tick 0..9999
    uint8_t dead_char_bits[world_zone_count][25];           // 24634: one bit per placement slot 0..199
    uint8_t destroyed_object_bits[world_zone_count][75];    // 27134: one bit per zone object 0..599
    uint8_t quest_status[quest_count];                      // 34634: 0 none, 1/2 given, 3 done, 4
    uint8_t crime_level[world_zone_count];                  // 34934
    uint16_t spare_35034;
    int16_t char_groups[creature_group_count][creature_group_size]; // 35036: -1 empty; group 0 = party
    uint16_t difficulty;                                    // 35836: 0 easiest .. 3 hardest
    uint16_t roster_expanded;                               // 35838: roster window framed
    uint16_t roster_pos[2];                                 // 35840: x, y
    uint16_t map_expanded;                                  // 35844: map window framed
    uint16_t map_pos[2];                                    // 35846: x, y
    int16_t notices_to_log;                                 // 35850: above 0 sends notices to the log
    uint16_t party_test;                                    // 35852: party-test switch, cleared on zone entry
    uint16_t option_words[50];                              // 35854: the 100 option bytes, read as words
    uint16_t spare_35954;
    quest_mark_point quest_marks[quest_mark_count];         // 35956: map marks of quest destinations
    uint16_t quest_mark_word1[quest_mark_count];            // 36084: first word of each mark
    uint16_t quest_mark_word2[quest_mark_count];            // 36116: second word of each mark
    int16_t quest_mark_quest[quest_mark_count];             // 36148: quest number of each mark, -1 none
    uint32_t quest_mark_extra[2];                           // 36180: cleared with the marks
    uint16_t travel_map_region;                             // 36188
    uint16_t travel_map_changes;                            // 36190: +15 when a script changes the region
    uint16_t ability_word;                                  // 36192: read by abilities, zone entry, weather, sounds
    uint16_t saved_in_combat;                               // 36194
    uint16_t lowest_difficulty;                             // 36196: lowest difficulty used + 1, 0 never set
    uint16_t menu_word;                                     // 36198: read by the game menu and creature motion
    uint16_t entry_counter;                                 // 36200: read by zone entry, commands, medals
    uint8_t further_words[26];                              // 36202
};

KELMOR_RECORD_SIZE(world_state, 36228);
KELMOR_FIELD_AT(world_state, zone_states, 0);
KELMOR_FIELD_AT(world_state, coins, 200);
KELMOR_FIELD_AT(world_state, spare_202, 202);
KELMOR_FIELD_AT(world_state, stuff_done, 204);
KELMOR_FIELD_AT(world_state, current_layer, 9004);
KELMOR_FIELD_AT(world_state, spare_9006, 9006);
KELMOR_FIELD_AT(world_state, current_zone_index, 9008);
KELMOR_FIELD_AT(world_state, zone_script_state, 9010);
KELMOR_FIELD_AT(world_state, zone_intro_bits, 9012);
KELMOR_FIELD_AT(world_state, shop_stock, 9312);
KELMOR_FIELD_AT(world_state, special_items, 24512);
KELMOR_FIELD_AT(world_state, current_tick, 24632);
KELMOR_FIELD_AT(world_state, dead_char_bits, 24634);
KELMOR_FIELD_AT(world_state, destroyed_object_bits, 27134);
KELMOR_FIELD_AT(world_state, quest_status, 34634);
KELMOR_FIELD_AT(world_state, crime_level, 34934);
KELMOR_FIELD_AT(world_state, spare_35034, 35034);
KELMOR_FIELD_AT(world_state, char_groups, 35036);
KELMOR_FIELD_AT(world_state, difficulty, 35836);
KELMOR_FIELD_AT(world_state, roster_expanded, 35838);
KELMOR_FIELD_AT(world_state, roster_pos, 35840);
KELMOR_FIELD_AT(world_state, map_expanded, 35844);
KELMOR_FIELD_AT(world_state, map_pos, 35846);
KELMOR_FIELD_AT(world_state, notices_to_log, 35850);
KELMOR_FIELD_AT(world_state, party_test, 35852);
KELMOR_FIELD_AT(world_state, option_words, 35854);
KELMOR_FIELD_AT(world_state, spare_35954, 35954);
KELMOR_FIELD_AT(world_state, quest_marks, 35956);
KELMOR_FIELD_AT(world_state, quest_mark_word1, 36084);
KELMOR_FIELD_AT(world_state, quest_mark_word2, 36116);
KELMOR_FIELD_AT(world_state, quest_mark_quest, 36148);
KELMOR_FIELD_AT(world_state, quest_mark_extra, 36180);
KELMOR_FIELD_AT(world_state, travel_map_region, 36188);
KELMOR_FIELD_AT(world_state, travel_map_changes, 36190);
KELMOR_FIELD_AT(world_state, ability_word, 36192);
KELMOR_FIELD_AT(world_state, saved_in_combat, 36194);
KELMOR_FIELD_AT(world_state, lowest_difficulty, 36196);
KELMOR_FIELD_AT(world_state, menu_word, 36198);
KELMOR_FIELD_AT(world_state, entry_counter, 36200);
KELMOR_FIELD_AT(world_state, further_words, 36202);

// The one world state of the game.
extern world_state world;

// The option word at a byte offset of world_state inside the option bytes
// (35854..35952, even offsets), e.g. world_option_word(35860). An offset
// outside them yields a scratch word.
uint16_t& world_option_word(int world_offset);

// Every field to its reset value (new game, start-up). The notices switch,
// the party-test switch and the word after the option bytes are kept.
void reset_world_state();

// Clears the 16 quest marks (point 0, words 0, quest -1) and the two words
// after them.
void clear_quest_marks();

// Dead-creature bits of a zone, one per creature placement 0..199 (the
// creature of placement k stands in character slot 8 + k). Other numbers
// are ignored (set) or read as clear.
void set_dead_char_bit(world_state& w, int zone, int placement);
bool dead_char_bit(const world_state& w, int zone, int placement);

// Destroyed-object bits of a zone: zone objects 0..599.
void set_destroyed_object_bit(world_state& w, int zone, int object, bool destroyed);
bool destroyed_object_bit(const world_state& w, int zone, int object);

// Stuff-done flags [group 0..109][index 0..79], each 0..255: a value set or
// reached outside that range is kept at its nearer end.
constexpr int sdf_value_most = 255;
int get_sdf(int group, int index);
bool set_flag(int group, int index, int value);
bool inc_flag(int group, int index, int amount);
int sdf_value_in_range(int value);

void set_spec_item(int item, int amount);
void change_crime_level(int amount);
void toggle_quest(int quest, int status);
void close_or_clear_zone(int zone, int close);
void change_coins(int amount);

// Creature groups 0..39 of ten chars each; group 0 holds the party.
void build_creature_groups();
void reset_creature_groups();
void add_char_to_group(int group, int ch);
void remove_char_from_group(int group, int ch);
bool char_in_group(int group, int ch);
int what_group_in(int ch);
int num_chars_in_group(int group);
int group_member(int group, int i);
int group_random_member(int group);
