// The draw list over a small open zone drawn as an ASCII map: which things in
// view are listed, in which depth order, the rules for doors and wall-attached
// objects, and the overflow of a crowded view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "view/draw_list.h"
#include "world/characters.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/map_position.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

constexpr int creature_template = 5;
constexpr int object_template = 6;

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_draw_list();
        game_mode = game_mode_exploring;
        ascii_zone::draw(std::vector<std::string>(24, std::string(24, '.')));
        graphic_template_types[creature_template].tmp_icon_width = 40;
        graphic_template_types[creature_template].tmp_icon_height = 60;
        graphic_template_types[object_template].tmp_icon_width = 60;
        graphic_template_types[object_template].tmp_icon_height = 60;
        creature_types[1].cr_graphic_template = creature_template;
        for (int t : {20, 84, 182, 181})
            object_types[t].ob_graphic_template = object_template;
        // The party leader stands in cell (10, 10), the view on it.
        character(0, 10 * 256 + 96, 10 * 256 + 96);
        look_at(10, 10);
    }
    void TearDown() override { reset_world_for_test(); }

    static void look_at(int x, int y)
    {
        view_center = screen_point{(screen_rect.left + screen_rect.right) / 2, (screen_rect.top + screen_rect.bottom) / 2};
        view_origin = world_point{x * 256 + 128, y * 256 + 128};
        view_pixel_x = (view_origin.x - view_origin.y) * 15 / 64;
        view_pixel_y = (view_origin.x + view_origin.y) * 10 / 64;
        std::fill(&visible_map[0][0], &visible_map[0][0] + sizeof visible_map, uint8_t{0});
        compute_party_view();
    }

    static char_record& character(int slot, int32_t x, int32_t y)
    {
        char_record& c = test_chars::place_live_char(slot, 1, x, y);
        map_position_init(c.pos, x, y, 64, 64);
        c.max_health = 10;
        return c;
    }

    static zone_object& object(int index, int type, int32_t x, int32_t y, int size = 64)
    {
        zone_object& o = zone_objects[index];
        o.type = static_cast<int16_t>(type);
        o.state = 0;
        o.blockage = 0;
        map_position_init(o.pos, x, y, size, size);
        o.pos.layer = 0;
        return o;
    }

    static effect_record& effect(int index, int kind, int32_t x, int32_t y)
    {
        effect_record& e = effects[index];
        e.kind = static_cast<int16_t>(kind);
        map_position_init(e.pos, x, y, 64, 64);
        e.pos.layer = 0;
        e.pos.screen_area = rect{0, 0, 20, 20};
        return e;
    }

    static item_instance& floor_item(int index, int32_t x, int32_t y)
    {
        item_instance& it = floor_items[index];
        it.type = 1;
        it.flags = 0;
        map_position_init(it.pos, x, y, 64, 64);
        it.pos.layer = 0;
        return it;
    }

    // Where the entry with the id stands in the list; -1 when not listed.
    static int place_of(int id)
    {
        for (int e = 0; e < draw_list_count; ++e)
            if (draw_list_id[e] == id)
                return e;
        return -1;
    }
};

TEST_F(DrawListTest, ListsWhatIsInViewWithKindKeyAndFootprint)
{
    character(8, 11 * 256, 12 * 256);
    floor_item(0, 9 * 256 + 64, 10 * 256);
    object(3, 20, 12 * 256, 9 * 256);
    effect(5, 10, 10 * 256, 11 * 256);
    build_draw_list();

    const int c = place_of(7008);
    ASSERT_GE(c, 0);
    EXPECT_EQ(draw_list_kind[c], 7);
    EXPECT_EQ(draw_list_key[c], 9 * 1000000 + 11 * 1000 + 12);
    EXPECT_EQ(draw_list_rect[c].left, 11 * 256);
    EXPECT_EQ(draw_list_precise[c], 1);
    const int item = place_of(11000);
    ASSERT_GE(item, 0);
    EXPECT_EQ(draw_list_key[item] / 1000000, 8) << "an item on clear ground";
    const int obj = place_of(9003);
    ASSERT_GE(obj, 0);
    EXPECT_EQ(draw_list_key[obj] / 1000000, 6) << "an object that blocks nothing";
    const int fx = place_of(12005);
    ASSERT_GE(fx, 0);
    EXPECT_EQ(draw_list_key[fx] / 1000000, 4);
    EXPECT_GE(place_of(7000), 0) << "the leader";
    EXPECT_EQ(draw_list_count, 5);
    for (int e = draw_list_count; e < draw_list_size; ++e)
        ASSERT_EQ(draw_list_key[e], draw_list_empty_key);
}

TEST_F(DrawListTest, LeavesOutWhatIsOutOfViewUnexploredOrDown)
{
    character(8, 12 * 256, 12 * 256);   // on a cell not explored
    character(9, 60 * 256, 60 * 256);   // far outside the view square
    char_record& fallen = character(1, 10 * 256 + 160, 10 * 256 + 160);
    fallen.health = -1;
    effect(0, 10, 60 * 256, 60 * 256);
    explored_map[12][12] = 0;
    build_draw_list();
    EXPECT_EQ(place_of(7008), -1);
    EXPECT_EQ(place_of(7009), -1);
    EXPECT_EQ(place_of(7001), -1) << "a party member who is down";
    EXPECT_EQ(place_of(12000), -1);
    EXPECT_EQ(draw_list_count, 1);
}

