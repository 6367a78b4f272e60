// The route search written plainly, as the game's rules state it: open and
// closed lists of 640 entries scanned from the front, the first of equal
// totals taken, the last entry moved into a taken entry's place. Tests run it
// beside the game's own search to show both find the same routes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "world/geometry.h"
#include "world/path_finding.h"

namespace reference_search {

struct node {
    int32_t x, y, px, py, h, g, f;
};

struct graph {
    // Neighbour k of (x, y): its cell, the step cost, whether it passes the
    // graph's own tests (given the new cost so far).
    std::function<bool(const node&, int, int32_t&, int32_t&, int32_t&)> neighbour;
    std::function<int32_t(int32_t, int32_t)> h;
    std::function<bool(int32_t, int32_t)> is_goal;
};

// How a search ended.
enum class ending { found, node_limit, open_full, closed_full, open_empty, broken_chain };

// The chain of nodes from the start to the reached node, or empty; `why`
// (when given) says how the search ended.
inline std::vector<world_point> search(const graph& gr, int32_t sx, int32_t sy, ending* why = nullptr)
{
    ending unused = ending::found;
    ending& end = why != nullptr ? *why : unused;
    std::vector<node> open, closed;
    open.push_back(node{sx, sy, sx, sy, gr.h(sx, sy), 0, gr.h(sx, sy)});
    int entered = 0;
    for (;;) {
        if (entered >= path_node_limit) {
            end = ending::node_limit;
            return {};
        }
        size_t best = 0;
        for (size_t i = 1; i < open.size(); ++i)
            if (open[i].f < open[best].f)
                best = i;
        const node cur = open[best];
        open[best] = open.back();
        open.pop_back();
        if (gr.is_goal(cur.x, cur.y)) {
            std::vector<world_point> chain{{cur.x, cur.y}};
            node at = cur;
            int steps = 0;
            while (at.x != sx || at.y != sy) {
                if (++steps > path_route_step_limit) {
                    end = ending::broken_chain;
                    return {};
                }
                auto find = [&](std::vector<node>& list) -> node* {
                    for (node& n : list)
                        if (n.x == at.px && n.y == at.py)
                            return &n;
                    return nullptr;
                };
                node* p = find(closed);
                if (p == nullptr)
                    p = find(open);
                if (p == nullptr) {
                    end = ending::broken_chain;
                    return {};
                }
                at = *p;
                chain.push_back({at.x, at.y});
            }
            std::reverse(chain.begin(), chain.end());
            end = ending::found;
            return chain;
        }
        for (int k = 0; k < 8; ++k) {
            int32_t nx = 0, ny = 0, g2 = 0;
            if (!gr.neighbour(cur, k, nx, ny, g2))
                continue;
            bool better_known = false;
            for (const node& n : open)
                if (n.x == nx && n.y == ny && n.g < g2)
                    better_known = true;
            for (const node& n : closed)
                if (n.x == nx && n.y == ny && n.g < g2)
                    better_known = true;
            if (better_known)
                continue;
            ++entered;
            const int32_t h2 = gr.h(nx, ny);
            for (size_t i = 0; i < closed.size();) {
                if (closed[i].x == nx && closed[i].y == ny) {
                    closed[i] = closed.back();
                    closed.pop_back();
                } else {
                    ++i;
                }
            }
            bool updated = false;
            for (node& n : open) {
                if (n.x == nx && n.y == ny) {
                    n = node{nx, ny, cur.x, cur.y, h2, g2, g2 + h2};
                    updated = true;
                }
            }
            if (open.size() >= static_cast<size_t>(path_list_size)) {
                end = ending::open_full;
                return {};
            }
            if (!updated)
                open.push_back(node{nx, ny, cur.x, cur.y, h2, g2, g2 + h2});
        }
        if (closed.size() >= static_cast<size_t>(path_list_size)) {
            end = ending::closed_full;
            return {};
        }
        closed.push_back(cur);
        if (open.empty()) {
            end = ending::open_empty;
            return {};
        }
    }
}

} // namespace reference_search
