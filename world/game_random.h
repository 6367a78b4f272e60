// The game's own random generator. Every roll in the game comes from here:
// state = state * 214013 + 2531011, result bits 16..30 (0..32767). The C
// library's rand is never used by game code, so rolls are the same on every
// machine and tests can seed the generator and expect fixed numbers.
#pragma once

#include <cstdint>

constexpr int game_rand_max = 32767;

// Seeds the generator (the start-up seeds it with the low 16 bits of the clock).
void game_srand(uint32_t seed);

// Next number 0..32767.
int game_rand();

// The generator's state, for tests that want to put it back.
uint32_t game_rand_state();
