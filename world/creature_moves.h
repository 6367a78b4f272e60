// Moving characters and creatures: the one entry every mover uses, the
// walking step of each world tick with its re-planning, the party's move
// order with its formation, and the checks made as walkers enter areas and
// exits; the small movement behaviours of creatures.
#pragma once

#include <cstdint>

#include "world/anim_record.h"
#include "world/rect.h"

// Action kinds. Every straight kind is odd and its path kind the next even
// number.
constexpr uint16_t action_idle = 0;
constexpr uint16_t action_walk = 1;
constexpr uint16_t action_attack_approach = 3;
constexpr uint16_t action_object_approach = 5;
constexpr uint16_t action_ability_approach = 7;
constexpr uint16_t action_attack_wait = 11;
constexpr uint16_t action_at_object = 12;
constexpr uint16_t action_one_off = 13;
constexpr uint16_t action_interaction = 15;
constexpr uint16_t action_interaction_arrived = 16;

// Animation states of the anim record that the moves use.
constexpr uint16_t anim_idle = 0;
constexpr uint16_t anim_walking = 1;
constexpr uint16_t anim_attack = 3;
constexpr uint16_t anim_cast = 4;
constexpr uint16_t anim_dying = 5;
constexpr uint16_t anim_waiting = 11;
// The frame of the attack animation at which the ability is launched.
constexpr int16_t attack_launch_frame = 9;
// The casting run of a helping ability (a counted run of the casting pose's
// sheet), and the hit animation that uses the same kind on sheet 6.
constexpr uint16_t anim_cast_run = 7;
constexpr uint16_t hit_anim_sheet = 6;

// Whether an animation launches the ability of its character at the launch
// frame: the attack run, and a casting run (not the hit animation).
inline bool launches_ability(const anim_record& a)
{
    return a.kind == anim_attack || (a.kind == anim_cast_run && a.parameter != hit_anim_sheet);
}
constexpr int char_anim_kind_count = 21;   // animation kinds 0..20 of a sprite

constexpr int move_retry_limit = 8;
constexpr int formation_slot_count = 12;
constexpr int pending_trigger_count = 8;

// The 12 slots of the party's formation (along, across) in 48-unit steps.
extern const int8_t formation_slots[formation_slot_count][2];

// Conversation triggers waiting for the next world tick (0 free): below 100
// a dialogue node, else 100 + a zone-script state.
extern int16_t pending_triggers[pending_trigger_count];

// The family of a kind for a new order: 3/4/11 -> 3, 5/6/12 -> 5,
// 7/8/15/16 -> 7, else 1.
uint16_t action_family(uint16_t kind);

// Kinds 1, 2 and 11.
bool is_moving_action(uint16_t kind);

// The sprite facing 0..7 of one of the 64 directions.
int16_t facing_of_direction(int direction);

// The one entry of every move. mode 0 straight only, 1 straight or planned,
// 2 planned (combat forces 2); a new order replaces the route, else the move
// goes on toward route point 0. With nudge a target the creature cannot stand
// on is replaced by the nearest of its 8 neighbours that fits. False when
// refused (the character is left as it was).
bool start_creature_move_to(int c, bool allow_nudge, int mode, bool new_order, int arrival_facing, int32_t x,
                            int32_t y);

// The next path point becomes the step point: false when the box cannot
// slide there; else the step offsets and the facing are set toward it.
bool step_toward_point(int c);

// One walking step of one character (world tick).
void advance_creature_walk(int c);

// The party's move order on a world point (a click).
void order_move_to(int32_t x, int32_t y);

// Each area rectangle of the layer in play with an id whose tile rectangle
// the segment crosses puts its id into the first free pending trigger.
void find_area_rects_hit(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The 32 ms world tick of motion: pending triggers, every walker's step,
// area rectangles, walk damage, the zone's exits.
void update_creature_motion();

// Whether the world rectangle touches one of the exits of the layer in play
// (a party member there is asked whether to leave the zone).
bool overlaps_exit(const world_rect& r);

// Walks one of the 12 paths of the layer in play (mode 0 once, above 0
// round and round); true when there is nothing (more) to do.
bool follow_path(int c, int path, int mode);

// An idle creature walks to a random clear spot 4 to 6 cells away.
bool wander_step(int c);

// Moves to a random spot between band and band + ... cells of the point;
// false after 25 failed tries.
bool maintain_dist_to_char(int c, int band, int32_t x, int32_t y);

// When the character's sprite has animation kind 0..20: action kind 13 and
// that animation started.
bool run_char_animation(int c, int kind);

// Each world tick, the acting character goes on with its object or ability
// approach.
void continue_current_pc_action();

// Every animation step of a present character.
void run_creature_action(int c);

// A walk given up once its re-plans and waits are spent, before the walker
// stops: one under the player's control that was walking up to use an
// object or to reach someone is told, and the use or approach is dropped.
void tell_walk_given_up(int c);

// Holds the leave-zone question back until no party member stands on an
// exit of the layer in play: a game loaded with the party on an exit does
// not ask at once, only once the party has stepped off and comes back on.
void hold_exit_question();

// Pending triggers and the held exit question cleared (reset).
void clear_creature_moves();
