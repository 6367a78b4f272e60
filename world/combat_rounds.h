// Combat mode and its rounds: entering and leaving combat, the initiative
// order of each round, giving the turn, the per-frame combat control, the
// aggro tables creatures pick targets from, the visibility tests that decide
// whether combat may end, and the combat block saved games keep.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/map_position.h"
#include "world/rect.h"

constexpr int turn_order_size = 230;

// Combat globals.
extern int16_t combat_turn_char;       // whose turn it is; -1 none
extern int16_t last_active_char;       // the last character given the turn
extern uint16_t turn_order[turn_order_size];  // slots in acting order; 0xFFFF ends it
extern uint16_t turn_index;            // next entry to give the turn to
extern uint16_t stall_counter;         // passes of the active char that started no animation
extern uint8_t combat_started_by_player;
extern uint8_t end_combat_requested;   // combat ends at the start of the next round
extern uint16_t combat_turn_word;      // cleared when a turn is given
extern uint8_t end_turn_asked;         // the end-turn confirmation was shown once

// The combat block of a saved game (474 bytes, little-endian).
#pragma pack(push, 1)
struct combat_block {
    int16_t started_by_player;         // 0: sign-extended byte
    uint16_t turn_index;               // 2
    uint16_t turn_order[turn_order_size];  // 4
    int16_t last_active_char;          // 464
    int16_t combat_turn_char;          // 466
    uint16_t stall_counter;            // 468
    int16_t end_request;               // 470: sign-extended byte
    uint16_t third_word;               // 472
};
#pragma pack(pop)
KELMOR_RECORD_SIZE(combat_block, 474);
KELMOR_FIELD_AT(combat_block, started_by_player, 0);
KELMOR_FIELD_AT(combat_block, turn_index, 2);
KELMOR_FIELD_AT(combat_block, turn_order, 4);
KELMOR_FIELD_AT(combat_block, last_active_char, 464);
KELMOR_FIELD_AT(combat_block, combat_turn_char, 466);
KELMOR_FIELD_AT(combat_block, stall_counter, 468);
KELMOR_FIELD_AT(combat_block, end_request, 470);
KELMOR_FIELD_AT(combat_block, third_word, 472);

extern combat_block saved_combat_block;

// Combat starts (with flag set: started by the player, refused while a
// special effect with an effect runs).
void start_combat(bool flag);
// The Peace button.
void request_end_combat();
// Some character effectively hostile to the party is seen by it and near it.
bool enemy_visible_to_party();
// Back to exploring; silent: no log line and no sound.
void end_combat_mode(bool silent);
// A new round: action points, fleeing, lost turns, initiative order, the
// zone and object scripts.
void start_new_round();
// Gives the turn to the next character of the order (a new round when it is
// used up).
void next_active_char();
// The view follows the active character when it is the party's or a party
// member's summon.
void center_active_char();
// Centres the view on the character unless it stands well inside the part
// of the screen the world is seen in (visible_world_rect).
void center_view_on_char(int c);
// The turn of c is the player's: c is a party member, or a party member's
// summon under the player's control.
bool players_turn(int c);
// No party slot holds a member in the party, alive, with a valid type.
bool party_all_gone();
// A computer-controlled active character acts.
void combat_ai_step();
// The per-frame combat control.
void combat_tick();
// Whether combat_tick has nothing to do until something changes: the
// player's character holds the turn with points left, and nothing runs.
bool combat_waits_for_player();
// A modal screen is not up and the ability engine or an animation runs.
bool game_is_busy();
bool anything_animating();
// As anything_animating, but creatures count only when the party sees them.
bool visible_activity_pending();
// The thing's (character's) screen rectangle is seen by the party.
bool char_position_visible(int c);
bool rect_seen_by_party(bool corners, const world_rect& r);
// A figure at p as the party sees it on the map: its centre cell visible now
// and its rectangle seen by the party. The map draws a character so, and the
// pointer finds one so, so that every figure drawn can be clicked.
bool figure_seen_by_party(const map_position& p);
// The same with the sight blockers lying wholly within `own` passed over.
bool rect_seen_by_party_past(bool corners, const world_rect& r, const world_rect& own);
// Least distance from character c to a party member in play; 32000 none.
int32_t nearest_party_distance(int c);
// The 128-unit combat cell holding the point.
world_rect tile_rect_of(int32_t x, int32_t y);
// Side 0 tests the mark next to a hostile, side 2 next to a friendly.
bool cell_flag_test(int side, int32_t cx, int32_t cy);
// Larger of the row and column differences between the combat cells of the
// centres of two characters.
int cell_distance_between(int a, int b);
// fast_dist between the combat cells of the centres.
int char_distance(int a, int b);
// Characters hostile to c standing round the combat cell, able to fight.
int count_hostile_flankers(int c, int32_t cx, int32_t cy);
// Copies the combat globals into saved_combat_block, and back.
void snapshot_turn_order();
void restore_turn_order();
// Aggro tables.
void change_aggro(int a, int amount, int b);
void clear_aggro(int a);
void spread_aggro(int src, int range, int amount, bool sight);
void aggro_update(int a);
int get_aggro(int a, int b);
int aggro_best_target(int a, int range);
// The end-turn confirmation of the player's active character.
void confirm_end_turn();
// Every combat global to its start state.
void reset_combat_rounds();
