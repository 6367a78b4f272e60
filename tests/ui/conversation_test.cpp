// The conversation window over the demo town's dialogue: talking to a
// townsperson opens it at the node its script names; responses lead through
// the nodes (their code changing the world), the speech is recorded in the
// journal, and the conversation closes by Return, the close button or a
// response that ends it, except where the exit is barred.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "tests/support/demo_play.h"
#include "ui/conversation.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/shop.h"
#include "world/item_selling.h"
#include "ui/window_manager.h"
#include "world/journal_notes.h"
#include "world/message_log.h"
#include "world/world_state.h"

namespace {

class Conversation : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        windows_reset();
        init_inventory_layout();
        start_play(false);
        ui_mode = ui_mode_none;
        presentation.begin_talk_mode = begin_talk_mode;
    }
    void TearDown() override
    {
        clear_talk_work_area();
        windows_reset();
        demo_play::fixture::TearDown();
    }

    static int char_with_script(const char* name)
    {
        for (int s = party_slot_count; s < char_count; ++s)
            if (creature_is_present(chars[s]) && std::strcmp(chars[s].script_name, name) == 0)
                return s;
        return -1;
    }
    // The player talks to the character: its script opens the window, which
    // is then drawn once (clicks wait for that).
    static int talk_to(const char* script)
    {
        const int c = char_with_script(script);
        EXPECT_GE(c, 0) << script;
        if (c < 0)
            return -1;
        EXPECT_TRUE(run_char_script_state(c, state_talking));
        talk_window_drawn = 1;
        return c;
    }
    static int response_index(const char* text)
    {
        for (int k = 0; k < talk_response_count; ++k)
            if (std::string(talk_response_texts[k]) == text)
                return k;
        return -1;
    }
    static std::string shown_speech()
    {
        std::string all;
        for (const auto& p : talk_speech_texts)
            all += p;
        return all;
    }
};

} // namespace

