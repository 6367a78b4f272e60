// The world of the demo run headless with the game's own autosave: a new
// game in the town, two simulated minutes, out to the wilds through a zone
// change and back, with what lay on the town's floor still there and the
// autosave slot written on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "script/script_instances.h"
#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/presentation.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace fs = std::filesystem;

namespace {

class DemoZoneTrip : public demo_world::fixture {
protected:
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        root_ = fs::temp_directory_path() / ("kelmor_demo_zone_trip_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::snprintf(save_root, sizeof save_root, "%s", root_.c_str());
        save_root_ok = 1;
        create_save_folders();
        presentation_calls calls = silent_presentation();
        calls.autosave = autosave;
        presentation_.emplace(calls);
    }
    void TearDown() override
    {
        presentation_.reset();
        reset_saved_games();
        save_root[0] = 0;
        save_root_ok = 0;
        fs::remove_all(root_);
        demo_world::fixture::TearDown();
    }

    static void frames_for(uint32_t ms)
    {
        const uint32_t start = demo_world::test_now;
        for (uint32_t t = start; t - start < ms; t += 5) {
            demo_world::test_now = t;
            read_frame_clock();
            update_world_time();
        }
    }

    fs::path root_;
    std::optional<scoped_presentation> presentation_;
};

TEST_F(DemoZoneTrip, TheTownIsLeftAndFoundAgainAsItWas)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    reset_all_timers();
    frames_for(120000);
    EXPECT_GE(world.current_tick, 119);

    item_instance coin{};
    init_item_instance(coin);
    coin.type = 0;
    coin.amount = 40;
    coin.pos.x = 30 * 256;
    coin.pos.y = 18 * 256;
    floor_items[17] = coin;
    int lying = 0;
    for (const item_instance& item : floor_items)
        lying += item.type >= 0 ? 1 : 0;
    EXPECT_GE(lying, 4) << "the town's own items and the coin";
    static item_instance left[floor_item_count];
    std::memcpy(static_cast<void*>(left), floor_items, sizeof left);

    pending_zone = 1;
    frames_for(40);
    ASSERT_EQ(world.current_zone_index, 1);
    EXPECT_EQ(world.zone_states[0], 3) << "left through the autosave";
    EXPECT_TRUE(fs::exists(save_file_path(autosave_slot, "data")));
    frames_for(10000);

    pending_zone = 0;
    pending_zone_entry = 1;
    frames_for(40);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(std::memcmp(left, floor_items, sizeof left), 0) << "every floor item where it was";
    EXPECT_EQ(floor_items[17].type, 0);
    EXPECT_EQ(floor_items[17].amount, 40);
    EXPECT_EQ(floor_items[17].pos.y, 18 * 256);
    std::string last_entry;
    for (const std::string& l : test_log::lines())
        if (l.rfind("Now Entering: ", 0) == 0)
            last_entry = l;
    EXPECT_EQ(last_entry, "Now Entering: Brackenford.");
}

} // namespace
