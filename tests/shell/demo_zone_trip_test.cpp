// The world of the demo run headless with the game's own autosave: a new
// game in the town, two simulated minutes, then the party is ordered to walk
// out through the town's east gate to the wilds and back through the wilds'
// gate, with what lay on the town's floor still there and the autosave slot
// written on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "script/script_instances.h"
#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "world/blockers.h"
#include "world/creature_moves.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/selection.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> questions;  // kind of every yes/no box the world opened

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
        questions.clear();
        presentation_calls calls = silent_presentation();
        calls.autosave = autosave;
        // The yes/no box is modal: the world stands still while it is up.
        calls.open_confirm_window = [](int kind) {
            questions.push_back(kind);
            ui_mode = 20;
        };
        calls.select_whole_party = [](int) {
            clear_selection_list();
            int n = 0;
            for (int s = 0; s < party_slot_count; ++s)
                if (creature_is_present(chars[s]))
                    selection_list[n++] = static_cast<int16_t>(s);
        };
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

    // Frames of 5 ms as the frame loop runs them: the world moves only while
    // no modal window is up. Stops early when `done` says so.
    template <typename Done>
    static void frames_for(uint32_t ms, Done done)
    {
        const uint32_t start = demo_world::test_now;
        for (uint32_t t = start; t - start < ms && !done(); t += 5) {
            demo_world::test_now = t;
            read_frame_clock();
            if (ui_mode < 8)
                update_world_time();
        }
    }
    static void frames_for(uint32_t ms)
    {
        frames_for(ms, [] { return false; });
    }

    // A click on the middle of the cell: the party walks there.
    static void walk_to(int cell_x, int cell_y)
    {
        order_move_to(cell_x * 256 + 128, cell_y * 256 + 128);
        ASSERT_NE(chars[0].action_kind, 0) << "the party set off for " << cell_x << "," << cell_y << ": " << notice_text;
        frames_for(60000, [] { return chars[0].action_kind == 0 || ui_mode == 20; });
    }

    // A far cell, as the player reaches it: click after click on the
    // explored open cell nearest to it within a short walk (the plain search
    // goes no further than 35 of its 64-unit cells), until the party stands
    // there.
    static void walk_far_to(int cell_x, int cell_y)
    {
        for (int hop = 0; hop < 20 && ui_mode != 20; ++hop) {
            const int at_x = chars[0].pos.x / 256, at_y = chars[0].pos.y / 256;
            if (at_x == cell_x && at_y == cell_y)
                return;
            int best_x = -1, best_y = -1, best = 1 << 30;
            for (int x = 0; x < zone_cells; ++x)
                for (int y = 0; y < zone_cells; ++y) {
                    const int d = std::max(std::abs(x - cell_x), std::abs(y - cell_y));
                    const int32_t px = x * 256 + 128, py = y * 256 + 128;
                    if (d < best && max_axis_distance(x, y, at_x, at_y) <= 8 && tile_explored(x, y) > 0 &&
                        rect_is_clear(nullptr, 0, world_rect{py - 64, px - 64, py + 64, px + 64})) {
                        best = d;
                        best_x = x;
                        best_y = y;
                    }
                }
            ASSERT_GE(best_x, 0);
            walk_to(best_x, best_y);
            if (chars[0].pos.x / 256 == at_x && chars[0].pos.y / 256 == at_y)
                break;
        }
        if (ui_mode == 20)
            return;  // a question stopped the walk
        ASSERT_EQ(chars[0].pos.x / 256, cell_x) << "got no further";
        ASSERT_EQ(chars[0].pos.y / 256, cell_y) << "got no further";
    }

    // The cell of exit 0 of the layer in play nearest to the party.
    static cell_point exit_cell()
    {
        const world_rect& e = current_zone_data.layers[world.current_layer].regions[0];
        return cell_point{static_cast<int16_t>(std::clamp(chars[0].pos.x / 256, e.left, e.right)),
                          static_cast<int16_t>(std::clamp(chars[0].pos.y / 256, e.top, e.bottom))};
    }

    // Out through the gate: the leave-zone question is answered yes and the
    // travel map's choice is `zone`. (The yes/no box and the travel map are
    // screens of their own; this does what their OK and their closing do:
    // the autosave, then the zone's entry at its travel entry spot.)
    static void leave_for(int zone)
    {
        const cell_point gate = exit_cell();
        walk_far_to(gate.x, gate.y);
        ASSERT_FALSE(questions.empty()) << "the gate asked nothing; at " << chars[0].pos.x / 256 << "," << chars[0].pos.y / 256 << " " << test_log::last_line();
        EXPECT_EQ(questions.back(), 8) << "the leave-zone question";
        questions.clear();
        ui_mode = 0;
        reset_all_timers();
        presentation.autosave();
        ASSERT_TRUE(enter_zone(zone, 0, scen_header.zones[zone].travel_entry));
        game_mode = game_mode_exploring;
        presentation.select_whole_party(0);
        frames_for(40);
    }

    fs::path root_;
    std::optional<scoped_presentation> presentation_;
};

std::string errors_in_log()
{
    std::string out;
    for (const std::string& l : test_log::lines())
        if (l.find("rror") != std::string::npos)
            out += l + "\n";
    return out;
}

TEST_F(DemoZoneTrip, ThePartyWalksOutOfTheTownAndBackAndFindsItAsItWas)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(test_log::last_line(), "Now Entering: Brackenford.");
    // The party stands at the east gate's entry spot.
    EXPECT_LE(max_axis_distance(chars[0].pos.x, chars[0].pos.y, 36 * 256 + 128, 20 * 256 + 128), 256);
    presentation.select_whole_party(0);
    reset_all_timers();
    frames_for(120000);
    EXPECT_GE(world.current_tick, 119);
    EXPECT_TRUE(questions.empty()) << "standing still asks nothing";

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

    leave_for(1);
    ASSERT_EQ(world.current_zone_index, 1);
    EXPECT_EQ(world.zone_states[0], 3) << "left through the autosave";
    EXPECT_TRUE(fs::exists(save_file_path(autosave_slot, "data")));
    EXPECT_EQ(test_log::last_line(), "Now Entering: Thornwood Edge.");
    frames_for(10000);

    // Across the wilds along the road to their west gate.
    walk_far_to(11, 23);
    leave_for(0);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(std::memcmp(left, floor_items, sizeof left), 0) << "every floor item where it was";
    EXPECT_EQ(floor_items[17].type, 0);
    EXPECT_EQ(floor_items[17].amount, 40);
    EXPECT_EQ(floor_items[17].pos.y, 18 * 256);
    EXPECT_EQ(test_log::last_line(), "Now Entering: Brackenford.");
    EXPECT_EQ(errors_in_log(), "");
}

} // namespace
