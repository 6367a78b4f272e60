/*
 * Runs the script builtins through short scripts and checks what they leave in the world, the
 * message log and standard error. Each fixture test writes a script into a scratch folder and
 * loads it with create_zone_ai, create_creature_ai or create_object_ai; loading runs state 0, so
 * results can be read as soon as the load returns. run_zone covers the common zone case and hands
 * back the script variable a, so one expression can pack several results into one number. A
 * refused call either fails the whole script or logs the file and line and lets the run go on, and
 * the tests pin which. The last tests check that every builtin body in the keyword tables sits on
 * a named row, and then cover the object procedures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/log_reader.h"
#include "script/builtins.h"
#include "script/keywords.h"
#include "script/script_instances.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/byte_layout.h"
#include "world/world_state.h"
#include "world/zone_objects.h"
#include "world/definitions.h"

using script_test::place_char;

namespace {

// Every test starts from a reset world and an empty message log, and every script is freed
// afterwards, so a test reads only what its own scripts logged and set.
class BuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
    }
    void TearDown() override { free_all_scripts(); }

    // Runs the statements as state 0 of a zone script; gives the value of
    // its variable a afterwards.
    int16_t run_zone(const std::string& statements)
    {
        folder_.write("bi.txt", "beginzonescript;\nvariables;\nint a = -100;\nbody;\nbeginstate 0;\n" + statements +
                                    "\nbreak;\n");
        create_zone_ai("bi");
        // When loading gives no script, the EXPECT has already failed the test and the caller gets
        // -9999, a value apart from a's -100 start.
        EXPECT_NE(zone_script, nullptr);
        if (zone_script == nullptr)
            return -9999;
        EXPECT_FALSE(zone_script->failed) << test_log::last_line();
        // Slot 0 is a, the only variable declared; it is read straight after create_zone_ai
        // because loading has already run state 0.
        return zone_script->num_var_values[0];
    }

    script_test::scratch_folder folder_;
};

} // namespace

TEST_F(BuiltinsTest, CoinsAreGainedPaidAndLoggedWithinTheirLimits)
{
    world.coins = 3;
    // Paying 5 with only 3 held leaves 0 rather than going negative, yet the log names the 5 asked
    // for.
    run_zone("change_coins(-5);");
    EXPECT_EQ(world.coins, 0);
    EXPECT_EQ(test_log::last_line(), "You pay 5 coins.");

    // pay_coins(100) with 40 held refuses, returns 0 and leaves the 40 untouched, and the gain
    // line is still the last one logged.
    EXPECT_EQ(run_zone("change_coins(40); a = pay_coins(100);"), 0);
    EXPECT_EQ(test_log::last_line(0), "You gain 40 coins.");
    EXPECT_EQ(world.coins, 40);
    // Here the 40 covers 30: pay_coins returns 1 and leaves 10, so a = 1 * 10 + 10 = 20.
    EXPECT_EQ(run_zone("a = pay_coins(30) * 10 + coins_amount();"), 20);
    EXPECT_EQ(world.coins, 10);
    // A negative payment is always affordable: it gives coins.
    EXPECT_EQ(run_zone("a = pay_coins(-5);"), 1);
    // Paying -5 on 10 leaves 15.
    EXPECT_EQ(world.coins, 15);
}

TEST_F(BuiltinsTest, FlagsQuestsSpecialItemsAndZones)
{
    // 200 + 100 = 300 is kept as 255, and gf, get_flag and get_sdf all read that value, so a = 255
    // + 255 - 255 = 255.
    EXPECT_EQ(run_zone("sf(3, 4, 200); inc_flag(3, 4, 100); a = gf(3, 4) + get_flag(3, 4) - get_sdf(3, 4);"), 255);
    // 9 - 300 = -291 is kept at the low end, 0.
    EXPECT_EQ(run_zone("set_flag(3, 5, 9); inc_flag(3, 5, -300); a = get_sdf(3, 5);"), 0);

    run_zone("toggle_quest(5, 2);");
    EXPECT_EQ(world.quest_status[5], 2);
    // last_line(1) is the line before the last, so one more line is logged after the quest notice.
    EXPECT_EQ(test_log::last_line(1), "A new quest has been added to your list.");

    EXPECT_EQ(run_zone("set_spec_item(3, 2); a = has_spec_item(3);"), 2);

    world.current_zone_index = 6;
    world.zone_states[6] = 3;
    // With the current zone 6 in state 3, zone_clear(-1) reads that zone and gives 1, while zone 7
    // gives 0: a = 1 * 10 + 0 = 10.
    EXPECT_EQ(run_zone("a = zone_clear(-1) * 10 + zone_clear(7);"), 10);
    run_zone("close_zone(7); clear_zone(8);");
    // close_zone leaves state 4 and clear_zone leaves state 1, each on the zone it names.
    EXPECT_EQ(world.zone_states[7], 4);
    EXPECT_EQ(world.zone_states[8], 1);
    EXPECT_EQ(run_zone("a = current_zone();"), 6);
}

// A flag holds 0..255: a value outside is kept at its nearer end, as
// inc_flag keeps a sum, and the author is told the value, the file and the
// line; the script goes on.
TEST_F(BuiltinsTest, AFlagValueOutsideItsRangeIsKeptInRangeAndTold)
{
    struct row {
        const char* call;
        int kept;
        const char* told;
    };
    // Each row holds the call, the value get_sdf reads afterwards and the last log line expected,
    // or nullptr when nothing is logged; 255 and 0 are the ends and pass silently, and 256 is the
    // first value above.
    const row rows[] = {
        {"sf(13, 3, 300);", 255, "bi.txt Error: Flag value 300 outside 0..255 (kept as 255) in line 6."},
        {"set_flag(13, 3, -1);", 0, "bi.txt Error: Flag value -1 outside 0..255 (kept as 0) in line 6."},
        {"sf(13, 3, 256);", 255, "bi.txt Error: Flag value 256 outside 0..255 (kept as 255) in line 6."},
        {"sf(13, 3, 255);", 255, nullptr},
        {"sf(13, 3, 0);", 0, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.call);
        free_all_scripts();
        reset_message_log();
        // 77 is set first so that a kept 0 or 255 can only come from the call, not from a leftover
        // flag.
        set_flag(13, 3, 77);
        // The a = 1 after the call shows that the statement line ran on to its end despite the
        // error.
        EXPECT_EQ(run_zone(std::string(r.call) + " a = 1;"), 1) << "the run goes on";
        EXPECT_EQ(get_sdf(13, 3), r.kept);
        EXPECT_EQ(test_log::last_line(), r.told != nullptr ? r.told : "");
    }
}

TEST_F(BuiltinsTest, QuestMarksAreFilledAndRemoved)
{
    // Marks fill the entries in order: the first goes to entry 0 and the second to entry 1.
    run_zone("mark_quest_dest(10, 20, 3, 4, 7); mark_quest_dest(11, 21, 3, 4, 8);");
    EXPECT_EQ(world.quest_marks[0].x, 10);
    EXPECT_EQ(world.quest_marks[1].y, 21);
    EXPECT_EQ(world.quest_mark_quest[1], 8);
    // Removing by x 10, y 20 and 3 clears only entry 0, whose mark matches; entry 1, at 11, 21,
    // keeps quest 8.
    run_zone("remove_quest_mark(10, 20, 3);");
    EXPECT_EQ(world.quest_mark_quest[0], -1);
    EXPECT_EQ(world.quest_mark_quest[1], 8);
}

TEST_F(BuiltinsTest, QuestMarkNamingNoQuestIsRefusedWithTheLine)
{
    for (const char* quest : {"300", "-2", "32000"}) {
        SCOPED_TRACE(quest);
        free_all_scripts();
        folder_.write("qm.txt", std::string("beginzonescript;\nbody;\nbeginstate 0;\nmark_quest_dest(1, 2, 3, 4, ") +
                                    quest + ");\nbreak;\n");
        create_zone_ai("qm");
        ASSERT_NE(zone_script, nullptr);
        // A quest number of 300, -2 or 32000 fails the whole script, and no mark entry is taken.
        EXPECT_TRUE(zone_script->failed);
        EXPECT_EQ(test_log::last_line(), "qm.txt Error: Procedure call error in line 4.");
        for (int16_t q : world.quest_mark_quest)
            EXPECT_EQ(q, -1);
    }
    // Both calls pass, so -1 and 299 are within what mark_quest_dest takes.
    run_zone("mark_quest_dest(1, 2, 3, 4, -1); mark_quest_dest(1, 2, 3, 4, 299);");
    EXPECT_EQ(world.quest_mark_quest[0], 299);  // a mark of quest -1 leaves its entry free
}

TEST_F(BuiltinsTest, GroupsAndTheCharacterFrontEnd)
{
    place_char(20, "");
    place_char(21, "");
    place_char(22, "");
    // 1002 reaches every member of group 2, so chars 20 and 22 both get courage 77; a = 3 members
    // * 10 + 1 for char 21 being in group 2 = 31.
    EXPECT_EQ(run_zone("add_char_to_group(2, 20); add_range_to_group(2, 21, 22); set_courage(1002, 77);"
                       "a = num_chars_in_group(2) * 10 + char_in_group(21, 2);"),
              31);
    EXPECT_EQ(chars[20].courage, 77);
    EXPECT_EQ(chars[22].courage, 77);
    // After 21 leaves, group 2 holds 20 and 22, so set_strategy(1002, 4) passes over 21, which
    // keeps strategy 0, and what_group_in(21) is -1.
    EXPECT_EQ(run_zone("remove_char_from_group(2, 21); set_strategy(1002, 4); a = what_group_in(21);"), -1);
    EXPECT_EQ(chars[21].strategy, 0);
    EXPECT_EQ(chars[22].strategy, 4);
    EXPECT_EQ(run_zone("set_aggression(22, 9); a = get_aggression(22);"), 9);
}

TEST_F(BuiltinsTest, MeIsTheCreatureRunningTheScript)
{
    script_test::scratch_folder folder;
    // Every call targets me; for char 25 this gives a = 5 * 100 + 3 * 10 + 25 - 25 = 530.
    folder.write("me.txt",
                 "begincreaturescript;\nvariables;\nint a;\nbody;\nbeginstate 0;\n"
                 "set_courage(me, 5); set_act_at_dist(me, 1); give_char_message(me, 3);\n"
                 "a = get_courage(me) * 100 + my_current_message() * 10 + my_number() - 25;\n"
                 "break;\n");
    place_char(25, "me");
    create_creature_ai(25);
    ASSERT_NE(creature_scripts[25], nullptr);
    EXPECT_FALSE(creature_scripts[25]->failed) << test_log::last_line();
    EXPECT_EQ(creature_scripts[25]->num_var_values[0], 530);
    EXPECT_EQ(chars[25].engaged, 1);
}

TEST_F(BuiltinsTest, SetStateEndsTheRunAndRefusesStatesBelowTwo)
{
    ::testing::internal::CaptureStderr();
    // set_state(1) is refused and the run goes on; set_state(6) takes effect and ends the run, so
    // sf(1, 1, 1) never runs and flag 1, 1 stays 0.
    run_zone("set_state(1); set_state(6); sf(1, 1, 1);");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(world.zone_script_state, 6);
    EXPECT_EQ(get_sdf(1, 1), 0);
    // The refusal names the script's file and line, in the log and on the
    // terminal.
    EXPECT_EQ(test_log::last_line(), "bi.txt Error: Can't use set_state with value below 2. In line 6.");
    // The terminal copy is the log line behind a fixed prefix, ended by a newline.
    EXPECT_EQ(said, "Kelmor: script error: bi.txt Error: Can't use set_state with value below 2. In line 6.\n");
}

TEST_F(BuiltinsTest, RandomPartyMemberWithNoPartyIsMinusOne)
{
    // With no character placed no member is present, so the result is -1.
    EXPECT_EQ(run_zone("a = random_party_member();"), -1);
    place_char(3, "");
    EXPECT_EQ(run_zone("a = random_party_member();"), 3);
    chars[3].pos.layer = 1;  // present members count on either layer
    EXPECT_EQ(run_zone("a = random_party_member();"), 3);
    // A health below zero takes char 3 out, and with no other member the result is -1 again.
    chars[3].health = -1;
    EXPECT_EQ(run_zone("a = random_party_member();"), -1);
}

TEST_F(BuiltinsTest, PrintingGoesToTheLogAndTheNotices)
{
    run_zone("print_num(-12);");
    EXPECT_EQ(test_log::last_line(), "Debug Value: -12");
    run_zone("print_big_str(\"You have \", 3, \" keys.\");");
    // The three arguments are joined into notice_text with no spaces added.
    EXPECT_STREQ(notice_text, "You have 3 keys.");
    place_char(20, "");
    kelmor::copy_string(chars[20].name, "Orla");
    run_zone("print_named_str(20, \"waves.\");");
    // The name and the text are joined by one space.
    EXPECT_EQ(test_log::last_line(), "Orla waves.");

    // A name filling its whole field stops where the field ends.
    std::memset(chars[20].name, 'N', sizeof chars[20].name);
    chars[20].char_id = 0x5858;
    run_zone("print_named_str(20, \"waves.\");");
    // The expected line is the field's full length of N, then the space and the text.
    EXPECT_EQ(test_log::last_line(), std::string(sizeof chars[20].name, 'N') + " waves.");
}

TEST_F(BuiltinsTest, CharacterLocationsAndTheSecondNoticeLine)
{
    // Positions here are in 256ths of a cell: 3 * 256, 4 * 256 is cell 3, 4, which print_loc
    // reports.
    place_char(20, "", 3 * 256, 4 * 256);
    chars[20].pos.layer = 1;  // a present character on the other layer still has its cell
    folder_.write("loc.txt", "beginzonescript;\nvariables;\nlocation l;\nstring s = \"Top\";\nstring none;\n"
                             "body;\nbeginstate 0;\nl = character_loc(20); print_loc(l); set_top_string(s);\n"
                             "set_top_string(none);\nprint_num(1);\nbreak;\n");
    create_zone_ai("loc");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_EQ(test_log::last_line(1), "Debug location: 3 4");
    EXPECT_STREQ(second_notice_text, "Top");
    // A string variable without text is refused and the run ends there.
    EXPECT_EQ(test_log::last_line(), "loc.txt Error: Procedure call error in line 9.");
    EXPECT_TRUE(zone_script->failed);

    chars[20].type = -1;
    free_all_scripts();
    create_zone_ai("loc");
    EXPECT_EQ(test_log::last_line(), "loc.txt Error: Location-returning function error in line 8.");
}

namespace {

// Each row whose body array holds a body must have a non-empty name at the same row of the keyword
// table; rows without a body are not checked.
template <typename Body, std::size_t N>
void expect_bodies_on_named_rows(const std::array<Body, N>& bodies, const keyword_table& table)
{
    for (std::size_t row = 0; row < N; ++row) {
        if (bodies[row] != nullptr) {
            EXPECT_STRNE(keyword_at(table, static_cast<int>(row)), "") << row;
        }
    }
}

} // namespace

TEST(BuiltinTablesTest, EveryBodyStandsOnANamedRow)
{
    expect_bodies_on_named_rows(zero_arg_functions, zero_arg_function_table);
    expect_bodies_on_named_rows(unary_functions, unary_function_table);
    expect_bodies_on_named_rows(binary_functions, binary_function_table);
    expect_bodies_on_named_rows(trinary_functions, trinary_function_table);
    // Every procedure row needs a name, and no row may hold both a plain and a character procedure
    // body.
    for (int row = 0; row < procedure_rows; ++row) {
        EXPECT_STRNE(keyword_at(procedure_table, row), "") << row;
        EXPECT_FALSE(procedures[row] != nullptr && character_procedures[row] != nullptr) << row;
    }
}

// Object procedures: `me` is the running object; walk damage is kept to a
// byte; tools needed come from the party's skill.
TEST_F(BuiltinsTest, ObjectProceduresActOnTheOwnerOrTheNamedObject)
{
    // Object 3 runs obj.txt; object 4 has no script and serves only as a target.
    ASSERT_TRUE(create_object(3, 0, 0, "obj", 0, 512, 512));
    ASSERT_TRUE(create_object(4, 0, 0, "", 0, 1024, 512));
    object_types[0].ob_blockage_type = 3;
    folder_.write("obj.txt", "beginobjectscript;\nvariables;\nint a = -100;\nbody;\nbeginstate 0;\n"
                             "set_walk_damage(300); set_obj_tool_difficulty(me, 9); set_obj_tool_difficulty(4, 2);\n"
                             "a = get_obj_num_tools_needed(3);\n"
                             "set_object_blockage(4, 0); kill_object(me, 0);\nbreak;\n");
    // The stats[36] of 2 on party member 0 is the best skill the tools count is worked from.
    test_chars::place_live_char(0).stats[36] = 2;
    create_object_ai(3);
    ASSERT_NE(object_scripts[3], nullptr);
    EXPECT_FALSE(object_scripts[3]->failed) << test_log::last_line();
    // 300 is kept at the top of a byte, 255.
    EXPECT_EQ(zone_objects[3].walk_damage, 255);
    EXPECT_EQ(zone_objects[3].tool_difficulty, 9);
    EXPECT_EQ(zone_objects[4].tool_difficulty, 2);
    EXPECT_EQ(object_scripts[3]->num_var_values[0], 3) << "difficulty 9, best skill 2 + 1";
    EXPECT_EQ(zone_objects[4].blockage, 0);
    // kill_object(me, 0) reaches only object 3, the owner, and object 4's state stays 0.
    EXPECT_EQ(zone_objects[3].state, 1);
    EXPECT_EQ(zone_objects[4].state, 0);
}
