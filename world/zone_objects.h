// The live objects of the current zone (doors, chests, levers, traps, lights,
// breakable things): the 600-slot table `zone_objects`. Targets name object i
// as thing number 1000 + i. Saved games write the table raw, so the record's
// layout is a file format (docs/file-formats.md).
#pragma once

#include <cstdint>

#include "world/anim_record.h"
#include "world/creature_mark.h"
#include "world/byte_layout.h"
#include "world/map_position.h"
#include "world/rect.h"

constexpr int zone_object_count = 600;

struct zone_object {
    int16_t index;                 // 0: own index 0..599
    int16_t type;                  // 2: object type 0..299; -1 free slot
    uint16_t state;                // 4: 0 intact, 1 destroyed
    uint16_t blockage;             // 6: 0 blocks nothing, else the type's blockage applies
    uint16_t health;               // 8
    uint8_t padding_10[2];         // 10
    map_position pos;              // 12
    char name[16];                 // 64
    int16_t word_80;               // 80: -1 after reset
    int16_t word_82;               // 82: -1 after reset
    uint16_t script_word_84;       // 84: written by script procedures
    uint16_t script_state;         // 86: state of the object's script
    anim_record anim;              // 88
    uint32_t script_values[5];     // 124: kept for the object's script and zone entry
    int16_t pending_message;       // 144: -1 none
    uint8_t spare_146[30];         // 146
    uint16_t icon;                 // 176: the type's base icon
    uint16_t destroyed_icon;       // 178
    uint8_t has_sfx;               // 180: 1 when a special effect is attached
    uint8_t walk_damage;           // 181: six-sided dice for a party member standing in it
    uint16_t tool_difficulty;      // 182: locks and traps
    creature_mark marks[creature_mark_count]; // 184: kind -1 when free
    uint16_t light_level;          // 1144
    uint16_t word_1146;            // 1146
    uint16_t glow_type;            // 1148
    uint16_t glow_translucence;    // 1150
    uint16_t glow_offset;          // 1152
    uint8_t spare_1154[12];        // 1154
    uint8_t padding_1166[2];       // 1166
};
KELMOR_RECORD_SIZE(zone_object, 1168);
KELMOR_FIELD_AT(zone_object, index, 0);
KELMOR_FIELD_AT(zone_object, type, 2);
KELMOR_FIELD_AT(zone_object, state, 4);
KELMOR_FIELD_AT(zone_object, blockage, 6);
KELMOR_FIELD_AT(zone_object, health, 8);
KELMOR_FIELD_AT(zone_object, pos, 12);
KELMOR_FIELD_AT(zone_object, pos.layer, 28);
KELMOR_FIELD_AT(zone_object, pos.world_area, 40);
KELMOR_FIELD_AT(zone_object, pos.screen_area, 56);
KELMOR_FIELD_AT(zone_object, name, 64);
KELMOR_FIELD_AT(zone_object, word_80, 80);
KELMOR_FIELD_AT(zone_object, word_82, 82);
KELMOR_FIELD_AT(zone_object, script_word_84, 84);
KELMOR_FIELD_AT(zone_object, script_state, 86);
KELMOR_FIELD_AT(zone_object, anim, 88);
KELMOR_FIELD_AT(zone_object, script_values, 124);
KELMOR_FIELD_AT(zone_object, pending_message, 144);
KELMOR_FIELD_AT(zone_object, spare_146, 146);
KELMOR_FIELD_AT(zone_object, icon, 176);
KELMOR_FIELD_AT(zone_object, destroyed_icon, 178);
KELMOR_FIELD_AT(zone_object, has_sfx, 180);
KELMOR_FIELD_AT(zone_object, walk_damage, 181);
KELMOR_FIELD_AT(zone_object, tool_difficulty, 182);
KELMOR_FIELD_AT(zone_object, marks, 184);
KELMOR_FIELD_AT(zone_object, light_level, 1144);
KELMOR_FIELD_AT(zone_object, word_1146, 1146);
KELMOR_FIELD_AT(zone_object, glow_type, 1148);
KELMOR_FIELD_AT(zone_object, glow_translucence, 1150);
KELMOR_FIELD_AT(zone_object, glow_offset, 1152);
KELMOR_FIELD_AT(zone_object, spare_1154, 1154);
KELMOR_FIELD_AT(zone_object, padding_1166, 1166);