TEST_F(Conversation, MirasWorkStartsAQuestAndIsRecordedInTheJournal)
{
    const int mira = talk_to("mira");
    ASSERT_EQ(ui_mode, ui_mode_talking);
    EXPECT_EQ(saved_ui_mode, ui_mode_none);
    EXPECT_EQ(talk_speaker, mira);
    EXPECT_STREQ(talk_speaker_name, chars[mira].name);
    EXPECT_EQ(talk_portrait_picture, talk_portrait_for(chars[mira].spawn_script_word));
    EXPECT_NE(shown_speech().find("Need something mended?"), std::string::npos) << shown_speech();

    const int help = response_index("Can we help you with anything?");
    ASSERT_GE(help, 0);
    handle_talk_click(200 + help, 0, 0);
    EXPECT_EQ(get_sdf(12, 1), 1) << "the node's code ran";
    EXPECT_EQ(world.quest_status[1], 1);
    EXPECT_NE(world.stuff_done[101][0], 0) << "a codex entry was taught";
    EXPECT_NE(shown_speech().find("Bring it back"), std::string::npos);
    EXPECT_NE(std::string(talk_previous_speech[0]).find("Need something mended?"), std::string::npos)
        << "the earlier node's speech fades out";
    EXPECT_EQ(response_index("Can we help you with anything?"), -1) << "its condition fails now";

    // Record: the speaker, where, then the paragraphs.
    handle_talk_click(-1, 180, 510);
    ASSERT_EQ(journal_note_count(), 1);
    const journal_note& note = *journal_notes[0];
    EXPECT_STREQ(note.texts[0], chars[mira].name);
    EXPECT_EQ(std::string(note.texts[1]), std::string("Recorded in ") + scen_header.zones[0].name + ":");
    EXPECT_NE(std::string(note.texts[2]).find("Bring it back"), std::string::npos);

    // A click beside the record button records nothing more.
    handle_talk_click(-1, 165, 510);
    EXPECT_EQ(journal_note_count(), 1);

    handle_talk_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none) << "Escape leaves a conversation with a speaker";

    // The journal lists what the conversation gave.
    open_journal_window(journal_page_notes, 0);
    EXPECT_STREQ(journal_lines[0], chars[mira].name);
    handle_journal_click(-1, 400, 50);  // the quests tab
    ASSERT_EQ(journal_page, journal_page_quests);
    EXPECT_EQ(journal_quest_count, 2) << "quest 0 of a new world and Mira's";
    EXPECT_STREQ(journal_lines[1], "Iron for the Forge");
    handle_journal_click(-1, 550, 50);  // the codex tab
    EXPECT_STREQ(journal_lines[0], "The Village of Ashford");
    handle_journal_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(Conversation, AnotherQuestionReturnsToTheHubAndThanksEndsIt)
{
    talk_to("crier");
    ASSERT_EQ(ui_mode, ui_mode_talking);
    const int hub = current_dialogue_node;
    const int supplies = response_index("Where can we buy supplies?");
    ASSERT_GE(supplies, 0);
    handle_talk_click(200 + supplies, 0, 0);
    EXPECT_NE(current_dialogue_node, hub);
    EXPECT_EQ(node_visited[current_dialogue_node], 1);

    const int again = response_index("I have another question.");
    ASSERT_GE(again, 0);
    const int visited = current_dialogue_node;
    handle_talk_click(200 + again, 0, 0);
    EXPECT_EQ(current_dialogue_node, hub);
    EXPECT_EQ(node_visited[visited], 0) << "the hub clears the visited marks";

    handle_talk_click(200 + supplies, 0, 0);
    const int thanks = response_index("That's all for now. Thanks.");
    ASSERT_GE(thanks, 0);
    handle_talk_click(200 + thanks, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST_F(Conversation, ABarredExitOrNoSpeakerOnlyEndsThroughAResponse)
{
    const int crier = char_with_script("crier");
    ASSERT_GE(crier, 0);
    struct opening {
        int speaker;
        bool barred;
        const char* title;  // the recorded note's title
    };
    for (const opening o : {opening{crier, true, chars[crier].name}, opening{-1, false, "Tutorial Message"}}) {
        journal_clear();
        begin_talk_mode(o.speaker, 10, o.barred, -1, o.speaker >= 0 ? chars[crier].name : "Brackenford");
        ASSERT_EQ(ui_mode, ui_mode_talking);
        talk_window_drawn = 1;
        handle_talk_click(100, 0, 0);
        handle_talk_click(101, 0, 0);
        handle_talk_click(-1, talk_close_rect.left + 5, talk_close_rect.top + 5);
        EXPECT_EQ(ui_mode, ui_mode_talking) << "speaker " << o.speaker;
        handle_talk_click(-1, 190, 520);
        ASSERT_EQ(journal_note_count(), 1);
        EXPECT_STREQ(journal_notes[0]->texts[0], o.title);

        // The question, then "That's all" ends it.
        handle_talk_click(200, 0, 0);
        const int thanks = response_index("That's all for now. Thanks.");
        ASSERT_GE(thanks, 0);
        handle_talk_click(200 + thanks, 0, 0);
        EXPECT_EQ(ui_mode, ui_mode_none);
    }
}

TEST_F(Conversation, OpensOnlyInPlainPlayAndWithANode)
{
    const int mira = char_with_script("mira");
    ASSERT_GE(mira, 0);
    ui_mode = ui_mode_inventory;
    begin_talk_mode(mira, 20, false, -1, "Mira");
    EXPECT_EQ(ui_mode, ui_mode_inventory);
    ui_mode = ui_mode_none;
    reset_message_log();
    begin_talk_mode(mira, 999, false, -1, "Mira");
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_STREQ(notice_text, "Error: No dialogue node with given tag.");

    // Until it is drawn the window takes no input.
    begin_talk_mode(mira, 20, false, -1, "Mira");
    ASSERT_EQ(ui_mode, ui_mode_talking);
    handle_talk_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_talking);
    talk_window_drawn = 1;

    // A node slot without a node changes nothing but the notice.
    const int shown = current_dialogue_node;
    place_dialogue_node(dialogue_node_count - 1, rect{});
    EXPECT_EQ(current_dialogue_node, shown);
    EXPECT_STREQ(notice_text, "Error: Tried to place nonexistent dialogue node.");
    handle_talk_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

// Hobb the Trader's script opens his shop, which buys back what the party
// sold him.
TEST_F(Conversation, TheTraderOpensHisShop)
{
    presentation.begin_shop_mode = begin_shop_mode;
    const int hobb = char_with_script("shopkeep");
    ASSERT_GE(hobb, 0);
    init_item_instance(chars[0].items[20]);
    chars[0].items[20].type = 80;  // the iron sword
    chars[0].items[20].amount = 1;
    const int32_t paid = sell_item(1, 20, 0, 0);
    EXPECT_GT(paid, 0);

    ASSERT_TRUE(run_char_script_state(hobb, state_talking));
    ASSERT_EQ(ui_mode, ui_mode_shop);
    EXPECT_STREQ(shop_first_text, "Hobb's Goods");
    EXPECT_EQ(shop_open, 0);
    ASSERT_EQ(shop_list_bar.total, 1);
    world.coins = 30000;
    const rect& line = shop_row_rects[0].frame;
    handle_shop_click(-1, line.left + 5, line.top + 5);
    EXPECT_EQ(world.coins, 30000 - shop_price(80, 0));
    EXPECT_EQ(chars[0].items[20].type, 80) << "back in the pack";
    handle_shop_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

// In a new game Hobb's shop already holds the stock the scenario data
// scripts give it, and the party's starting coins buy a healing draught.
TEST_F(Conversation, ANewGamesTraderHasHisStock)
{
    presentation.begin_shop_mode = begin_shop_mode;
    const int hobb = char_with_script("shopkeep");
    ASSERT_GE(hobb, 0);
    ASSERT_EQ(world.coins, 100);

    ASSERT_TRUE(run_char_script_state(hobb, state_talking));
    ASSERT_EQ(ui_mode, ui_mode_shop);
    ASSERT_EQ(shop_list_bar.total, 4);
    const int16_t listed[] = {160 + 28000, 46 + 28000, 2080, 45};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.shop_stock[0][i], listed[i]) << i;

    const int draught_price = shop_price(160, shop_cost_adjustment);
    ASSERT_GT(draught_price, 0);
    ASSERT_LE(draught_price, 100);
    const rect& draught = shop_row_rects[0].frame;
    handle_shop_click(-1, draught.left + 5, draught.top + 5);
    EXPECT_EQ(world.coins, 100 - draught_price);
    EXPECT_STREQ(shop_message, "You buy an item.");
    EXPECT_EQ(world.shop_stock[0][0], 160 + 28000) << "unlimited";

    world.coins = 30000;
    const rect& sword = shop_row_rects[2].frame;
    handle_shop_click(-1, sword.left + 5, sword.top + 5);
    EXPECT_EQ(world.shop_stock[0][2], 1080) << "two swords left";
    handle_shop_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
}

TEST(ConversationPortraits, ComeFromThePersonality)
{
    const int cases[][2] = {{44, 400}, {100, 401}, {1, 402}, {13, 402}, {4, 403},  {2, 404},  {281, 405},
                            {342, 405}, {201, 407}, {280, 408}, {8, 409}, {105, 410}, {15, 0},   {16, 3},
                            {17, 2},    {18, 1},    {-1, -1},   {3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(talk_portrait_for(c[0]), c[1]) << c[0];
}
