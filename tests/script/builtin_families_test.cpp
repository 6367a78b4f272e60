// Built-in functions and procedures by family, run from real scripts
// against a small world: three creatures in group 2, a party member, a
// zone object, named terrain cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/builtins.h"
#include "script/dialogue.h"
#include "script/keywords.h"
#include "script/script_instances.h"
#include "script/text_library.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

using script_test::place_char;

namespace {

// Each test starts with Ana in slot 0 at cell (10, 10) and slots 20, 21 and 22 at cells 12, 13 and
// 14 of row 10, all three in group 2. Positions count 256 units per cell: dist_to_zone_loc(21, 13,
// 20) gives 10 because slot 21 stands at cell (13, 10).
class BuiltinFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world is reset before anything is placed, so characters and group members from an
        // earlier test never leak into this one.
        reset_world_for_test();
        // Tests compare test_log::last_line() with an exact string, so the log must start empty.
        reset_message_log();
        // The recorder is installed before any script runs, so every screen a builtin opens is
        // captured in shown_->screens.
        shown_.install();
        place_char(0, "", 10 * 256, 10 * 256);
        // The footprint is one cell square (256 by 256), matching the 256-unit cell used for every
        // distance the tests expect.
        map_position_init(chars[0].pos, 10 * 256, 10 * 256, 256, 256);
        kelmor::copy_string(chars[0].name, "Ana");
        for (int slot = 20; slot <= 22; ++slot) {
            // Slot 20 goes to x = 12 * 256, slot 21 to 13 * 256, slot 22 to 14 * 256, so
            // neighbouring members are one cell apart.
            place_char(slot, "", (12 + slot - 20) * 256, 10 * 256);
            map_position_init(chars[slot].pos, (12 + slot - 20) * 256, 10 * 256, 256, 256);
            // The three memberships give num_chars_in_group(2) its expected 3, and group address
            // 1002 in the scripts reaches all three.
            add_char_to_group(2, slot);
        }
        // The zone name is part of each recorded talk screen from a zone script, as in "talk -1 7
        // 0 -1 Mossbank".
        kelmor::copy_string(scen_header.zones[0].name, "Mossbank");
    }
    // Scripts are freed so no script object outlives the test that made it.
    void TearDown() override { free_all_scripts(); }

    // Runs the statements as state 0 of a zone script; gives variable a.
    int16_t run_zone(const std::string& statements)
    {
        // Freeing first means zone_script is null if creation fails, so a stale object from the
        // last case is never read.
        free_all_scripts();
        folder_.write("fam.txt", "beginzonescript;\nvariables;\nint a = -100;\nint b = -100;\nbody;\nbeginstate 0;\n" +
                                     statements + "\nb = 1;\nbreak;\n");
        // The checks read variables straight after this call, so they rely on creation running
        // state 0.
        create_zone_ai("fam");
        // -9999 stands apart from -100 and from every expected value, so a missing script shows up
        // as a plain mismatch.
        return zone_script != nullptr ? zone_script->num_var_values[0] : -9999;
    }
    // Whether the last zone run went on to its end.
    bool ran_to_end() const { return zone_script != nullptr && zone_script->num_var_values[1] == 1; }
    // True when an error during the run marked the script failed; some refusals log without
    // setting it.
    bool failed() const { return zone_script != nullptr && zone_script->failed != 0; }

    // Runs the statements as state 0 of the creature script of a slot.
    script_object* run_creature(int slot, const std::string& statements)
    {
        folder_.write("crit.txt", "begincreaturescript;\nvariables;\nint a = -100;\nbody;\nbeginstate 0;\n" +
                                      statements + "\nbreak;\n");
        // The slot's script name decides which file is loaded, here crit.txt.
        kelmor::copy_string(chars[slot].script_name, "crit");
        create_creature_ai(slot);
        // May be null if creation failed, so callers assert on it before reading its variables.
        return creature_scripts[slot];
    }

    test_presentation::recorder shown_;
    script_test::scratch_folder folder_;
};

// One row of the function table: the expression assigned to a, the value a must then hold, and the
// log line it must leave.
struct function_case {
    const char* expression;
    int16_t value;
    const char* log;  // the last log line, "" when none is wanted
};

} // namespace

