// The Sunken Ruins walked as a newcomer walks them: a party of three set
// down on the west road where the travel map brings it, then click after
// click along the dirt path to the lever in the far hall, with the zone's
// objects and creatures where zone entry puts them (the creatures held
// still and friendly: the walk is about the way, not the fights). On the way
// the campfire half along the path rests the party, and the chests beside
// the path hold draughts; at the end the lever ends the campaign once the
// chief has fallen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "tests/support/ruins_path.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/damage.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/item_instance.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/summons.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

using ruins_path::ruins;
constexpr int16_t chest_type = 2, campfire_type = 29, healing_draught = 160, chief_type = 35;

class RuinsRoute : public demo_world::fixture {
protected:
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
    }

    // Two companions beside the main character, as the town gives them.
    static void add_companions()
    {
        const int16_t types[2] = {2, 12};
        for (int i = 0; i < 2; ++i) {
            char_record& c = test_chars::place_live_char(1 + i, types[i]);
            load_creature_from_type(true, c);
            copy_creature_type_abilities(c);
            c.party_state = party_state_in_party;
            c.char_id = static_cast<int16_t>(4 + 2 * i);
        }
    }

    // The party of three at the ruins' entry, the whole party selected and
    // the ruins' creatures held friendly (the walks here are about the way,
    // not the fights).
    static void enter_ruins_in_peace()
    {
        add_companions();
        ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
        select_whole_party(false);
        hold_creatures_friendly();
    }

    // The ruins' bandit chief, where zone entry put him (-1 when he is not
    // there).
    static int ruins_chief()
    {
        for (int c = party_slot_count; c < char_count; ++c)
            if (char_in_play(c) && chars[c].type == chief_type)
                return c;
        return -1;
    }

    // The zone's creatures held still and friendly.
    static void hold_creatures_friendly()
    {
        for (int c = party_slot_count; c < char_count; ++c) {
            if (chars[c].type < 0)
                continue;
            chars[c].attitude = 2;
            free_script_instance(creature_scripts[c]);
        }
    }
};