extern zone_object zone_objects[zone_object_count];

// The object in slot `index`, or nullptr when index is not 0..599.
zone_object* zone_object_at(int index);

// Empties the slot: type -1, intact, blockage 1, health 10000, no name, no
// message, idle animation not due, every mark free. Keeps the index and the
// placement.
void object_reset(zone_object& o);

// Start-up: every slot zeroed, numbered by its place and reset.
void construct_zone_objects();

// In play: a type of 0 or more on the layer in play.
bool object_on_current_layer(const zone_object& o);
// The type's behaviour kind (ob_object_type % 10), -1 for a free slot.
int object_behaviour_kind(const zone_object& o);
// 1 when the type's ob_object_type lies in 10..19 (the usable kinds).
int object_kind_group(const zone_object& o);
// Wall-attached types whose drawing uses the zone's wall offsets.
bool object_type_group_a(int type);
bool object_type_group_b(int type);

// Fills free slot 0..599 with an object of type 0..299 on map layer 0 or 1
// at (x, y) rounded down to 64, the type's size; the point must lie on the
// map (0..32767 on both axes). An empty name takes the type's name. A state
// other than 0 is destroyed. False when refused.
bool create_object(int slot, int type, int state, const char* name, int layer, int32_t x, int32_t y);

// how 0 destroys the object, how 1 removes it; then the blockers and the
// waypoints around it are brought up to date and its effects dropped.
void kill_object(int object, int how);
// Gives the object a type of the same width and height; another size is
// refused with "Error: Tried to change object to new object type with
// different size." in the log.
void change_object_type(int object, int type);
void set_object_blockage(int object, int value);
// Plays animation `kind` (0..9) of the object's graphic template once; loop
// 1 plays it forth and back. A kind without frames logs "Error:
// Non-existant object animation called.".
void run_object_animation(int kind, int object, int loop, int step_ms);
// The same played backwards, from the last frame.
void run_reverse_object_animation(int kind, int object, int step_ms);

// The first object in play whose rectangle overlaps r, or -1.
int object_at_rect(const world_rect& r);
// Whether the object stands in the way of sight now: its blockage on and its
// type's blockage type 1 or 3.
bool object_blocks_sight(const zone_object& o);
// Whether the party sees the object: a viewer's clear sight line to its
// centre (with corners, or to a corner of its rectangle), what lies wholly
// within its own rectangle passed over, and its cell in view (the cell of one
// that blocks sight may be hidden by the object alone). An object never hides
// itself: a shut door is seen, and hides what stands behind it.
bool object_seen_by_party(bool corners, const zone_object& o);
// The nearest present character on the layer in play within range tiles of
// the object's centre (range below 0: any distance), passing the filter (1
// friendly, 2 hostile, 5 party slots, 0/3/4 any) and, with need_sight,
// seeing the object's cell. -1 when none.
int nearest_character_to_object(int object, int range, int filter, bool need_sight);
// The tool item (lockpicks) that opens locks and disarms traps.
constexpr int16_t tool_item_type = 20;
// Tools needed for the object's lock or trap with the party's best skill.
int get_obj_num_tools_needed(int object);
// Every object in play within range tiles (fast_dist) of the world point
// gets the pending message.
void broadcast_object_message(int range, int message, int32_t x, int32_t y);
// One turn's walk damage: the first party member standing in an object with
// walk damage takes its dice. Returns that member's slot, or -1.
int object_walk_damage();

// The object placements of the zone in play become zone objects of the same
// index (destroyed by their flag or the zone's destroyed bits), each with
// its five script values.
void create_zone_objects();
