// The demo world's objects and floor items, laid out as zone entry lays
// them, and every object kind and item path played on the real data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/char_queries.h"
#include "world/combat_rounds.h"
#include "world/creature_ai.h"
#include "world/game_modes.h"
#include "world/data_folder.h"
#include "world/definitions.h"
#include "world/file_names.h"
#include "world/floor_items.h"
#include "world/item_description.h"
#include "world/geometry.h"
#include "world/item_selling.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

constexpr int town = 0;
constexpr int wilds = 3;
constexpr int ruins = 4;

class DemoObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    }

    void TearDown() override
    {
        recorder_.reset();
        free_all_scripts();
        scen_data_loaded = 0;
        forget_folder_listings();
        set_data_folder("Kelmor Files");
    }

    // The zone's objects and floor items as a first entry lays them, with
    // the objects' scripts started.
    static void enter(int zone)
    {
        ASSERT_TRUE(read_zone_block(zone) == scenario_read::ok);
        world.current_zone_index = static_cast<uint16_t>(zone);
        world.current_layer = 0;
        for (zone_object& o : zone_objects)
            object_reset(o);
        construct_floor_items();
        place_zone_items();
        create_zone_objects();
        for (int i = 0; i < zone_object_count; ++i)
            if (zone_objects[i].type >= 0 && zone_objects[i].state == 0)
                create_object_ai(i);
    }

    // The first object in play of the type, or -1.
    static int first_of(int type)
    {
        for (const zone_object& o : zone_objects)
            if (o.type == type)
                return o.index;
        return -1;
    }

    // The first floor item of the type, or -1.
    static int item_of(int type)
    {
        for (int i = 0; i < floor_item_count; ++i)
            if (floor_items[i].type == type)
                return i;
        return -1;
    }

    // The party: one member in slot 0, standing at the cell.
    static char_record& party_at(int cell_x, int cell_y)
    {
        char_record& c = test_chars::place_live_char(0, 1, cell_x * 256 + 128, cell_y * 256 + 128);
        c.party_state = party_state_in_party;
        return c;
    }

    // n items of the type in the leader's pack.
    static void carry(int type, int n)
    {
        item_instance& it = chars[0].items[20 + type % 10];
        init_item_instance(it);
        it.type = static_cast<int16_t>(type);
        it.amount = static_cast<int16_t>(n);
    }

    // The object of the type at the cell, or -1.
    static int object_at_cell(int type, int x, int y)
    {
        for (const zone_object& o : zone_objects)
            if (o.type == type && o.pos.world_area.left == x * 256 && o.pos.world_area.top == y * 256)
                return o.index;
        return -1;
    }

    std::optional<test_presentation::recorder> recorder_;

    static int count_objects()
    {
        int n = 0;
        for (const zone_object& o : zone_objects)
            n += o.type >= 0;
        return n;
    }

    static int count_items()
    {
        int n = 0;
        for (item_instance& f : floor_items)
            n += item_exists(f);
        return n;
    }
};

TEST_F(DemoObjects, EveryPlacementIsLaidDownAndEveryScriptStarts)
{
    for (int zone : {town, wilds, ruins}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        reset_message_log();
        enter(zone);
        int placed_objects = 0, placed_items = 0;
        for (const object_placement& p : current_zone_data.objects)
            placed_objects += p.object_type >= 0;
        for (const item_placement& p : current_zone_data.items)
            placed_items += p.item_type >= 0;
        EXPECT_EQ(count_objects(), placed_objects);
        EXPECT_EQ(count_items(), placed_items);
        for (item_instance& f : floor_items) {
            if (!item_exists(f))
                continue;
            const int k = static_cast<int>(&f - floor_items);
            EXPECT_EQ(f.pos.x, current_zone_data.items[k].x & ~63) << "every item lies on its own spot";
            EXPECT_EQ(f.pos.y, current_zone_data.items[k].y & ~63);
        }
        for (const zone_object& o : zone_objects) {
            if (o.type < 0)
                continue;
            EXPECT_NE(object_scripts[o.index], nullptr) << o.name;
            EXPECT_STREQ(o.name, current_zone_data.objects[o.index].script_name);
        }
        EXPECT_TRUE(test_log::lines().empty()) << test_log::last_line();
    }
}

