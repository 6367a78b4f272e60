// A headless run of the demo town: the town's zone block and scripts in
// play, the party placed, a conversation with the town crier, a save and a
// load in the middle, and the rest of the run. It must end in the same
// world as the same run without the save and the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "script/dialogue.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/file_names.h"
#include "world/game_modes.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

class DemoSaveRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("kelmor_demo_save_run_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        free_all_scripts();
        reset_saved_games();
        save_root[0] = 0;
        save_root_ok = 0;
        fs::remove_all(root_);
    }

    void use_demo_world()
    {
        forget_folder_listings();
        set_data_folder((fs::path(KELMOR_GAME_DIR) / "Kelmor Files").string());
        std::snprintf(save_root, sizeof save_root, "%s", root_.c_str());
        save_root_ok = 1;
        create_save_folders();
    }

    // What entering the town sets up (zone entry does this once it exists).
    void enter_town()
    {
        ASSERT_EQ(read_scenario_header(), scenario_read::ok);
        ASSERT_EQ(read_zone_block(0), scenario_read::ok);
        world.current_zone_index = 0;
        world.zone_states[0] = 2;
        game_mode = game_mode_exploring;
        ui_mode = 0;
        const cell_point entry = current_zone_data.entry_points[1];
        test_chars::place_live_char(0, 1, entry.x * 256 + 128, entry.y * 256 + 128);
        create_zone_ai(current_zone_data.script_name);
        load_zone_dialogue(current_zone_data.script_name);
        ASSERT_NE(zone_dialogue_script, nullptr);
        ASSERT_FALSE(zone_dialogue_script->failed);
    }

    // The saved world without its header (whose date and title differ).
    static bytes saved_world()
    {
        const slot_images images = make_slot_images();
        bytes out = images.data;
        out.insert(out.end(), images.items.begin(), images.items.end());
        out.insert(out.end(), images.journal.begin(), images.journal.end());
        out.insert(out.end(), images.junk.begin(), images.junk.end());
        return out;
    }

    // The run; with `save_and_load` the world is saved and loaded back after
    // the first response.
    bytes run(bool save_and_load)
    {
        reset_world_for_test();
        reset_saved_games();
        use_demo_world();
        enter_town();
        chars[0].pos.x += 512;  // a walk to the crier
        EXPECT_TRUE(begin_conversation(10, -1));
        EXPECT_EQ(std::string(talk_response_texts[0]), "Where can we buy supplies?");
        EXPECT_EQ(pick_dialogue_response(0), 1);
        if (save_and_load) {
            fill_save_header();
            EXPECT_TRUE(save_game(2, "Demo"));
            reset_world_for_test();
            use_demo_world();
            EXPECT_TRUE(load_game(2));
            // The conversation window shows the node it was at again.
            EXPECT_TRUE(begin_conversation(10, -1));
            EXPECT_EQ(pick_dialogue_response(0), 1);
        }
        EXPECT_EQ(std::string(talk_response_texts[0]), "I have another question.");
        EXPECT_EQ(pick_dialogue_response(1), talk_response_end);
        EXPECT_TRUE(begin_conversation(20, -1));
        EXPECT_EQ(pick_dialogue_response(0), 3);
        chars[0].pos.y += 256;
        run_zone_state();
        return saved_world();
    }

    fs::path root_;
};

} // namespace

TEST_F(DemoSaveRunTest, ASaveAndLoadInTheMiddleChangesNothing)
{
    const bytes straight = run(false);
    const bytes with_save = run(true);
    EXPECT_TRUE(straight == with_save);
}
