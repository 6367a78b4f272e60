// The demo's doors and chests used as a player uses them: a new game in the
// town, the party walked up to the inn, one click on the inn's door where it
// shows on the screen (the party walks to it and opens it), then one click
// on the chest inside (the party walks in and the chest opens, holding the
// items hidden on its cell).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/input_dispatch.h"
#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "ui/inventory.h"
#include "view/draw_list.h"
#include "view/terrain_scrolling.h"
#include "world/combat_rounds.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/screen_projection.h"
#include "world/world_clocks.h"
#include "world/scenario_file.h"
#include "world/selection.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

class DemoObjectClicks : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        // The real inventory screen opens for a used chest.
        presentation_calls c = demo_play::calls();
        c.open_inventory = [](int selling, int ch, int sub_mode, int shop, int32_t x, int32_t y) {
            open_inventory(selling, ch, sub_mode, shop, x, y);
        };
        presentation_.emplace(c);
    }

    static int object_at_cell(int type, int x, int y)
    {
        for (const zone_object& o : zone_objects)
            if (o.type == type && o.pos.world_area.left == x * 256 && o.pos.world_area.top == y * 256)
                return o.index;
        return -1;
    }

    // The view on the leader, as the player sees it, and a point of the
    // screen where a click finds the object; false when none does.
    static bool point_on(int object, int& sx, int& sy)
    {
        set_view_center(chars[0].pos.x, chars[0].pos.y);
        refresh_screen_rects();
        const rect s = zone_objects[object].pos.screen_area;
        for (int y = s.bottom - 1; y >= s.top; y -= 2)
            for (int x = s.left; x < s.right; x += 2)
                if (find_thing_at_point(x, y) == 1000 + object) {
                    sx = x;
                    sy = y;
                    return true;
                }
        return false;
    }

    // A new game, and the zone entered as the travel map enters it, every
    // creature placed within 15 cells of (x, y) fallen on an earlier visit;
    // the party selected and set down at `party`.
    static void enter_with_nobody_near(int zone, int x, int y, cell_point party)
    {
        start_play(false);
        ASSERT_TRUE(read_zone_block(zone) == scenario_read::ok);
        for (int k = 0; k < creature_placement_count; ++k) {
            const creature_placement& p = current_zone_data.creatures[k];
            if (p.creature_type >= 0 && std::abs(p.x / 256 - x) < 16 && std::abs(p.y / 256 - y) < 16)
                set_dead_char_bit(world, zone, k);
        }
        ASSERT_TRUE(enter_zone(zone, 0, 0));
        select_whole_party(false);
        place_party_in_zone(0, 0, party.x * 256 + 128, party.y * 256 + 128);
        demo_world::frames_for(1000);
    }

    // One click on the object, then the world runs until the leader has
    // arrived and used it (or a screen stopped the world).
    static void click_on(int object)
    {
        int sx = 0, sy = 0;
        ASSERT_TRUE(point_on(object, sx, sy)) << "object " << object << " cannot be clicked from "
                                              << chars[0].pos.x / 256 << "," << chars[0].pos.y / 256;
        handle_left_click(sx, sy);
        demo_world::frames_for(20000, [] { return chars[0].action_kind == 0 || ui_mode != ui_mode_none; });
    }
};

TEST_F(DemoObjectClicks, AClickOpensTheInnDoorAndAnotherTheChestBehindIt)
{
    start_play(false);
    select_whole_party(false);
    reset_all_timers();
    demo_world::frames_for(2000);

    const int door = object_at_cell(0, 8, 10);
    const int chest = object_at_cell(2, 6, 6);
    ASSERT_GE(door, 0);
    ASSERT_GE(chest, 0);
    // Before the inn, a few steps from its door.
    demo_world::walk_far_to(10, 13);
    ASSERT_EQ(zone_objects[door].blockage, 1) << "the door starts shut";
    click_on(door);
    EXPECT_EQ(zone_objects[door].blockage, 0) << "the party walked up and opened it: " << notice_text;
    EXPECT_STREQ(notice_text, "The door swings open.");

    // Through the door into the inn, where the chest comes in sight: one
    // click and it opens with what lies in it.
    demo_world::walk_far_to(8, 8);
    click_on(chest);
    ASSERT_EQ(ui_mode, ui_mode_inventory) << notice_text;
    EXPECT_EQ(inventory_sub_mode, 1) << "container";
    EXPECT_EQ(inventory_container_object, chest);
    int lockpicks = 0, draughts = 0;
    for (int16_t k : inventory_list) {
        if (k < 0 || k >= floor_item_count)
            continue;
        lockpicks += floor_items[k].type == 20 ? floor_items[k].amount : 0;
        draughts += floor_items[k].type == 160;
    }
    EXPECT_EQ(lockpicks, 3);
    EXPECT_EQ(draughts, 1);
    EXPECT_EQ(world.coins, 100 + 15) << "the purse on top of the first chest opened";
    for (const std::string& l : test_log::lines())
        EXPECT_EQ(l.find("rror"), std::string::npos) << l;
}

// The ruins' sealing lever used as a player uses it: one click on it where
// it is drawn walks the party up to it and pulls it (the ruins' chief fell
// before), and the campaign is finished.
TEST_F(DemoObjectClicks, TheSealingLeverInTheFarHallIsClickedWhereItShows)
{
    // The ruins, their chief fallen on an earlier visit, with nobody else
    // near his hall.
    ASSERT_NO_FATAL_FAILURE(enter_with_nobody_near(4, 100, 96, cell_point{100, 97}));
    set_flag(35, 0, 1);

    const int lever = object_at_cell(4, 100, 95);
    ASSERT_GE(lever, 0);
    click_on(lever);
    EXPECT_STREQ(notice_text, "You haul the old lever down. Deep below, stone grinds on stone: the way down is sealed.");
    EXPECT_EQ(get_sdf(100, 15), 1) << "the campaign is finished";
}

// A campfire rests the party: one click on the bandit camp's fire in the
// wilds, once its bandits have fled, walks the worn party up to it and
// restores its health and vitality; with a fight on, the fire gives no rest.
TEST_F(DemoObjectClicks, AClickOnACampfireRestsThePartyOutOfAFight)
{
    ASSERT_NO_FATAL_FAILURE(enter_with_nobody_near(3, 38, 28, cell_point{34, 31}));
    const int fire = object_at_cell(29, 38, 28);
    ASSERT_GE(fire, 0);

    chars[0].health = static_cast<int16_t>(chars[0].max_health / 2);
    chars[0].vitality = 0;
    click_on(fire);
    EXPECT_STREQ(notice_text, "You sit by the fire a while: the party is rested.");
    EXPECT_EQ(chars[0].health, chars[0].max_health);
    EXPECT_EQ(chars[0].vitality, chars[0].max_vitality);
    EXPECT_LE(max_axis_distance(chars[0].pos.x / 256, chars[0].pos.y / 256, 38, 28), 1) << "walked up to it";

    chars[0].health = static_cast<int16_t>(chars[0].max_health / 2);
    start_combat(false);
    ASSERT_EQ(game_mode, game_mode_combat);
    demo_world::frames_for(5000, [] { return combat_turn_char == 0; });
    ASSERT_EQ(combat_turn_char, 0);
    click_on(fire);
    EXPECT_STREQ(notice_text, "There is no rest by the campfire while foes are about.");
    EXPECT_LT(chars[0].health, chars[0].max_health);
}

} // namespace
