/*
 * A linear congruential generator whose state is 1 until game_srand reseeds it.
 */
#include "world/game_random.h"

namespace {
uint32_t rand_state = 1;
}

void game_srand(uint32_t seed)
{
    rand_state = seed;
}

int game_rand()
{
    rand_state = rand_state * 214013u + 2531011u;
    return static_cast<int>((rand_state >> 16) & 0x7fff);
}

uint32_t game_rand_state()
{
    return rand_state;
}
