#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "world/blockers.h"
#include "world/footprint_steps.h"
#include "world/geometry.h"

namespace {

// A bit map of pass_cells x pass_cells cells with about `percent` of them set.
std::vector<uint8_t> random_steps_map(std::mt19937& rng, int percent)
{
    std::vector<uint8_t> bits(pass_bits_bytes, 0);
    for (int x = 0; x < pass_cells; ++x)
        for (int y = 0; y < pass_cells; ++y)
            if (static_cast<int>(rng() % 100) < percent)
                bits[(x >> 3) * pass_cells + y] |= static_cast<uint8_t>(1u << (x & 7));
    return bits;
}

// Whether a step is clear, from the rule itself: every cell of the swept box
// free and on the map.
bool steps_rule(const std::vector<uint8_t>& bits, int32_t w, int32_t h, int32_t x, int32_t y, int32_t nx, int32_t ny)
{
    if (nx < 0 || ny < 0 || nx >= pass_cells || ny >= pass_cells)
        return false;
    for (int32_t cx = std::min(x, nx); cx <= std::max(x, nx) + w - 1; ++cx)
        for (int32_t cy = std::min(y, ny); cy <= std::max(y, ny) + h - 1; ++cy) {
            if (cx >= pass_cells || cy >= pass_cells)
                return false;
            if ((bits[(cx >> 3) * pass_cells + cy] & (1u << (cx & 7))) != 0)
                return false;
        }
    return true;
}

// All eight steps at once (the window read of the neighbourhood, or cell by
// cell for footprints too large for it) agree with the rule, near the map's
// edges too, for both step sizes and several footprints.
TEST(FootprintSteps, EveryDirectionAgreesWithTheSweptBoxRule)
{
    std::mt19937 rng(21);
    const struct {
        int32_t step, w, h;
    } shapes[] = {{1, 1, 1}, {2, 2, 2}, {1, 3, 3}, {2, 1, 3}, {2, 4, 2}, {2, 5, 5}, {1, 9, 2}};
    int clear = 0, blocked = 0;
    for (int percent : {3, 12, 30}) {
        const std::vector<uint8_t> bits = random_steps_map(rng, percent);
        for (const auto& s : shapes) {
            const footprint_steps steps(bits.data(), s.step, s.w, s.h);
            for (int q = 0; q < 400; ++q) {
                // A third of the cells within a few cells of an edge.
                const int32_t edge = static_cast<int32_t>(rng() % 3);
                int32_t x = static_cast<int32_t>(rng() % pass_cells), y = static_cast<int32_t>(rng() % pass_cells);
                if (edge == 1)
                    x = static_cast<int32_t>(rng() % 2 == 0 ? rng() % 12 : pass_cells - 1 - rng() % 12);
                if (edge == 2)
                    y = static_cast<int32_t>(rng() % 2 == 0 ? rng() % 12 : pass_cells - 1 - rng() % 12);
                const uint8_t all = steps.clear_steps(x, y);
                for (int k = 0; k < 8; ++k) {
                    const int32_t nx = x + neighbour_dx[k] * s.step, ny = y + neighbour_dy[k] * s.step;
                    const bool want = steps_rule(bits, s.w, s.h, x, y, nx, ny);
                    ASSERT_EQ((all >> k & 1) != 0, want) << "step " << s.step << " size " << s.w << "x" << s.h
                                                         << " at " << x << "," << y << " direction " << k;
                    ASSERT_EQ(steps.step_clear(x, y, nx, ny), want);
                    (want ? clear : blocked) += 1;
                }
            }
        }
    }
    EXPECT_GT(clear, 1000);
    EXPECT_GT(blocked, 1000);
}

} // namespace
