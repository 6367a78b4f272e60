/*
 * Exercises creature movement on small zones drawn as text, with 256 world units per cell.
 * start_creature_move_to starts a walk or refuses it, order_move_to moves the selection, and
 * update_creature_motion advances every walker one tick. The tests cover refusals, facings,
 * replanning around new walls, party members swapping places, formations, combat step costs and
 * stops, area triggers, a door and exit, script paths, and animation kinds. Each test starts from
 * a reset world and the fixture's recorder, which captures notices, screens and confirmations.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ascii_zone.h"
#include "tests/support/live_char.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/map_position.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_finding.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

class CreatureMoves : public ::testing::Test {
protected:
    test_presentation::recorder rec;

    void SetUp() override
    {
        reset_world_for_test();
        rec.install();
        game_mode = game_mode_exploring;
        // Every cell starts explored, because move orders refuse targets on unexplored ground, as
        // the refusals test shows.
        std::memset(explored_map, 1, sizeof explored_map);
    }

    // A present walker of type 1 (128 x 128) with its top-left corner at
    // (x, y).
    static char_record& walker(int s, int32_t x, int32_t y, int16_t attitude = 0)
    {
        // The walker is a type 1 character of 128 by 128 units. Its walk speed is 20 and it has
        // 8000 points.
        char_record& c = test_chars::place_live_char(s, 1, x, y);
        c.attitude = attitude;
        c.walk_speed = 20;
        c.action_points = 8000;
        set_anim_idle(c.anim);
        clear_move_points(c);
        map_position_init(c.pos, x, y, 128, 128);
        // Pass maps are rebuilt so that routes planned afterwards count the new walker as an
        // obstacle.
        rebuild_pass_maps(whole_map_rect);
        return c;
    }

    // World ticks until the character stops walking (or the limit).
    static int walk_until_idle(int s, int limit = 3000)
    {
        int ticks = 0;
        // Action kinds 1 to 10 are walks. The returned tick count lets a test bound how long a
        // walk took.
        while (ticks < limit && chars[s].action_kind >= 1 && chars[s].action_kind <= 10) {
            update_creature_motion();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(CreatureMoves, RefusalsLeaveTheCharacterAsItWas)
{
    // Cells 0 to 3 are floor and cell 4 is wall. The walker stands in cell 1.
    ascii_zone::draw({"....#"});
    char_record& c = walker(0, 256, 0);
    game_mode = game_mode_title;
    EXPECT_FALSE(start_creature_move_to(0, false, 1, true, -1, 512, 0));
    game_mode = game_mode_exploring;
    EXPECT_FALSE(start_creature_move_to(0, false, 1, true, -1, 256, 0)) << "its own spot";
    c.walk_speed = 0;
    EXPECT_FALSE(start_creature_move_to(0, false, 1, true, -1, 512, 0));
    c.walk_speed = 20;
    // Onto the wall: refused without nudge; with it the nearest neighbour
    // that fits.
    EXPECT_FALSE(start_creature_move_to(0, false, 1, true, -1, 4 * 256, 0));
    EXPECT_EQ(c.action_kind, 0);
    // With the nudge, a target of 960 would overlap the wall at 1024, since 960 + 128 = 1088. It
    // moves to 896, where the walker's right edge meets the wall exactly.
    ASSERT_TRUE(start_creature_move_to(0, true, 1, true, -1, 4 * 256 - 64, 0));
    EXPECT_EQ(c.dest_x, 4 * 256 - 128);
    EXPECT_EQ(c.dest_y, 0);
    EXPECT_EQ(c.action_kind, 1);
    EXPECT_EQ(c.anim.kind, anim_walking);
    EXPECT_EQ(c.facing, 5) << "direction 48 (+x) faces 5";
}

TEST_F(CreatureMoves, FacingsOfTheDirections)
{
    // Direction runs 0 to 63 and maps to 8 facings in bands of about eight. For example, 44 to 52
    // give 5 and 60 to 4 wrap to 7.
    const int want[][2] = {{0, 7}, {4, 7}, {5, 0}, {11, 0}, {12, 1}, {20, 1}, {21, 2}, {27, 2}, {28, 3},
                           {36, 3}, {37, 4}, {43, 4}, {44, 5}, {52, 5}, {53, 6}, {59, 6}, {60, 7}, {63, 7}};
    for (const auto& w : want)
        EXPECT_EQ(facing_of_direction(w[0]), w[1]) << w[0];
    EXPECT_EQ(action_family(4), 3);
    EXPECT_EQ(action_family(11), 3);
    EXPECT_EQ(action_family(12), 5);
    EXPECT_EQ(action_family(16), 7);
    EXPECT_EQ(action_family(2), 1);
}

TEST_F(CreatureMoves, StraightWalkArrivesAndFaces)
{
    ascii_zone::draw({"."});
    char_record& c = walker(0, 256, 256);
    // The target is in open ground 1000 by 600 units away. The walker ends exactly there, idle,
    // with its route emptied to -1 and facing 2 as passed in.
    ASSERT_TRUE(start_creature_move_to(0, false, 1, true, 2, 256 + 1000, 256 + 600));
    const int ticks = walk_until_idle(0);
    EXPECT_LT(ticks, 200);
    EXPECT_EQ(c.action_kind, 0);
    EXPECT_EQ(c.pos.x, 256 + 1000);
    EXPECT_EQ(c.pos.y, 256 + 600);
    EXPECT_EQ(c.facing, 2);
    EXPECT_EQ(c.anim.kind, anim_idle);
    EXPECT_EQ(c.route_points[0].x, -1);
}

TEST_F(CreatureMoves, WalkerReplansAroundANewObstacle)
{
    ascii_zone::draw({
        "............",
        "............",
        "............",
        "............",
    });
    char_record& c = walker(0, 0, 256);
    ASSERT_TRUE(start_creature_move_to(0, false, 1, true, -1, 2048, 256));
    EXPECT_EQ(c.action_kind, 1) << "straight at first";
    for (int i = 0; i < 5; ++i)
        update_creature_motion();
    // A wall drops across the way.
    for (int y = 0; y < 3; ++y)
        current_zone_data.layers[0].terrain[5][y] = ascii_zone::terrain_wall;
    rebuild_blockers(whole_map_rect);
    walk_until_idle(0);
    EXPECT_EQ(c.action_kind, 0);
    EXPECT_EQ(c.pos.x, 2048);
    EXPECT_EQ(c.pos.y, 256);
}

TEST_F(CreatureMoves, WalkersOfThePartySwapPlaces)
{
    ascii_zone::draw({
        "#######",
        "#.....#",
        "#######",
    });
    char_record& a = walker(0, 256, 256);
    char_record& b = walker(1, 768, 256);
    // A continued order (no new target) is refused while the walker has no walk in progress.
    ASSERT_TRUE(start_creature_move_to(0, false, 0, false, -1, 0, 0) == false);
    // a is sent past b along the one-cell corridor (straight: characters do
    // not count for a continued order).
    a.route_points[0] = path_point{1280, 256};
    a.action_kind = 1;
    ASSERT_TRUE(start_creature_move_to(0, false, 0, false, -1, 0, 0));
    walk_until_idle(0);
    EXPECT_EQ(a.pos.x, 1280);
    EXPECT_LT(b.pos.x, 1280);
}

// Two walkers of the party, each in the other's way and each nearer the
// other's step point, do not swap places back and forth for ever: both get
// where they were going.
TEST_F(CreatureMoves, TwoWalkersInEachOthersWayDoNotSwapForEver)
{
    ascii_zone::draw(std::vector<std::string>(12, std::string(12, '.')));
    // The positions are chosen so that each walker blocks the other while lying nearer the other's
    // step point. The 3000-tick cap turns endless swapping into a failure, and arrival within 256
    // units of each target is accepted.
    char_record& a = walker(0, 1032, 1032);
    char_record& b = walker(1, 1030, 1171);
    a.route_points[0] = path_point{1136, 1512};
    a.action_kind = 2;
    b.route_points[0] = path_point{752, 1256};
    b.action_kind = 2;
    ASSERT_TRUE(start_creature_move_to(0, false, 0, false, -1, 0, 0));
    ASSERT_TRUE(start_creature_move_to(1, false, 0, false, -1, 0, 0));
    int ticks = 0;
    while (ticks < 3000 && (a.action_kind != 0 || b.action_kind != 0)) {
        update_creature_motion();
        ++ticks;
    }
    EXPECT_EQ(a.action_kind, 0);
    EXPECT_EQ(b.action_kind, 0);
    EXPECT_LE(std::abs(a.pos.x - 1136) + std::abs(a.pos.y - 1512), 256) << a.pos.x << "," << a.pos.y;
    EXPECT_LE(std::abs(b.pos.x - 752) + std::abs(b.pos.y - 1256), 256) << b.pos.x << "," << b.pos.y;
}

TEST_F(CreatureMoves, MoveOrderOfOneAndOfSeveral)
{
    ascii_zone::draw({"."});
    walker(0, 1024, 1024);
    selection_list[0] = 0;
    // One selected walker walks straight (kind 1) to the exact point, and one move marker is
    // shown.
    order_move_to(3000, 1100);
    EXPECT_EQ(chars[0].action_kind, 1);
    EXPECT_EQ(chars[0].dest_x, 3000);
    EXPECT_EQ(rec->move_markers, 1);

    for (int s = 1; s < 4; ++s) {
        walker(s, 1024 + 192 * s, 1024);
        selection_list[s] = static_cast<int16_t>(s);
    }
    // Walker 0 is placed again, which clears its earlier walk before the group order.
    walker(0, 1024, 1024);
    order_move_to(1200, 3000);
    int sent = 0;
    for (int s = 0; s < 4; ++s) {
        if (chars[s].action_kind == 1 || chars[s].action_kind == 2)
            ++sent;
        EXPECT_EQ(chars[s].not_an_obstacle, 0);
    }
    EXPECT_EQ(sent, 4);
    // Four walkers ordered to one point get different formation spots. After walking no two of
    // their areas overlap.
    EXPECT_NE(chars[1].route_points[0].x, chars[2].route_points[0].x) << "spread over the formation";
    for (int s = 0; s < 4; ++s)
        walk_until_idle(s);
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_FALSE(rects_overlap32(chars[a].pos.world_area, chars[b].pos.world_area)) << a << " " << b;
}

TEST_F(CreatureMoves, MoveOrderRefusals)
{
    ascii_zone::draw({"..#"});
    walker(0, 0, 0);
    selection_list[0] = 0;
    // The target cell 2 is wall, so the order is refused. With the map unexplored, even the open
    // cell at 300 is refused the same way.
    order_move_to(2 * 256 + 128, 128);
    EXPECT_STREQ(notice_text, "Move: Can't get there from where you are.");
    std::memset(explored_map, 0, sizeof explored_map);
    notice_text[0] = '\0';
    order_move_to(300, 128);
    EXPECT_STREQ(notice_text, "Move: Can't get there from where you are.");

    std::memset(explored_map, 1, sizeof explored_map);
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    chars[0].status[status_held] = 2;
    // During its own combat turn a held character gets the immobility notice and does not start
    // walking.
    order_move_to(400, 128);
    EXPECT_STREQ(notice_text, "This character is cursed with immobility.");
    EXPECT_EQ(chars[0].action_kind, 0);
}

TEST_F(CreatureMoves, CombatStepsCostActionPointsAndFoesStopTheWalker)
{
    ascii_zone::draw({"."});
    game_mode = game_mode_combat;
    char_record& c = walker(0, 0, 512);
    combat_turn_char = 0;
    walker(8, 2048, 2048, 10);      // out of the way: keeps the party present
    ASSERT_TRUE(start_creature_move_to(0, false, 1, true, -1, 5 * 128, 512));
    EXPECT_EQ(c.action_kind, 2) << "combat moves are planned";
    walk_until_idle(0);
    EXPECT_EQ(c.pos.x, 5 * 128);
    // Five 128-unit steps from 0 to 640 cost 5000 of the 8000 points, 1000 a step.
    EXPECT_EQ(c.action_points, 8000 - 5 * 1000);

    // Ensnared: one step, then the movement of the round ends.
    c.action_points = 8000;
    c.status[status_ensnared] = 3;
    ASSERT_TRUE(start_creature_move_to(0, false, 1, true, -1, 10 * 128, 512));
    walk_until_idle(0);
    // Ensnared, the walker takes only its first step, 640 to 768. The round's movement is then
    // done, so a further move is refused.
    EXPECT_EQ(c.pos.x, 6 * 128);
    EXPECT_TRUE(rec.floated("Ensnared!"));
    EXPECT_EQ(c.round_move_done, 1);
    EXPECT_FALSE(start_creature_move_to(0, false, 1, true, -1, 10 * 128, 512));

    // Next to a foe the friendly walker is stopped.
    c.status[status_ensnared] = 0;
    c.round_move_done = 0;
    // The foe at 11*128 stands next to the way toward 1280. The walker halts beside it and its
    // round's movement ends.
    walker(9, 11 * 128, 5 * 128, 10);
    ASSERT_TRUE(start_creature_move_to(0, false, 1, true, -1, 10 * 128, 512));
    walk_until_idle(0);
    EXPECT_TRUE(rec.floated("Enemy stops you!"));
    EXPECT_EQ(c.round_move_done, 1);
}

TEST_F(CreatureMoves, CombatMoveFarFromThePartyIsDoneAtOnce)
{
    ascii_zone::draw({"."});
    game_mode = game_mode_combat;
    walker(0, 256, 256);
    char_record& foe = walker(8, 60 * 128, 60 * 128, 10);
    // The foe is far from the party, so the move is applied at once: 4 steps cost 4000 points and
    // no walk remains.
    ASSERT_TRUE(start_creature_move_to(8, false, 2, true, -1, 64 * 128, 60 * 128));
    EXPECT_EQ(foe.pos.x, 64 * 128);
    EXPECT_EQ(foe.action_points, 8000 - 4 * 1000);
    EXPECT_EQ(foe.action_kind, 0);
}

TEST_F(CreatureMoves, UnwatchedCombatWalkersHurry)
{
    ascii_zone::draw({"."});
    game_mode = game_mode_combat;
    walker(0, 256, 256);
    char_record& foe = walker(8, 40 * 128, 40 * 128, 10);
    // 40*128 is near enough the party for a real walk. Unwatched, though, one tick carries it more
    // than a cell instead of one step at speed 20.
    ASSERT_TRUE(start_creature_move_to(8, false, 2, true, -1, 43 * 128, 40 * 128));
    ASSERT_EQ(foe.action_kind, 2) << "near enough the party to walk";
    update_creature_motion();
    EXPECT_GT(foe.pos.x, 41 * 128) << "a whole cell and more in one tick, not one step of 20";
}

TEST_F(CreatureMoves, AreaRectanglesTriggerOnEntryOnly)
{
    ascii_zone::draw({"."});
    layer_map& m = current_zone_data.layers[0];
    m.area_rects[0] = world_rect{0, 4, 3, 5};
    m.area_ids[0] = 7;
    char_record& c = walker(0, 256, 256);
    // Walking in from cell 1 to cell 6 crosses area 7 and opens a talk screen once. A second walk
    // over it adds none, because only entering counts.
    ASSERT_TRUE(start_creature_move_to(0, false, 1, true, -1, 6 * 256, 256));
    walk_until_idle(0);
    ASSERT_EQ(rec->screens.size(), 1u);
    EXPECT_EQ(rec->screens[0].rfind("talk -1 7 0 -1", 0), 0u) << "no speaker, tag 7, no personality: "
                                                              << rec->screens[0];
    walk_until_idle(0);
    EXPECT_EQ(c.pos.x, 6 * 256) << "the walk goes on after the tick the trigger ended";
    EXPECT_EQ(rec->screens.size(), 1u);

    // A hit found directly queues 7 in pending_triggers. The next motion tick consumes it, back to
    // 0, and opens a second screen.
    find_area_rects_hit(0, 300, 3000, 300);
    EXPECT_EQ(pending_triggers[0], 7);
    update_creature_motion();
    EXPECT_EQ(pending_triggers[0], 0);
    EXPECT_EQ(rec->screens.size(), 2u);
}

// A town of two rooms joined by a door; the party walks from the west room
// through the opened door to the exit in the east.
TEST_F(CreatureMoves, PartyWalksThroughTheTownDoorToTheExit)
{
    ascii_zone::draw({
        "##############",
        "#.....#......#",
        "#.....#......#",
        "#.....#......#",
        "#.....#......#",
        "##############",
    });
    // The door: an object filling the wall's gap at cell (6, 2).
    current_zone_data.layers[0].terrain[6][2] = 0;
    object_types[5].ob_blockage_type = blockage_move;
    zone_object& door = zone_objects[0];
    door.type = 5;
    door.blockage = 1;
    door.pos.layer = 0;
    map_position_init(door.pos, 6 * 256, 2 * 256, 256, 256);
    rebuild_blockers(whole_map_rect);
    // Region 0 marks column 12 as the zone's exit.
    current_zone_data.layers[0].regions[0] = world_rect{1, 12, 4, 12};   // the exit: column 12

    walker(0, 512, 512);
    selection_list[0] = 0;
    order_move_to(12 * 256, 3 * 256);
    EXPECT_EQ(chars[0].action_kind, 0) << "the closed door bars the way";
    EXPECT_STREQ(notice_text, "Move: Can't get there from where you are.");

    door.blockage = 0;
    rebuild_blockers(whole_map_rect);
    order_move_to(12 * 256, 3 * 256);
    EXPECT_TRUE(chars[0].action_kind == 1 || chars[0].action_kind == 2);
    walk_until_idle(0);
    EXPECT_EQ(chars[0].pos.x, 12 * 256) << "the leader reached the point";
    EXPECT_EQ(chars[0].pos.y, 3 * 256);
    // Reaching the exit asks one confirmation, code 8.
    ASSERT_EQ(rec->confirms.size(), 1u) << "asked once, on reaching the exit";
    EXPECT_EQ(rec->confirms[0], 8);

    // Declined: a counter above 0 holds the question back while it counts
    // down to 0.
    ui_mode = ui_mode_none;
    // menu_word 2 drops to 0 over two ticks, and no question is asked while it counts. The third
    // tick asks again.
    world.menu_word = 2;
    update_creature_motion();
    update_creature_motion();
    EXPECT_EQ(world.menu_word, 0);
    EXPECT_EQ(rec->confirms.size(), 1u);
    update_creature_motion();
    EXPECT_EQ(rec->confirms.size(), 2u);
}

TEST_F(CreatureMoves, FollowPathWalksTheZonesPath)
{
    ascii_zone::draw({"."});
    // Path 2 runs round the square (2,2), (6,2), (6,6), (2,6), and the -1 points after them end
    // it.
    script_path& p = current_zone_data.layers[0].paths[2];
    p.defined = 1;
    const int pts[][2] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    for (int i = 0; i < 4; ++i)
        p.points[i] = cell_point{pts[i][0], pts[i][1]};
    for (int i = 4; i < script_path_points; ++i)
        p.points[i] = cell_point{-1, -1};
    char_record& c = walker(8, 2 * 256 + 64, 2 * 256 + 64, 10);
    walker(0, 20 * 256, 20 * 256);
    // follow_path returns false while it sets the creature walking. The creature ends at the last
    // point, (2,6) plus its 64 offset. Then true reports the end of a one-way path, a missing path
    // 12 or path -1.
    EXPECT_FALSE(follow_path(8, 2, 0));
    walk_until_idle(8);
    EXPECT_EQ(c.pos.x, 2 * 256 + 64);
    EXPECT_EQ(c.pos.y, 6 * 256 + 64);
    EXPECT_TRUE(follow_path(8, 2, 0)) << "at the last point of a one-way path";
    EXPECT_TRUE(follow_path(8, 12, 0)) << "no such path";
    EXPECT_TRUE(follow_path(8, -1, 0));
}

TEST_F(CreatureMoves, AnimationKindsAreCheckedAgainstTheirTable)
{
    ascii_zone::draw({"."});
    char_record& c = walker(0, 256, 256);
    // With 8 frames recorded, kind 20 is accepted as a one-off action. Kinds 21 and -1 are
    // refused, as is slot 300.
    rec->anim_frames = 8;
    EXPECT_FALSE(run_char_animation(0, 21));
    EXPECT_FALSE(run_char_animation(0, -1));
    EXPECT_TRUE(run_char_animation(0, 20));
    EXPECT_EQ(c.action_kind, action_one_off);
    EXPECT_FALSE(run_char_animation(300, 2));
}

} // namespace
