// Entering the demo zones: what is cleared, what is placed and where the
// party stands; the party's placement, creature spawning, waypoint links and
// the per-entry resets.
#include <gtest/gtest.h>

#include "script/text_library.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "tests/support/presentation_recorder.h"
#include "world/blockers.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

// Zone indices in the demo scenario. The ruins may be absent, so the tests that use them skip
// unless zones_in_use is above 4.
constexpr int town = 0;
constexpr int wilds = 3;
constexpr int ruins = 4;

// An exact match against each logged line; a line that only contains the text does not count.
bool log_has(const std::string& line)
{
    for (const std::string& l : test_log::lines())
        if (l == line)
            return true;
    return false;
}

// Slots 8.. of the placements of the zone in play with the creature type.
int placed_of_type(int type)
{
    // Only active records of the type count, so freed or reset slots are ignored.
    int n = 0;
    for (int i = party_slot_count; i < char_count; ++i)
        if (creature_is_active(chars[i]) && chars[i].type == type)
            ++n;
    return n;
}

using ZoneEntry = demo_world::fixture;

TEST_F(ZoneEntry, TheTownIsEnteredInOrderAndTheLineIsLogged)
{
    std::vector<int> percents;
    // The loading-screen lambda captures nothing, so it reaches the local vector through this
    // static pointer, set just before.
    static std::vector<int>* seen;
    seen = &percents;
    presentation_calls calls = silent_presentation();
    calls.draw_loading_screen = [](int percent, const char*, const char*) { seen->push_back(percent); };
    scoped_presentation p(calls);

    ASSERT_TRUE(enter_zone(town, 0, 1));
    // Entry reports eleven progress steps, each once and in rising order.
    EXPECT_EQ(percents, (std::vector<int>{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(world.current_zone_index, town);
    EXPECT_EQ(world.zone_states[town], 2);
    EXPECT_TRUE(log_has("Now Entering: Brackenford."));
    // Every creature placement of the town is in its slot, with its script.
    for (int k = 0; k < creature_placement_count; ++k) {
        // Placement k fills char slot party_slot_count + k; placements with a negative type are
        // empty and skipped.
        const creature_placement& pl = current_zone_data.creatures[k];
        if (pl.creature_type < 0)
            continue;
        const char_record& c = chars[party_slot_count + k];
        EXPECT_EQ(c.type, pl.creature_type) << "placement " << k;
        EXPECT_NE(creature_scripts[party_slot_count + k], nullptr) << "placement " << k;
        EXPECT_EQ(c.script_state, 2) << "state 0 ran and moved on";
    }
    EXPECT_NE(zone_script, nullptr);
    EXPECT_NE(zone_dialogue_script, nullptr);
    // The party stands at the east gate (entry 1), not on the fixed points
    // that lie outside this small town.
    const char_record& leader = chars[0];
    // The leader must be within one cell (256 units) of cell (36, 20)'s centre, which is 36 * 256
    // + 128 = 9344 by 20 * 256 + 128 = 5248; the view is centred there exactly.
    EXPECT_LE(max_axis_distance(leader.pos.x, leader.pos.y, 36 * 256 + 128, 20 * 256 + 128), 256);
    EXPECT_EQ(view_origin.x, 36 * 256 + 128);
    EXPECT_EQ(view_origin.y, 20 * 256 + 128);
}

TEST_F(ZoneEntry, RefusedArgumentsChangeNothing)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    // Snapshots of the town's state, compared after the refused calls.
    const int creatures = placed_of_type(43);
    const script_object* town_script = zone_script;
    ASSERT_NE(town_script, nullptr);
    // A zone past the scenario's table is refused before the town is cleared.
    const int unused = scen_header.zones_in_use;
    ASSERT_LT(unused, max_zones);
    for (auto [zone, layer, entry] :
         {std::tuple{-1, 0, 0}, {100, 0, 0}, {unused, 0, 0}, {0, 2, 0}, {0, -1, 0}, {0, 0, 4}}) {
        EXPECT_FALSE(enter_zone(zone, layer, entry));
        EXPECT_EQ(test_log::last_line(), "Error: Zone out of range.");
    }
    EXPECT_EQ(world.current_zone_index, town);
    EXPECT_EQ(placed_of_type(43), creatures);
    EXPECT_EQ(zone_script, town_script);
}

TEST_F(ZoneEntry, CellsOffTheMapInAZoneBlockAreBroughtOntoIt)
{
    // The block is put on the heap: going by the offsets read in zone_data_test.cpp, it spans more
    // than 250,000 bytes.
    const auto block = std::make_unique<zone_data>();
    zone_data& z = *block;
    construct_zone_data(z);
    layer_map& m = z.layers[1];
    // Each field is set off the map in its own way. sanitize_zone_block either clamps a field into
    // 0..127 or marks it unused, depending on its kind.
    z.entry_points[0] = cell_point{33554432, -5};
    m.bounds = world_rect{-3, 200, 40, 1 << 30};
    m.script_points[2] = cell_point{128, 127};
    m.waypoints[7] = waypoint{1, 0, 3, 128, {-1, -1, -1, -1, -1, -1, -1, -1}};
    m.waypoints[8] = waypoint{1, 0, 3, 127, {-1, -1, -1, -1, -1, -1, -1, -1}};
    m.paths[1].defined = 1;
    m.paths[1].points[0] = cell_point{4, 4};
    m.paths[1].points[1] = cell_point{5, -2};
    m.paths[1].points[2] = cell_point{6, 6};
    m.note_points[3] = cell_point{9, 400};
    m.label_points[4] = cell_point{1000, 9};
    sanitize_zone_block(z);
    // Entry points, bounds and script points are clamped: 33554432 and 200 become 127, -5 and -3
    // become 0, and 1 << 30 becomes 127.
    EXPECT_EQ(z.entry_points[0].x, 127);
    EXPECT_EQ(z.entry_points[0].y, 0);
    EXPECT_EQ(m.bounds.top, 0);
    EXPECT_EQ(m.bounds.left, 127);
    EXPECT_EQ(m.bounds.bottom, 40);
    EXPECT_EQ(m.bounds.right, 127);
    EXPECT_EQ(m.script_points[2].x, 127);
    // Waypoints are not clamped: a coordinate of 128 leaves waypoint 7 unused, while 127 keeps
    // waypoint 8 in use.
    EXPECT_EQ(m.waypoints[7].used, 0) << "off the map: left unused";
    EXPECT_EQ(m.waypoints[8].used, 1);
    EXPECT_EQ(m.paths[1].points[0].x, 4);
    // A path is cut at its first point off the map, here point 1 at y -2, while point 0 stays.
    EXPECT_EQ(m.paths[1].points[1].x, -1) << "the path ends before the point off the map";
    // Note and label points off the map are dropped by setting their x to -1.
    EXPECT_EQ(m.note_points[3].x, -1);
    EXPECT_EQ(m.label_points[4].x, -1);
}

TEST_F(ZoneEntry, DeadAndHiddenCreaturesStayOut)
{
    // Wilds placements 5 and 6 are hidden group 1; kill placement 0.
    set_dead_char_bit(world, wilds, 0);
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    EXPECT_LT(chars[party_slot_count + 0].type, 0) << "dead";
    EXPECT_GE(chars[party_slot_count + 1].type, 0);
    int hidden = 0;
    for (int k = 0; k < creature_placement_count; ++k)
        if (current_zone_data.creatures[k].hidden_group == 1) {
            EXPECT_LT(chars[party_slot_count + k].type, 0);
            ++hidden;
        }
    ASSERT_EQ(hidden, 2);

    // Activating group 1 after entry spawns each hidden placement into its own slot.
    activate_hidden_group(1);
    for (int k = 0; k < creature_placement_count; ++k) {
        if (current_zone_data.creatures[k].hidden_group == 1) {
            EXPECT_GE(chars[party_slot_count + k].type, 0);
        }
    }
    // Spawning again does not replace a present record.
    EXPECT_FALSE(spawn_creature(party_slot_count + 1, -1));
}

TEST_F(ZoneEntry, SpawningOutOfRangeIsLogged)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    // Slots below the creature range (-1, 0 and 7) and slots from 208 up are refused, each with
    // the same logged line.
    for (int slot : {-1, 0, 7, 208, 230, 10000}) {
        EXPECT_FALSE(spawn_creature(slot, -1));
        EXPECT_EQ(test_log::last_line(), "Error: Creature out of range spawned.") << slot;
    }
}

TEST_F(ZoneEntry, FloorItemsComeBackFromTheStoreOfAZoneLeftBefore)
{
    // State 3 marks the wilds as left before, so the item stored at index 3 is restored to floor
    // index 3 on entry.
    item_instance coin{};
    init_item_instance(coin);
    coin.type = 0;
    coin.amount = 7;
    coin.pos.x = 31 * 256;
    coin.pos.y = 24 * 256;
    stored_zone_items[wilds][3] = coin;
    world.zone_states[wilds] = 3;
    floor_items[5] = coin;  // the old zone's floor is cleared first

    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    // The stored item comes back whole, with its type, amount and position.
    EXPECT_EQ(floor_items[3].type, 0);
    EXPECT_EQ(floor_items[3].amount, 7);
    EXPECT_EQ(floor_items[3].pos.x, 31 * 256);
    EXPECT_LT(floor_items[5].type, 0);
    EXPECT_EQ(world.zone_states[wilds], 3) << "the state only rises";
}

TEST_F(ZoneEntry, WeatherFollowsTheZoneKind)
{
    // ability_word is set to a nonzero value before each entry, so its clearing is seen for both
    // zone kinds.
    world.ability_word = 9;
    ASSERT_TRUE(enter_zone(town, 0, 1));  // kind 1
    EXPECT_EQ(world.ability_word, 0);
    world.ability_word = 9;
    // The first tint of layer 0 as it stands after the town entry; entering the wilds must leave
    // this value as it is.
    const uint16_t tint = current_zone_data.layers[0].tint[0];
    ASSERT_TRUE(enter_zone(wilds, 0, 0));  // kind 4
    EXPECT_EQ(world.ability_word, 0);
    EXPECT_EQ(current_zone_data.layers[0].tint[0], tint) << "no darkening";
}

TEST_F(ZoneEntry, TheOldZonesRecordsAndScriptsAreCleared)
{
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    // A selection and a status effect set in the wilds must both be cleared by the next entry.
    selection_list[0] = 0;
    chars[0].status[status_cursed] = 3;
    ASSERT_TRUE(enter_zone(town, 0, 2));
    EXPECT_EQ(selection_list[0], -1);
    EXPECT_EQ(chars[0].status[status_cursed], 0);
    // Wolves (type 30) of the wilds are gone, townsfolk are in.
    EXPECT_EQ(placed_of_type(30), 0);
    EXPECT_EQ(placed_of_type(43), 2);
    EXPECT_EQ(placed_of_type(44), 1) << "the gate guard";
    EXPECT_EQ(world.party_test, 0);
}

// The text libraries are read as the zone is entered, so that a broken one
// is said then, not when a text is first wanted.
TEST_F(ZoneEntry, TheTextLibrariesAreReadOnEntry)
{
    ASSERT_TRUE(enter_zone(town, 0, 0));
    for (int library = text_lib_skills; library <= text_lib_quests; ++library)
        EXPECT_NE(text_libraries[library], nullptr) << text_library_file_name(library);
    for (const std::string& l : test_log::lines())
        EXPECT_EQ(l.find("rror"), std::string::npos) << l;
}

// Effects and bubbles of the old zone go with it: none is left to strike or
// be drawn around whoever takes its place or its owner's number.
TEST_F(ZoneEntry, TheOldZonesEffectsAndBubblesAreCleared)
{
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    int sparkle = -1;
    // Picks the first effect type that has a graphic template, so the test does not rest on a
    // fixed type number.
    for (int k = 0; k < sfx_type_count && sparkle < 0; ++k)
        if (sfx_type_at(k) != nullptr && sfx_types[k].sfx_graphic_template >= 0)
            sparkle = k;
    ASSERT_GE(sparkle, 0);
    // Puts one effect in record 3 and one speech bubble in record 7, both at the leader's
    // position; the asserts check that they took those records.
    create_sfx(9, sparkle, 3, 0, nullptr, 0, 0, chars[0].pos.x, chars[0].pos.y);
    create_sfx(0, sfx_bubble_plain, 7, 0, "Hm", 15, 1, chars[0].pos.x, chars[0].pos.y);
    ASSERT_EQ(sfx_records[3].kind, sparkle);
    ASSERT_EQ(sfx_records[7].kind, sfx_bubble_plain);
    ASSERT_TRUE(enter_zone(town, 0, 2));
    // After the town entry, every record's kind is -1, the empty value.
    for (const sfx_record& r : sfx_records)
        EXPECT_EQ(r.kind, -1);
}

TEST_F(ZoneEntry, WaypointsLinkWithinSevenTilesInClearLine)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    const waypoint* w = current_zone_data.layers[0].waypoints;
    // True when b appears anywhere in a's eight link slots.
    auto linked = [&](int a, int b) {
        for (int16_t l : w[a].links)
            if (l == b)
                return true;
        return false;
    };
    // West gate 0 (3,19) to 5 (8,19): linked both ways; 0 to 1 (19,19) too far.
    EXPECT_TRUE(linked(0, 5));
    EXPECT_TRUE(linked(5, 0));
    EXPECT_FALSE(linked(0, 1));
    // Every link must point to a used waypoint less than 7 cells away on either axis, and the
    // other end must link back.
    for (int i = 0; i < waypoint_count; ++i)
        for (int16_t l : w[i].links) {
            if (l < 0)
                continue;
            EXPECT_TRUE(w[l].used >= 1);
            EXPECT_LT(max_axis_distance(w[i].x, w[i].y, w[l].x, w[l].y), 7);
            EXPECT_TRUE(linked(l, i)) << i << " and " << l;
        }
    // Every road waypoint of the town reaches another.
    for (int i = 0; i < 13; ++i)
        EXPECT_GE(w[i].links[0], 0) << "waypoint " << i;

    // Relinking near the west gate fills only the lists there.
    current_zone_data.layers[0].waypoints[1].links[0] = 77;
    relink_waypoints_near(6, 3, 19);
    EXPECT_TRUE(linked(0, 5));
    EXPECT_EQ(w[1].links[0], 77) << "out of range: untouched";
}

