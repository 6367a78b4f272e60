/*
 * Tests the zone dialogue reader and the conversation runner. Each test writes a script text into
 * a scratch folder, loads it as the zone's dialogue, and checks the nodes, log lines and
 * conversation state that result. The world and message log are reset before every test and all
 * scripts are freed after it, so nodes, flags and log lines never carry over from one test to the
 * next. Conversations are driven by begin_conversation, which shows the node with a given tag, and
 * pick_dialogue_response, which follows an offered response by its index. The tests then read the
 * speech and response buffers, the node indices behind the responses, and the world flags those
 * calls leave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/world_state.h"

namespace {

class DialogueTest : public ::testing::Test {
protected:
    // Resetting the log here makes test_log::last_line return this test's own messages, and world
    // flags start from their reset values.
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
    }
    // Frees the loaded dialogue script so that the next test's load starts without it.
    void TearDown() override { free_all_scripts(); }

    // Writes "talkzonedlg.txt" and loads it as the zone's dialogue script.
    void load(const std::string& text)
    {
        folder_.write("talkzonedlg.txt", text);
        load_zone_dialogue("talkzone");
        // A fatal assertion in a void helper returns only from the helper, so the calling test
        // records the failure and keeps going.
        ASSERT_NE(zone_dialogue_script, nullptr);
    }
    // Counts the filled slots over the whole dialogue_nodes array; a refused node leaves no entry,
    // so two nodes made before an error count as 2.
    static int node_count()
    {
        int n = 0;
        // The comparison converts to 0 or 1, so each non-null slot adds exactly one.
        for (auto* node : dialogue_nodes)
            n += node != nullptr;
        return n;
    }
    // Copies the k-th offered response into a std::string so that EXPECT_EQ compares text rather
    // than pointers.
    static std::string response(int k) { return talk_response_texts[k]; }

    // Holds talkzonedlg.txt, which load rewrites on every call.
    script_test::scratch_folder folder_;
};

// A hub (tag 1) offering two questions in state 1; node 2 leads to state 2.
const char* const town_talk = R"(begintalkscript;
begintalknode; tag = 1; personality = 4; state = -1; nextstate = 1;
  text1 = "Welcome, _traveller_."; text2 = "Shown too.";
begintalknode; state = 1; nextstate = 2; question = "Who are you?"; text1 = "A guard.";
begintalknode; state = 1; nextstate = 1; question = "Hidden?"; condition = get_sdf(5, 5) > 0;
begintalknode; state = 2; nextstate = 2; question = "Go on."; text1 = "Done.";
  code = set_flag(5, 6, 9); break;
)";

} // namespace

TEST_F(DialogueTest, ParsesNodesAndFindsThemByTag)
{
    // Node 0 is the hub. texts 1 and 2 get string indices and text3 stays -1; an absent condition
    // or code also stays -1, while the conditioned node and the coded node get indices of 1 or
    // more.
    load(town_talk);
    EXPECT_FALSE(zone_dialogue_script->failed);
    EXPECT_EQ(node_count(), 4);
    // find_dialogue_node takes its tag from the global wanted_dialogue_tag, not from an argument,
    // and returns the node's index or -1.
    wanted_dialogue_tag = 1;
    ASSERT_EQ(find_dialogue_node(), 0);
    const dialogue_node& hub = *dialogue_nodes[0];
    EXPECT_EQ(hub.personality, 4);
    EXPECT_EQ(hub.state, -1);
    EXPECT_EQ(hub.nextstate, 1);
    EXPECT_GE(hub.text[0], 0);
    EXPECT_GE(hub.text[1], 0);
    EXPECT_EQ(hub.text[2], -1);
    EXPECT_EQ(hub.condition, -1);
    EXPECT_EQ(hub.code, -1);
    EXPECT_GE(dialogue_nodes[2]->condition, 1);
    EXPECT_GE(dialogue_nodes[3]->code, 1);
    wanted_dialogue_tag = 9;
    EXPECT_EQ(find_dialogue_node(), -1);
}

TEST_F(DialogueTest, ParseErrorsAreLoggedAndKeepTheNodesMadeBefore)
{
    struct error_case {
        const char* text;
        const char* log;
        int nodes;
    };
    const error_case cases[] = {
        {"begintalkscript; begintalknode; tag 1;", "talkzonedlg.txt Dialogue script error: Missing = in line 1.", 1},
        {"begintalkscript; begintalknode; state = ;", "talkzonedlg.txt Dialogue script error: Missing number in line 1.", 1},
        {"begintalkscript; begintalknode; tag = 1 state = 2;",
         "talkzonedlg.txt Dialogue script error: Missing semicolon in line 1.", 1},
        {"begintalkscript; begintalknode;\nbegintalknode; text1 = 5;",
         "talkzonedlg.txt Dialogue script error: Missing string data in line 2.", 2},
        {"begintalkscript; begintalknode;\ncode = set_flag(1, 1, 1);",
         "talkzonedlg.txt Dialogue script error: Missing matching break in line 2.", 1},
        {"begintalkscript; begintalknode; condition = 1", "talkzonedlg.txt Dialogue script error: Missing ; in line 1.", 1},
        {"begintalkscript; begintalknode;\nbegintalkscript;",
         "talkzonedlg.txt Dialogue script error: Extra begintalkscript in line 2.", 1},
        {"begintalkscript; begintalknode; body;",
         "talkzonedlg.txt Dialogue script error: Improper block definer in line 1.", 1},
        {"begintalkscript; begintalknode; 5;", "talkzonedlg.txt Dialogue script error:  in line 1.", 1},
        {"begintalknode; state = 1;", "talkzonedlg.txt Error: Dialogue script bad header.", 0},
    };
    // Every case reuses the same file, so the log is cleared for each one and last_line then holds
    // that case's error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reset_message_log();
        load(c.text);
        EXPECT_TRUE(zone_dialogue_script->failed);
        EXPECT_EQ(test_log::last_line(), c.log);
        EXPECT_EQ(node_count(), c.nodes);
    }
}

TEST_F(DialogueTest, The751stNodeIsRefused)
{
    std::string text = "begintalkscript;\n";
    // This loop writes dialogue_node_count + 1 nodes, one per line after the header. The refused
    // node sits on line dialogue_node_count + 2, which the expected text gives as 752.
    for (int i = 0; i < dialogue_node_count + 1; ++i)
        text += "begintalknode; tag = " + std::to_string(i) + ";\n";
    load(text);
    EXPECT_EQ(node_count(), dialogue_node_count);
    EXPECT_EQ(test_log::last_line(), "talkzonedlg.txt Dialogue script error: Too many dialogue nodes in line 752.");
}

TEST_F(DialogueTest, AConversationRunsNodeByNode)
{
    load(town_talk);
    ASSERT_TRUE(begin_conversation(1, 4));
    // Underscores around a word in the script text come out as double quotes in the shown speech.
    EXPECT_STREQ(talk_speech_texts[0], "Welcome, \"traveller\".");
    EXPECT_STREQ(talk_speech_texts[1], "Shown too.");
    // The conditioned question is not offered while its flag is 0.
    EXPECT_EQ(response(0), "Who are you?");
    // talk_response_nodes holds the node each response leads to; -1 marks the end of the offered
    // list, so only one question is offered here.
    EXPECT_EQ(talk_response_nodes[0], 1);
    EXPECT_EQ(talk_response_nodes[1], -1);

    // pick_dialogue_response returns the node it moved to. Node 1 sets talk_state to its
    // nextstate, 2, so only state-2 nodes are offered next.
    ASSERT_EQ(pick_dialogue_response(0), 1);
    EXPECT_STREQ(talk_speech_texts[0], "A guard.");
    EXPECT_EQ(talk_state, 2);
    EXPECT_EQ(response(0), "Go on.");

    // Node 3 is the only node in state 2 and has just been shown, which leaves no question to
    // offer.
    ASSERT_EQ(pick_dialogue_response(0), 3);
    EXPECT_EQ(world.stuff_done[5][6], 9);  // the node's code ran
    // Nothing more in state 2 but this node itself: the fallbacks.
    EXPECT_EQ(response(0), "I have another question.");
    EXPECT_EQ(talk_response_nodes[0], 0);
    EXPECT_EQ(response(1), "That's all for now. Thanks.");
    EXPECT_EQ(talk_response_nodes[1], talk_response_end);

    // Back at the hub the visited marks are cleared: "Who are you?" again.
    ASSERT_EQ(pick_dialogue_response(0), 0);
    EXPECT_EQ(response(0), "Who are you?");
    // Its flag set, the conditioned question is offered too.
    world.stuff_done[5][5] = 1;
    ASSERT_TRUE(begin_conversation(1, 4));
    EXPECT_EQ(response(1), "Hidden?");
    // Node 2 keeps state 1, and having been shown it drops out, leaving "Who are you?" first.
    ASSERT_EQ(pick_dialogue_response(1), 2);
    EXPECT_EQ(response(0), "Who are you?");
    ASSERT_EQ(pick_dialogue_response(0), 1);
    ASSERT_EQ(pick_dialogue_response(0), 3);
    // The second fallback ends the talk, so the pick returns talk_response_end instead of a node
    // index.
    EXPECT_EQ(pick_dialogue_response(1), talk_response_end);
}

TEST_F(DialogueTest, AShownNodeIsNotOfferedAgainUntilTheHub)
{
    load(R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1; text1 = "Hub.";
begintalknode; state = 1; nextstate = 1; question = "A?";
begintalknode; state = 1; nextstate = 1; question = "B?";
)");
    ASSERT_TRUE(begin_conversation(1, -1));
    EXPECT_EQ(response(0), "A?");
    EXPECT_EQ(response(1), "B?");
    // Node 1's nextstate keeps the talk in state 1; A is now marked shown, so B moves to the first
    // slot and the list ends after it.
    ASSERT_EQ(pick_dialogue_response(0), 1);
    EXPECT_EQ(response(0), "B?");
    EXPECT_EQ(talk_response_nodes[1], -1);
    // With both questions shown, only the fallbacks remain.
    ASSERT_EQ(pick_dialogue_response(0), 2);
    EXPECT_EQ(response(0), "I have another question.");
}

TEST_F(DialogueTest, TheHubWithNoResponsesOffersOK)
{
    // No node has state 5, the hub's nextstate, so nothing can be offered.
    load("begintalkscript; begintalknode; tag = 1; nextstate = 5; text1 = \"Bye.\";");
    ASSERT_TRUE(begin_conversation(1, -1));
    EXPECT_EQ(response(0), "OK.");
    EXPECT_EQ(talk_response_nodes[0], talk_response_end);
}

TEST_F(DialogueTest, StuffDoneActionsChooseTheParagraphs)
{
    // In node 1, dep_on_sdf 7 8 2 compares flag [7][8] with 2 and picks which paragraphs show;
    // set_to_1 and set_sdf act on the flags named in their own nodes.
    load(R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1;
  text1 = "one"; text2 = "two"; text3 = "three"; text4 = "four"; text5 = "five";
  action = dep_on_sdf 7 8 2;
begintalknode; tag = 2; nextstate = 1; text1 = "first"; text3 = "again"; action = set_to_1 7 9;
begintalknode; tag = 3; nextstate = 1; text1 = "x"; action = set_sdf 7 10 44;
)");
    // 3 is above 2, so paragraphs 3 and 4 show and paragraphs 1, 2 and 5 are hidden.
    world.stuff_done[7][8] = 3;
    ASSERT_TRUE(begin_conversation(1, -1));
    EXPECT_STREQ(talk_speech_texts[0], "");
    EXPECT_STREQ(talk_speech_texts[1], "");
    EXPECT_STREQ(talk_speech_texts[2], "three");
    EXPECT_STREQ(talk_speech_texts[3], "four");
    EXPECT_STREQ(talk_speech_texts[4], "");  // flags 4..7 cleared too

    // 2 is not above 2, so the first pair shows and the second is hidden.
    world.stuff_done[7][8] = 2;
    ASSERT_TRUE(begin_conversation(1, -1));
    EXPECT_STREQ(talk_speech_texts[0], "one");
    EXPECT_STREQ(talk_speech_texts[2], "");

    // Flag [7][9] starts at 0, so the first meeting shows text1 and the action sets the flag to 1.
    ASSERT_TRUE(begin_conversation(2, -1));
    EXPECT_STREQ(talk_speech_texts[0], "first");
    EXPECT_EQ(world.stuff_done[7][9], 1);
    // With the flag now 1, the same node shows text3 instead of text1.
    ASSERT_TRUE(begin_conversation(2, -1));
    EXPECT_STREQ(talk_speech_texts[0], "");
    EXPECT_STREQ(talk_speech_texts[2], "again");

    ASSERT_TRUE(begin_conversation(3, -1));
    EXPECT_EQ(world.stuff_done[7][10], 44);
}

// The value a node's action stores stays within 0..255: one outside is told
// with the file and line when the script is read, and stored at its nearer
// end.
TEST_F(DialogueTest, AnActionsFlagValueOutsideItsRangeIsToldAndKeptInRange)
{
    load(R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1; text1 = "a";
  action = set_sdf 7 10 300;
begintalknode; tag = 2; nextstate = 1; text1 = "b"; action = set_sdf 7 11 -4;
)");
    EXPECT_EQ(test_log::last_line(1), "talkzonedlg.txt Error: Flag value 300 outside 0..255 (kept as 255) in line 3.");
    EXPECT_EQ(test_log::last_line(), "talkzonedlg.txt Error: Flag value -4 outside 0..255 (kept as 0) in line 4.");
    ASSERT_TRUE(begin_conversation(1, -1));
    // The stored values are the clamped ones: 300 became 255 and -4 became 0.
    EXPECT_EQ(world.stuff_done[7][10], 255);
    ASSERT_TRUE(begin_conversation(2, -1));
    EXPECT_EQ(world.stuff_done[7][11], 0);
}

TEST_F(DialogueTest, OutOfRangeFlagsAreReportedAndReadAsZero)
{
    load(R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1; text1 = "a"; text3 = "c"; action = dep_on_sdf 200 3 -1;
begintalknode; tag = 2; nextstate = 1; action = set_sdf 3 80 1;
)");
    ASSERT_TRUE(begin_conversation(1, -1));
    // These run-time errors carry no file name or line, unlike the ones logged while the script is
    // read.
    EXPECT_EQ(test_log::last_line(), "Error: Accessed out of range Stuff Done Flag.");
    EXPECT_STREQ(talk_speech_texts[0], "");  // 0 > -1: flags 2 and 3
    EXPECT_STREQ(talk_speech_texts[2], "c");
    // Second index 80 is out of range, so set_sdf logs the change error.
    ASSERT_TRUE(begin_conversation(2, -1));
    EXPECT_EQ(test_log::last_line(), "Error: Attempted to change out of range Stuff Done Flag.");
}

TEST_F(DialogueTest, TheIntroductionIsHeardOncePerPersonalityAndZone)
{
    load(R"(begintalkscript;
begintalknode; tag = 1; personality = 51; nextstate = 1;
  text1 = "Let me introduce myself."; text2 = "I am Ada."; text5 = "Hello again."; action = intro;
begintalknode; tag = 2; nextstate = 1; text1 = "a"; text5 = "nobody"; action = intro;
)");
    world.current_zone_index = 6;
    // First meeting in zone 6 shows the introduction paragraphs and hides text5.
    ASSERT_TRUE(begin_conversation(1, 51));
    EXPECT_STREQ(talk_speech_texts[0], "Let me introduce myself.");
    EXPECT_STREQ(talk_speech_texts[1], "I am Ada.");
    EXPECT_STREQ(talk_speech_texts[4], "");
    // Bit 11 falls in the second element (11 / 8 = 1) at position 11 % 8 = 3, which gives the
    // value 1 << 3.
    EXPECT_EQ(world.zone_intro_bits[6][1], 1 << 3);  // bit 51 % 20 = 11
    EXPECT_EQ(world.zone_intro_bits[6][0], 0);

    // The bit is now set, so the introduction is hidden and text5 greets instead.
    ASSERT_TRUE(begin_conversation(1, 51));
    EXPECT_STREQ(talk_speech_texts[0], "");
    EXPECT_STREQ(talk_speech_texts[4], "Hello again.");

    world.current_zone_index = 7;  // another zone has its own bits
    ASSERT_TRUE(begin_conversation(1, 51));
    EXPECT_STREQ(talk_speech_texts[0], "Let me introduce myself.");

    ASSERT_TRUE(begin_conversation(2, -1));  // no personality: flags 4..7 cleared
    EXPECT_STREQ(talk_speech_texts[0], "a");
    EXPECT_STREQ(talk_speech_texts[4], "");
}

TEST_F(DialogueTest, EndingActionsOfferOnlyTheEnd)
{
    load(R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1; text1 = "Bye."; action = end_talk;
begintalknode; state = 1; nextstate = 1; question = "Not offered";
)");
    ASSERT_TRUE(begin_conversation(1, 4));
    EXPECT_EQ(response(0), "The conversation ends.");
    EXPECT_EQ(talk_response_nodes[1], talk_response_end);
    // The ending response returns talk_response_end, so no node is shown.
    EXPECT_EQ(pick_dialogue_response(0), talk_response_end);
    // With personality -1 the same node offers "OK." rather than the ending line.
    ASSERT_TRUE(begin_conversation(1, -1));
    EXPECT_EQ(response(0), "OK.");
}

TEST_F(DialogueTest, LongTextsAreCutToTheirBuffers)
{
    // 510 characters is more than the response buffer holds.
    const std::string question(510, 'q');
    const std::string speech(510, 's');
    load("begintalkscript;\nbegintalknode; tag = 1; nextstate = 1; text1 = \"" + speech +
         "\";\nbegintalknode; state = 1; nextstate = 1; question = \"" + question + "\";\n");
    ASSERT_TRUE(begin_conversation(1, -1));
    // The speech buffer keeps all 510 characters, while the response keeps talk_response_size - 1
    // of them plus the terminator.
    EXPECT_EQ(std::string(talk_speech_texts[0]), speech);
    EXPECT_EQ(std::string(talk_response_texts[0]), question.substr(0, talk_response_size - 1));
    // The only question has been offered, so the second response is left empty.
    EXPECT_EQ(talk_response_texts[1][0], 0);
}

TEST_F(DialogueTest, NodeCodeChangesTheParagraphsAndTheHub)
{
    load(R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1; text1 = "a"; text2 = "b"; text3 = "c";
  code = remove_string(0); rs(2); as(9); break;
begintalknode; tag = 2; nextstate = 1; text1 = "x"; code = clear_strings(); change_tag(1); break;
begintalknode; tag = 3; nextstate = 1; code = set_flag(4, 4, current_personality()); break;
)");
    ASSERT_TRUE(begin_conversation(1, -1));
    // After the node's code runs, paragraphs 1 and 3 are hidden and paragraph 2 still shows.
    EXPECT_STREQ(talk_speech_texts[0], "");
    EXPECT_STREQ(talk_speech_texts[1], "b");
    EXPECT_STREQ(talk_speech_texts[2], "");
    EXPECT_EQ(dialogue_string_flags[9], 0);  // only 0..7 change
    ASSERT_TRUE(begin_conversation(2, -1));
    // clear_strings hides every paragraph, including the node's own text1, and change_tag(1)
    // leaves 1 in wanted_dialogue_tag.
    EXPECT_STREQ(talk_speech_texts[0], "");
    EXPECT_EQ(wanted_dialogue_tag, 1);
    // current_personality() returns the 17 given to begin_conversation, and set_flag stores it in
    // [4][4].
    ASSERT_TRUE(begin_conversation(3, 17));
    EXPECT_EQ(world.stuff_done[4][4], 17);
    EXPECT_FALSE(zone_dialogue_script->failed);
}

TEST_F(DialogueTest, OneBadLineRefusesEveryConversationOfTheZone)
{
    struct bad_case {
        const char* line;   // the third line of the file, after a good node
        bool node_kept;     // the reader made the good node before it stopped
    };
    const bad_case cases[] = {
        {"begintalknode; tag 2;", true},        // refused by the dialogue reader
        {"begintalknode; txt1 = \"x\";", false},  // a word the language does not know
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.line);
        load(std::string("begintalkscript;\nbegintalknode; tag = 1; text1 = \"Hello.\";\n") + c.line + "\n");
        ASSERT_NE(zone_dialogue_script, nullptr);
        EXPECT_EQ(dialogue_nodes[0] != nullptr, c.node_kept);
        // Once any read has failed the script stays marked, so even the good tag 1 is refused with
        // the general message.
        EXPECT_FALSE(begin_conversation(1, -1));
        EXPECT_EQ(test_log::last_line(), "Talking Error: Dialogue script broken or absent.");
    }
}

TEST_F(DialogueTest, ConversationsNeedAWorkingScriptANodeAndItsCondition)
{
    // Before anything is loaded there is no script, so the conversation is refused.
    EXPECT_FALSE(begin_conversation(1, -1));
    EXPECT_EQ(test_log::last_line(), "Talking Error: Dialogue script broken or absent.");
    load("begintalkscript; begintalknode; tag = 1; condition = 0; begintalknode; tag = 2; condition = 2;");
    // condition = 0 refuses tag 1 while condition = 2 lets tag 2 start; unknown tag 7 writes its
    // reason to notice_text.
    EXPECT_FALSE(begin_conversation(1, -1));
    EXPECT_TRUE(begin_conversation(2, -1));
    EXPECT_FALSE(begin_conversation(7, -1));
    EXPECT_STREQ(notice_text, "Error: No dialogue node with given tag.");
    // 750 lies past the last node index here, since the refused-node test shows 750 nodes are
    // allowed. The condition check treats it as failing.
    current_dialogue_node = 750;
    EXPECT_TRUE(dialogue_node_condition_fails());
    EXPECT_FALSE(show_dialogue_node(-1));
    // Only nodes 0 and 1 exist, so showing node 5 is refused, as is showing node -1.
    EXPECT_FALSE(show_dialogue_node(5));
    // Response index 8 lies past the offered list, so the pick returns -1.
    EXPECT_EQ(pick_dialogue_response(8), -1);
}
