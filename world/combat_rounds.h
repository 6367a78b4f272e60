// Combat mode and its rounds.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"

// The character whose turn it is in combat, -1 none.
extern int16_t combat_turn_char;

// True while combat is carrying out something the player must wait for.
bool game_is_busy();

// One pass of the combat control in the frame loop.
void combat_tick();

// No party member is present.
bool party_all_gone();

// Some character in play that is hostile to the party is seen by the party
// and near it.
bool enemy_visible_to_party();

// Clears each of the character's aggro slots whose target is no longer
// active, valid or hostile to it.
void clear_aggro(int c);

// The combat state kept in a saved game (written only when saved in combat).
struct combat_block {
    int16_t started_by_player;   // 0
    uint16_t turn_index;         // 2
    uint16_t turn_order[230];    // 4
    int16_t last_active_char;    // 464
    int16_t combat_turn_char;    // 466
    uint16_t stall_counter;      // 468
    int16_t end_request;         // 470
    uint16_t third_word;         // 472
};
KELMOR_RECORD_SIZE(combat_block, 474);
KELMOR_FIELD_AT(combat_block, turn_order, 4);
KELMOR_FIELD_AT(combat_block, last_active_char, 464);
KELMOR_FIELD_AT(combat_block, combat_turn_char, 466);
KELMOR_FIELD_AT(combat_block, stall_counter, 468);
KELMOR_FIELD_AT(combat_block, end_request, 470);
KELMOR_FIELD_AT(combat_block, third_word, 472);

extern combat_block saved_combat_block;

// Copies the combat globals into saved_combat_block.
void snapshot_turn_order();
// Puts the combat globals back from saved_combat_block (after a load).
void restore_turn_order();

// a's aggro toward b grows by amount (kept within 0..1000); b takes a slot
// of a's table when it is not there yet.
void change_aggro(int a, int amount, int b);

// Every character in play hostile to src within range cells of it (with
// sight: able to see it) grows its aggro toward src by amount.
void spread_aggro(int src, int range, int amount, bool sight);

// A character, projectile or special effect is still moving or animating.
bool anything_animating();

// Combat ends and the game returns to exploring (silent: no notice).
void end_combat_mode(bool silent);
