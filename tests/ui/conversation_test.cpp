// The conversation window over the demo town's dialogue: talking to a
// townsperson opens it at the node its script names; responses lead through
// the nodes (their code changing the world), the speech is recorded in the
// journal, and the conversation closes by Return, the close button or a
// response that ends it, except where the exit is barred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "tests/support/demo_play.h"
#include "ui/conversation.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/party_choice.h"
#include "ui/save_load_window.h"
#include "ui/story_slides.h"
#include "ui/yes_no_box.h"
#include "ui/shop.h"
#include "world/equipment.h"
#include "world/item_selling.h"
#include "world/settings_record.h"
#include "ui/window_manager.h"
#include "world/journal_notes.h"
#include "world/message_log.h"
#include "world/creature_moves.h"
#include "world/damage.h"
#include "world/party.h"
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
    EXPECT_EQ(get_sdf(32, 0), 1) << "the node's code ran";
    EXPECT_EQ(world.quest_status[1], 1);
    EXPECT_NE(world.stuff_done[101][0], 0) << "a codex entry was taught";
    EXPECT_NE(shown_speech().find("Bring the iron back"), std::string::npos);
    EXPECT_NE(std::string(talk_previous_speech[0]).find("Need something mended?"), std::string::npos)
        << "the earlier node's speech fades out";
    EXPECT_EQ(response_index("Can we help you with anything?"), -1) << "its condition fails now";

    // Record: the speaker, where, then the paragraphs.
    handle_talk_click(-1, 180, 510);
    ASSERT_EQ(journal_note_count(), 1);
    const journal_note& note = *journal_notes[0];
    EXPECT_STREQ(note.texts[0], chars[mira].name);
    EXPECT_EQ(std::string(note.texts[1]), std::string("Recorded in ") + scen_header.zones[0].name + ":");
    EXPECT_NE(std::string(note.texts[2]).find("Bring the iron back"), std::string::npos);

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
    EXPECT_STREQ(journal_lines[0], "The Village of Brackenford");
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

