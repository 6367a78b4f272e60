#include "world/creature_mark.h"

// Not built yet: ages the mark by one 32 ms step when due, frees it or starts
// its next repeat when its time is up, and moves it (run outward, or wander
// within its distance band around the owner).
void advance_mark(creature_mark&)
{
}