TEST_F(ZoneEntry, APartyThatFitsNowhereIsSentToZoneZeroOnce)
{
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    // A point outside the layer: no formation spot, no random spot.
    place_party_in_zone(0, 0, -5000, -5000);
    // On failure, the party is sent to zone 0, entry 1, through the pending fields, and a notice
    // is shown.
    EXPECT_EQ(std::string(notice_text), "Error! Couldn't place party when entering zone.");
    EXPECT_EQ(pending_zone, 0);
    EXPECT_EQ(pending_zone_entry, 1);

    // pending_zone is reset by hand, so the second check sees only what a failure inside zone 0
    // sets.
    pending_zone = -1;
    ASSERT_TRUE(enter_zone(town, 0, 1));
    place_party_in_zone(0, 0, -5000, -5000);
    EXPECT_EQ(pending_zone, -1) << "failing in zone 0 itself does not loop";
}

TEST_F(ZoneEntry, TheFormationFollowsTheFacingAndSkipsTakenSpots)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    // Slots 1 to 3 get live party members loaded from their type, so the formation has four to
    // place.
    for (int s = 1; s < 4; ++s) {
        char_record& c = test_chars::place_live_char(s, 1);
        load_creature_from_type(true, c);
    }
    // Slot 2 starts inactive; placing the party makes it active again and logs that.
    chars[2].inactive = 1;
    ASSERT_TRUE(place_party_near(2, false, 10 * 256 + 128, 14 * 256 + 128));
    EXPECT_EQ(chars[2].inactive, 0);
    EXPECT_TRUE(log_has(std::string(chars[2].name) + " is active again."));
    // The leader on the point rounded down to 64, no two on one spot.
    EXPECT_EQ(chars[0].pos.x, 10 * 256 + 128);
    EXPECT_EQ(chars[0].pos.y, 14 * 256 + 128);
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_FALSE(chars[a].pos.x == chars[b].pos.x && chars[a].pos.y == chars[b].pos.y) << a << "," << b;
    // Facing 2 is direction 4 of 64 (112.5 degrees, up the map and a little
    // west): the second member stands behind, further down.
    EXPECT_GT(chars[1].pos.y, chars[0].pos.y);
}