// Hobb the Trader talks: "Show us your wares." opens his shop with the stock
// the scenario scripts give shop 0, where the new party's coins buy a
// draught and a sword; "We have things to sell." opens the pack for selling,
// and the sword sold back brings some coins back and returns to his stock.
TEST_F(Conversation, TheTraderSellsHisStockAndBuysBackThroughHisTalk)
{
    presentation.begin_shop_mode = begin_shop_mode;
    presentation.open_inventory = open_inventory;
    ASSERT_EQ(world.coins, 100);
    talk_to("shopkeep");
    ASSERT_EQ(ui_mode, ui_mode_talking);
    const int wares = response_index("Show us your wares.");
    ASSERT_GE(wares, 0);
    ASSERT_GE(response_index("We have things to sell."), 0);
    handle_talk_click(200 + wares, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_shop);
    EXPECT_STREQ(shop_first_text, "Hobb's Goods");
    ASSERT_EQ(shop_list_bar.total, 5);
    const int16_t listed[] = {160 + 28000, 46 + 28000, 2080, 45, 164 + 28000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(world.shop_stock[0][i], listed[i]) << i;

    const int draught_price = shop_price(160, shop_cost_adjustment);
    const int sword_price = shop_price(80, shop_cost_adjustment);
    ASSERT_GT(draught_price, 0);
    ASSERT_LE(draught_price + sword_price, 100) << "a new party affords a draught and a sword";
    const rect& draught = shop_row_rects[0].frame;
    handle_shop_click(-1, draught.left + 5, draught.top + 5);
    EXPECT_EQ(world.coins, 100 - draught_price);
    EXPECT_STREQ(shop_message, "You buy an item.");
    EXPECT_EQ(world.shop_stock[0][0], 160 + 28000) << "unlimited";
    const rect& sword = shop_row_rects[2].frame;
    handle_shop_click(-1, sword.left + 5, sword.top + 5);
    EXPECT_EQ(world.coins, 100 - draught_price - sword_price);
    EXPECT_EQ(world.shop_stock[0][2], 1080) << "two swords left";
    handle_shop_click(101, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_talking) << "back to the talk";

    // Selling: the bought sword is marked in the pack and OK sells it.
    talk_window_drawn = 1;
    const int sell = response_index("We have things to sell.");
    ASSERT_GE(sell, 0);
    handle_talk_click(200 + sell, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_inventory);
    ASSERT_EQ(inventory_selling, 1);
    int slot = -1;
    for (int s = 20; s < char_item_count && slot < 0; ++s)
        if (chars[0].items[s].type == 80)
            slot = s;
    ASSERT_GE(slot, 0) << "the sword is in the pack";
    const int32_t back = item_sell_price(chars[0].items[slot]);
    ASSERT_GT(back, 0);
    EXPECT_LT(back, sword_price) << "a shop buys for less than it sells";
    const rect& r = inventory_slot_rects[slot];
    inventory_click(-1, 0, r.left + 5, r.top + 5);
    inventory_click(-1, 0, big_ok_rect.left + 5, big_ok_rect.top + 5);
    EXPECT_EQ(world.coins, 100 - draught_price - sword_price + back);
    EXPECT_EQ(world.shop_stock[0][2], 2080) << "the sword back in stock";
    EXPECT_EQ(ui_mode, ui_mode_talking);
}

TEST(ConversationPortraits, ComeFromThePersonality)
{
    const int cases[][2] = {{44, 400}, {100, 401}, {1, 402}, {13, 402}, {4, 403},  {2, 404},  {281, 405},
                            {342, 405}, {201, 407}, {280, 408}, {8, 409}, {105, 410}, {15, 0},   {16, 3},
                            {17, 2},    {18, 1},    {-1, -1},   {3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(talk_portrait_for(c[0]), c[1]) << c[0];
}

// Mira's quest to its end: taking it teaches a codex entry the party does
// not know yet; the iron brought back is taken, the reward given, the quest
// completed and her medal earned; the reward drunk heals.
TEST_F(Conversation, MirasIronFinishesHerQuestWithItsRewardAndMedal)
{
    talk_to("mira");
    handle_talk_click(200 + response_index("Can we help you with anything?"), 0, 0);
    EXPECT_NE(std::string(notice_text).find("This entry has been added to your codex"), std::string::npos)
        << notice_text;
    handle_talk_click(101, 0, 0);
    ASSERT_EQ(world.quest_status[1], 1);
    EXPECT_EQ(response_index("We found your iron."), -1);

    ASSERT_TRUE(give_new_item(0, 163));  // Mira's Iron Bars, found in Thornwood Edge
    const int coins = world.coins;
    talk_to("mira");
    const int found = response_index("We found your iron.");
    ASSERT_GE(found, 0) << "offered once the bars are in the pack";
    handle_talk_click(200 + found, 0, 0);
    EXPECT_FALSE(take_item_of_type(0, 163, false, false)) << "the bars were handed over";
    int draught = -1;
    for (int s = 20; s < char_item_count && draught < 0; ++s)
        if (chars[0].items[s].type == 161)
            draught = s;
    ASSERT_GE(draught, 0) << "a Strong Healing Draught in the pack";
    EXPECT_EQ(world.coins, coins + 40);
    EXPECT_EQ(world.quest_status[1], 3) << "completed";
    EXPECT_EQ(response_index("We found your iron."), -1) << "only once";
    handle_talk_click(101, 0, 0);
    settings.medals[4] = 0;
    check_medals();
    EXPECT_EQ(settings.medals[4], 1) << "Smith's Friend";

    // The reward drunk after a hard fight: it heals, and it is gone.
    chars[0].health = 5;
    ASSERT_NO_FATAL_FAILURE(demo_play::use_item_on_self(0, draught));
    EXPECT_GE(chars[0].health, std::min<int>(5 + 30, chars[0].max_health)) << "what a strong draught heals";
    EXPECT_FALSE(take_item_of_type(0, 161, false, false)) << "the draught drunk";
}

// The gate guard's brother can be asked along whenever he is not with the
// party (a game loaded in the town before it set out leaves him out), and
// leaving the town marks the party as set out.
TEST_F(Conversation, TheGuardsBrotherCanBeAskedWhileHeIsNotWithTheParty)
{
    talk_to("guard");
    const std::string ask = "Do you know anyone who would come with us?";
    ASSERT_GE(response_index(ask.c_str()), 0);
    set_flag(34, 0, 1);
    handle_talk_click(101, 0, 0);
    talk_to("guard");
    EXPECT_GE(response_index(ask.c_str()), 0) << "asked before, still not in the party";
    handle_talk_click(101, 0, 0);

    EXPECT_LT(get_sdf(100, 0), 100);
    run_zone_script_state(state_dead);  // a zone's leaving state
    EXPECT_EQ(get_sdf(100, 0), 100) << "the party has set out";
}

namespace {

// The companions who wait in the town, by companion id: their creature type
// (whose look they have) and their character slot in the town.
struct waiting_companion {
    int id;
    int16_t type;
    int slot;
    const char* name;
};
constexpr waiting_companion waiting[] = {
    {5, 7, 14, "Wren Tallow"}, {6, 12, 15, "Elsa Marrow"}, {7, 17, 16, "Tobin Ash"}};

// The middle of the party choice's portrait of companion id, relative to the
// window (the window's click routine takes such points).
constexpr int portrait_x[] = {109, 268, 428, 588};
constexpr int portrait_y[] = {303, 191, 191, 303};

class Companions : public Conversation {
protected:
    void SetUp() override
    {
        Conversation::SetUp();
        presentation.open_party_pick_window = open_party_pick_window;
        // A new game: the companions are made, away from the party.
        start_new_campaign();
        ASSERT_EQ(world.current_zone_index, 0);
    }
    // OK of the party choice; true when it asked first whether to set out
    // with fewer companions than it offers, which is then answered yes.
    static bool ok_asked()
    {
        handle_party_pick_click(100, 0, 0);
        if (ui_mode != ui_mode_confirm)
            return false;
        EXPECT_EQ(confirm_kind, 7);
        handle_key_down(key_return);
        return true;
    }
    void TearDown() override
    {
        reset_party_pick();
        Conversation::TearDown();
    }

    // The town's turn: its script puts the waiting companions on their spots
    // or takes them away.
    static void town_turn() { ASSERT_TRUE(run_zone_script_state(state_start)); }

    // The companion with that id (4..7) asked along by whoever offers it.
    void ask(const char* script_or_type, int id)
    {
        if (id == 4) {
            talk_to(script_or_type);
        } else {
            const waiting_companion& w = waiting[id - 5];
            ASSERT_TRUE(creature_is_present(chars[w.slot])) << w.name << " waits in the town";
            ASSERT_TRUE(run_char_script_state(w.slot, state_talking));
            talk_window_drawn = 1;
        }
        const int k = response_index(id == 4 ? "Do you know anyone who would come with us?" : "Will you come with us?");
        ASSERT_GE(k, 0) << "companion " << id << " cannot be asked";
        handle_talk_click(200 + k, 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_party_pick) << "the party choice opens";
    }
    static void click_portrait(int id) { handle_party_pick_click(-1, portrait_x[id - 4], portrait_y[id - 4]); }
    static std::vector<int> travelling()
    {
        std::vector<int> ids;
        for (int id = 4; id <= 7; ++id)
            if (char_in_party(id) >= 0)
                ids.push_back(id);
        return ids;
    }
    static std::vector<int> in_the_town()
    {
        std::vector<int> ids;
        for (const waiting_companion& w : waiting)
            if (creature_is_present(chars[w.slot]) && chars[w.slot].type == w.type)
                ids.push_back(w.id);
        return ids;
    }
};

} // namespace

// The three who came for the call besides the guard's brother stand in the
// town with their own looks and names, apart from the party's records of
// them; none travels yet.
TEST_F(Companions, WaitInTheTownWithTheirOwnLooks)
{
    town_turn();
    for (const waiting_companion& w : waiting) {
        const char_record& c = chars[w.slot];
        ASSERT_TRUE(creature_is_present(c)) << w.name;
        EXPECT_EQ(c.type, w.type) << w.name;
        EXPECT_STREQ(name_of(c).c_str(), w.name);
        EXPECT_STREQ(c.script_name, "companion");
        EXPECT_LT(c.attitude, 4) << w.name << " is friendly";
        const int p = find_pc_by_id(w.id);
        ASSERT_GE(p, 0);
        EXPECT_EQ(chars[p].type, w.type) << "the same person the party takes along";
        EXPECT_EQ(chars[p].party_state, party_state_absent);
    }
    EXPECT_EQ(travelling(), std::vector<int>{});
}

// Each companion asked along is free to join and taken; with one more pick
// the choice asks before it closes, with a second one it closes at once. A
// companion not yet asked cannot be picked, nor a third. Whoever travels is
// gone from the town; whoever is left behind is back on their spot.
TEST_F(Companions, EachJoinsThroughTheChoiceOfTwo)
{
    town_turn();
    ask("", 5);
    EXPECT_EQ(get_sdf(34, 1), 1);
    EXPECT_EQ(party_pick.max_picks, 2);
    EXPECT_EQ(party_pick.picks[1], 2) << "Wren, who was asked, is taken";
    click_portrait(4);
    click_portrait(6);
    EXPECT_EQ(party_picks_made(), 1) << "Brannoc and Elsa were not asked yet";
    EXPECT_TRUE(ok_asked()) << "one more may come: asked first";
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(travelling(), std::vector<int>{5});
    const int wren = char_in_party(5);
    EXPECT_EQ(chars[wren].health, chars[wren].max_health);
    EXPECT_LE(std::abs(chars[wren].pos.cell_x - chars[0].pos.cell_x), 3) << "beside the leader";
    EXPECT_LE(std::abs(chars[wren].pos.cell_y - chars[0].pos.cell_y), 3) << "beside the leader";
    town_turn();
    EXPECT_EQ(in_the_town(), (std::vector<int>{6, 7})) << "Wren left her spot";

    ask("", 6);
    EXPECT_EQ(travelling(), std::vector<int>{}) << "out of the party while the choice is open";
    EXPECT_EQ(party_pick.picks[1], 1) << "Wren, who travels, stays picked";
    click_portrait(7);
    click_portrait(4);
    EXPECT_EQ(party_picks_made(), 2);
    EXPECT_EQ(party_pick.picks[3], 0) << "no third pick";
    EXPECT_FALSE(ok_asked()) << "two picked: no question";
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(travelling(), (std::vector<int>{5, 6}));
    town_turn();
    EXPECT_EQ(in_the_town(), std::vector<int>{7});

    // Tobin alone: Wren and Elsa stay behind, back on their spots, where
    // they can be asked again.
    ask("", 7);
    click_portrait(5);
    EXPECT_EQ(party_picks_made(), 1);
    EXPECT_TRUE(ok_asked());
    EXPECT_EQ(travelling(), std::vector<int>{7});
    town_turn();
    EXPECT_EQ(in_the_town(), (std::vector<int>{5, 6}));
    for (int id : {5, 6}) {
        const waiting_companion& w = waiting[id - 5];
        EXPECT_EQ(chars[w.slot].pos.x, current_zone_data.creatures[w.slot - party_slot_count].x) << w.name;
        EXPECT_EQ(chars[w.slot].pos.y, current_zone_data.creatures[w.slot - party_slot_count].y) << w.name;
        EXPECT_EQ(chars[find_pc_by_id(id)].party_state, 0) << w.name << " is free to be picked again";
    }
    EXPECT_EQ(get_sdf(34, 2), 1);
    EXPECT_EQ(get_sdf(34, 3), 1);
}

// A companion asked along keeps the one travelling: OK sets out with both.
// With two travelling, a third asked takes one's place: the first stays
// picked and the other stays behind, unless the player picks otherwise.
TEST_F(Companions, OneAskedAlongKeepsThoseTravelling)
{
    town_turn();
    ask("", 5);
    EXPECT_TRUE(ok_asked());
    ASSERT_EQ(travelling(), std::vector<int>{5});

    ask("", 6);
    EXPECT_EQ(party_pick.picks[1], 1) << "Wren starts picked";
    EXPECT_EQ(party_pick.picks[2], 2) << "Elsa, who was asked, is taken";
    EXPECT_FALSE(ok_asked()) << "two picked: no question";
    EXPECT_EQ(travelling(), (std::vector<int>{5, 6}));

    town_turn();
    ask("", 7);
    EXPECT_EQ(party_pick.picks[1], 1) << "Wren starts picked";
    EXPECT_EQ(party_pick.picks[2], 0) << "no room for Elsa beside Tobin and Wren";
    EXPECT_EQ(party_pick.picks[3], 2);
    EXPECT_FALSE(ok_asked());
    EXPECT_EQ(travelling(), (std::vector<int>{5, 7}));
    town_turn();
    EXPECT_EQ(in_the_town(), std::vector<int>{6}) << "Elsa back on her spot";

    ask("", 6);
    click_portrait(5);
    click_portrait(7);
    EXPECT_EQ(party_pick.picks[1], 0) << "Wren left behind by the player";
    EXPECT_EQ(party_pick.picks[3], 1) << "Tobin picked in her place";
    EXPECT_FALSE(ok_asked());
    EXPECT_EQ(travelling(), (std::vector<int>{6, 7}));
}

// The guard's brother joins as before, now beside a companion already met.
TEST_F(Companions, TheGuardsBrotherJoinsBesideAnotherCompanion)
{
    town_turn();
    ask("", 7);
    EXPECT_TRUE(ok_asked());
    ask("guard", 4);
    EXPECT_EQ(party_pick.picks[0], 2) << "Brannoc is taken";
    EXPECT_EQ(party_pick.picks[3], 1) << "Tobin, who travels, stays picked";
    EXPECT_FALSE(ok_asked());
    EXPECT_EQ(travelling(), (std::vector<int>{4, 7}));
    town_turn();
    EXPECT_EQ(in_the_town(), (std::vector<int>{5, 6}));
}

// A game saved in the town before the party set out and loaded again: the
// companions who travelled are left out of the party and wait on their
// spots again.
TEST_F(Companions, AGameLoadedInTheTownPutsThemBackOnTheirSpots)
{
    town_turn();
    ask("", 5);
    click_portrait(6);
    EXPECT_TRUE(ok_asked());
    ASSERT_EQ(travelling(), std::vector<int>{5});
    town_turn();
    ASSERT_EQ(in_the_town(), (std::vector<int>{6, 7}));
    fill_save_header();
    ASSERT_TRUE(save_game(6, "Town"));
    load_saved_game(6);
    EXPECT_EQ(travelling(), std::vector<int>{});
    EXPECT_EQ(chars[find_pc_by_id(5)].party_state, 0) << "free to be picked again";
    for (int id : {4, 6, 7})
        EXPECT_EQ(chars[find_pc_by_id(id)].party_state, party_state_absent) << id << " was never asked along";
    town_turn();
    EXPECT_EQ(in_the_town(), (std::vector<int>{5, 6, 7}));
}

// A new party starts two steps from the town's gate: a companion who joins
// is put beside the leader but never on the gate, where the party would be
// asked at once whether to leave the town.
TEST_F(Companions, JoinBesideTheLeaderButNeverOnTheGate)
{
    ASSERT_FALSE(overlaps_exit(chars[0].pos.world_area));
    ask("", 5);
    EXPECT_TRUE(ok_asked());
    for (int round = 0; round < 40; ++round) {
        const int wren = char_in_party(5);
        ASSERT_GE(wren, 0);
        const char_record& c = chars[wren];
        EXPECT_LE(std::abs(c.pos.cell_x - chars[0].pos.cell_x), 3) << "beside the leader";
        EXPECT_LE(std::abs(c.pos.cell_y - chars[0].pos.cell_y), 3) << "beside the leader";
        ASSERT_FALSE(overlaps_exit(c.pos.world_area)) << "on the gate at " << c.pos.cell_x << "," << c.pos.cell_y;
        open_party_pick_window(2, 1);
        EXPECT_TRUE(ok_asked());
    }
}

// A companion who falls in the town stays gone, and stays away from the
// party; the others still come back to their spots.
TEST_F(Companions, OneWhoFallsInTheTownStaysGone)
{
    town_turn();
    kill_char(waiting[1].slot, 0);
    ASSERT_FALSE(creature_is_present(chars[waiting[1].slot]));
    EXPECT_EQ(get_sdf(36, 1), 1);
    ask("", 5);
    EXPECT_TRUE(ok_asked());
    town_turn();
    EXPECT_EQ(in_the_town(), std::vector<int>{7}) << "Elsa fell, Wren travels";
    ask("", 7);
    click_portrait(5);
    EXPECT_TRUE(ok_asked());
    town_turn();
    EXPECT_EQ(in_the_town(), std::vector<int>{5}) << "Wren is back, Elsa is not";
    EXPECT_EQ(chars[find_pc_by_id(6)].party_state, party_state_absent);
}