TEST_F(DrawListTest, EffectsAreDrawnBeforeCharactersWhateverTheirCells)
{
    // The effect stands in front of the creature, on its screen column.
    character(8, 10 * 256, 11 * 256);
    effect(0, 10, 12 * 256, 13 * 256);
    build_draw_list();
    ASSERT_GE(place_of(12000), 0);
    EXPECT_LT(place_of(12000), place_of(7008));
}

TEST_F(DrawListTest, NearerCharactersOnTheSameColumnComeLater)
{
    // Slot 8 stands in front of slot 9 on the same screen column: filled
    // first, it must be moved after slot 9.
    character(8, 11 * 256, 11 * 256);
    character(9, 10 * 256, 10 * 256);
    build_draw_list();
    ASSERT_GE(place_of(7008), 0);
    ASSERT_GE(place_of(7009), 0);
    EXPECT_GT(place_of(7008), place_of(7009));
    EXPECT_GT(draw_list_last_swaps, 0);
}

TEST_F(DrawListTest, CharactersOnSeparateColumnsAreNeverSwapped)
{
    // Slot 8 is nearer but far to the right on screen (x - y bands apart).
    character(8, 13 * 256, 9 * 256);
    character(9, 8 * 256, 12 * 256);
    build_draw_list();
    ASSERT_GE(place_of(7008), 0);
    ASSERT_GE(place_of(7009), 0);
    EXPECT_LT(place_of(7008), place_of(7009)) << "left in their filling order";
}

TEST_F(DrawListTest, WallAttachedObjectsCoverCreaturesBehindThem)
{
    // A creature behind an object of type 182 that it overlaps is drawn
    // first; once its footprint ends after the object's, it is drawn after.
    object(0, 182, 11 * 256, 11 * 256, 256);
    zone_objects[0].blockage = 1;  // standing with the characters
    char_record& c = character(8, 11 * 256 + 64, 11 * 256 + 64);
    build_draw_list();
    EXPECT_LT(place_of(7008), place_of(9000)) << "behind the piece";

    map_position_init(c.pos, 11 * 256 + 224, 11 * 256 + 224, 64, 64);
    build_draw_list();
    EXPECT_GT(place_of(7008), place_of(9000)) << "its footprint ends after the piece's on both axes";
}

TEST_F(DrawListTest, OrderRulesOfTheComparator)
{
    // Direct entries: a door (84) with its second state word 0 overlapping
    // a character is drawn after it; rows decide first.
    object(0, 84, 11 * 256, 11 * 256, 128);
    character(8, 11 * 256 + 32, 11 * 256 + 96);
    build_draw_list();
    const int door = place_of(9000), ch = place_of(7008);
    ASSERT_GE(door, 0);
    ASSERT_GE(ch, 0);
    draw_list_key[door] = 9 * 1000000;
    EXPECT_TRUE(draw_order_before(door, ch)) << "an open door over the one passing it";
    zone_objects[0].blockage = 1;
    draw_list_key[door] = 6 * 1000000;
    EXPECT_FALSE(draw_order_before(door, ch)) << "row 6 before row 9";
    EXPECT_TRUE(draw_order_before(ch, door));
}

TEST_F(DrawListTest, ACrowdedViewFillsTheListAndSetsTheFullFlag)
{
    // 800 floor items and 400 effects in view: the list holds 1200.
    for (int i = 0; i < floor_item_count; ++i)
        floor_item(i, (6 + i % 9) * 256 + (i / 9 % 4) * 64, (6 + i / 36 % 9) * 256 + (i / 324) * 64);
    for (int i = 0; i < effect_record_count; ++i)
        effect(i, i % 2 == 0 ? 2 : 10, (7 + i % 6) * 256, (7 + i / 6 % 6) * 256);
    for (int i = 0; i < 300; ++i) {
        sfx_records[i].kind = 3;
        map_position_init(sfx_records[i].pos, (8 + i % 5) * 256, (8 + i / 5 % 5) * 256, 64, 64);
        sfx_records[i].pos.layer = 0;
        sfx_records[i].pos.screen_area = rect{0, 0, 20, 20};
    }
    build_draw_list();
    EXPECT_EQ(draw_list_count, draw_list_size);
    EXPECT_EQ(draw_list_full, 1);
    EXPECT_LE(draw_list_last_swaps, draw_list_swap_limit);

    // While full, timed effects other than missiles are left out.
    build_draw_list();
    for (int e = 0; e < draw_list_count; ++e) {
        if (draw_list_kind[e] == draw_kind_effect) {
            ASSERT_EQ(effects[draw_list_id[e] % 1000].kind, 2);
        }
    }
    clear_draw_list_full();
    EXPECT_EQ(draw_list_full, 0);
}

TEST_F(DrawListTest, WallPiecesStandInTheirRowByBlockage)
{
    layer_map& m = current_zone_data.layers[0];
    m.terrain[11][9] = ascii_zone::terrain_wall;
    m.terrain[9][11] = 40;  // a terrain that blocks nothing
    terrain_types[40].tr_blockage_type1 = 0;
    look_at(10, 10);
    explored_map[11][9] = explored_map[9][11] = 1;
    build_draw_list();
    const int wall = place_of(100000 + 11 * 1000 + 9), flat = place_of(100000 + 9 * 1000 + 11);
    ASSERT_GE(wall, 0);
    ASSERT_GE(flat, 0);
    EXPECT_EQ(draw_list_kind[wall], 100 + 11);
    EXPECT_EQ(draw_list_key[wall] / 1000000, 9);
    EXPECT_EQ(draw_list_key[flat] / 1000000, 2);
    EXPECT_EQ(draw_list_rect[wall].left, 11 * 256);
    EXPECT_EQ(draw_list_rect[wall].bottom, 9 * 256 + 256);
}

} // namespace