TEST_F(BuiltinFamiliesTest, FunctionsGiveTheirValuesAndCheckTheirIndices)
{
    // get_terrain(0, 5, 6) reads this back as 17.
    current_zone_data.layers[0].terrain[5][6] = 17;
    // Index 127 is the highest that still passes; get_floor(0, 128, 0) is refused.
    current_zone_data.layers[1].floor[127][0] = 9;
    // pay_coins(41) asks for one coin more than this, gives 0, and the check after the loop shows
    // the 40 coins untouched.
    world.coins = 40;
    // get_char_status(21, 3) reads this back as 6, while status index 30 is refused.
    chars[21].status[status_blessed] = 6;
    chars[21].stats[0] = 12;
    // tick_difference wraps at 10000: from 9990 to 5 is 5 + 10000 - 9990 = 15, and from 5 to 9990
    // is 9985. char_ok(229) is 0 with no error, while get_level(230) is refused.
    // dist_to_zone_loc(21, 13, 20) is 10 rows from (13, 10). The error text names the arity of the
    // refused function, unary, binary or trinary.
    const function_case cases[] = {
        {"tick_difference(9990, 5)", 15, ""},
        {"tick_difference(5, 9990)", 9985, ""},
        {"get_sdf(110, 0)", -1, "fam.txt Error: Bad SDF in line 7."},
        {"get_flag(0, 80)", -1, "fam.txt Error: Bad SDF in line 7."},
        {"gf(-1, 0)", -1, "fam.txt Error: Bad SDF in line 7."},
        {"pay_coins(41)", 0, ""},
        {"trap_lev_to_xp_lev(4)", 7, ""},
        {"trap_lev_to_xp_lev(25)", 30, ""},
        {"get_terrain(0, 5, 6)", 17, ""},
        {"get_floor(1, 127, 0)", 9, ""},
        {"get_terrain(2, 5, 6)", -1, "fam.txt Error: Function call error (trinary) in line 7."},
        {"get_floor(0, 128, 0)", -1, "fam.txt Error: Function call error (trinary) in line 7."},
        {"get_floor(0, 0, -1)", -1, "fam.txt Error: Function call error (trinary) in line 7."},
        {"get_char_status(21, 3)", 6, ""},
        {"get_char_status(21, 30)", 0, "fam.txt Error: Function call error (binary) in line 7."},
        {"get_stat(21, 0)", 12, ""},
        {"get_stat(21, -1)", 0, "fam.txt Error: Function call error (binary) in line 7."},
        {"char_ok(21) * 10 + char_ok(229)", 10, ""},
        {"get_level(230)", 0, "fam.txt Error: Function call error (unary) in line 7."},
        {"get_health(-1)", 0, "fam.txt Error: Function call error (unary) in line 7."},
        {"num_chars_in_group(2)", 3, ""},
        {"random_group_member(40)", -1, "fam.txt Error: Function call error (unary) in line 7."},
        {"get_highest_stat(100)", 0, "fam.txt Error: Function call error (unary) in line 7."},
        {"party_dist_to_nav(600)", 0, "fam.txt Error: Function call error (unary) in line 7."},
        {"dist_to_nav_point(21, -1)", 0, "fam.txt Error: Function call error (binary) in line 7."},
        {"swap_item_to_item(600, 1)", 0, "fam.txt Error: Function call error (binary) in line 7."},
        {"dist_to_zone_loc(21, 13, 20)", 10, ""},
        {"dist_to_zone_loc(300, 1, 1)", 0, "fam.txt Error: Function call error (trinary) in line 7."},
        {"move_to_loc(1002, 200, 1)", 0, "fam.txt Error: Function call error (trinary) in line 7."},
        {"follow_path(21, 12, 0)", 0, "fam.txt Error: Function call error (trinary) in line 7."},
        {"approach_object(21, 600, 1)", 0, "fam.txt Error: Function call error (trinary) in line 7."},
        {"get_foe_target(1041, 5, 0)", -1, "fam.txt Error: Function call error (trinary) in line 7."},
        {"zone_clear(100)", 0, "Error: Zone out of range."},
        {"object_type(600)", -1, "fam.txt Error: Function call error (unary) in line 7."},
        {"char_in_party(0)", -1, ""},
        {"current_unlock_strength()", -1, ""},
    };
    // SCOPED_TRACE names the failing expression, since every case runs through the same
    // assertions.
    for (const function_case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Cleared for each case so the last line belongs to this case only.
        reset_message_log();
        EXPECT_EQ(run_zone(std::string("a = ") + c.expression + ";"), c.value);
        EXPECT_EQ(test_log::last_line(), c.log);
        // An error marks the script failed, but the statement still ends.
        EXPECT_EQ(failed(), std::strlen(c.log) > 0 && c.log[0] != 'E');
    }
    EXPECT_EQ(world.coins, 40);
}

