#include "tests/support/world_reset.h"

#include "script/script_instances.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/world_state.h"
#include "world/world_tables.h"

void reset_world_for_test()
{
    free_all_scripts();
    // The world record as at program start: the fields a reset keeps (the
    // notices and party-test switches) must not leak from one test to the next.
    world = world_state{};
    construct_world_tables();
    init_trig_tables();
    game_srand(1);
    now_ms = 0;
    game_mode = game_mode_title;
    ui_mode = 0;
}
