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
#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/creature_moves.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/item_instance.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

constexpr int ruins = 4;
constexpr int16_t lever_type = 4, chest_type = 2, healing_draught = 160;
constexpr int rest_area = 112;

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

    static bool is_floor(int x, int y, const char* name)
    {
        return std::strcmp(floor_types[current_zone_data.layers[0].floor[x][y]].fl_name, name) == 0;
    }

    // A walker stands on the cell: its middle is clear of every blocker.
    static bool open(int x, int y)
    {
        return x > 0 && y > 0 && x < zone_cells - 1 && y < zone_cells - 1 &&
               rect_is_clear(nullptr, 0, world_rect{y * 256 + 64, x * 256 + 64, y * 256 + 192, x * 256 + 192});
    }

    // The way along the dirt path (and the cobbles of the hall it leads
    // into), a step along an axis at a time, from `from` to `to`; empty when
    // the path does not lead there.
    static std::vector<cell_point> path_between(cell_point from, cell_point to)
    {
        const auto key = [](cell_point c) { return c.x * zone_cells + c.y; };
        std::vector<int> came(zone_cells * zone_cells, -1);
        std::deque<cell_point> todo{from};
        came[key(from)] = key(from);
        while (!todo.empty() && came[key(to)] < 0) {
            const cell_point c = todo.front();
            todo.pop_front();
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const cell_point n{c.x + s[0], c.y + s[1]};
                if (!open(n.x, n.y) || came[key(n)] >= 0 ||
                    !(is_floor(n.x, n.y, "Dirt Path") || is_floor(n.x, n.y, "Cobbles")))
                    continue;
                came[key(n)] = key(c);
                todo.push_back(n);
            }
        }
        std::vector<cell_point> out;
        if (came[key(to)] < 0)
            return out;
        for (int k = key(to);; k = came[k]) {
            out.push_back(cell_point{k / zone_cells, k % zone_cells});
            if (came[k] == k)
                break;
        }
        std::reverse(out.begin(), out.end());
        return out;
    }
};

TEST_F(RuinsRoute, ThePartyWalksTheDirtPathFromTheWestRoadToTheFarHallsLever)
{
    add_companions();
    ASSERT_TRUE(enter_zone(ruins, 0, scen_header.zones[ruins].travel_entry));
    select_whole_party(false);
    for (int c = party_slot_count; c < char_count; ++c) {
        if (chars[c].type < 0)
            continue;
        chars[c].attitude = 2;
        free_script_instance(creature_scripts[c]);
    }
    demo_world::frames_for(1000);
    const cell_point start{chars[0].pos.x / 256, chars[0].pos.y / 256};
    ASSERT_TRUE(is_floor(start.x, start.y, "Dirt Path")) << "set down on the road";

    int lever = -1;
    for (const zone_object& o : zone_objects)
        if (o.type == lever_type && std::strcmp(o.name, "seal") == 0)
            lever = o.index;
    ASSERT_GE(lever, 0);
    const cell_point at_lever{zone_objects[lever].pos.world_area.left / 256,
                              zone_objects[lever].pos.world_area.top / 256 + 1};
    const std::vector<cell_point> path = path_between(start, at_lever);
    ASSERT_FALSE(path.empty()) << "the path does not lead from the road to the lever";
    EXPECT_GE(path.size(), 80u) << "the length of the walk";

    // Where the campfire rests the party: the path's cell in its area.
    const layer_map& m = current_zone_data.layers[0];
    int rest = -1;
    for (int i = 0; i < area_rect_count; ++i)
        if (m.area_ids[i] == rest_area)
            rest = i;
    ASSERT_GE(rest, 0) << "no resting place";
    size_t rest_at = path.size();
    for (size_t i = 0; i < path.size() && rest_at == path.size(); ++i)
        if (path[i].x >= m.area_rects[rest].left && path[i].x <= m.area_rects[rest].right &&
            path[i].y >= m.area_rects[rest].top && path[i].y <= m.area_rects[rest].bottom)
            rest_at = i;
    ASSERT_LT(rest_at, path.size()) << "the path passes no resting place";
    EXPECT_GT(rest_at, path.size() / 4);
    EXPECT_LT(rest_at, path.size() * 3 / 4);

    // Click after click, each on a cell of the path a few steps on that the
    // party has seen and nobody stands on; every click takes the leader
    // there. A little before the campfire the party is worn out.
    size_t at = 0;
    bool worn = false;
    while (at + 1 < path.size()) {
        if (!worn && at + 8 >= rest_at) {
            for (int s = 0; s < 3; ++s) {
                chars[s].health = static_cast<int16_t>(chars[s].max_health / 2);
                chars[s].vitality = 0;
            }
            worn = true;
        }
        size_t next = at;
        for (size_t i = at + 1; i < path.size() && i <= at + 6; ++i) {
            int16_t who = -1;
            const world_rect spot{path[i].y * 256 + 64, path[i].x * 256 + 64, path[i].y * 256 + 192,
                                  path[i].x * 256 + 192};
            if (tile_explored(path[i].x, path[i].y) > 0 && !character_at_rect(&who, spot))
                next = i;
        }
        ASSERT_GT(next, at) << "nowhere to click past " << path[at].x << "," << path[at].y;
        const cell_point goal = path[next];
        order_move_to(goal.x * 256 + 128, goal.y * 256 + 128);
        ASSERT_NE(chars[0].action_kind, 0) << "no walk to " << goal.x << "," << goal.y << ": " << notice_text;
        demo_world::frames_for(30000, [] { return chars[0].action_kind == 0 || ui_mode != ui_mode_none; });
        ASSERT_EQ(ui_mode, ui_mode_none) << "stopped at " << chars[0].pos.x / 256 << "," << chars[0].pos.y / 256;
        ASSERT_EQ(game_mode, game_mode_exploring);
        ASSERT_LE(max_axis_distance(chars[0].pos.x / 256, chars[0].pos.y / 256, goal.x, goal.y), 1)
            << "the way to " << goal.x << "," << goal.y << " is blocked at " << chars[0].pos.x / 256 << ","
            << chars[0].pos.y / 256;
        if (at < rest_at && next > rest_at + 1) {
            for (int s = 0; s < 3; ++s) {
                EXPECT_EQ(chars[s].health, chars[s].max_health) << chars[s].name << " rested by the campfire";
                EXPECT_EQ(chars[s].vitality, chars[s].max_vitality) << chars[s].name << " rested by the campfire";
            }
        }
        at = next;
    }
    EXPECT_TRUE(worn);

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

} // namespace