TEST_F(ZoneEntry, ChangingLayerMovesThePartyAndItsSummons)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    // A pending action is set so that the layer change can be seen to clear it.
    chars[0].action_kind = 2;
    // Here change_layer moves play to layer 1, and the view follows to cell 10's centre, 10 * 256
    // + 128 = 2688.
    change_layer(10, 14, 0);
    EXPECT_EQ(world.current_layer, 1);
    EXPECT_EQ(chars[0].pos.layer, 1);
    EXPECT_EQ(chars[0].action_kind, 0);
    EXPECT_EQ(chars[0].anim.kind, 0);
    EXPECT_EQ(view_origin.x, 10 * 256 + 128);
}

TEST_F(ZoneEntry, MakeZoneHostileTurnsOnlyFriends)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    // Attitudes 2, 4 and 11 go on creatures and 2 on the leader; only the creature below 4
    // changes, and it becomes 10.
    chars[party_slot_count].attitude = 2;
    chars[party_slot_count + 1].attitude = 4;
    chars[party_slot_count + 2].attitude = 11;
    chars[0].attitude = 2;
    make_zone_hostile();
    EXPECT_EQ(chars[party_slot_count].attitude, 10);
    EXPECT_EQ(chars[party_slot_count + 1].attitude, 4) << "neutral is not below 4";
    EXPECT_EQ(chars[party_slot_count + 2].attitude, 11);
    EXPECT_EQ(chars[0].attitude, 2) << "the party is not a creature of the zone";
}

