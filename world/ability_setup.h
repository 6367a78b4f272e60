// Set-up of the ability engine and the targeting rules of abilities.
#pragma once

#include <cstdint>

// The class of an ability by its kind: 0 basic attacks (kinds 0 and 1),
// 1 other abilities (and kind 23), 2 ally abilities (10 and up), -1 none.
int16_t abil_kind_class(int ability);

// Set while an ability's node sequence runs: set-up calls are refused and
// input waits.
extern uint8_t abil_running;

// Set while a node sequence is under way; set-up changes are refused then.
extern uint8_t abil_locked;

// Every field of the ability engine's working record to its reset value
// (refused while locked).
void abil_reset();
