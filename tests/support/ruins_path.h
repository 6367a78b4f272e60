// The Sunken Ruins' main route as a newcomer plays it: the dirt path from
// the west road, where the travel map sets the party down, to the sealing
// lever in the far hall, walked click after click with the zone in play as
// zone entry leaves it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "tests/support/demo_world.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/creature_moves.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace ruins_path {

constexpr int ruins = 4;
constexpr int16_t lever_type = 4;
constexpr int rest_area = 112;

inline bool is_floor(int x, int y, const char* name)
{
    return std::strcmp(floor_types[current_zone_data.layers[0].floor[x][y]].fl_name, name) == 0;
}

// A walker stands on the cell: its middle is clear of every blocker.
inline bool open(int x, int y)
{
    return x > 0 && y > 0 && x < zone_cells - 1 && y < zone_cells - 1 &&
           rect_is_clear(nullptr, 0, world_rect{y * 256 + 64, x * 256 + 64, y * 256 + 192, x * 256 + 192});
}

inline world_rect cell_middle(cell_point c)
{
    return world_rect{c.y * 256 + 64, c.x * 256 + 64, c.y * 256 + 192, c.x * 256 + 192};
}

// The way along the dirt path (and the cobbles of the hall it leads into),
// a step along an axis at a time, from `from` to `to`, over cells a walker
// stands on; empty when the path does not lead there.
inline std::vector<cell_point> path_between(cell_point from, cell_point to)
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

// The sealing lever of the far hall (-1 when there is none).
inline int sealing_lever()
{
    for (const zone_object& o : zone_objects)
        if (o.type == lever_type && std::strcmp(o.name, "seal") == 0)
            return o.index;
    return -1;
}

// The dirt path from where the party leader stands to the cell before the
// sealing lever.
inline std::vector<cell_point> path_to_the_lever()
{
    const int lever = sealing_lever();
    if (lever < 0)
        return {};
    const cell_point start{chars[0].pos.x / 256, chars[0].pos.y / 256};
    const cell_point before{zone_objects[lever].pos.world_area.left / 256,
                            zone_objects[lever].pos.world_area.top / 256 + 1};
    return path_between(start, before);
}

// The indices along the path of the first cell in each campfire's resting
// area the path passes, in the order the walk meets them.
inline std::vector<size_t> resting_places(const std::vector<cell_point>& path)
{
    const layer_map& m = current_zone_data.layers[0];
    std::vector<size_t> out;
    for (int i = 0; i < area_rect_count; ++i) {
        if (m.area_ids[i] != rest_area)
            continue;
        for (size_t k = 0; k < path.size(); ++k)
            if (path[k].x >= m.area_rects[i].left && path[k].x <= m.area_rects[i].right &&
                path[k].y >= m.area_rects[i].top && path[k].y <= m.area_rects[i].bottom) {
                out.push_back(k);
                break;
            }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What happens along the walk, each called with the path's index the leader
// stands by: before each click, and whenever a fight has begun (which must
// end it, or the walk stops there).
struct walk_hooks {
    std::function<void(size_t at)> before_click = [](size_t) {};
    std::function<void(size_t at)> fight = [](size_t) {};
};

// Click after click, each on a cell of the path a few steps on that the
// party has seen and nobody stands on, until the leader stands at the
// path's end; every click takes the leader there, save where a fight
// begins on the way.
inline void walk(const std::vector<cell_point>& path, const walk_hooks& hooks)
{
    size_t at = 0;
    for (int clicks = 0; at + 1 < path.size(); ++clicks) {
        ASSERT_LT(clicks, 400) << "the walk goes on and on by " << path[at].x << "," << path[at].y;
        hooks.before_click(at);
        size_t next = at;
        for (size_t i = at + 1; i < path.size() && i <= at + 6; ++i) {
            int16_t who = -1;
            if (tile_explored(path[i].x, path[i].y) > 0 && !character_at_rect(&who, cell_middle(path[i])))
                next = i;
        }
        ASSERT_GT(next, at) << "nowhere to click past " << path[at].x << "," << path[at].y;
        const cell_point goal = path[next];
        // The one who leads is whoever of the party stands: a member who
        // fell in a fight wakes a little after it.
        const int lead = first_active_party_member();
        ASSERT_GE(lead, 0) << "nobody of the party stands";
        order_move_to(goal.x * 256 + 128, goal.y * 256 + 128);
        ASSERT_NE(chars[lead].action_kind, 0) << "no walk to " << goal.x << "," << goal.y << ": " << notice_text;
        demo_world::frames_for(30000, [lead] {
            return chars[lead].action_kind == 0 || ui_mode != ui_mode_none || game_mode == game_mode_combat;
        });
        ASSERT_EQ(ui_mode, ui_mode_none) << "stopped at " << chars[lead].pos.x / 256 << "," << chars[lead].pos.y / 256;
        if (game_mode == game_mode_combat) {
            // Whoever fell comes to after the fight; the party waits for
            // them, and the player selects the whole party again. A foe who
            // kept out of sight till the fight ended may come on meanwhile
            // and begin another.
            while (game_mode == game_mode_combat) {
                hooks.fight(at);
                ASSERT_EQ(game_mode, game_mode_exploring) << "the fight by " << path[at].x << "," << path[at].y;
                demo_world::frames_for(30000, [] {
                    if (game_mode == game_mode_combat)
                        return true;
                    for (int s = 0; s < party_slot_count; ++s)
                        if (chars[s].type >= 0 && chars[s].party_state == party_state_in_party && chars[s].health < 0)
                            return false;
                    return true;
                });
            }
            select_whole_party(false);
            // The fight moved the party: on from the cell of the path
            // nearest where the leader stands now, not behind where it was.
            const int now_lead = first_active_party_member();
            ASSERT_GE(now_lead, 0) << "nobody of the party stands";
            const cell_point here{chars[now_lead].pos.x / 256, chars[now_lead].pos.y / 256};
            size_t nearest = at;
            for (size_t i = at; i < path.size() && i <= at + 12; ++i)
                if (max_axis_distance(path[i].x, path[i].y, here.x, here.y) <
                    max_axis_distance(path[nearest].x, path[nearest].y, here.x, here.y))
                    nearest = i;
            at = nearest;
            continue;
        }
        ASSERT_EQ(game_mode, game_mode_exploring);
        ASSERT_LE(max_axis_distance(chars[lead].pos.x / 256, chars[lead].pos.y / 256, goal.x, goal.y), 1)
            << "the way to " << goal.x << "," << goal.y << " is blocked at " << chars[lead].pos.x / 256 << ","
            << chars[lead].pos.y / 256;
        at = next;
    }
}

} // namespace ruins_path
