// What Brackenford gives a tired party, used as a player uses it: a Shaman
// spends her vitality casting until she can cast no more, then a night at
// The Tired Boar (a click on the innkeeper, her talk's rest) gives it back,
// and so does a vitality draught bought from Hobb and drunk from the pack;
// what Hobb sells he buys back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/dialogue.h"
#include "shell/input_dispatch.h"
#include "tests/support/demo_play.h"
#include "ui/conversation.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/shop.h"
#include "ui/window_manager.h"
#include "view/draw_list.h"
#include "view/terrain_scrolling.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/item_selling.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/zone_objects.h"

namespace {

constexpr int16_t shaman = 11;
constexpr int mending_light = 2;

class DemoTownServices : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        if (HasFatalFailure())
            return;
        demo_world::make_main_character(shaman);
        presentation_calls c = demo_play::calls();
        c.begin_talk_mode = begin_talk_mode;
        c.begin_shop_mode = begin_shop_mode;
        c.open_inventory = [](int selling, int ch, int sub_mode, int shop, int32_t x, int32_t y) {
            open_inventory(selling, ch, sub_mode, shop, x, y);
        };
        presentation_.emplace(c);
        init_inventory_layout();
        init_quick_bar_rects();
        start_play(false);
        select_whole_party(false);
        reset_all_timers();
        demo_world::frames_for(2000);
    }
    void TearDown() override
    {
        clear_talk_work_area();
        demo_play::fixture::TearDown();
    }

    // The ability slot of the leader that holds the ability, or -1.
    static int slot_of(int ability)
    {
        for (int s = 0; s < creature_ability_slot_count; ++s)
            if (get_abil_in_slot(s, 0) == ability)
                return s;
        return -1;
    }

    // The leader casts the ability on herself as the player does: the quick
    // bar's ability button lists her abilities, its row is chosen, her own
    // portrait is clicked, and the world runs until it is done.
    static void cast_on_self(int ability)
    {
        update_quick_bar();
        click_quick_bar(2, 0, 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_query) << notice_text;
        int row = -1;
        for (int r = 0; r < query_list_size && row < 0; ++r)
            if (query_list[r] >= 0 && get_abil_in_slot(query_list[r], 0) == ability)
                row = r;
        ASSERT_GE(row, 0) << "the ability is listed";
        handle_query_window_click(query_row_key + row, 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_target_friend) << notice_text;
        click_roster_entry(0, -1, -1000, -1000);
        demo_world::frames_for(10000, [] { return abil_running == 0 && abil_locked == 0; });
    }

    // Mending Light cast again and again, each time it is ready, until the
    // leader's vitality no longer pays for it.
    static void cast_until_spent()
    {
        const int slot = slot_of(mending_light);
        ASSERT_GE(slot, 0);
        const int16_t cost = ability_types[mending_light].ab_fatigue_cost;
        ASSERT_GT(cost, 0);
        for (int cast = 0; cast < 20 && chars[0].vitality >= cost; ++cast) {
            demo_world::frames_for(20000, [slot] { return can_use_ability(0, slot, true, false, nullptr); });
            ASSERT_NO_FATAL_FAILURE(cast_on_self(mending_light));
        }
        ASSERT_LT(chars[0].vitality, cost) << "spent";
        ASSERT_FALSE(can_use_ability(0, slot, false, false, nullptr)) << "too tired to cast";
    }

    static int char_with_script(const char* name)
    {
        for (int s = party_slot_count; s < char_count; ++s)
            if (creature_is_present(chars[s]) && std::strcmp(chars[s].script_name, name) == 0)
                return s;
        return -1;
    }

    // A screen point where a click finds the thing (a character, or 1000 +
    // an object) with the view on the leader; false when none does.
    static bool point_on(int thing, const rect& s, int& sx, int& sy)
    {
        for (int y = s.bottom - 1; y >= s.top; y -= 2)
            for (int x = s.left; x < s.right; x += 2)
                if (find_thing_at_point(x, y) == thing) {
                    sx = x;
                    sy = y;
                    return true;
                }
        return false;
    }

    // One click on the thing where it shows; the world runs until the leader
    // has arrived and acted, or a screen stopped the world.
    static void click_on(int thing)
    {
        set_view_center(chars[0].pos.x, chars[0].pos.y);
        refresh_screen_rects();
        const rect s = thing >= 1000 ? zone_objects[thing - 1000].pos.screen_area : chars[thing].pos.screen_area;
        int sx = 0, sy = 0;
        ASSERT_TRUE(point_on(thing, s, sx, sy)) << thing << " cannot be clicked from " << chars[0].pos.x / 256
                                                << "," << chars[0].pos.y / 256;
        handle_left_click(sx, sy);
        demo_world::frames_for(30000, [] { return chars[0].action_kind == 0 || ui_mode != ui_mode_none; });
    }

    // The player clicks on the townsperson and picks the response.
    static void talk_and_answer(int speaker, const char* answer)
    {
        ASSERT_GE(speaker, 0);
        ASSERT_NO_FATAL_FAILURE(click_on(speaker));
        ASSERT_EQ(ui_mode, ui_mode_talking) << "the click began no talk: " << notice_text;
        talk_window_drawn = 1;
        const int k = response_to(answer);
        ASSERT_GE(k, 0) << "no response \"" << answer << "\"";
        handle_talk_click(200 + k, 0, 0);
    }

    static int object_at_cell(int type, int x, int y)
    {
        for (const zone_object& o : zone_objects)
            if (o.type == type && o.pos.world_area.left == x * 256 && o.pos.world_area.top == y * 256)
                return o.index;
        return -1;
    }

    // The row of the open shop's list that shows the item type, or -1.
    static int shop_row_of(int type)
    {
        for (int r = 0; r < shop_rows; ++r) {
            const int e = shop_list_bar.first + r;
            if (e < shop_stock_words - 1 && world.shop_stock[shop_open][e] != -1 &&
                world.shop_stock[shop_open][e] % 1000 == type)
                return r;
        }
        return -1;
    }

    static int response_to(const char* answer)
    {
        for (int k = 0; k < talk_response_count; ++k)
            if (std::string(talk_response_texts[k]) == answer)
                return k;
        return -1;
    }

    // Picks the response in the open talk, going back to the speaker's
    // questions first when it is not offered where the talk stands.
    static void pick_topic(const char* answer)
    {
        if (response_to(answer) < 0 && response_to("I have another question.") >= 0)
            handle_talk_click(200 + response_to("I have another question."), 0, 0);
        ASSERT_GE(response_to(answer), 0) << "no response \"" << answer << "\"";
        handle_talk_click(200 + response_to(answer), 0, 0);
    }

    static int pack_slot_of(int type)
    {
        for (int s = 20; s < char_item_count; ++s)
            if (chars[0].items[s].type == type)
                return s;
        return -1;
    }
};