TEST_F(BuiltinFamiliesTest, OwnerFunctionsReadTheRunningCreature)
{
    // get_memory_cell(3) reads spawn_words[3] and get_attack_bonus(me) reads script_word_6536. The
    // start point (13, 14) lies 4 cells from the creature at (13, 10), so a = 44 * 100 + 5 * 10 +
    // 4 = 4454.
    chars[21].spawn_words[3] = 44;
    chars[21].script_word_6536 = 5;
    chars[21].placement_words[0] = 13 * 256;
    chars[21].placement_words[1] = 14 * 256;
    script_object* s = run_creature(21, "a = get_memory_cell(3) * 100 + get_attack_bonus(me) * 10 + my_dist_from_start();");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->failed) << test_log::last_line();
    EXPECT_EQ(s->num_var_values[0], 4454);

    // The cell written is read back as 8, and slot 20 stands one cell away, so a = 8 + 1 * 10 =
    // 18.
    s = run_creature(21, "set_memory_cell(9, 8); a = get_memory_cell(9) + dist_to_char(20) * 10;");
    EXPECT_EQ(s->num_var_values[0], 18);
    // Cell 10 is refused while cell 9 passes, and the refusal fails the creature script.
    s = run_creature(21, "a = get_memory_cell(10);");
    EXPECT_TRUE(s->failed);
    EXPECT_EQ(test_log::last_line(), "crit.txt Error: Function call error (unary) in line 6.");
}

struct procedure_case {
    const char* statement;
    const char* log;  // the last log line afterwards, "" when none
    // Whether the refusal stops the state before b = 1 and marks the script failed.
    bool ends_run;
};

