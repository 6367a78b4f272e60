// Faults of a world's data met in play that would otherwise pass in silence:
// an area trigger with no state to run, a party sent past the zone's bounds
// and a text bubble too long to show. Each is said in the log and on the terminal, once per cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_instances.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/creature_moves.h"
#include "world/data_faults.h"
#include "world/game_modes.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

// Each test runs in exploring mode after a world reset, and TearDown frees every script.
class DataFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        game_mode = game_mode_exploring;
    }
    void TearDown() override { free_all_scripts(); }

    // Runs one world tick with the trigger pending; gives what reached the
    // terminal.
    static std::string fire(int16_t id)
    {
        // Slot 0 of pending_triggers holds the area id; one update_creature_motion tick acts on
        // it, and standard error is captured around that tick only.
        pending_triggers[0] = id;
        ::testing::internal::CaptureStderr();
        update_creature_motion();
        return ::testing::internal::GetCapturedStderr();
    }

    script_test::scratch_folder folder_;
};

} // namespace

TEST_F(DataFaults, AnAreaTriggerWithNoStateToRunIsSaidOncePerArea)
{
    struct trigger_case {
        const char* zone_script;
        int16_t id;
        const char* said;  // "" when the state runs
    };
    // Area 110 runs state 10 and area 120 asks for state 20, while zt.txt has only states 0, 2 and
    // 10; NullZoneSc leaves the zone with no script, which the third text tells.
    const trigger_case cases[] = {
        {"zt", 110, ""},
        {"zt", 120, "zt.txt has no state 20 for area 120 (cells 4,1 to 6,3)."},
        {"NullZoneSc", 120, "Zone 0 has no script to run state 20 for area 120 (cells 4,1 to 6,3)."},
    };
    for (const trigger_case& c : cases) {
        SCOPED_TRACE(std::string(c.zone_script) + " " + std::to_string(c.id));
        // The world is reset for every case, so the memory of causes already told starts empty
        // each time.
        reset_world_for_test();
        game_mode = game_mode_exploring;
        folder_.write("zt.txt", "beginzonescript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\nbreak;\n"
                                "beginstate 10;\nsf(1, 1, 1);\nbreak;\n");
        create_zone_ai(c.zone_script);
        layer_map& m = current_zone_data.layers[0];
        // The rect {1, 4, 3, 6} is told as cells 4,1 to 6,3: its second and fourth values come
        // first in each pair.
        m.area_rects[0] = world_rect{1, 4, 3, 6};
        m.area_ids[0] = c.id;
        // The log is cleared after loading, so only what the trigger says is counted.
        reset_message_log();

        const std::string said = fire(c.id);
        if (c.said[0] == 0) {
            EXPECT_EQ(get_sdf(1, 1), 1) << "the state ran";
            EXPECT_EQ(said, "");
            EXPECT_EQ(test_log::last_line(), "");
            continue;
        }
        EXPECT_EQ(test_log::last_line(), c.said);
        EXPECT_EQ(said, std::string("Kelmor: script error: ") + c.said + "\n");
        // Walking into the area again says nothing more.
        EXPECT_EQ(fire(c.id), "");
        // The log, too, still holds only the first line.
        EXPECT_EQ(test_log::lines().size(), 1u);
    }
}

TEST_F(DataFaults, APartySentPastTheZonesBoundsStaysAndTheScriptSaysWhere)
{
    // (x, y) cells; the zone's layers: layer 0 bounds 0..39, layer 1 0..9.
    struct move_case {
        const char* statement;
        const char* said;  // "" when the party moves
    };
    // The party starts at cell 10, 10 on layer 0. 30, 20 lies inside layer 0's 0..39 and 50, 3
    // does not. 20, 5 also lies inside layer 0, so its refusal can only come from layer 1's 0..9.
    const move_case cases[] = {
        {"teleport_party(30, 20, 0);", ""},
        {"teleport_party(50, 3, 0);", "tp.txt Error: Cell 50,3 is outside the bounds in line 6."},
        {"change_layer(20, 5, 0);", "tp.txt Error: Cell 20,5 is outside the bounds in line 6."},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.statement);
        reset_world_for_test();
        game_mode = game_mode_exploring;
        current_zone_data.layers[0].bounds = world_rect{0, 0, 39, 39};
        current_zone_data.layers[1].bounds = world_rect{0, 0, 9, 9};
        // 10 * 256 + 128 places the party halfway into cell 10, in 256ths of a cell.
        script_test::place_char(0, "", 10 * 256 + 128, 10 * 256 + 128);
        folder_.write("tp.txt", std::string("beginzonescript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\n") +
                                    c.statement + "\nbreak;\n");
        create_zone_ai("tp");
        ASSERT_NE(zone_script, nullptr);
        reset_message_log();
        // The state runs twice to show that the second refusal is silent, and the log is not
        // cleared between the runs.
        for (int run = 0; run < 2; ++run) {
            ::testing::internal::CaptureStderr();
            run_zone_script_state(2);
            const std::string said = ::testing::internal::GetCapturedStderr();
            // A refused move is told but does not fail the script.
            EXPECT_FALSE(zone_script->failed);
            if (c.said[0] == 0) {
                EXPECT_EQ(chars[0].pos.cell_x, 30);
                break;
            }
            EXPECT_EQ(chars[0].pos.cell_x, 10) << "the party stays";
            EXPECT_EQ(world.current_layer, 0);
            // Said the first time only.
            EXPECT_EQ(said, run == 0 ? std::string("Kelmor: script error: ") + c.said + "\n" : "");
            EXPECT_EQ(test_log::lines(), std::vector<std::string>{c.said});
        }
    }
}