TEST_F(DemoObjects, TheRuinsAreTheLargeZone)
{
    enter(ruins);
    const layer_map& m = current_zone_data.layers[0];
    EXPECT_EQ(m.bounds.right, 127);
    EXPECT_EQ(m.bounds.bottom, 127);
    EXPECT_NE(m.darkness, 0);
    int creatures = 0, dark = 0;
    for (const creature_placement& p : current_zone_data.creatures)
        creatures += p.creature_type >= 0;
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y)
            dark += m.light[x][y] == 0 && m.terrain[x][y] == 0;
    EXPECT_NEAR(creatures, 60, 5);
    EXPECT_EQ(count_objects(), 200);
    EXPECT_EQ(count_items(), 400);
    EXPECT_GT(dark, 1000) << "dark forest to walk through";
}

TEST_F(DemoObjects, DoorsOpenWhenBrokenAndChestsKeepBlocking)
{
    enter(town);
    const int door = first_of(0);
    const int chest = first_of(2);
    ASSERT_GE(door, 0);
    ASSERT_GE(chest, 0);
    EXPECT_EQ(zone_objects[door].blockage, 1);
    EXPECT_EQ(object_behaviour_kind(zone_objects[door]), 1);
    kill_object(door, 0);
    kill_object(chest, 0);
    EXPECT_EQ(zone_objects[door].blockage, 0);
    EXPECT_EQ(zone_objects[chest].blockage, 1);
    EXPECT_TRUE(destroyed_object_bit(world, town, door));

    // Entering again, the broken door stays broken.
    enter(town);
    EXPECT_EQ(zone_objects[door].state, 1);
    EXPECT_EQ(zone_objects[chest].state, 1);
}

TEST_F(DemoObjects, DoorsChestsAndLeversAreTheUsableKinds)
{
    // A click uses an object only when its type's object kind is 10 to 19.
    for (int type : {0, 1, 2, 4})
        EXPECT_EQ(object_types[type].ob_object_type / 10, 1) << object_types[type].ob_name;
    EXPECT_EQ(object_types[0].ob_object_type % 10, 1) << "doors";
    EXPECT_EQ(object_types[2].ob_object_type % 10, 2) << "chests";
}

TEST_F(DemoObjects, ADoorOpensAndShutsWhenUsed)
{
    enter(town);
    const int door = object_at_cell(0, 8, 10);
    ASSERT_GE(door, 0);
    const zone_object& o = zone_objects[door];
    struct step {
        int blockage, icon;
        const char* notice;
    };
    const step steps[] = {{0, 1, "The door swings open."}, {1, 0, "The door swings shut."},
                          {0, 1, "The door swings open."}};
    for (const step& s : steps) {
        ASSERT_TRUE(run_object_script_state(door, state_use));
        EXPECT_EQ(o.blockage, s.blockage);
        EXPECT_EQ(o.icon, s.icon);
        EXPECT_STREQ(notice_text, s.notice);
    }
    // Someone in the doorway keeps it open.
    char_record& c = party_at(8, 10);
    map_position_init(c.pos, o.pos.world_area.left + 64, o.pos.world_area.top + 64, 128, 128);
    ASSERT_TRUE(run_object_script_state(door, state_use));
    EXPECT_EQ(o.blockage, 0);
    EXPECT_STREQ(notice_text, "Someone is standing in the doorway.");
    EXPECT_TRUE(test_log::lines().empty()) << test_log::last_line();
}