// Spent by casting, the Shaman's vitality comes back with a night at the
// inn: through the inn's door, a click on the innkeeper, and her rest.
TEST_F(DemoTownServices, ANightAtTheInnGivesBackWhatCastingSpent)
{
    ASSERT_NO_FATAL_FAILURE(cast_until_spent());
    const int16_t spent = chars[0].vitality;

    const int door = object_at_cell(0, 8, 10);
    ASSERT_GE(door, 0);
    demo_world::walk_far_to(10, 13);
    ASSERT_NO_FATAL_FAILURE(click_on(1000 + door));
    ASSERT_EQ(zone_objects[door].blockage, 0) << "the inn's door opened";
    demo_world::walk_far_to(8, 8);
    EXPECT_EQ(chars[0].vitality, spent) << "walking gave nothing back";

    ASSERT_NO_FATAL_FAILURE(talk_and_answer(char_with_script("innkeep"), "We would like to rest here."));
    EXPECT_EQ(chars[0].vitality, chars[0].max_vitality);
    EXPECT_EQ(chars[0].health, chars[0].max_health);
    EXPECT_TRUE(can_use_ability(0, slot_of(mending_light), false, false, nullptr)) << "she can cast again";
}

// Hobb sells vitality draughts; one bought with the party's coins and drunk
// from the pack gives back the vitality casting spent.
TEST_F(DemoTownServices, AVitalityDraughtFromHobbGivesBackVitality)
{
    ASSERT_NO_FATAL_FAILURE(cast_until_spent());
    const int16_t spent = chars[0].vitality;

    demo_world::walk_far_to(33, 22);
    ASSERT_NO_FATAL_FAILURE(talk_and_answer(char_with_script("shopkeep"), "Show us your wares."));
    ASSERT_EQ(ui_mode, ui_mode_shop);
    int row = -1;
    for (int type = 0; type < item_type_count && row < 0; ++type)
        if (std::strstr(item_types[type].it_name, "Vitality") != nullptr)
            row = shop_row_of(type);
    ASSERT_GE(row, 0) << "Hobb sells a vitality draught";
    const int coins = world.coins;
    const rect& line = shop_row_rects[row].frame;
    handle_shop_click(-1, line.left + 5, line.top + 5);
    EXPECT_STREQ(shop_message, "You buy an item.");
    EXPECT_LT(world.coins, coins);
    handle_shop_click(101, 0, 0);
    handle_talk_click(101, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_none);

    int slot = -1;
    for (int s = 20; s < char_item_count && slot < 0; ++s)
        if (item_exists(chars[0].items[s]) && std::strstr(item_types[chars[0].items[s].type].it_name, "Vitality"))
            slot = s;
    ASSERT_GE(slot, 0) << "the draught in the pack";
    const int16_t draught = chars[0].items[slot].type;
    ASSERT_NO_FATAL_FAILURE(demo_play::use_item_on_self(0, slot));
    EXPECT_GT(chars[0].vitality, spent);
    EXPECT_GE(chars[0].vitality, ability_types[mending_light].ab_fatigue_cost) << "enough to cast again";
    EXPECT_EQ(pack_slot_of(draught), -1) << "drunk";
}