TEST_F(DataFaults, ATextBubbleTooLongToShowIsSaidWithItsFileAndLine)
{
    // A bubble holds 39 characters.
    const std::string fits(39, 'a');
    // 40 is one over the limit, and the whole bubble is refused.
    const std::string too_long(40, 'b');
    struct bubble_case {
        std::string statement;
        std::string shown;  // "" when no bubble shows
        const char* said;   // "" when nothing is said
    };
    const bubble_case cases[] = {
        {"create_text_bubble(\"" + fits + "\");", fits, ""},
        {"create_text_bubble(\"" + too_long + "\");", "", "bub.txt Error: Text bubble longer than 39 characters in line 6."},
        {"give_char_text_bubble(me, \"" + fits + "\");", fits, ""},
        {"give_char_text_bubble(me, \"" + too_long + "\");", "",
         "bub.txt Error: Text bubble longer than 39 characters in line 6."},
    };
    for (const bubble_case& c : cases) {
        SCOPED_TRACE(c.statement);
        reset_world_for_test();
        game_mode = game_mode_exploring;
        test_presentation::recorder shown;
        shown.install();
        folder_.write("bub.txt", "begincreaturescript;\nbody;\nbeginstate 0;\nbreak;\nbeginstate 2;\n" + c.statement +
                                     "\nbreak;\n");
        script_test::place_char(20, "bub", 10 * 256 + 128, 10 * 256 + 128);
        create_creature_ai(20);
        reset_message_log();
        for (int run = 0; run < 2; ++run) {
            ::testing::internal::CaptureStderr();
            // Each run calls state 2 directly; in the fitting cases both runs must float the text,
            // so showing a bubble is not limited to once.
            run_char_script_state(20, 2);
            const std::string said = ::testing::internal::GetCapturedStderr();
            if (c.said[0] == 0) {
                EXPECT_EQ(said, "");
                EXPECT_TRUE(shown.floated(c.shown));
                continue;
            }
            EXPECT_TRUE(shown->texts.empty()) << "no bubble shows";
            // Said the first time only.
            EXPECT_EQ(said, run == 0 ? std::string("Kelmor: script error: ") + c.said + "\n" : "");
            EXPECT_EQ(test_log::lines(), std::vector<std::string>{c.said});
        }
    }
}

TEST(SaidFaults, EachCauseIsSaidOnceUntilTheWorldIsReset)
{
    reset_world_for_test();
    // first_report_of gives true only the first time it sees a cause text.
    EXPECT_TRUE(first_report_of("area 0 0 110"));
    EXPECT_FALSE(first_report_of("area 0 0 110"));
    EXPECT_TRUE(first_report_of("area 0 0 111"));
    // A full table forgets its oldest cause first.
    for (int i = 0; i < said_fault_capacity - 1; ++i)
        EXPECT_TRUE(first_report_of("filler " + std::to_string(i)));
    // 110 and 111 plus capacity - 1 fillers make one cause more than the table holds, so 110, the
    // oldest, was dropped and counts as new.
    EXPECT_TRUE(first_report_of("area 0 0 110"));
    EXPECT_FALSE(first_report_of("area 0 0 110"));
    reset_world_for_test();
    // The reset empties the table, so 111 is new.
    EXPECT_TRUE(first_report_of("area 0 0 111"));
}
