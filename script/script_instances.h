// The live scripts of the zone in play: the zone script, its dialogue script,
// one creature script per character slot and one script per zone object;
// their creation, the choice of the state that runs, and freeing them.
//
// Script states live in the world records: a character's script_state, a
// zone object's script_state and the world's zone_script_state.
#pragma once

#include <cstdint>

#include "script/script_object.h"
#include "world/characters.h"
#include "world/zone_objects.h"

// Fixed states the engine runs.
constexpr int16_t state_init = 0;
constexpr int16_t state_dead = 1;       // creature: when it dies; zone: leaving the zone
constexpr int16_t state_start = 2;      // every later turn unless the script chose another
constexpr int16_t state_use = 100;
constexpr int16_t state_unlock = 101;
constexpr int16_t state_door_close = 102;
constexpr int16_t state_tools_used = 103;
constexpr int16_t state_talking = 110;

// A zone without a script (and without a dialogue script) names this one.
constexpr const char* null_zone_script_name = "NullZoneSc";

// Script names are kept to this many characters before ".txt" is added.
constexpr int script_base_name_length = 15;

// A creature farther than this (world units, larger axis) from every party
// member skips its turn unless it is always active.
constexpr int32_t creature_turn_range = 4096;

extern script_object* creature_scripts[char_count];
extern script_object* object_scripts[zone_object_count];
extern script_object* zone_script;
extern script_object* zone_dialogue_script;

// Start-up: every instance pointer null (the text libraries too).
void clear_script_instances();

// Frees and deletes every creature, object, zone and dialogue script and
// every text library. A script that is running is freed when its run ends.
void free_all_scripts();

// Frees one script now, or after its run when it is running.
void free_script_instance(script_object*& script);

// Creation: the old script of the slot is freed; the new one is read, its
// state 0 runs once and a state still 0 afterwards becomes 2.
void create_zone_ai(const char* zone_script_name);
void create_creature_ai(int slot);
void create_object_ai(int index);

// The zone's dialogue script ("<name>dlg.txt", kind 1, owner -1), parsed
// into its dialogue nodes. "NullZoneSc" gives none.
void load_zone_dialogue(const char* zone_script_name);

// A script read back from a saved game: its stale pointers are dropped and
// its file is read again with the stored name and kind. Numeric and
// location variables keep their saved values; string variables take their
// declared values again.
bool reload_script(script_object& script);

// Running a script in its owner's current state.
void run_zone_state();
void start_creature_script(script_object& script);  // right after creation
void run_creature_state(script_object& script);
void run_object_state(script_object& script);

// Running one chosen state once: the owner's state is set to `state` for the
// run and put back afterwards unless the script changed it.
bool run_char_script_state(int ch, int16_t state);
bool run_object_script_state(int object, int16_t state);
bool run_zone_script_state(int16_t state);

// A creature's regular turn (once a second while exploring, on its turn in
// combat).
void run_creature_script_turn(int ch);

// Sets the state of the script's owner (creature, object or zone script;
// other kinds have no state).
void set_script_owner_state(const script_object& script, int16_t state);

// First token of state `state` of the script's body, or -1.
int32_t find_state(script_object& script, int16_t state);
