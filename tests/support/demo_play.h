// Playing the demo headless with the game's own saved games: the demo world
// fixture with a save folder of its own under the temporary folder, the
// game's autosave, and a presentation that stands in for the screen the
// rules open: the yes/no box (modal; the kinds asked are kept in
// `questions`), the game's own one on the way out of a zone.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/file_paths.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "tests/support/demo_world.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/roster.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "world/game_flow.h"
#include "world/ability_setup.h"
#include "world/game_modes.h"
#include "world/presentation.h"
#include "world/selection.h"
#include "world/zone_entry.h"

namespace demo_play {

inline std::vector<int> questions;  // kind of every yes/no box the world opened

// What the presentation hooks of the test do, over the silent ones.
inline presentation_calls calls()
{
    presentation_calls c = silent_presentation();
    c.open_confirm_window = [](int kind) {
        questions.push_back(kind);
        ui_mode = ui_mode_confirm;
    };
    return c;
}

// The game's own autosave.
inline game_flow_calls flow()
{
    game_flow_calls f = silent_game_flow();
    f.autosave = autosave;
    return f;
}

// Party member c uses the item in its slot on itself as the player does: its
// inventory opens, the item's gem is pressed, its own portrait is clicked as
// the friendly target the ability waits for, and the world runs until the
// ability is done.
inline void use_item_on_self(int c, int slot)
{
    open_inventory(0, c, inventory_plain, -1, chars[c].pos.x, chars[c].pos.y);
    ASSERT_EQ(ui_mode, ui_mode_inventory);
    const rect& gem = inventory_gem_rects[slot];
    inventory_click(-1, 0, (gem.left + gem.right) / 2, (gem.top + gem.bottom) / 2);
    ASSERT_EQ(ui_mode, ui_mode_target_friend) << "the item waits for a friend to use it on: " << notice_text;
    click_roster_entry(c, -1, -1000, -1000);
    ASSERT_EQ(ui_mode, ui_mode_none);
    demo_world::frames_for(10000, [] { return abil_running == 0 && abil_locked == 0; });
    demo_world::frames_for(500);
}

class fixture : public demo_world::fixture {
protected:
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        windows_reset();
        root_ = std::filesystem::temp_directory_path() / ("kelmor_demo_play_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        use_save_folder();
        questions.clear();
        presentation_.emplace(calls());
        flow_.emplace(flow());
    }

    // A second new world in one test, with the same save folder and hooks.
    void new_world_again()
    {
        new_world();
        use_save_folder();
        questions.clear();
        presentation_.emplace(calls());
        flow_.emplace(flow());
    }
    void TearDown() override
    {
        reset_travel_map();
        windows_reset();
        flow_.reset();
        presentation_.reset();
        reset_saved_games();
        save_root[0] = 0;
        save_root_ok = 0;
        std::filesystem::remove_all(root_);
        demo_world::fixture::TearDown();
    }

    // The test's save folder (again, after a world reset).
    void use_save_folder()
    {
        std::snprintf(save_root, sizeof save_root, "%s", root_.c_str());
        save_root_ok = 1;
        create_save_folders();
    }

    // Out through the gate of the zone in play as the player goes: the party
    // walks to it, the game's own yes/no box asks about leaving, Return says
    // yes, and a click on `zone`'s icon of the travel map chooses it (the
    // autosave, then the zone's entry at its travel entry spot).
    static void leave_for(int zone)
    {
        const auto recording = presentation.open_confirm_window;
        presentation.open_confirm_window = [](int kind) {
            questions.push_back(kind);
            open_confirm_window(kind);
        };
        const cell_point gate = demo_world::exit_cell();
        demo_world::walk_far_to(gate.x, gate.y);
        presentation.open_confirm_window = recording;
        ASSERT_FALSE(questions.empty()) << "the gate asked nothing; at " << chars[0].pos.x / 256 << ","
                                        << chars[0].pos.y / 256;
        EXPECT_EQ(questions.back(), 8) << "the leave-zone question";
        questions.clear();
        handle_key_down(key_return);
        ASSERT_EQ(game_mode, game_mode_travel_map) << "yes opens the travel map";
        ASSERT_TRUE(zone_on_travel_map(zone, world.travel_map_region))
            << "the map of region " << world.travel_map_region << " offers no zone " << zone;
        const rect icon = zone_travel_icon(zone);
        handle_travel_map_click((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
        ASSERT_EQ(game_mode, game_mode_exploring);
        ASSERT_EQ(world.current_zone_index, zone);
        demo_world::frames_for(40);
    }

    std::filesystem::path root_;
    std::optional<scoped_presentation> presentation_;
    std::optional<scoped_game_flow> flow_;
};

} // namespace demo_play
