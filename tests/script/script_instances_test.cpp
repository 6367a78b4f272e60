/*
 * Tests how script instances for creatures, zone objects and the zone behave over their life:
 * creating one runs its state 0, direct state runs either restore or keep the owner's script
 * state, broken scripts log one error and then stay silent, creature turns depend on distance from
 * the party and on engagement, and saved images reload with their variables. Each fixture test
 * starts from a reset world with fixtures selected and a party member at (5000, 5000), and
 * TearDown frees every script. The re-entrancy tests swap two built-in table entries for hooks
 * that create or free scripts mid-evaluation, then restore them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/builtins.h"
#include "script/script_instances.h"
#include "script/tokenizer.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/byte_layout.h"
#include "world/game_modes.h"
#include "world/status_effects.h"
#include "world/world_state.h"

using script_test::place_char;

namespace {

// Slot 0 is the party member that creature turn range is measured from; slot 20 is the creature,
// with 21 to 23 used for extra creatures within one test.
constexpr int party_slot = 0;
constexpr int creature_slot = 20;
// Creatures are placed at this same point unless a test moves them, so their distance to the party
// starts at zero.
constexpr int32_t party_x = 5000;
constexpr int32_t party_y = 5000;

// Shared setup for the single-script tests; ReentrancyTest builds on it.
class ScriptInstancesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world and the log are cleared before fixtures are selected and the party member
        // placed, so no characters, flags or log lines carry over from an earlier test.
        reset_world_for_test();
        reset_message_log();
        script_test::use_fixtures();
        game_mode = game_mode_exploring;
        place_char(party_slot, "", party_x, party_y);
    }
    // Freeing here leaves the creature, object and zone script tables empty between tests;
    // ReentrancyTest relies on this running before it restores its built-ins.
    void TearDown() override { free_all_scripts(); }
};

} // namespace

TEST_F(ScriptInstancesTest, ACreatedCreatureRunsStateZeroThenMovesToStateTwo)
{
    // Creating the AI runs state 0 at once: the test expects cr_states's state 0 to set flag (5,0)
    // and leave the character in state 2.
    place_char(creature_slot, "cr_states", party_x, party_y);
    create_creature_ai(creature_slot);
    ASSERT_NE(creature_scripts[creature_slot], nullptr);
    EXPECT_EQ(creature_scripts[creature_slot]->kind, script_kind_creature);
    EXPECT_EQ(creature_scripts[creature_slot]->owner, creature_slot);
    EXPECT_EQ(get_sdf(5, 0), 1);
    EXPECT_EQ(chars[creature_slot].script_state, 2);

    // A state 0 that chooses its state keeps it; set_state ends the run.
    place_char(creature_slot + 1, "cr_setstate", party_x, party_y);
    create_creature_ai(creature_slot + 1);
    EXPECT_EQ(chars[creature_slot + 1].script_state, 5);
    // Flag (5,9) staying 0 shows that nothing after set_state in cr_setstate's state 0 ran.
    EXPECT_EQ(get_sdf(5, 9), 0);
}

TEST_F(ScriptInstancesTest, NoScriptForAnAbsentCharacterOrAnEmptyName)
{
    // An empty script name yields no instance.
    place_char(creature_slot, "", party_x, party_y);
    create_creature_ai(creature_slot);
    EXPECT_EQ(creature_scripts[creature_slot], nullptr);

    place_char(creature_slot, "cr_states", party_x, party_y);
    // A type of -1 leaves the slot without a character, so creation is skipped even with a valid
    // script name.
    chars[creature_slot].type = -1;
    create_creature_ai(creature_slot);
    EXPECT_EQ(creature_scripts[creature_slot], nullptr);

    // A party slot away from the party has none either.
    place_char(3, "cr_states", party_x, party_y);
    chars[3].party_state = party_state_absent;
    create_creature_ai(3);
    EXPECT_EQ(creature_scripts[3], nullptr);
    // Flag (5,0) still at 0 confirms that none of the three attempts ran a state 0.
    EXPECT_EQ(get_sdf(5, 0), 0);
}

TEST_F(ScriptInstancesTest, RunningOneStatePutsTheOldStateBackUnlessTheScriptChangedIt)
{
    place_char(creature_slot, "cr_states", party_x, party_y);
    create_creature_ai(creature_slot);

    // A direct run of the talking state executes it, then puts script_state back to 2 because that
    // state left it unchanged.
    EXPECT_TRUE(run_char_script_state(creature_slot, state_talking));
    EXPECT_EQ(get_sdf(5, 3), 1);
    EXPECT_EQ(chars[creature_slot].script_state, 2);

    // State 111 sets its own state, so the new value 7 is kept instead of being restored.
    EXPECT_TRUE(run_char_script_state(creature_slot, 111));
    EXPECT_EQ(chars[creature_slot].script_state, 7);

    // A state the script lacks returns false without marking the script failed, unlike the
    // state-not-found error on a regular run further down.
    EXPECT_FALSE(run_char_script_state(creature_slot, 50));  // no such state
    EXPECT_EQ(chars[creature_slot].script_state, 7);
    EXPECT_FALSE(creature_scripts[creature_slot]->failed);

    EXPECT_FALSE(run_char_script_state(creature_slot + 1, state_talking));  // no script
    // Indexes outside 0 to char_count-1 are rejected before any table lookup.
    EXPECT_FALSE(run_char_script_state(-1, state_talking));
    EXPECT_FALSE(run_char_script_state(char_count, state_talking));
}

TEST_F(ScriptInstancesTest, WhileTalkingOnlyTheDeathStateRuns)
{
    place_char(creature_slot, "cr_states", party_x, party_y);
    create_creature_ai(creature_slot);
    // With ui_mode set to talking, every direct state run except state_dead is refused.
    ui_mode = ui_mode_talking;
    EXPECT_FALSE(run_char_script_state(creature_slot, state_talking));
    EXPECT_EQ(get_sdf(5, 3), 0);
    EXPECT_TRUE(run_char_script_state(creature_slot, state_dead));
    EXPECT_EQ(get_sdf(5, 2), 1);
}

TEST_F(ScriptInstancesTest, CharactersOnTheOtherLayerRunNoState)
{
    place_char(creature_slot, "cr_states", party_x, party_y);
    create_creature_ai(creature_slot);
    // Moving the creature to layer 1 after it was created stops its direct state runs.
    chars[creature_slot].pos.layer = 1;
    EXPECT_FALSE(run_char_script_state(creature_slot, state_talking));
}

TEST_F(ScriptInstancesTest, ObjectScriptsRunTheirStatesUntilDestroyed)
{
    // Object slot 3 with type 0 and a script name is enough for create_object_ai; its state 0
    // leaves script_state at 2.
    zone_object& o = zone_objects[3];
    o.type = 0;
    kelmor::copy_string(o.name, "obj_states");
    create_object_ai(3);
    ASSERT_NE(object_scripts[3], nullptr);
    EXPECT_EQ(object_scripts[3]->owner, 3);
    EXPECT_EQ(o.script_state, 2);

    EXPECT_TRUE(run_object_script_state(3, state_use));
    EXPECT_EQ(get_sdf(6, 3), 1);
    EXPECT_EQ(o.script_state, 2);

    // While state is 1 the object counts as destroyed and no state of it runs.
    o.state = 1;  // destroyed
    EXPECT_FALSE(run_object_script_state(3, state_use));
    o.state = 0;
    // With the object restored, an unknown state, a slot with no script and the out-of-range index
    // zone_object_count each return false.
    EXPECT_FALSE(run_object_script_state(3, 55));
    EXPECT_FALSE(run_object_script_state(4, state_use));
    EXPECT_FALSE(run_object_script_state(zone_object_count, state_use));
}

TEST_F(ScriptInstancesTest, TheNullZoneScriptGivesNoScriptAndNoError)
{
    // Comparing the log line count before and after proves that neither call logged an error.
    const uint16_t lines = log_next_line;
    create_zone_ai("NullZoneSc");
    load_zone_dialogue("NullZoneSc");
    EXPECT_EQ(zone_script, nullptr);
    EXPECT_EQ(zone_dialogue_script, nullptr);
    EXPECT_EQ(log_next_line, lines);
}

TEST_F(ScriptInstancesTest, TheZoneScriptRunsStateZeroWithTheZoneAsOwner)
{
    // The zone index becomes the script's owner, and flow_control's state 0 leaves the zone script
    // state at 2.
    world.current_zone_index = 4;
    create_zone_ai("flow_control");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_EQ(zone_script->owner, 4);
    EXPECT_EQ(zone_script->kind, script_kind_zone);
    EXPECT_EQ(world.zone_script_state, 2);
}

TEST_F(ScriptInstancesTest, BrokenScriptsAreReportedOnceAndNeverRunAgain)
{
    // A bad header is reported at creation, prefixed with the file name; the instance stays
    // allocated but is flagged failed, so its state 0 never ran.
    place_char(creature_slot, "cr_badhdr", party_x, party_y);
    create_creature_ai(creature_slot);
    ASSERT_NE(creature_scripts[creature_slot], nullptr);
    EXPECT_EQ(test_log::last_line(), "cr_badhdr.txt Error: Creature script bad header.");
    EXPECT_TRUE(creature_scripts[creature_slot]->failed);
    EXPECT_EQ(get_sdf(5, 0), 0);

    // Once failed, neither a turn nor a direct run logs anything more or runs any state.
    const uint16_t lines = log_next_line;
    run_creature_script_turn(creature_slot);
    EXPECT_FALSE(run_char_script_state(creature_slot, 0)) << "a failed script runs no state";
    EXPECT_EQ(log_next_line, lines);
    EXPECT_EQ(get_sdf(5, 0), 0);

    place_char(creature_slot + 1, "cr_nostate", party_x, party_y);
    create_creature_ai(creature_slot + 1);
    // cr_nostate's state 0 moved to state 2 without error; the missing state is only reported when
    // run_creature_state tries to run it.
    EXPECT_EQ(chars[creature_slot + 1].script_state, 2);
    run_creature_state(*creature_scripts[creature_slot + 1]);
    EXPECT_EQ(test_log::last_line(), "cr_nostate.txt Error: State not found - 2.");
    EXPECT_TRUE(creature_scripts[creature_slot + 1]->failed);

    place_char(creature_slot + 2, "cr_nobody", party_x, party_y);
    create_creature_ai(creature_slot + 2);
    EXPECT_EQ(test_log::last_line(), "cr_nobody.txt Error: No body declared.");

    // A script that could not be read is reported by its first run, once.
    place_char(creature_slot + 3, "cr_missing", party_x, party_y);
    create_creature_ai(creature_slot + 3);
    ASSERT_NE(creature_scripts[creature_slot + 3], nullptr);
    // An unreadable file still gets an instance with zero tokens, and creation's run of state 0
    // logs the single error.
    EXPECT_EQ(creature_scripts[creature_slot + 3]->token_count, 0);
    EXPECT_EQ(test_log::last_line(), "cr_missing.txt Error: Tried to run invalid creature script.");
    EXPECT_TRUE(creature_scripts[creature_slot + 3]->failed);
    const uint16_t before_turn = log_next_line;
    run_creature_script_turn(creature_slot + 3);
    EXPECT_EQ(log_next_line, before_turn);
}

// Scripts that cannot run, run again and again by the engine's direct state
// runs: each reports its error once, on its first run, and runs nothing more.
TEST(BrokenScriptStates, EachErrorIsReportedOnce)
{
    // Each way pairs the header its script kind needs with the state the engine runs directly for
    // that kind; the zone's area trigger uses state 12.
    enum class run_as { talking, dying, used_object, area_trigger };
    struct way {
        run_as run;
        const char* header;
        int16_t state;
    };
    const way ways[] = {
        {run_as::talking, "begincreaturescript", state_talking},
        {run_as::dying, "begincreaturescript", state_dead},
        {run_as::used_object, "beginobjectscript", state_use},
        {run_as::area_trigger, "beginzonescript", 12},
    };
    struct broken {
        const char* what;
        std::string text; // empty: no file at all
    };
    for (const way& w : ways) {
        const std::string state = std::to_string(w.state);
        // The states themselves are well formed, and only the header or the file is broken;
        // w.state sets flag (7,1), so that flag staying 0 proves it never ran.
        const std::string states = "beginstate 0;\nbreak;\nbeginstate " + state + ";\nset_flag(7, 1, 1);\nbreak;\n";
        // Three breakages per kind: no file, a header followed by states with no body line, and a
        // header missing its semicolon.
        const broken forms[] = {
            {"an unreadable file", ""},
            {"no body", std::string(w.header) + ";\n" + states},
            {"a header without ';'", std::string(w.header) + "\nbody;\n" + states},
        };
        for (const broken& b : forms) {
            SCOPED_TRACE(std::string(w.header) + " state " + state + " with " + b.what);
            // A plain TEST has no fixture, so each case resets the world itself; the scratch
            // folder is local to this iteration.
            reset_world_for_test();
            script_test::scratch_folder folder;
            if (!b.text.empty())
                folder.write("broken.txt", b.text);
            place_char(party_slot, "", party_x, party_y);
            reset_message_log();

            // Dispatches to the kind's direct state run; the final return true is reached only for
            // a value outside the enum.
            auto run_state = [&] {
                switch (w.run) {
                case run_as::talking:
                case run_as::dying:
                    return run_char_script_state(creature_slot, w.state);
                case run_as::used_object:
                    return run_object_script_state(3, w.state);
                case run_as::area_trigger:
                    return run_zone_script_state(w.state);
                }
                return true;
            };
            // Creation runs state 0, which is where the single error is expected to be logged.
            if (w.run == run_as::used_object) {
                zone_objects[3].type = 0;
                kelmor::copy_string(zone_objects[3].name, "broken");
                create_object_ai(3);
            } else if (w.run == run_as::area_trigger) {
                create_zone_ai("broken");
            } else {
                place_char(creature_slot, "broken", party_x, party_y);
                create_creature_ai(creature_slot);
            }
            // The log after creation is the baseline: two more direct runs must return false and
            // add no line.
            const std::vector<std::string> reported = test_log::lines();
            EXPECT_FALSE(reported.empty()) << "the first run reports it";
            EXPECT_FALSE(run_state());
            EXPECT_FALSE(run_state());
            EXPECT_EQ(test_log::lines(), reported) << "nothing is reported again";
            EXPECT_EQ(get_sdf(7, 1), 0);
            // Freed inside the loop because no TearDown runs between iterations.
            free_all_scripts();
        }
    }
}

TEST_F(ScriptInstancesTest, ACreatureTurnRunsWithinSixteenCellsOfTheParty)
{
    // Offset 4096 on x is the farthest point the test still expects to be in range, while 4097
    // below is one past it; the turn also resets who_shot_me and current_message to -1.
    place_char(creature_slot, "cr_states", party_x + 4096, party_y - 100);
    create_creature_ai(creature_slot);
    char_record& c = chars[creature_slot];
    c.who_shot_me = 3;
    c.current_message = 12;
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 1);
    EXPECT_EQ(c.who_shot_me, -1);
    EXPECT_EQ(c.current_message, -1);

    c.pos.x = party_x + 4097;
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 1);

    // Being engaged makes the turn run whatever the distance, so the count in flag (5,1) rises to
    // 2.
    c.engaged = 1;  // always active
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 2);

    // Dazed holds the turn while exploring but not in combat, so the count only goes from 2 to 3
    // after game_mode changes.
    c.status[status_dazed] = 2;  // held while exploring
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 2);
    game_mode = game_mode_combat;
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 3);
}

TEST_F(ScriptInstancesTest, NoPartyMemberNoTurnUnlessAlwaysActive)
{
    place_char(creature_slot, "cr_states", party_x, party_y);
    create_creature_ai(creature_slot);
    // Without the party member there is nothing to measure range from, so only an engaged creature
    // takes a turn.
    chars[party_slot].type = -1;
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 0);
    chars[creature_slot].engaged = 1;
    run_creature_script_turn(creature_slot);
    EXPECT_EQ(get_sdf(5, 1), 1);
}

TEST_F(ScriptInstancesTest, FreeAllScriptsEmptiesEveryTable)
{
    // One script of each kind is created, including the unparsed dialogue, so every table has an
    // entry to free.
    create_zone_ai("flow_control");
    load_zone_dialogue("flow_control");  // held unparsed: "flow_controldlg.txt" is missing
    place_char(creature_slot, "cr_states", party_x, party_y);
    create_creature_ai(creature_slot);
    zone_objects[3].type = 0;
    kelmor::copy_string(zone_objects[3].name, "obj_states");
    create_object_ai(3);
    free_all_scripts();
    EXPECT_EQ(zone_script, nullptr);
    EXPECT_EQ(zone_dialogue_script, nullptr);
    EXPECT_EQ(creature_scripts[creature_slot], nullptr);
    EXPECT_EQ(object_scripts[3], nullptr);
}

TEST_F(ScriptInstancesTest, AReloadedScriptKeepsItsNumbersAndTakesItsDeclaredStringsAgain)
{
    // str_vars's state 0 shows its declared string and sets the number and location variables that
    // the image must carry.
    create_zone_ai("str_vars");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_STREQ(notice_text, "Hello there");
    EXPECT_EQ(zone_script->num_var_values[0], 4);

    // Being static, the script_image_size buffer is kept off the stack.
    static uint8_t image[script_image_size];
    write_script_image(*zone_script, image);
    script_test::owned_script loaded;
    // The image restores the variables, and reload_script parses the source again so token_count
    // is positive; the first string takes its declared value again, while the second string only
    // regains its name.
    ASSERT_TRUE(read_script_image(image, sizeof image, *loaded));
    ASSERT_TRUE(reload_script(*loaded));
    EXPECT_EQ(loaded->kind, script_kind_zone);
    ASSERT_NE(loaded->str_var_values[0], nullptr);
    EXPECT_STREQ(loaded->str_var_values[0], "Hello there");
    EXPECT_EQ(loaded->str_var_values[1], nullptr);
    EXPECT_STREQ(loaded->str_var_names[1], "other");
    EXPECT_EQ(loaded->num_var_values[0], 4);
    EXPECT_EQ(loaded->loc_var_values[0].x, 10);
    EXPECT_EQ(loaded->loc_var_values[0].y, 20);
    EXPECT_GT(loaded->token_count, 0);
    EXPECT_FALSE(loaded->failed);
}

// --- Re-entrancy: built-ins that run other scripts mid-evaluation ---

namespace {

// Stands in for spawn_creature: brings a creature into slot a whose state 0
// runs at once, in the middle of the caller's expression.
int16_t spawn_for_test(script_object&, int16_t a, int)
{
    // Creating the AI runs cr_reent's state 0 in the middle of the caller's expression; the 5
    // returned is the value the outer expression multiplies.
    place_char(a, "cr_reent", party_x, party_y);
    create_creature_ai(a);
    return 5;
}

// Hold the outer call's argument before and after the nested creation, to show that the nested
// script's own calls did not overwrite it.
uint16_t seen_before = 0;
uint16_t seen_after = 0;

// Stands in for play_sound: runs another creature's state 0 (which calls
// procedures with arguments of its own) in the middle of the call.
bool sound_spawning_for_test(script_object&, const procedure_args& args, int)
{
    if (args.values[0] == 99)
        return false;  // the nested creature's own call
    seen_before = args.values[0];
    place_char(creature_slot + 1, "cr_reent", party_x, party_y);
    create_creature_ai(creature_slot + 1);
    seen_after = args.values[0];
    return false;
}

// Stands in for play_sound: frees every script, the running ones included.
bool sound_freeing_for_test(script_object&, const procedure_args&, int)
{
    free_all_scripts();
    return false;
}

// Swaps unary function 17 and procedure 21, which the scripts below call as spawn_creature and
// play_sound, keeping the originals to restore.
class ReentrancyTest : public ScriptInstancesTest {
protected:
    void SetUp() override
    {
        ScriptInstancesTest::SetUp();
        saved_spawn_ = unary_functions[17];
        saved_sound_ = procedures[21];
    }
    void TearDown() override
    {
        // Scripts are freed before the original built-ins are put back, so no hook outlives the
        // scripts that use it.
        ScriptInstancesTest::TearDown();
        unary_functions[17] = saved_spawn_;
        procedures[21] = saved_sound_;
    }

    unary_body saved_spawn_ = nullptr;
    procedure_body saved_sound_ = nullptr;
};

} // namespace

TEST_F(ReentrancyTest, ACreatureCreatedMidExpressionLeavesTheOuterResultRight)
{
    unary_functions[17] = spawn_for_test;
    procedures[21] = sound_spawning_for_test;
    script_test::scratch_folder folder;
    std::string reent;
    {
        // The nested creature's script, copied next to the zone script.
        std::FILE* f = std::fopen((script_test::fixture_folder() + "/Scripts/cr_reent.txt").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[1024];
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        std::fclose(f);
        reent.assign(buffer, n);
    }
    // The fixture is copied so that cr_reent is found next to reent.txt; the 1024 byte buffer is
    // expected to hold the whole file.
    folder.write("cr_reent.txt", reent);
    folder.write("reent.txt",
                 "beginzonescript;\n"
                 "variables;\n"
                 "int r, s;\n"
                 "body;\n"
                 "beginstate 0;\n"
                 "  r = 1000 + spawn_creature(20) * 10 - 2 * 3;\n"
                 "  play_sound(42);\n"
                 "  s = 1;\n"
                 "  break;\n");
    create_zone_ai("reent");
    ASSERT_NE(zone_script, nullptr);
    EXPECT_FALSE(zone_script->failed) << test_log::last_line();
    // spawn_creature(20) returns 5, so r = 1000 + 5*10 - 2*3 = 1044; any other value would mean
    // the nested run disturbed the outer evaluation.
    EXPECT_EQ(zone_script->num_var_values[0], 1000 + (50 - 6));
    EXPECT_EQ(zone_script->num_var_values[1], 1);
    // The nested creatures ran their own expressions and calls correctly too.
    ASSERT_NE(creature_scripts[creature_slot], nullptr);
    EXPECT_FALSE(creature_scripts[creature_slot]->failed) << test_log::last_line();
    // The creature's own result and flag (7,11) show that the nested script evaluated correctly
    // while the zone's expression was suspended.
    EXPECT_EQ(creature_scripts[creature_slot]->num_var_values[0], 56 - (2 + 27));
    EXPECT_EQ(get_sdf(7, 11), 27);
    EXPECT_NE(creature_scripts[creature_slot + 1], nullptr);
    // Both are 42: the nested creature's play_sound call, caught by the 99 check, did not
    // overwrite the outer call's arguments.
    EXPECT_EQ(seen_before, 42);
    EXPECT_EQ(seen_after, 42);
}

TEST_F(ReentrancyTest, AScriptFreedWhileItRunsStopsAndIsFreedAfterItsRun)
{
    // The hook frees every script during play_sound, so the running zone script must stop before
    // sf(8, 0, 1) and stay freed afterwards.
    procedures[21] = sound_freeing_for_test;
    script_test::scratch_folder folder;
    folder.write("freeme.txt",
                 "beginzonescript;\n"
                 "body;\n"
                 "beginstate 0;\n"
                 "  play_sound(1);\n"
                 "  sf(8, 0, 1);\n"
                 "  break;\n");
    create_zone_ai("freeme");
    EXPECT_EQ(zone_script, nullptr);
    EXPECT_EQ(get_sdf(8, 0), 0);

    // Freed from a nested run: the creature's run and the zone's both end.
    folder.write("outer.txt",
                 "beginzonescript;\n"
                 "variables;\n"
                 "int r;\n"
                 "body;\n"
                 "beginstate 0;\n"
                 "  r = 1 + spawn_creature(20);\n"
                 "  sf(8, 1, 1);\n"
                 "  break;\n");
    folder.write("cr_reent.txt",
                 "begincreaturescript;\n"
                 "body;\n"
                 "beginstate 0;\n"
                 "  play_sound(1);\n"
                 "  sf(8, 2, 1);\n"
                 "  break;\n");
    unary_functions[17] = spawn_for_test;
    // The free happens in the creature's state 0, which runs inside the zone's expression; flags
    // (8,1) and (8,2) staying 0 show that neither run went on.
    create_zone_ai("outer");
    EXPECT_EQ(zone_script, nullptr);
    EXPECT_EQ(creature_scripts[creature_slot], nullptr);
    EXPECT_EQ(get_sdf(8, 1), 0);
    EXPECT_EQ(get_sdf(8, 2), 0);
}
