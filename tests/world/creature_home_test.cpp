// Creatures keep the spot their zone placement brought them into play on:
// the demo town's townsfolk stay about their homes as the world runs, and
// the two built-ins that read the start (`my_dist_from_start`,
// `return_to_start`) measure from it and walk back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "tests/support/ruins_path.h"
#include "tests/support/scripted_world.h"
#include "world/blockers.h"
#include "world/creature_actions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/selection.h"
#include "world/summons.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

// How far a tethered creature of the demo can stray: its script sends it
// home once it is more than 4 whole cells from its start (so up to 5), and
// a wander step from there goes at most 6 cells and a little (its spot is
// jittered by up to 50 units).
constexpr int strays_at_most = 5 + 6 + 1;

// Cells (larger axis) between a character and a point in world units.
int cells_from(const char_record& c, int32_t x, int32_t y)
{
    return max_axis_distance(c.pos.x / 256, c.pos.y / 256, x / 256, y / 256);
}

// The slot of the town creature placed with the script, -1 when none.
int placed_with_script(const char* script)
{
    for (int k = 0; k < creature_placement_count; ++k)
        if (std::strcmp(current_zone_data.creatures[k].script_name, script) == 0)
            return party_slot_count + k;
    return -1;
}

// A new game in the town, and the party walks into the south of the town,
// where the townsfolk live, near enough for them to take their turns.
void walk_to_the_townsfolk()
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    select_whole_party(false);
    ASSERT_NO_FATAL_FAILURE(demo_world::walk_far_to(16, 28));
}

using CreatureHome = demo_world::fixture;

TEST_F(CreatureHome, TheTownsfolkStayAboutTheirHomesForAMinuteOfPlay)
{
    ASSERT_NO_FATAL_FAILURE(walk_to_the_townsfolk());
    struct watched {
        const char* script;
        int slot;
        int farthest;
    };
    std::vector<watched> folk;
    for (const char* script : {"townsfolk", "wanderer"}) {
        const int slot = placed_with_script(script);
        ASSERT_GE(slot, 0) << script;
        ASSERT_TRUE(creature_is_present(chars[slot])) << script;
        folk.push_back({script, slot, 0});
    }
    auto home_of = [](int slot) { return current_zone_data.creatures[slot - party_slot_count]; };
    bool moved = false;
    demo_world::frames_for(60000, [&] {
        for (watched& w : folk) {
            const creature_placement p = home_of(w.slot);
            w.farthest = std::max(w.farthest, cells_from(chars[w.slot], p.x, p.y));
            moved = moved || chars[w.slot].action_kind != 0;
        }
        return false;
    });
    EXPECT_TRUE(moved) << "they walked about";
    for (const watched& w : folk) {
        SCOPED_TRACE(w.script);
        const creature_placement p = home_of(w.slot);
        EXPECT_LE(w.farthest, strays_at_most) << "never strayed far";
        EXPECT_LE(cells_from(chars[w.slot], p.x, p.y), strays_at_most) << "near home at the end";
    }
}

// Where the party stays a while among a zone's foes (a cell of the zone, or
// a resting place along the ruins' path).
struct post_case {
    const char* what;
    int zone;
    int cell_x, cell_y; // -1: the ruins' resting place `rest`
    int rest;
};

// The foes of the wilds and of the ruins wait at their posts for as long as
// the party stays near (a campfire's rest, a look about), on the open ground
// the zone keeps round them, and walk back once drawn off: they do not drift
// off under the tree crowns (from where the ruins' chief came at the party
// unseen). Each is held friendly, so that what is watched is its idling.
TEST_F(CreatureHome, TheFoesWaitAtTheirPostsWhileThePartyStaysNear)
{
    const post_case cases[] = {
        {"the wilds, between the lake's wolves and the bandits", 3, 18, 18, 0},
        {"the ruins' first campfire", ruins_path::ruins, -1, -1, 0},
        {"the ruins' last campfire, before the chief", ruins_path::ruins, -1, -1, 1},
    };
    for (const post_case& c : cases) {
        SCOPED_TRACE(c.what);
        start_play(false);
        ASSERT_TRUE(enter_zone(c.zone, 0, scen_header.zones[c.zone].travel_entry));
        cell_point stay{c.cell_x, c.cell_y};
        if (stay.x < 0) {
            const std::vector<cell_point> path = ruins_path::path_to_the_lever();
            const std::vector<size_t> rests = ruins_path::resting_places(path);
            ASSERT_EQ(rests.size(), 2u);
            stay = path[rests[c.rest]];
        }
        struct watched {
            int slot;
            int farthest;
        };
        std::vector<watched> foes;
        for (int k = party_slot_count; k < char_count; ++k) {
            if (!char_in_play(k))
                continue;
            chars[k].attitude = 2;
            if (cells_from(chars[k], stay.x * 256, stay.y * 256) <= 16)
                foes.push_back({k, 0});
        }
        ASSERT_GE(foes.size(), 2u) << "foes near enough to take their turns";
        fade_or_place_char(0, 0, stay.x * 256 + 128, stay.y * 256 + 128);
        auto home_of = [](int slot) { return current_zone_data.creatures[slot - party_slot_count]; };
        demo_world::frames_for(10 * 60000, [&] {
            for (watched& w : foes)
                w.farthest = std::max(w.farthest, cells_from(chars[w.slot], home_of(w.slot).x, home_of(w.slot).y));
            return false;
        });
        for (const watched& w : foes)
            EXPECT_EQ(w.farthest, 0) << chars[w.slot].name << " strayed from its post";

        // Drawn three cells off, one walks back.
        const watched& one = foes.front();
        const creature_placement home = home_of(one.slot);
        fade_or_place_char(one.slot, 0, home.x + 3 * 256, home.y);
        demo_world::frames_for(30000, [&] { return cells_from(chars[one.slot], home.x, home.y) == 0; });
        EXPECT_EQ(cells_from(chars[one.slot], home.x, home.y), 0) << chars[one.slot].name << " back at its post";
    }
}