TEST_F(ZoneEntry, RoamingGroupsRollOutOfSight)
{
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    // The char slots of the first two placements of roaming group 1.
    int members[2], n = 0;
    for (int k = 0; k < creature_placement_count && n < 2; ++k)
        if (current_zone_data.creatures[k].roaming_group == 1)
            members[n++] = party_slot_count + k;
    ASSERT_EQ(n, 2);
    for (int m : members)
        reset_creature(chars[m]);
    current_zone_data.zone_fields[15] = 100;
    // The party far to the south-east, out of sight of the group's spots.
    place_party_in_zone(0, 0, 40 * 256 + 128, 40 * 256 + 128);
    for (int m : members) {
        const creature_placement& pl = current_zone_data.creatures[m - party_slot_count];
        ASSERT_EQ(tile_visibility(pl.x / 256, pl.y / 256), 0);
    }

    // Tick 11 is not a multiple of 10, so nothing spawns; tick 20 is, and both members appear.
    world.current_tick = 11;
    spawn_roaming_groups();
    EXPECT_LT(chars[members[0]].type, 0) << "only every 10th tick";
    world.current_tick = 20;
    spawn_roaming_groups();
    for (int m : members)
        EXPECT_GE(chars[m].type, 0) << "slot " << m;

    // The leader has not moved 3 tiles since: no new try.
    for (int m : members)
        reset_creature(chars[m]);
    world.current_tick = 30;
    spawn_roaming_groups();
    EXPECT_LT(chars[members[0]].type, 0);
}

