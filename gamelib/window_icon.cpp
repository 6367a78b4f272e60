#include "gamelib/window_icon.h"

#include <cstdlib>

namespace {

constexpr uint32_t transparent = 0x00000000u;
constexpr uint32_t gold = 0xFFD4A017u;
constexpr uint32_t dark_gold = 0xFF8A6410u;
constexpr uint32_t blue = 0xFF1E3A8Au;
constexpr uint32_t silver = 0xFFE5E7EBu;
constexpr uint32_t grey = 0xFF6B7280u;

// Half the shield's width at a row, measured from the centre line between
// columns 15 and 16, in doubled units so the shape stays symmetric; -1 above
// and below the shield. Straight sides down to row 16, then a point at 30.
int shield_half_width2(int y)
{
    if (y < 2 || y > 30)
        return -1;
    if (y <= 16)
        return 25;
    return 25 * (30 - y) / 14;
}

struct icon_image {
    uint32_t pixels[K_WINDOW_ICON_SIZE * K_WINDOW_ICON_SIZE];
    icon_image()
    {
        for (int y = 0; y < K_WINDOW_ICON_SIZE; ++y) {
            int half = shield_half_width2(y);
            for (int x = 0; x < K_WINDOW_ICON_SIZE; ++x) {
                int dx2 = std::abs(2 * x - 31);  // doubled distance from the centre line
                uint32_t colour = transparent;
                if (half >= 0 && dx2 <= half) {
                    bool rim = dx2 > half - 5 || y < 4 || shield_half_width2(y + 2) < dx2;
                    colour = rim ? (dx2 > half - 2 || y < 3 ? dark_gold : gold) : blue;
                    // The gem: a diamond about the shield's middle.
                    int gem = dx2 + 2 * std::abs(y - 14);
                    if (gem <= 13)
                        colour = gem >= 11 ? grey : silver;
                }
                pixels[y * K_WINDOW_ICON_SIZE + x] = colour;
            }
        }
    }
};

} // namespace

const uint32_t* window_icon_pixels()
{
    static const icon_image icon;
    return icon.pixels;
}
