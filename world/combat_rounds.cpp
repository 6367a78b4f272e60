#include "world/combat_rounds.h"

#include "world/characters.h"

int16_t combat_turn_char = -1;

// Not built yet: an action, a walk or an ability of the acting character is
// still running.
bool game_is_busy() { return false; }

// Not built yet: starts and ends turns and rounds in initiative order.
void combat_tick() {}

// Not built yet: the combat rules' own test. Until then: no party slot holds
// a present character.
bool party_all_gone()
{
    for (int i = 0; i < party_slot_count; ++i)
        if (creature_is_present(chars[i]))
            return false;
    return true;
}

// Not built yet: whether a hostile character in play is seen by the party
// within 2305 units. Until then none is.
bool enemy_visible_to_party() { return false; }

// Not built yet: drops aggro slots whose target is gone or no longer hostile.
void clear_aggro(int) {}

combat_block saved_combat_block{};

// Not built yet: copies the turn order, turn index, acting character, stall
// counter and end request of the running combat into the block. Until then
// the block keeps what was loaded last.
void snapshot_turn_order() {}

// Not built yet: puts the block's fields back into the combat globals.
void restore_turn_order() {}

// Not built yet: the aggro table of a (eight targets, values 0..1000).
void change_aggro(int, int, int) {}

// Not built yet: change_aggro for every hostile character near src.
void spread_aggro(int, int, int, bool) {}

// Not built yet: whether anything in play is animating or in flight. Until
// then nothing is.
bool anything_animating() { return false; }

// Not built yet: ends combat, restores exploring and its clocks.
void end_combat_mode(bool)
{
}