TEST_F(ZoneEntry, ShopsTakeTheirStockOnceFromTheirDefinition)
{
    // Definitions 80 and 2160 give the stock values 28080 and 1160; the third entry stays -1, and
    // shop 4, which has no definition, stays empty.
    shop_definitions[3][0] = 80;
    shop_definitions[3][1] = 2160;
    init_shop_stocks();
    EXPECT_EQ(world.shop_stock[3][0], 28080);
    EXPECT_EQ(world.shop_stock[3][1], 1160);
    EXPECT_EQ(world.shop_stock[3][2], -1);
    EXPECT_EQ(world.shop_stock[4][0], -1) << "no definition";
    // A first stock entry of 5 marks shop 3 as filled, so the second call leaves it even though
    // the definition changed.
    world.shop_stock[3][0] = 5;
    world.shop_stock[3][1] = -1;
    shop_definitions[3][0] = 81;
    init_shop_stocks();
    EXPECT_EQ(world.shop_stock[3][0], 5) << "a filled shop keeps its stock";
}

// The party is still walking toward the town's gate when it leaves; in the
// wilds it stands where it was placed and takes the next order from there.
TEST_F(ZoneEntry, AWalkOfTheOldZoneEndsWithTheEntry)
{
    ASSERT_TRUE(enter_zone(town, 0, 1));
    game_mode = game_mode_exploring;
    // Starts the leader walking to cell (38, 19)'s centre and runs one motion step, so that a walk
    // is under way before the party leaves.
    ASSERT_TRUE(start_creature_move_to(0, true, 1, true, -1, 38 * 256 + 128, 19 * 256 + 128));
    update_creature_motion();
    ASSERT_NE(chars[0].action_kind, 0);
    // Entering the wilds must drop the action, the route and the path, so fifty later motion steps
    // leave the leader where entry placed it.
    ASSERT_TRUE(enter_zone(wilds, 0, 1));
    const char_record& c = chars[0];
    EXPECT_EQ(c.action_kind, 0);
    EXPECT_EQ(c.route_points[0].x, -1);
    EXPECT_EQ(c.path_points[0].x, -1);
    const int32_t x = c.pos.x, y = c.pos.y;
    for (int i = 0; i < 50; ++i)
        update_creature_motion();
    EXPECT_EQ(c.pos.x, x);
    EXPECT_EQ(c.pos.y, y);
}