// A pulled lever shows it: the handle down (its last picture), and up again
// (its first) at the next pull.
TEST_F(DemoObjects, ALeverSwingsOverAndBackWhenPulled)
{
    for (int zone : {town, ruins}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        enter(zone);
        int lever = -1;
        for (const zone_object& o : zone_objects)
            if (o.type == 4 && std::strcmp(o.name, "lever") == 0 && lever < 0)
                lever = o.index;
        ASSERT_GE(lever, 0);
        const zone_object& o = zone_objects[lever];
        EXPECT_EQ(o.icon, 16) << "up to begin with";
        struct step {
            int icon;
            const char* notice;
        };
        const step steps[] = {
            {19, "The lever clanks over."}, {16, "The lever clanks back."}, {19, "The lever clanks over."}};
        for (const step& s : steps) {
            ASSERT_TRUE(run_object_script_state(lever, state_use));
            EXPECT_EQ(o.icon, s.icon);
            EXPECT_STREQ(notice_text, s.notice);
        }
        EXPECT_TRUE(test_log::lines().empty()) << test_log::last_line();
    }
}

TEST_F(DemoObjects, TheStoreroomDoorOpensWithItsKeyOrWithPicks)
{
    recorder_.emplace();
    recorder_->install();
    enter(town);
    const int door = object_at_cell(1, 30, 10);
    ASSERT_GE(door, 0);
    const zone_object& o = zone_objects[door];
    EXPECT_EQ(o.tool_difficulty, 3);
    party_at(30, 12);

    // Neither key nor picks: it stays shut.
    ASSERT_TRUE(run_object_script_state(door, state_use));
    EXPECT_EQ(o.blockage, 1);
    EXPECT_STREQ(notice_text, "The door is locked. You need its key, or lockpicks.");
    EXPECT_TRUE(test_presentation::current().screens.empty());

    // Three picks: the lock's question opens; its OK spends them and runs
    // the tools state, which opens the lock and the door.
    carry(20, 3);
    ASSERT_TRUE(run_object_script_state(door, state_use));
    EXPECT_EQ(o.blockage, 1);
    ASSERT_EQ(test_presentation::current().screens.size(), 1u);
    EXPECT_EQ(test_presentation::current().screens[0], "query 2 " + std::to_string(door) + " The door is locked.");
    EXPECT_EQ(get_obj_num_tools_needed(door), 3);
    ASSERT_TRUE(run_object_script_state(door, 103));
    EXPECT_EQ(o.blockage, 0);
    EXPECT_EQ(o.icon, 3);
    EXPECT_EQ(o.tool_difficulty, 0);
    EXPECT_EQ(get_sdf(20, 1), 1);
    EXPECT_TRUE(test_log::lines().empty()) << test_log::last_line();

    // Entering again, the lock is open: a click opens the door.
    enter(town);
    EXPECT_EQ(zone_objects[door].tool_difficulty, 0);
    ASSERT_TRUE(run_object_script_state(door, state_use));
    EXPECT_EQ(zone_objects[door].blockage, 0);
    EXPECT_STREQ(notice_text, "The door swings open.");
}

TEST_F(DemoObjects, TheStoreroomKeyOpensTheLockAtOnce)
{
    enter(town);
    const int door = object_at_cell(1, 30, 10);
    ASSERT_GE(door, 0);
    party_at(30, 12);
    carry(21, 1);
    ASSERT_TRUE(run_object_script_state(door, state_use));
    EXPECT_EQ(zone_objects[door].blockage, 0);
    EXPECT_EQ(zone_objects[door].tool_difficulty, 0);
    EXPECT_EQ(get_sdf(20, 1), 1);
    EXPECT_STREQ(notice_text, "The door swings open.");
    EXPECT_EQ(num_of_item(21), 1) << "the key is kept";

    // The key lies within a short walk of where a new party starts (the
    // east gate's entry spot).
    const int key = item_of(21);
    ASSERT_GE(key, 0);
    const cell_point start = current_zone_data.entry_points[1];
    EXPECT_LE(max_axis_distance(floor_items[key].pos.x / 256, floor_items[key].pos.y / 256, start.x, start.y), 6);
}