TEST_F(RuinsRoute, ThePartyWalksTheDirtPathFromTheWestRoadToTheFarHallsLever)
{
    ASSERT_NO_FATAL_FAILURE(enter_ruins_in_peace());
    demo_world::frames_for(1000);
    const cell_point start{chars[0].pos.x / 256, chars[0].pos.y / 256};
    ASSERT_TRUE(ruins_path::is_floor(start.x, start.y, "Dirt Path")) << "set down on the road";

    const int lever = ruins_path::sealing_lever();
    ASSERT_GE(lever, 0);
    const std::vector<cell_point> path = ruins_path::path_to_the_lever();
    ASSERT_FALSE(path.empty()) << "the path does not lead from the road to the lever";
    EXPECT_GE(path.size(), 80u) << "the length of the walk";

    // The dirt leads there and nowhere else: every cell of it lies beside
    // the way to the lever, or west of where the party is set down.
    std::string astray;
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y)
            if (ruins_path::is_floor(x, y, "Dirt Path") && x > start.x &&
                std::none_of(path.begin(), path.end(),
                             [&](const cell_point& p) { return max_axis_distance(p.x, p.y, x, y) <= 2; }))
                astray += " " + std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(astray, "") << "dirt off the way to the far hall";

    // Where the campfires rest the party: the path's cells in their areas,
    // one half way along, the other after the path's last fight, out of the
    // reach (eight cells) of the chief who waits further on.
    const std::vector<size_t> rests = ruins_path::resting_places(path);
    ASSERT_EQ(rests.size(), 2u) << "the resting places the path passes";
    EXPECT_GT(rests[0], path.size() / 4);
    EXPECT_LT(rests[0], path.size() * 3 / 4);
    EXPECT_GT(rests[1], path.size() * 3 / 4);
    const int chief = ruins_chief();
    ASSERT_GE(chief, 0);
    const cell_point chief_at{chars[chief].pos.x / 256, chars[chief].pos.y / 256};
    EXPECT_GT(max_axis_distance(path[rests[1]].x, path[rests[1]].y, chief_at.x, chief_at.y), 8);
    size_t chief_met = path.size();
    for (size_t k = 0; k < path.size() && chief_met == path.size(); ++k)
        if (max_axis_distance(path[k].x, path[k].y, chief_at.x, chief_at.y) <= 8)
            chief_met = k;
    EXPECT_LT(rests[1], chief_met) << "the last rest comes before the chief";
    // A campfire is where the party rests: each in the ruins stands by a
    // resting place the path passes (other fires are braziers).
    int campfires = 0;
    for (const zone_object& o : zone_objects) {
        if (o.type != campfire_type)
            continue;
        ++campfires;
        const cell_point c{o.pos.world_area.left / 256, o.pos.world_area.top / 256};
        EXPECT_TRUE(std::any_of(rests.begin(), rests.end(), [&](size_t k) {
            return max_axis_distance(path[k].x, path[k].y, c.x, c.y) <= 3;
        })) << "a campfire at " << c.x << "," << c.y << " where the party does not rest";
        // Whichever side of the fire the party stands, it rests there.
        const layer_map& m = current_zone_data.layers[0];
        for (int x = c.x - 1; x <= c.x + 1; ++x)
            for (int y = c.y - 1; y <= c.y + 1; ++y) {
                if ((x == c.x && y == c.y) || !ruins_path::open(x, y))
                    continue;
                bool rests_here = false;
                for (int i = 0; i < area_rect_count; ++i)
                    rests_here = rests_here || (m.area_ids[i] == ruins_path::rest_area && x >= m.area_rects[i].left &&
                                                x <= m.area_rects[i].right && y >= m.area_rects[i].top &&
                                                y <= m.area_rects[i].bottom);
                EXPECT_TRUE(rests_here) << "no rest at " << x << "," << y << " beside the campfire";
            }
    }
    EXPECT_EQ(campfires, 2);

    // A little before each campfire the party is worn out; past it, whole.
    size_t worn = 0, rested = 0;
    ruins_path::walk_hooks hooks;
    hooks.before_click = [&](size_t at) {
        if (worn == rested && worn < rests.size() && at + 8 >= rests[worn]) {
            for (int s = 0; s < 3; ++s) {
                chars[s].health = static_cast<int16_t>(chars[s].max_health / 2);
                chars[s].vitality = 0;
            }
            ++worn;
        }
        if (worn > rested && at > rests[rested] + 1) {
            for (int s = 0; s < 3; ++s) {
                EXPECT_EQ(chars[s].health, chars[s].max_health) << chars[s].name << " rested by the campfire";
                EXPECT_EQ(chars[s].vitality, chars[s].max_vitality) << chars[s].name << " rested by the campfire";
            }
            ++rested;
        }
    };
    hooks.fight = [](size_t) { FAIL() << "a fight among friends"; };
    ASSERT_NO_FATAL_FAILURE(ruins_path::walk(path, hooks));
    EXPECT_EQ(worn, rests.size());
    EXPECT_EQ(rested, rests.size());

    // Chests beside the path hold healing draughts to find.
    int draughts = 0;
    for (const zone_object& o : zone_objects) {
        if (o.type != chest_type)
            continue;
        const cell_point c{o.pos.world_area.left / 256, o.pos.world_area.top / 256};
        if (std::none_of(path.begin(), path.end(),
                         [&](const cell_point& p) { return max_axis_distance(p.x, p.y, c.x, c.y) <= 3; }))
            continue;
        for (const item_instance& f : floor_items)
            if (item_exists(f) && f.type == healing_draught && (f.flags & 2) != 0 &&
                rects_overlap32(f.pos.world_area, o.pos.world_area))
                draughts += std::max<int>(f.amount, 1);
    }
    EXPECT_GE(draughts, 4) << "healing draughts in the chests beside the path";

    // The lever, with the chief fallen, finishes the campaign.
    set_flag(35, 0, 1);
    arrive_at_object(0, lever);
    demo_world::frames_for(10000, [] { return get_sdf(100, 15) != 0 || chars[0].action_kind == 0; });
    EXPECT_EQ(get_sdf(100, 15), 1) << "the campaign finished: " << notice_text;
}

