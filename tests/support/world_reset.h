// One call that puts the whole world into its start-up state for a test:
// every script freed, every table constructed, the direction and distance
// tables filled, the random generator seeded with 1, the clock at 0, the
// title screen with no interface mode.
#pragma once

void reset_world_for_test();