// The demo's doors block sight while shut: a foe in Hobb's storeroom and
// the party outside its locked iron door do not see each other, and no
// fight starts, however near; the door itself stays in the party's view.
// Opened with its key, the door lets them see each other, and the foe
// attacks.
TEST_F(DemoObjects, AShutDoorHidesTheFoeBehindItUntilItIsOpened)
{
    for (int type : {0, 1})
        EXPECT_EQ(object_types[type].ob_blockage_type, blockage_both) << object_types[type].ob_name;
    enter(town);
    clear_collision_data();
    rebuild_blockers(whole_map_rect);
    const int door = object_at_cell(1, 30, 10);
    ASSERT_GE(door, 0);
    char_record& party = party_at(30, 12);
    map_position_init(party.pos, 30 * 256 + 64, 12 * 256 + 64, 128, 128);
    char_record& foe = test_chars::place_live_char(8, 32, 30 * 256 + 64, 7 * 256 + 64);   // a road bandit
    load_creature_from_type(true, foe);
    map_position_init(foe.pos, 30 * 256 + 64, 7 * 256 + 64, 128, 128);
    foe.attitude = 10;
    foe.aggression = 12;
    rebuild_pass_maps(whole_map_rect);
    game_mode = game_mode_exploring;

    struct look {
        const char* door;
        bool seen;
    };
    for (const look& l : {look{"shut", false}, look{"open", true}}) {
        SCOPED_TRACE(l.door);
        if (l.seen) {
            carry(21, 1);
            ASSERT_TRUE(run_object_script_state(door, state_use));
            ASSERT_EQ(zone_objects[door].blockage, 0) << notice_text;
        }
        compute_party_view();
        EXPECT_TRUE(object_seen_by_party(false, zone_objects[door])) << "the door itself";
        EXPECT_EQ(can_see_char(8, 0), l.seen);
        EXPECT_EQ(can_see_char(0, 8), l.seen);
        EXPECT_EQ(tile_visibility(30, 7) > 0, l.seen) << "the storeroom's inside";
        for (int turn = 0; turn < 3; ++turn)
            do_attack(8);
        EXPECT_EQ(game_mode == game_mode_combat, l.seen) << "the foe attacks";
    }
}

TEST_F(DemoObjects, EveryChestHoldsTheHiddenItemsOnItsCell)
{
    for (int zone : {town, wilds, ruins}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        enter(zone);
        int chests = 0;
        for (const zone_object& o : zone_objects) {
            if (o.type != 2)
                continue;
            ++chests;
            int held = 0;
            for (item_instance& f : floor_items)
                held += item_exists(f) && (f.flags & 2) != 0 && f.pos.world_area.left >= o.pos.world_area.left &&
                        f.pos.world_area.right <= o.pos.world_area.right &&
                        f.pos.world_area.top >= o.pos.world_area.top &&
                        f.pos.world_area.bottom <= o.pos.world_area.bottom;
            EXPECT_GE(held, 1) << "the chest at " << o.pos.world_area.left / 256 << "," << o.pos.world_area.top / 256;
        }
        EXPECT_GE(chests, 1);
    }
}

// The view looks from the south-east: a wall or a tree on the cell south,
// east or south-east of another is drawn after it, over what stands there.
bool stands_in_front(const layer_map& m, int x, int y, bool (*kind)(int terrain))
{
    const int in_front[3][2] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    for (const auto& c : in_front)
        if (c[0] < zone_cells && c[1] < zone_cells && kind(m.terrain[c[0]][c[1]]))
            return true;
    return false;
}

bool is_wall(int terrain) { return terrain >= 1 && terrain <= 70; }  // the wall numbers

// A tree (or a rock) drawn from its own template that stands in the way.
bool is_tree(int terrain)
{
    return terrain >= 71 && terrain < terrain_type_count && terrain_types[terrain].tr_blockage_type1 != 0;
}

struct placed_creature {
    int16_t type;
    cell_point cell;
};

// The zone's creatures where zone entry puts them (the hidden ones where
// they come when called).
std::vector<placed_creature> placed_creatures()
{
    std::vector<placed_creature> out;
    for (const creature_placement& p : current_zone_data.creatures)
        if (p.creature_type >= 0)
            out.push_back(placed_creature{p.creature_type, cell_point{p.x / 256, p.y / 256}});
    return out;
}