// The sealing lever, with the chief fallen, clicked while the leader lies
// stunned: the companion who acts then walks up to it and pulls it, though
// the leader wakes while it walks and acts from then on.
TEST_F(RuinsRoute, TheOneSentToTheLeverPullsItThoughTheLeaderWakesOnTheWay)
{
    struct Case {
        const char* where;
        int32_t dx, dy;  // from the lever's corner, in world units
    };
    for (const Case& k : {Case{"below", 256, 128}, Case{"farther off", 512, 384}}) {
        SCOPED_TRACE(k.where);
        new_world();
        game_mode = game_mode_exploring;
        ASSERT_NO_FATAL_FAILURE(enter_ruins_in_peace());
        const int lever = ruins_path::sealing_lever();
        ASSERT_GE(lever, 0);
        const world_rect at = zone_objects[lever].pos.world_area;
        place_party_in_zone(0, 0, at.left + k.dx, at.top + k.dy);
        set_flag(35, 0, 1);
        demo_world::frames_for(300);
        ASSERT_GT(rect_gap(chars[1].pos.world_area, at), 64) << "the companion stands off the lever";

        damage_char(0, 30000, 0, false);
        demo_world::frames_for(3000, [] { return chars[0].health < 0; });
        ASSERT_LT(chars[0].health, 0) << "the leader lies stunned";
        ASSERT_EQ(first_active_party_member(), 1);
        arrive_at_object(1, lever);
        ASSERT_EQ(chars[1].selection_target, 1000 + lever) << "the companion walks up to the lever: " << notice_text;
        demo_world::frames_for(100);
        revive_char(50);
        ASSERT_EQ(first_active_party_member(), 0) << "the leader is awake";
        demo_world::frames_for(10000, [] { return get_sdf(100, 15) != 0; });
        EXPECT_EQ(get_sdf(100, 15), 1) << "the lever pulled: " << notice_text;
        EXPECT_EQ(chars[1].action_kind, 0);
    }
}

// A far walk sets off toward the waypoint seen from where the walker
// stands, whichever point of its box that is seen from: in the ruins' woods
// a trunk beside the walker hides from its box's middle or from its corner
// the waypoint the other sees.
TEST_F(RuinsRoute, AFarWalkSetsOffFromWhereverTheWalkerStands)
{
    ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
    hold_creatures_friendly();
    struct Case {
        int32_t from_x, from_y, to_x, to_y;  // the walker's corner, in world units
    };
    const Case cases[] = {
        // The waypoint is seen from the box's middle only.
        {23744, 18048, 20096, 15552},
        {2496, 9024, 5504, 11136},
        {16064, 12672, 11008, 14016},
        {21696, 3456, 17600, 6848},
        {10048, 12736, 8128, 18304},
        // From its corner only.
        {5056, 17152, 1664, 12992},
        {9472, 5056, 3968, 3904},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from_x) + "," + std::to_string(k.from_y) + " to " + std::to_string(k.to_x) +
                     "," + std::to_string(k.to_y));
        fade_or_place_char(0, 0, k.from_x, k.from_y);
        ASSERT_EQ(chars[0].pos.x, k.from_x);
        ASSERT_EQ(chars[0].pos.y, k.from_y);
        const bool set_off = start_creature_move_to(0, false, 1, true, -1, k.to_x, k.to_y);
        EXPECT_TRUE(set_off) << notice_text;
        if (!set_off)
            continue;
        demo_world::frames_for(60000, [] { return chars[0].action_kind == 0; });
        EXPECT_LE(max_axis_distance(chars[0].pos.x, chars[0].pos.y, k.to_x, k.to_y), 64) << "got there";
    }
}

// A fight on the path is the fight the party sees: a foe of the forest off
// the path (more than a few cells from it) has no sight line to the ground
// beside the path that it could fight from. A sight line shorter than 16
// cells would let it join a fight there unseen (in combat a creature takes
// on whatever it can see within 16 cells, lit or not, and keeps combat going
// while it is in sight).
TEST_F(RuinsRoute, NoFoeOffThePathSeesTheGroundBesideIt)
{
    add_companions();
    ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
    const std::vector<cell_point> path = ruins_path::path_to_the_lever();
    ASSERT_FALSE(path.empty());
    std::vector<cell_point> beside;  // the cells within two of the path
    std::vector<bool> marked(zone_cells * zone_cells, false);
    for (const cell_point& p : path)
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const cell_point c{p.x + dx, p.y + dy};
                if (ruins_path::open(c.x, c.y) && !marked[c.x * zone_cells + c.y]) {
                    marked[c.x * zone_cells + c.y] = true;
                    beside.push_back(c);
                }
            }
    int off_path = 0;
    for (int c = party_slot_count; c < char_count; ++c) {
        if (!char_in_play(c) || chars[c].attitude < 10)
            continue;
        const world_rect& a = chars[c].pos.world_area;
        const cell_point at{(a.left + a.right) / 2 / 256, (a.top + a.bottom) / 2 / 256};
        if (std::any_of(path.begin(), path.end(),
                        [&](const cell_point& p) { return max_axis_distance(p.x, p.y, at.x, at.y) <= 6; }))
            continue;
        ++off_path;
        for (const cell_point& b : beside) {
            if (!segment_blocked(0, line_sight, 0, 0, (a.left + a.right) / 2, (a.top + a.bottom) / 2,
                                 b.x * 256 + 128, b.y * 256 + 128)) {
                ADD_FAILURE() << chars[c].name << " at " << at.x << "," << at.y << " sees " << b.x << "," << b.y
                              << " beside the path";
                break;
            }
        }
    }
    EXPECT_GE(off_path, 40) << "the forest's foes";
}

} // namespace