TEST_F(ZoneEntry, CreatureAnimationsRestartExceptTheDead)
{
    demo_world::test_now = 4000;
    char_record& alive = test_chars::place_live_char(20, 1);
    alive.anim.kind = 3;
    char_record& dead = test_chars::place_live_char(21, 1);
    dead.anim.kind = 5;
    // Health 0 marks this creature dead, and its animation kind 5 must survive the restart, while
    // the live one's goes to 0 with 1000 frames.
    dead.health = 0;
    now_ms = 4000;
    reset_creature_anims();
    EXPECT_EQ(alive.anim.kind, 0);
    EXPECT_EQ(alive.anim.frames, 1000);
    EXPECT_EQ(dead.anim.kind, 5);
}

TEST_F(ZoneEntry, ANewGameStartsInTheTown)
{
    world.coins = 7;
    automap_bits[5] = 1;
    // Coins and an automap bit are set before start_play(false), which must reset the coins to 100
    // and clear the automap before entering the town.
    start_play(false);
    EXPECT_EQ(world.coins, 100);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(world.current_zone_index, town);
    EXPECT_EQ(automap_bits[5], 0);
    // rfind(text, 0) == 0 is a starts-with check: the notice must begin with the welcome line.
    EXPECT_EQ(std::string(notice_text).rfind("Welcome to Kelmor!", 0), 0u);
    EXPECT_TRUE(char_is_selected(0)) << "the party starts selected, so a click on the ground moves it";
    // Each record's slot field must match its index in chars.
    for (int i = 0; i < char_count; ++i)
        ASSERT_EQ(chars[i].slot, i);
}

} // namespace