bool is_foe(const placed_creature& c) { return creature_types[c.type].cr_default_attitude >= 10; }

// Where a foe fights: the open cells (a walker may stand on them) within two
// of where it stands that a walk from there reaches inside that square.
// Needs the zone's blockers built.
std::vector<cell_point> fighting_ground(cell_point start)
{
    const auto open = [](int x, int y) {
        return x >= 0 && y >= 0 && x < zone_cells && y < zone_cells &&
               rect_is_clear(nullptr, 0, world_rect{y * 256 + 64, x * 256 + 64, y * 256 + 192, x * 256 + 192});
    };
    std::vector<cell_point> ground{start};
    for (size_t i = 0; i < ground.size(); ++i)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const cell_point n{ground[i].x + dx, ground[i].y + dy};
                if (max_axis_distance(n.x, n.y, start.x, start.y) > 2 || !open(n.x, n.y))
                    continue;
                if (std::none_of(ground.begin(), ground.end(), [&](const cell_point& g) { return g.x == n.x && g.y == n.y; }))
                    ground.push_back(n);
            }
    return ground;
}

std::string cell_text(cell_point c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

// A wall on the cell south, east or south-east of a chest, a lever or a
// creature hides it, so that the player can neither see it nor find it to
// click; a foe moves about where it fights, and no wall stands in front of
// those cells either (the Thornwood captain's walled corner showed only the
// orange marks of his cells, the ruins' chief fought behind a wall's end).
TEST_F(DemoObjects, NoWallStandsInFrontOfAChestLeverOrCreature)
{
    for (int zone : {town, wilds, ruins}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        enter(zone);
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
        const layer_map& m = current_zone_data.layers[0];
        std::string hidden;
        int looked_at = 0, creatures = 0;
        for (const zone_object& o : zone_objects) {
            if (o.type != 2 && o.type != 4)
                continue;
            ++looked_at;
            const cell_point c{o.pos.world_area.left / 256, o.pos.world_area.top / 256};
            if (stands_in_front(m, c.x, c.y, is_wall))
                hidden += " " + std::string(o.name) + " " + cell_text(c);
        }
        for (const placed_creature& p : placed_creatures()) {
            ++creatures;
            const std::vector<cell_point> cells = is_foe(p) ? fighting_ground(p.cell) : std::vector<cell_point>{p.cell};
            for (const cell_point& c : cells)
                if (stands_in_front(m, c.x, c.y, is_wall)) {
                    hidden += " " + std::string(creature_types[p.type].cr_name) + " of " + cell_text(p.cell) + " at " +
                              cell_text(c);
                    break;
                }
        }
        EXPECT_GE(looked_at, 2);
        EXPECT_GE(creatures, 9);
        EXPECT_EQ(hidden, "") << "behind a wall";
    }
}

// Round a foe no tree's crown covers a cell it fights from (the ruins' fight
// a few steps in from the west road was drawn as the marks of the fighters
// under the crowns), and no trunk stands between it and such a cell, where
// the party beside it could not attack it ("You can only try to attack a
// foe that you can see.", as a bandit behind a trunk in Thornwood Edge).
TEST_F(DemoObjects, NoTreeHidesAFoeOrStandsBetweenItAndTheCellsItFightsFrom)
{
    int foes = 0;
    for (int zone : {wilds, ruins}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        enter(zone);
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
        const layer_map& m = current_zone_data.layers[0];
        std::string under_crowns, behind_trunks;
        for (const placed_creature& p : placed_creatures()) {
            if (!is_foe(p))
                continue;
            ++foes;
            const std::string who = " " + std::string(creature_types[p.type].cr_name) + " of " + cell_text(p.cell);
            const std::vector<cell_point> ground = fighting_ground(p.cell);
            for (const cell_point& c : ground)
                if (stands_in_front(m, c.x, c.y, is_tree)) {
                    under_crowns += who + " at " + cell_text(c);
                    break;
                }
            for (const cell_point& c : ground)
                if (segment_blocked(0, line_sight, 0, 0, p.cell.x * 256 + 128, p.cell.y * 256 + 128, c.x * 256 + 128,
                                    c.y * 256 + 128)) {
                    behind_trunks += who + " from " + cell_text(c);
                    break;
                }
        }
        EXPECT_EQ(under_crowns, "") << "a tree in front of where they fight";
        EXPECT_EQ(behind_trunks, "") << "out of sight of where they fight";
        // Thornwood Edge's foes wait on open ground: a fight there moves
        // about, and no tree stands within four cells of where one waits
        // (the bear fought half hidden behind one).
        if (zone != wilds)
            continue;
        std::string near_trees;
        for (const placed_creature& p : placed_creatures())
            for (int y = p.cell.y - 4; is_foe(p) && y <= p.cell.y + 4; ++y)
                for (int x = p.cell.x - 4; x <= p.cell.x + 4; ++x)
                    if (x >= 0 && y >= 0 && x < zone_cells && y < zone_cells && is_tree(m.terrain[x][y]))
                        near_trees += " " + std::string(creature_types[p.type].cr_name) + " of " + cell_text(p.cell) +
                                      " by " + cell_text(cell_point{x, y});
        EXPECT_EQ(near_trees, "") << "trees where Thornwood Edge's foes fight";
    }
    EXPECT_GE(foes, 50);
}

// A signpost is there to be seen: from a few steps off along the road it is
// drawn, that is its cell is in view and the party sees its rectangle.
TEST_F(DemoObjects, ASignpostIsSeenFromTheRoadBesideIt)
{
    struct look {
        int zone, sign_x, sign_y, from_x, from_y;
    };
    const look looks[] = {{town, 21, 17, 23, 19}, {wilds, 4, 21, 6, 23}};
    for (const look& l : looks) {
        SCOPED_TRACE("zone " + std::to_string(l.zone));
        enter(l.zone);
        const int sign = object_at_cell(3, l.sign_x, l.sign_y);
        ASSERT_GE(sign, 0);
        clear_collision_data();
        rebuild_blockers(whole_map_rect);
        char_record& c = party_at(l.from_x, l.from_y);
        map_position_init(c.pos, l.from_x * 256 + 64, l.from_y * 256 + 64, 128, 128);
        compute_party_view();
        ASSERT_GE(tile_visibility(l.from_x - 1, l.from_y - 1), 1) << "the road is in view";
        const zone_object& o = zone_objects[sign];
        EXPECT_GE(tile_visibility(l.sign_x, l.sign_y), 1);
        EXPECT_TRUE(rect_seen_by_party(false, o.pos.world_area));
    }
}

TEST_F(DemoObjects, LeversAreUsableAndBraziersAreLit)
{
    enter(town);
    const int lever = first_of(4);
    const int brazier = first_of(28);
    ASSERT_GE(lever, 0);
    ASSERT_GE(brazier, 0);
    EXPECT_EQ(object_kind_group(zone_objects[lever]), 1);
    EXPECT_EQ(zone_objects[lever].blockage, 0);
    EXPECT_GT(zone_objects[brazier].light_level, 0);
    EXPECT_GT(zone_objects[first_of(27)].light_level, 0) << "the forge glows too";
    run_object_animation(1, lever, 0, 80);
    EXPECT_EQ(zone_objects[lever].anim.kind, 8);
    EXPECT_TRUE(test_log::lines().empty());
}

TEST_F(DemoObjects, TheTrapOnTheTrailHurtsWhoeverStandsInIt)
{
    enter(wilds);
    const int trap = first_of(5);
    ASSERT_GE(trap, 0);
    const zone_object& o = zone_objects[trap];
    EXPECT_EQ(o.walk_damage, 2) << "set by its script";
    EXPECT_EQ(o.tool_difficulty, 6);
    EXPECT_EQ(object_walk_damage(), -1);
    char_record& c = test_chars::place_live_char(1, 1, o.pos.x, o.pos.y);
    map_position_init(c.pos, o.pos.x - 32, o.pos.y - 32, 128, 128);
    c.health = 30;
    EXPECT_EQ(object_walk_damage(), 1);
    EXPECT_LT(c.health, 30);
    EXPECT_EQ(get_obj_num_tools_needed(trap), 6) << "no skill: six tools";
}

TEST_F(DemoObjects, CoinsJunkAndWeaponsOnTheFloor)
{
    enter(town);
    test_chars::place_live_char(0, 1, 2700, 2100);
    // Loose coins sparkle out and are picked up near the party.
    const int coins = item_of(0);
    ASSERT_GE(coins, 0);
    set_item_sparkle(floor_items[coins], 1);
    pick_up_coins_nearby(floor_items[coins]);
    EXPECT_GE(world.coins, 25);
    EXPECT_EQ(floor_items[coins].type, -1);

    // Junk goes into the bag; worth something but too cheap to pay, it
    // leaves the bag for nothing.
    const int buckle = item_of(410);
    ASSERT_GE(buckle, 0);
    EXPECT_TRUE(add_to_junk_bag(floor_items[buckle]));
    const int coins_before = world.coins;
    EXPECT_EQ(sell_junk_bag(), 0);
    EXPECT_EQ(junk_bag[0].type, -1);
    EXPECT_EQ(world.coins, coins_before);

    // The sword sells to the trader and joins his stock.
    const int sword = item_of(80);
    ASSERT_GE(sword, 0);
    chars[0].items[20] = floor_items[sword];
    const int before = world.coins;
    EXPECT_EQ(sell_item(1, 20, 0, 0), 7);
    EXPECT_EQ(world.coins, before + 7);
    EXPECT_EQ(world.shop_stock[0][0], 80);
    EXPECT_EQ(test_log::last_line(), "You Sell: Iron Sword for 7 coins.");

    item_description d;
    item_description_lines(floor_items[sword], 0, d);
    ASSERT_GE(d.count, 2);
    EXPECT_STREQ(d.lines[0], "Value: 35. Weight: 3.5 lbs.");
}

// What an item's description promises, a shop keeps: every item lying in
// the demo's zones that "Can be sold in a store." sells for a coin or more.
TEST_F(DemoObjects, WhatSaysItCanBeSoldSells)
{
    int promised = 0;
    std::string unsold;
    for (int zone : {town, wilds, ruins}) {
        enter(zone);
        for (item_instance& f : floor_items) {
            if (!item_exists(f) || std::strcmp(item_flavour_text(f), "Can be sold in a store.") != 0)
                continue;
            ++promised;
            item_instance one = f;
            one.amount = 1;
            if (item_sell_price(one) < 1 && unsold.find(item_types[f.type].it_name) == std::string::npos)
                unsold += std::string(" ") + item_types[f.type].it_name;
        }
    }
    EXPECT_GT(promised, 0);
    EXPECT_EQ(unsold, "") << "said to sell, but a shop will not buy them";
}

TEST_F(DemoObjects, AFullRuinsFloorMakesRoomWithItsJunk)
{
    enter(ruins);
    // Fill the rest of the table where the party stands.
    int32_t x = current_zone_data.entry_points[0].x * 256;
    int32_t y = current_zone_data.entry_points[0].y * 256;
    int dropped = 0;
    while (count_items() < floor_item_count && dropped < 1000) {
        drop_new_item(80, 0, 256 * (4 + dropped % 100), 256 * (4 + dropped / 100));
        ++dropped;
    }
    ASSERT_EQ(count_items(), floor_item_count);
    const int junk_before = [] {
        int n = 0;
        for (item_instance& f : floor_items)
            n += f.type >= 402 && f.type <= 490;
        return n;
    }();
    ASSERT_TRUE(drop_new_item(160, 0, x, y));
    int junk_after = 0;
    for (item_instance& f : floor_items)
        junk_after += f.type >= 402 && f.type <= 490;
    EXPECT_EQ(junk_after, junk_before - 1);
}

} // namespace