namespace {

// A walk up to the lever that cannot go on, its way shut while it walks
// (six bandits come to stand in the far hall's doorway), is
// given up with a word in the notice line, and the use is dropped: the one
// sent does not stand idle with the lever still its target.
TEST_F(RuinsRoute, AWalkToTheLeverThatCannotGoOnSaysSo)
{
    add_companions();
    ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
    hold_creatures_friendly();
    const int lever = ruins_path::sealing_lever();
    ASSERT_GE(lever, 0);
    const world_rect at = zone_objects[lever].pos.world_area;
    place_party_in_zone(0, 0, at.left - 3 * 256, at.top + 6 * 256);
    clear_selection();
    add_to_selection(0);
    demo_world::frames_for(300);
    const cell_point from{chars[0].pos.x / 256, chars[0].pos.y / 256};
    ASSERT_FALSE(ruins_path::is_floor(from.x, from.y, "Cobbles")) << "outside the hall";

    notice_text[0] = '\0';
    arrive_at_object(0, lever);
    ASSERT_EQ(chars[0].selection_target, 1000 + lever) << notice_text;
    ASSERT_NE(chars[0].action_kind, 0);
    demo_world::frames_for(3);
    // The doorway in the hall's south wall, three cells wide, filled.
    int filled = 0;
    for (int slot = char_count - 1; slot >= party_slot_count && filled < 6; --slot) {
        if (chars[slot].type >= 0)
            continue;
        const int32_t x = at.left - 256 + filled * 128, y = at.top + 4 * 256;
        ASSERT_TRUE(place_new_creature(0, 32, slot, 2, x, y)) << x << "," << y;
        free_script_instance(creature_scripts[slot]);
        ++filled;
    }
    rebuild_pass_maps(world_rect{at.top, at.left - 1024, at.bottom + 2048, at.right + 1024});
    demo_world::frames_for(20000, [] { return chars[0].action_kind == 0; });
    EXPECT_EQ(chars[0].action_kind, 0);
    EXPECT_EQ(get_sdf(100, 15), 0) << "the lever not reached";
    EXPECT_EQ(chars[0].selection_target, -1) << "the use dropped";
    EXPECT_STREQ(notice_text, "Move: Your route is blocked.");
}

} // namespace

