// The typed commands that move the party, played in the demo's town: "jump
// x y" names a cell of the zone in play, as the zone descriptions count
// them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/demo_play.h"
#include "ui/typed_commands.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace {

using TypedCommands = demo_play::fixture;

int cell_x(int c) { return chars[c].pos.x / 256; }
int cell_y(int c) { return chars[c].pos.y / 256; }

TEST_F(TypedCommands, JumpTakesThePartyToTheNamedCellOfTheZoneInPlay)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    // Cells of the town's road west of the east gate, and of the grass by it.
    const struct {
        int x, y;
    } cells[] = {{30, 20}, {26, 19}, {33, 22}};
    for (const auto& to : cells) {
        char command[32];
        std::snprintf(command, sizeof command, "jump %d %d", to.x, to.y);
        run_typed_command(command);
        EXPECT_EQ(world.current_zone_index, 0) << command << ": the party stays in the town";
        EXPECT_EQ(game_mode, game_mode_exploring) << command;
        EXPECT_LE(std::abs(cell_x(0) - to.x), 1) << command << ": the leader at " << cell_x(0) << "," << cell_y(0);
        EXPECT_LE(std::abs(cell_y(0) - to.y), 1) << command << ": the leader at " << cell_x(0) << "," << cell_y(0);
    }
}

TEST_F(TypedCommands, JumpToACellOutsideTheZoneLeavesThePartyWhereItStands)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    const int32_t x = chars[0].pos.x, y = chars[0].pos.y;
    for (const char* command : {"jump 40 20", "jump 20 40", "jump -1 20", "jump 20 -3", "jump 5000 5000"}) {
        run_typed_command(command);
        EXPECT_EQ(world.current_zone_index, 0) << command;
        EXPECT_EQ(chars[0].pos.x, x) << command;
        EXPECT_EQ(chars[0].pos.y, y) << command;
    }
}

} // namespace
