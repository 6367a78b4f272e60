#include "gamelib/window_icon.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowIcon, AnOpaqueShieldOnATransparentGround)
{
    const uint32_t* icon = window_icon_pixels();
    auto at = [&](int x, int y) { return icon[y * K_WINDOW_ICON_SIZE + x]; };
    int opaque = 0;
    for (int y = 0; y < K_WINDOW_ICON_SIZE; ++y) {
        for (int x = 0; x < K_WINDOW_ICON_SIZE; ++x) {
            uint32_t alpha = at(x, y) >> 24;
            EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
            opaque += alpha == 255;
            // Left and right halves mirror each other.
            EXPECT_EQ(at(x, y), at(K_WINDOW_ICON_SIZE - 1 - x, y)) << x << "," << y;
        }
    }
    // The corners show the desktop; the middle is the shield's.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {15, 0}, {2, 30}})
        EXPECT_EQ(at(x, y) >> 24, 0u) << x << "," << y;
    EXPECT_EQ(at(15, 14), 0xFFE5E7EBu);  // the gem
    EXPECT_EQ(at(15, 29) >> 24, 255u);   // the point
    EXPECT_GT(opaque, 500);
    EXPECT_LT(opaque, 32 * 32);
}

} // namespace