// What the built-ins answer for a creature at `at` cells from its start.
struct home_case {
    const char* what;
    bool from_placement;  // brought into play by its zone placement, else made from its type alone
    int cells_x, cells_y; // where it is put, in cells from its start
    int distance;         // my_dist_from_start()
    int set_off;          // return_to_start(me, 0)
};

TEST_F(CreatureHome, TheBuiltinsMeasureFromAndWalkBackToWhereThePlacementPutIt)
{
    ASSERT_NO_FATAL_FAILURE(walk_to_the_townsfolk());
    // The townsperson at home in her house (its floor runs over cells 5..10
    // by 27..31).
    const int folk = placed_with_script("townsfolk");
    ASSERT_GE(folk, 0);
    const int32_t home_x = chars[folk].pos.x, home_y = chars[folk].pos.y;
    ASSERT_EQ(home_x / 256, 7);
    ASSERT_EQ(home_y / 256, 28);
    // A villager made from its type alone beside her.
    ASSERT_TRUE(place_new_creature(0, chars[folk].type, 220, 2, home_x + 256, home_y));
    const int32_t made_x = chars[220].pos.x, made_y = chars[220].pos.y;

    script_test::scratch_folder folder;
    folder.write("home.txt", "begincreaturescript;\nvariables;\nint a = -100;\nint b = -100;\nbody;\n"
                             "beginstate 0;\n  a = my_dist_from_start();\n  b = return_to_start(me, 0);\n  break;\n"
                             "beginstate 2;\n  break;\n");
    const home_case cases[] = {
        {"at home", true, 0, 0, 0, 0},
        {"three cells off each way", true, 3, 3, 4, 1},
        {"one cell off", true, 0, 1, 1, 1},
        {"made from its type, moved", false, 2, 2, 0, 0},
    };
    for (const home_case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = c.from_placement ? folk : 220;
        const int32_t start_x = c.from_placement ? home_x : made_x, start_y = c.from_placement ? home_y : made_y;
        fade_or_place_char(slot, 0, start_x + c.cells_x * 256, start_y + c.cells_y * 256);
        ASSERT_EQ(cells_from(chars[slot], start_x, start_y), std::max(std::abs(c.cells_x), std::abs(c.cells_y)));
        const int32_t put_x = chars[slot].pos.x, put_y = chars[slot].pos.y;

        kelmor::copy_string(chars[slot].script_name, "home");
        create_creature_ai(slot);
        ASSERT_NE(creature_scripts[slot], nullptr);
        EXPECT_EQ(creature_scripts[slot]->num_var_values[0], c.distance);
        EXPECT_EQ(creature_scripts[slot]->num_var_values[1], c.set_off);
        if (c.set_off == 0) {
            EXPECT_EQ(chars[slot].action_kind, 0) << "stays";
            EXPECT_EQ(chars[slot].pos.x, put_x);
            EXPECT_EQ(chars[slot].pos.y, put_y);
            continue;
        }
        demo_world::frames_for(30000, [slot] { return chars[slot].action_kind == 0; });
        EXPECT_EQ(chars[slot].pos.x, start_x) << "walked home";
        EXPECT_EQ(chars[slot].pos.y, start_y) << "walked home";
    }

    // A start off the map, as a damaged save may hold, is no start.
    for (const int32_t off : {map_world_size, INT32_MAX}) {
        SCOPED_TRACE(off);
        chars[folk].placement_words[0] = off;
        create_creature_ai(folk);
        ASSERT_NE(creature_scripts[folk], nullptr);
        EXPECT_EQ(creature_scripts[folk]->num_var_values[0], 0);
        EXPECT_EQ(creature_scripts[folk]->num_var_values[1], 0);
        EXPECT_EQ(chars[folk].action_kind, 0);
    }
}

} // namespace