TEST_F(BuiltinFamiliesTest, ProcedureIndicesAreCheckedAtBothEndsBeforeAnyWrite)
{
    // Every row but the last two is refused. Layer 2, coordinate 128, coordinate -1 and floor
    // value 256 are each turned away. The two accepted rows hit the top indices: set_terrain on
    // layer 1 at (127, 127) with value 255, and resistance index 9, whose value of 300 is later
    // read back as 100.
    const procedure_case cases[] = {
        {"set_terrain(2, 5, 6, 7);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_terrain(0, 128, 6, 7);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_floor(0, 1, -1, 7);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_floor(0, 1, 1, 256);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_floor_layer(0, 1, 1, 8, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_resistance(21, 10, 5);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_resistance(21, -1, 5);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_char_status(21, 30, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"force_char_status(1002, -1, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"alter_stat(21, 100, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_facing(21, 8);", "fam.txt Error: Procedure call error in line 7.", true},
        {"damage_char(21, 5, 10);", "fam.txt Error: Procedure call error in line 7.", true},
        {"relocate_char(21, 128, 0, 0);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_courage(230, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_courage(1040, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_courage(me, 1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"teach_codex(50);", "fam.txt Error: Procedure call error in line 7.", true},
        {"put_object_on_navpoint(1, 600);", "fam.txt Error: Procedure call error in line 7.", true},
        {"run_sparkles_on_char(300, 1, 1, 0);", "fam.txt Error: Procedure call error in line 7.", true},
        {"give_object_message(600, 3);", "fam.txt Error: Procedure call error in line 7.", true},
        {"teleport_party(-1, 3, 0);", "fam.txt Error: Procedure call error in line 7.", true},
        {"drop_item(1);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_light_level(3);", "fam.txt Error: Procedure call error in line 7.", true},
        {"set_flag(1, 2);", "fam.txt Error: Wrong number/type of procedure parameters in line 7.", true},
        {"print_str(3);", "fam.txt Error: Wrong number/type of procedure parameters in line 7.", true},
        {"set_terrain(1, 127, 127, 255);", "", false},
        {"set_resistance(21, 9, 300);", "", false},
    };
    for (const procedure_case& c : cases) {
        SCOPED_TRACE(c.statement);
        reset_message_log();
        // Slots 20 to 22 are copied before the run, so the check below can prove a refused call
        // wrote nothing, even partially.
        const std::vector<char_record> before(chars + 20, chars + 23);
        run_zone(c.statement);
        EXPECT_EQ(test_log::last_line(), c.log);
        EXPECT_EQ(ran_to_end(), !c.ends_run);
        EXPECT_EQ(failed(), c.ends_run);
        // Only refused calls are compared; an accepted row such as set_resistance is meant to
        // change slot 21.
        if (c.ends_run) {
            // A refused call wrote nothing into the characters.
            EXPECT_EQ(std::memcmp(before.data(), chars + 20, sizeof(char_record) * 3), 0);
        }
    }
    // Slots 40 and -1 are refused by add_ability with only a notice, so the run still reaches its
    // end.
    run_zone("add_ability(21, 40, 3, 1); add_ability(21, -1, 3, 1);");
    EXPECT_TRUE(ran_to_end());
    EXPECT_STREQ(notice_text, "Abil slot out of range.");
    // Written by the accepted set_terrain row of the table.
    EXPECT_EQ(current_zone_data.layers[1].terrain[127][127], 255);
    // The 300 from the accepted set_resistance row is stored as 100.
    EXPECT_EQ(chars[21].resistances[9], 100);
}

TEST_F(BuiltinFamiliesTest, CharacterProceduresSetTheirFields)
{
    // Address 1002 names all of group 2, so set_attitude sets all three members. The long name is
    // cut to its first 23 characters, "Haskelworth the Unbelie". set_friend_target(20, 1002)
    // stores one member of group 2, which is why the check allows any slot from 20 to 22.
    run_zone("set_attitude(1002, 12); set_name(21, \"Haskelworth the Unbelievably Tall\");"
             "set_attack_bonus(21, 3); set_boss_level(22, 2); set_speed_level(20, 5); set_friend_target(20, 1002);"
             "add_ability(21, 39, 8, 2); set_char_status(22, 4, 3); change_max_health(20, 20); strip_items_away(0);");
    ASSERT_TRUE(ran_to_end()) << test_log::last_line();
    for (int slot = 20; slot <= 22; ++slot)
        EXPECT_EQ(chars[slot].attitude, 12);
    EXPECT_STREQ(chars[21].name, "Haskelworth the Unbelie");
    EXPECT_EQ(chars[21].script_word_6536, 3);
    EXPECT_EQ(chars[22].boost_level, 2);
    EXPECT_EQ(chars[20].script_word_6534, 1);
    EXPECT_TRUE(chars[20].script_word_6532 >= 20 && chars[20].script_word_6532 <= 22);
    EXPECT_EQ(chars[21].abilities[39].cr_abil_num, 8);
    EXPECT_EQ(chars[21].abilities[39].cr_abil_level, 2);
    EXPECT_GT(chars[22].status[status_cursed], 0);
    EXPECT_EQ(chars[20].extra_max_health, 20);
    // change_max_health adds to extra_max_health and the health check shows the character left at
    // full.
    EXPECT_EQ(chars[20].health, chars[20].max_health);
    // strip_items_away(0) empties every item slot of Ana to type -1.
    for (const item_instance& item : chars[0].items)
        EXPECT_EQ(item.type, -1);
}

TEST_F(BuiltinFamiliesTest, DeathsDuringAGroupLoopLeaveTheLaterMembersTheirTurn)
{
    // Each fall takes the member out of every group as it happens; the
    // members named at the start are all handled, with the same arguments.
    run_zone("damage_char(1002, 5000, 0);");
    ASSERT_TRUE(ran_to_end()) << test_log::last_line();
    for (int slot = 20; slot <= 22; ++slot)
        EXPECT_LT(chars[slot].type, 0) << slot;
    // A dead member no longer counts, so group 2 ends empty.
    EXPECT_EQ(num_chars_in_group(2), 0);
}

TEST_F(BuiltinFamiliesTest, WorldProceduresChangeTheWorld)
{
    // floor item 0 is expected to be cleared to type -1 and floor item 1 to have its flags go from
    // 3 to 2.
    floor_items[0].type = 700;
    floor_items[1].type = 3;
    floor_items[1].flags = 3;
    // revive_party is expected to raise Ana's health from 5 to 805.
    chars[0].health = 5;
    chars[0].max_health = 2000;
    chars[4].type = -1;
    run_zone("set_terrain(0, 4, 4, 9); set_floor_layer(0, 4, 4, 3, 1); set_items_not_property(); revive_party();"
             "mission_completed(); teach_codex(3); teach_codex(3); set_crime_tolerance(6);");
    ASSERT_TRUE(ran_to_end()) << test_log::last_line();
    EXPECT_EQ(current_zone_data.layers[0].terrain[4][4], 9);
    EXPECT_EQ(floor_items[0].type, -1);
    EXPECT_EQ(floor_items[1].flags, 2);
    EXPECT_EQ(chars[0].health, 805);
    // The run is expected to leave SDF (101, 3) at 1.
    EXPECT_EQ(get_sdf(101, 3), 1);
    EXPECT_EQ(current_zone_data.crime_tolerance, 6);
}

TEST_F(BuiltinFamiliesTest, ACodexEntryIsNamedWholeWhetherNewOrKnown)
{
    world.notices_to_log = 0;  // every notice on the notice bar
    run_zone("teach_codex(3);");
    ASSERT_TRUE(ran_to_end()) << test_log::last_line();
    char title[text_string_buffer_size];
    get_text_string(3 * 5, text_lib_codex, title);  // five texts per entry
    // The same opening applies whether the entry is new or already known; only the second sentence
    // differs.
    const std::string about = std::string("This book is about ") + title;
    EXPECT_EQ(std::string(notice_text),
              about + ". This entry has been added to your codex (which can be read in the Journal).");
    run_zone("teach_codex(3);");
    EXPECT_EQ(std::string(notice_text), about + ". This entry is already in your codex.");
}

TEST_F(BuiltinFamiliesTest, ScreensAreOpenedThroughTheirRoutinesAndEndTheRun)
{
    struct screen_case {
        const char* statement;
        const char* screen;
        bool ends_run;
    };
    // Talk, shop and inventory screens end the run, so b stays -100; change_level and
    // set_view_center carry on. The view record is the centre of cell (3, 4): 3 * 256 + 128 = 896
    // and 4 * 256 + 128 = 1152.
    const screen_case cases[] = {
        {"begin_talk_mode(7);", "talk -1 7 0 -1 Mossbank", true},
        {"talk_no_exit(8);", "talk -1 8 1 -1 Mossbank", true},
        {"begin_shop_mode(\"Wares\", \"Thanks\", 3, 2, 0);", "shop 3 2 Wares|Thanks", true},
        {"open_container();", "inventory 0 0 1 -1", true},
        {"begin_sell_mode(4);", "inventory 1 0 0 4", true},
        {"change_level(2, 5, 0, 0, 0);", "party 2 5", false},
        {"set_view_center(3, 4);", "view 896 1152", false},
    };
    for (const screen_case& c : cases) {
        SCOPED_TRACE(c.statement);
        // Cleared per case so the size check sees only the screen this statement opened.
        shown_->screens.clear();
        run_zone(c.statement);
        ASSERT_EQ(shown_->screens.size(), 1u);
        EXPECT_EQ(shown_->screens[0], c.screen);
        EXPECT_EQ(ran_to_end(), !c.ends_run);
        EXPECT_FALSE(failed());
    }
    // A creature speaks for itself.
    chars[21].spawn_script_word = 6;
    kelmor::copy_string(chars[21].name, "Brannoc");
    shown_->screens.clear();
    run_creature(21, "begin_talk_mode(3); a = 1;");
    ASSERT_EQ(shown_->screens.size(), 1u);
    EXPECT_EQ(shown_->screens[0], "talk 21 3 0 6 Brannoc");
    // a stays at -100 because opening the talk screen ended the run before a = 1.
    EXPECT_EQ(creature_scripts[21]->num_var_values[0], -100);
    // The disarm window belongs to an object.
    run_zone("show_object_disarm_window(2, \"Trapped!\");");
    EXPECT_TRUE(failed());
}

// Any keyword row with a name must have a function body, or a script could name a builtin that has
// nothing to run.
TEST(BuiltinTablesTest, EveryNamedRowHasABody)
{
    for (int row = 0; row < zero_arg_function_rows; ++row)
        if (keyword_at(zero_arg_function_table, row)[0] != 0) {
            EXPECT_NE(zero_arg_functions[row], nullptr) << row;
        }
    for (int row = 0; row < unary_function_rows; ++row)
        if (keyword_at(unary_function_table, row)[0] != 0) {
            EXPECT_NE(unary_functions[row], nullptr) << row;
        }
    for (int row = 0; row < binary_function_rows; ++row)
        if (keyword_at(binary_function_table, row)[0] != 0) {
            EXPECT_NE(binary_functions[row], nullptr) << row;
        }
    for (int row = 0; row < trinary_function_rows; ++row)
        if (keyword_at(trinary_function_table, row)[0] != 0 && row != 1 && row != 2) {  // middle_num, last_num
            EXPECT_NE(trinary_functions[row], nullptr) << row;
        }
    for (int row = 0; row < procedure_rows; ++row)
        EXPECT_TRUE(procedures[row] != nullptr || character_procedures[row] != nullptr) << row;
}

TEST_F(BuiltinFamiliesTest, AnObjectsTenMemoryCellsStayInsideItsScriptValues)
{
    // Writing 77 to cell 9 and -2 to cell 0 gives a = 77 + (-2) = 75.
    folder_.write("obj.txt", "beginobjectscript;\nvariables;\nint a = -100;\nbody;\nbeginstate 0;\n"
                             "set_memory_cell(9, 77); set_memory_cell(0, -2); a = get_memory_cell(9) + get_memory_cell(0);\n"
                             "break;\n");
    zone_objects[3].type = 0;
    zone_objects[3].pending_message = -1;
    kelmor::copy_string(zone_objects[3].name, "obj");
    create_object_ai(3);
    ASSERT_NE(object_scripts[3], nullptr);
    EXPECT_FALSE(object_scripts[3]->failed) << test_log::last_line();
    EXPECT_EQ(object_scripts[3]->num_var_values[0], 75);
    // pending_message staying -1 shows the cell writes did not spill outside script_values.
    EXPECT_EQ(zone_objects[3].pending_message, -1);
    // Cell 9 is held in the upper 16 bits of script_values[4].
    EXPECT_EQ(zone_objects[3].script_values[4] >> 16, 77u);
}

// An object's script sees the characters round it whatever the object
// blocks: a shut door's own shape never stands between it and them.
TEST_F(BuiltinFamiliesTest, AnObjectsScriptSeesPastItsOwnShape)
{
    folder_.write("obj.txt", "beginobjectscript;\nvariables;\nint a = -100;\nbody;\nbeginstate 0;\n"
                             "a = can_detect_char(0, 5) * 100 + friends_nearby(5) + enemies_nearby(5);\n"
                             "break;\n");
    // The object is one cell square and stands at cell (8, 10): Ana is 2 cells away, slots 20 and
    // 21 are 4 and 5 away, slot 22 is 6 away.
    constexpr int type = 7;
    object_types[type].ob_width = 256;
    object_types[type].ob_height = 256;
    // Both a movement-only blocker and a full blocker are tried, with the object rebuilt from a
    // reset each pass.
    for (int16_t blockage : {blockage_move, blockage_both}) {
        SCOPED_TRACE(blockage);
        object_reset(zone_objects[3]);
        object_types[type].ob_blockage_type = blockage;
        ASSERT_TRUE(create_object(3, type, 0, "obj", 0, 8 * 256, 10 * 256));
        // Blockers are rebuilt after placing the object, so its shape is in the blocker map when
        // the script looks past it.
        rebuild_blockers(whole_map_rect);
        create_object_ai(3);
        ASSERT_NE(object_scripts[3], nullptr);
        EXPECT_FALSE(object_scripts[3]->failed) << test_log::last_line();
        EXPECT_EQ(object_scripts[3]->num_var_values[0], 103) << "Ana, and the two of group 2 within 5 cells";
    }
}

TEST_F(BuiltinFamiliesTest, FoeTargetsMustBeOnTheOtherSide)
{
    // Slots 21 and 22 share attitude 10, so 22 is on the creature's own side while Ana is not.
    chars[21].attitude = 10;
    chars[22].attitude = 10;
    // Targeting Ana is accepted: target_ok() is 1 and get_target() is 0, so a = 1 * 10 + 0 = 10.
    script_object* s = run_creature(21, "set_foe_target(me, 0); a = target_ok() * 10 + get_target();");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->failed) << test_log::last_line();
    EXPECT_EQ(s->num_var_values[0], 10);
    // A same-side target is refused and clears the target, so a = -1 * 10 + 0 = -10.
    s = run_creature(21, "set_foe_target(me, 22); a = get_target() * 10 + target_ok();");
    EXPECT_EQ(s->num_var_values[0], -10);
    EXPECT_EQ(chars[21].target, -1);
}