// Everything Hobb sells, apart from arrows by the bundle, he buys back for
// some coins: each bought through his shop and sold through his talk.
TEST_F(DemoTownServices, WhatHobbSellsHeBuysBack)
{
    demo_world::walk_far_to(33, 22);
    const int hobb = char_with_script("shopkeep");
    ASSERT_NO_FATAL_FAILURE(talk_and_answer(hobb, "Show us your wares."));
    ASSERT_EQ(ui_mode, ui_mode_shop);
    std::vector<int> wares;
    for (int r = 0; r < shop_rows; ++r) {
        const int e = shop_list_bar.first + r;
        if (e < shop_stock_words - 1 && world.shop_stock[shop_open][e] != -1 &&
            item_types[world.shop_stock[shop_open][e] % 1000].it_variety != 9)
            wares.push_back(world.shop_stock[shop_open][e] % 1000);
    }
    EXPECT_GE(wares.size(), 3u);
    std::string unsold;
    for (int type : wares) {
        SCOPED_TRACE(item_types[type].it_name);
        world.coins = 1000;
        for (int s = 20; s < char_item_count; ++s)
            init_item_instance(chars[0].items[s]);
        const int row = shop_row_of(type);
        ASSERT_GE(row, 0);
        const rect& line = shop_row_rects[row].frame;
        handle_shop_click(-1, line.left + 5, line.top + 5);
        ASSERT_STREQ(shop_message, "You buy an item.");
        handle_shop_click(101, 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_talking);
        talk_window_drawn = 1;
        ASSERT_NO_FATAL_FAILURE(pick_topic("We have things to sell."));
        ASSERT_EQ(ui_mode, ui_mode_inventory);
        const int slot = pack_slot_of(type);
        ASSERT_GE(slot, 0);
        const int before = world.coins;
        const rect& r = inventory_slot_rects[slot];
        inventory_click(-1, 0, r.left + 5, r.top + 5);
        inventory_click(-1, 0, big_ok_rect.left + 5, big_ok_rect.top + 5);
        if (world.coins <= before)
            unsold += std::string(" ") + item_types[type].it_name;
        ASSERT_EQ(ui_mode, ui_mode_talking);
        talk_window_drawn = 1;
        ASSERT_NO_FATAL_FAILURE(pick_topic("Show us your wares."));
        ASSERT_EQ(ui_mode, ui_mode_shop);
    }
    EXPECT_EQ(unsold, "") << "sold by Hobb, but he will not buy them back";
}

// Hobb's trades stay on offer: back from his shop, or from selling him
// something, the talk offers both again, visit after visit.
TEST_F(DemoTownServices, HobbsTradesStayOnOfferAfterEachVisit)
{
    demo_world::walk_far_to(33, 22);
    ASSERT_NO_FATAL_FAILURE(talk_and_answer(char_with_script("shopkeep"), "Show us your wares."));
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_EQ(ui_mode, ui_mode_shop);
        handle_shop_click(101, 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_talking);
        talk_window_drawn = 1;
        EXPECT_GE(response_to("Show us your wares."), 0) << "back from the shop";
        ASSERT_GE(response_to("We have things to sell."), 0) << "back from the shop";
        handle_talk_click(200 + response_to("We have things to sell."), 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_inventory);
        inventory_click(-1, 0, big_ok_rect.left + 5, big_ok_rect.top + 5);
        ASSERT_EQ(ui_mode, ui_mode_talking);
        talk_window_drawn = 1;
        EXPECT_GE(response_to("We have things to sell."), 0) << "back from selling";
        ASSERT_GE(response_to("Show us your wares."), 0) << "back from selling";
        handle_talk_click(200 + response_to("Show us your wares."), 0, 0);
    }
}

} // namespace
