// The zone's map labels drawn for real on the zone map: over their cells
// once those are explored, kept inside the map and off one another.
#include "tests/view/view_fixture.h"

#include "tests/support/block_font_picture.h"
#include "ui/map_window.h"
#include "world/characters.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/world_state.h"
#include "world/zone_data.h"

#include <cstring>

namespace {

class MapLabelsRender : public ViewWindowTest {
protected:
    static constexpr int width = 800;
    static constexpr int height = 600;
    // The map window, and the view on cell (40, 40): the window shows cells
    // 8..71, cell x at 11 + 4 (x - 8) from its left, cell y at 4 (y - 8)
    // from its top.
    static constexpr rect window{50, 50, 50 + 263, 50 + 279};

    void SetUp() override
    {
        ViewWindowTest::SetUp();
        ReopenWindow(width, height);
        std::memcpy(saved_tables_, font_tables, sizeof font_tables);
        block_font::use_tables();
        ASSERT_TRUE(block_font::write_picture(dir));
        load_font_picture();
        ASSERT_NE(font_graphic, nullptr);
        settings.larger_text = 0;
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        chars[0].type = 1;
        chars[0].party_state = party_state_in_party;
        chars[0].health = 10;
        view_origin = world_point{40 * 256, 40 * 256};
        Clear(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        std::memcpy(font_tables, saved_tables_, sizeof font_tables);
        game_mode = game_mode_title;
        ViewWindowTest::TearDown();
    }

    static void label(int i, int x, int y, const char* text)
    {
        layer_map& m = current_zone_data.layers[0];
        m.label_points[i] = cell_point{x, y};
        std::snprintf(m.label_texts[i], sizeof m.label_texts[i], "%s", text);
    }
    static void explore(int x0, int y0, int x1, int y1)
    {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                explored_map[x][y] = 1;
    }
    static int cell_x(int x) { return window.left + 11 + 4 * (x - 8) + 2; }
    static int cell_y(int y) { return window.top + 4 * (y - 8) + 2; }

    // The labels' letters are light (the map's cells are brown and dark).
    static bool Light(uint32_t p)
    {
        return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    }
    // Letter pixels in the rectangle around a point.
    int Letters(int cx, int cy, int half_w, int half_h)
    {
        int n = 0;
        for (int y = cy - half_h; y <= cy + half_h; ++y)
            for (int x = cx - half_w; x <= cx + half_w; ++x)
                n += Light(Pixel(x, y)) ? 1 : 0;
        return n;
    }

    font_metric_table saved_tables_[font_count];
};

TEST_F(MapLabelsRender, ALabelShowsOverItsExploredCellOnly)
{
    explore(30, 30, 50, 50);
    label(0, 40, 40, "AAA");
    label(1, 20, 20, "AAA");  // not explored
    draw_map_window(window);
    EXPECT_GT(Letters(cell_x(40), cell_y(40), 16, 7), 20) << "the explored cell's label";
    EXPECT_EQ(Letters(cell_x(20), cell_y(20), 16, 7), 0) << "an unexplored cell keeps its label hidden";

    Clear(0.0f, 0.0f, 0.0f);
    explore(18, 18, 22, 22);
    draw_map_window(window);
    EXPECT_GT(Letters(cell_x(20), cell_y(20), 16, 7), 20) << "shown once explored";
}

TEST_F(MapLabelsRender, ALabelStaysInsideTheMapAndOffAnEarlierOne)
{
    explore(0, 0, 127, 127);
    label(0, 40, 40, "AAA");
    label(1, 41, 40, "BBB");  // on top of the first
    label(2, 8, 50, "CCCCCC");  // would reach past the map's left edge
    draw_map_window(window);
    const int first = Letters(cell_x(40), cell_y(40), 30, 7);
    EXPECT_GT(first, 20);
    Clear(0.0f, 0.0f, 0.0f);
    label(1, -1, 0, "");
    draw_map_window(window);
    EXPECT_EQ(Letters(cell_x(40), cell_y(40), 30, 7), first) << "the second label was not drawn over the first";
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = 0; x < window.left + 5; ++x)
            ASSERT_FALSE(Light(Pixel(x, y))) << "a letter outside the map at " << x << "," << y;
    EXPECT_EQ(Letters(cell_x(8), cell_y(50), 10, 7), 0) << "cut at the edge: not drawn";
}

} // namespace