namespace {

TEST_F(ZoneEntry, TheWildsAmbushFlagRevealsTheHiddenArchersOnce)
{
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    // Flag (11, 1) starts at 0. Running zone script state 20 must set it and spawn every placement
    // of hidden group 1, each with its script.
    ASSERT_EQ(get_sdf(11, 1), 0);
    EXPECT_TRUE(run_zone_script_state(20));
    EXPECT_EQ(get_sdf(11, 1), 1);
    for (int k = 0; k < creature_placement_count; ++k) {
        if (current_zone_data.creatures[k].hidden_group != 1)
            continue;
        const char_record& c = chars[party_slot_count + k];
        EXPECT_EQ(c.type, current_zone_data.creatures[k].creature_type);
        EXPECT_NE(creature_scripts[party_slot_count + k], nullptr);
    }
    for (const std::string& l : test_log::lines())
        EXPECT_EQ(l.find("wilds.txt"), std::string::npos) << l;
}

} // namespace

namespace {

TEST_F(ZoneEntry, ComingBackFromTheRuinsTheTownUsesItsEntryPointWhenTheFixedOneIsOffTheMap)
{
    if (scen_header.zones_in_use <= ruins)
        GTEST_SKIP() << "the demo has no ruins";
    ASSERT_TRUE(enter_zone(ruins, 0, 0));
    ASSERT_TRUE(enter_zone(town, 0, 1));
    // (13824, 15360) lies outside the town's 40 x 40 cells.
    EXPECT_EQ(view_origin.x, 36 * 256 + 128);
    EXPECT_EQ(view_origin.y, 20 * 256 + 128);
    EXPECT_EQ(pending_zone, -1) << "the party found its place";
}

} // namespace

namespace {

// The bandit captain, down to half his health, calls the archers hidden in
// Thornwood Edge; the ruins' chief, who shares his script, has none to call
// and says nothing of them.
TEST_F(ZoneEntry, TheChiefCallsForArchersOnlyWhereTheyHide)
{
    if (scen_header.zones_in_use <= ruins)
        GTEST_SKIP() << "the demo has no ruins";
    for (const int zone : {wilds, ruins}) {
        // The same check runs in both zones, and SCOPED_TRACE labels each failure with its zone.
        SCOPED_TRACE("zone " + std::to_string(zone));
        ASSERT_TRUE(enter_zone(zone, 0, 0));
        int chief = -1;
        for (int i = party_slot_count; i < char_count; ++i)
            if (creature_is_active(chars[i]) && chars[i].type == (zone == wilds ? 46 : 35))
                chief = i;
        ASSERT_GE(chief, 0);
        char_record& hero = demo_world::make_main_character(1);
        hero.attitude = 0;
        // Places a main character one cell (256 units) east of the chief.
        map_position_init(hero.pos, chars[chief].pos.x + 256, chars[chief].pos.y, 64, 64);
        const int before = placed_of_type(33);

        test_presentation::recorder shown;
        shown.install();
        game_mode = game_mode_combat;
        chars[chief].target = 0;
        // max_health / 2 - 1 puts the chief just under half health; a chief with 40 would get 19.
        chars[chief].health = static_cast<int16_t>(chars[chief].max_health / 2 - 1);
        run_char_script_state(chief, state_start);
        // Only in the wilds must the call be floated and the type-33 count rise; in the ruins,
        // both must stay as they were.
        EXPECT_EQ(shown.floated("To me, archers!"), zone == wilds);
        EXPECT_EQ(placed_of_type(33) > before, zone == wilds) << "the archers come out";
        // Combat mode is dropped again before the next zone is entered.
        game_mode = game_mode_exploring;
    }
}

} // namespace
