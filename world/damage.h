// Damage, healing and the fall of characters.
#pragma once

#include <cstdint>

constexpr int damage_type_count = 10;

// Set by a typed command: the party takes no damage and no resistible
// status.
extern uint8_t invulnerable_party;

// Deals `amount` damage of a type 0..9 (0 physical, 1 magical, 2 fire, 3
// disruption, 4 poison, 5 acid, 6 cold; 7..9 count as physical) after the
// difficulty, absorption, statuses and resistance; with show, log lines and
// floating numbers. A character brought to 0 falls.
void damage_char(int target, int amount, int type, bool show);

// Heals a character that is up (health 0 or more); never raises the fallen.
void heal_char(int target, int amount, bool show);

void restore_vitality_char(int target, int amount, bool show);

// Moves the shown health and vitality one step toward the real values
// (once per frame; a bar always arrives).
void step_shown_bars(int target);

// Changes the cooldown of an ability slot 2..39 by amount turns; a rise is
// cut by the item bonus and stat 60 and never lowers a cooldown; slots 10..29
// rise in pairs.
void alter_cooldowns(int amount, int target, int slot);

// The death animation starts, or the character falls at once.
void start_creature_death(int c);

// The fall of character c: a creature runs its death state, may give the
// party experience, is marked dead in the zone and drops its items; its record
// is freed. A party member is knocked out (health -1), never freed. Either
// leaves every creature group.
void kill_char(int c, int silent);