namespace {

// A far walk along the dirt path keeps to it: the party on a cell of the
// path, a click on a cell of it more than ten cells on, and nobody strays
// more than a few cells from the path on the way (the net of waypoints a far
// walk goes over follows the path).
TEST_F(RuinsRoute, AFarWalkAlongThePathKeepsToIt)
{
    ASSERT_NO_FATAL_FAILURE(enter_ruins_in_peace());
    const std::vector<cell_point> path = ruins_path::path_to_the_lever();
    ASSERT_GE(path.size(), 80u);
    const auto off_path = [&](int s) {
        const world_rect& a = chars[s].pos.world_area;
        const int x = (a.left + a.right) / 2 / 256, y = (a.top + a.bottom) / 2 / 256;
        int best = 1 << 20;
        for (const cell_point& p : path)
            best = std::min<int>(best, max_axis_distance(p.x, p.y, x, y));
        return best;
    };
    int walks = 0;
    for (size_t i = 0; i + 12 < path.size(); i += 9) {
        size_t j = i + 12;
        while (j < path.size() && max_axis_distance(path[i].x, path[i].y, path[j].x, path[j].y) <= 10)
            ++j;
        if (j >= path.size() || j > i + 20)
            continue;
        SCOPED_TRACE(std::to_string(path[i].x) + "," + std::to_string(path[i].y) + " to " +
                     std::to_string(path[j].x) + "," + std::to_string(path[j].y));
        place_party_in_zone(0, 0, path[i].x * 256 + 64, path[i].y * 256 + 64);
        demo_world::frames_for(200);
        order_move_to(path[j].x * 256 + 128, path[j].y * 256 + 128);
        ASSERT_NE(chars[0].action_kind, 0) << notice_text;
        ++walks;
        int worst = 0;
        demo_world::frames_for(30000, [&] {
            for (int s = 0; s < 3; ++s)
                worst = std::max(worst, off_path(s));
            return chars[0].action_kind == 0 && chars[1].action_kind == 0 && chars[2].action_kind == 0;
        });
        EXPECT_LE(worst, 3) << "strayed from the path";
    }
    EXPECT_GE(walks, 6);
}

// The chief is met where the player sees the fight: he waits out in the
// open beside the path, not in the far hall, and the path's first cell he
// sees within his reach (he takes on a foe he sees within eight cells),
// where the party's leader stands when he comes at it, and the cells of
// the path just behind it and ahead, where the others stand, have no wall
// or tree on the cell south, east or south-east of them,
// which the view draws over whoever stands there. (Waiting in the far hall
// he first saw the party through its door, beside the hall's west wall,
// which hid the whole fight.)
TEST_F(RuinsRoute, TheChiefIsMetWhereThePathIsInView)
{
    add_companions();
    ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
    const std::vector<cell_point> path = ruins_path::path_to_the_lever();
    ASSERT_FALSE(path.empty());
    const int chief = ruins_chief();
    ASSERT_GE(chief, 0);
    const world_rect& a = chars[chief].pos.world_area;
    const int32_t cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    const cell_point at{cx / 256, cy / 256};
    EXPECT_FALSE(ruins_path::is_floor(at.x, at.y, "Cobbles")) << "the chief waits in a hall";

    size_t met = path.size();
    for (size_t k = 0; k < path.size() && met == path.size(); ++k) {
        const int32_t px = path[k].x * 256 + 128, py = path[k].y * 256 + 128;
        if (dist(cx, cy, px, py) <= 8 * 256 && !segment_blocked(0, line_sight, 0, 0, cx, cy, px, py))
            met = k;
    }
    ASSERT_LT(met, path.size()) << "the chief never sees the path";
    const layer_map& m = current_zone_data.layers[0];
    const auto hides = [&](int x, int y) {
        const int16_t t = m.terrain[x][y];
        return (t >= 1 && t <= 70) ||  // a wall
               (t >= 71 && t < terrain_type_count && terrain_types[t].tr_blockage_type1 != 0);  // a tree
    };
    // The leader there, the others a few steps behind it on the path.
    std::string hidden;
    for (size_t k = met > 6 ? met - 6 : 0; k < path.size() && k <= met + 3; ++k)
        if (hides(path[k].x + 1, path[k].y) || hides(path[k].x, path[k].y + 1) || hides(path[k].x + 1, path[k].y + 1))
            hidden += " " + std::to_string(path[k].x) + "," + std::to_string(path[k].y);
    EXPECT_EQ(hidden, "") << "where the chief meets the party, by " << path[met].x << "," << path[met].y;
}

// The far hall's lever clicked from the path outside the hall's west wall:
// the walk goes round by the path to it.
TEST_F(RuinsRoute, TheLeverIsReachedFromThePathBesideTheFarHall)
{
    for (const cell_point from : {cell_point{92, 96}, cell_point{88, 93}}) {
        SCOPED_TRACE(std::to_string(from.x) + "," + std::to_string(from.y));
        new_world();
        game_mode = game_mode_exploring;
        ASSERT_NO_FATAL_FAILURE(enter_ruins_in_peace());
        const int lever = ruins_path::sealing_lever();
        ASSERT_GE(lever, 0);
        place_party_in_zone(0, 0, from.x * 256 + 64, from.y * 256 + 64);
        set_flag(35, 0, 1);
        demo_world::frames_for(300);
        notice_text[0] = '\0';
        arrive_at_object(0, lever);
        ASSERT_EQ(chars[0].selection_target, 1000 + lever) << notice_text;
        demo_world::frames_for(20000, [] { return get_sdf(100, 15) != 0 || chars[0].action_kind == 0; });
        EXPECT_EQ(get_sdf(100, 15), 1) << "the lever pulled: " << notice_text << " stopped at "
                                       << chars[0].pos.x / 256 << "," << chars[0].pos.y / 256;
    }
}

} // namespace
