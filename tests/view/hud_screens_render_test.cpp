// The inventory screen, a roster portrait with the quick bar, and the zone
// map drawn for real on SDL's software renderer, checked at a few pixels.
#include "tests/view/view_fixture.h"

#include "shell/input_dispatch.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/map_window.h"
#include "ui/roster.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/world_state.h"

namespace {

constexpr int16_t sword = 2;
constexpr int item_template = 50;

// Each test starts on an 800x600 window with the inventory and input state reset, the screen area
// set to the game area, icon templates 50 to 54 written, and party slot 0 filled in at half health
// and full vitality.
class HudScreensRender : public ViewWindowTest {
protected:
    static constexpr int width = 800;
    static constexpr int height = 600;

    void SetUp() override
    {
        ViewWindowTest::SetUp();
        ReopenWindow(width, height);
        // TearDown puts back default_screen_rect, so later tests keep their own screen area.
        screen_rect = game_area;
        Clear(0.0f, 0.0f, 0.0f);
        reset_inventory_screen();
        reset_input_dispatch();
        init_inventory_layout();
        init_quick_bar_rects();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;

        // Each of templates 50 to 54 gets sheet 0 as a 38x38 picture, with 36x36 icons cut from
        // it.
        for (int t = item_template; t < item_template + 5; ++t) {
            WriteSheet(t, 0, 38, 38);
            graphic_template_types[t].tmp_icon_width = 36;
            graphic_template_types[t].tmp_icon_height = 36;
        }
        item_types[sword].it_variety = 3;
        item_types[sword].it_graphic_template = item_template;
        item_types[sword].it_graphic_sheet = 0;
        item_types[sword].it_which_icon_inven = 0;

        char_record& c = chars[0];
        c.type = 1;
        c.char_id = 0;
        c.party_state = party_state_in_party;
        c.health = 30;
        c.max_health = 60;
        c.vitality = 20;
        c.max_vitality = 20;
        // 40 * 256 = 10240 on both axes, which the map test reads as cell (40, 40); the world area
        // is a 128-unit square from that point.
        c.pos.x = c.pos.y = 40 * 256;
        c.pos.world_area = world_rect{40 * 256, 40 * 256, 40 * 256 + 128, 40 * 256 + 128};
        c.level = 1;
    }
    void TearDown() override
    {
        reset_inventory_screen();
        game_mode = game_mode_title;
        ui_mode = ui_mode_none;
        screen_rect = default_screen_rect;
        reset_view_projection();
        ViewWindowTest::TearDown();
    }
    // Type -1 marks an empty item elsewhere, so the item is initialised first and then given the
    // sword's type.
    static item_instance test_items_sword()
    {
        item_instance i;
        init_item_instance(i);
        i.type = sword;
        return i;
    }
    // Picture 133: dark grey, with the party's map mark (200, 31)..(204, 35)
    // in yellow.
    void WriteInterfaceSheet()
    {
        // Each pixel's index is its row times the 300-pixel width; the loops fill rows 200 to 203
        // and columns 31 to 34, a 4x4 block.
        std::vector<test_pictures::Rgba> pixels(300 * 300, test_pictures::Rgba{20, 20, 20, 255});
        for (int y = 200; y < 204; ++y)
            for (int x = 31; x < 35; ++x)
                pixels[static_cast<size_t>(y * 300 + x)] = test_pictures::Rgba{250, 250, 20, 255};
        char name[128];
        // The name is asked for picture 133 with a .png ending and must fit the 128-byte buffer;
        // the file goes into the fixture's directory.
        ASSERT_TRUE(graphic_file_name(133, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, 300, 300, pixels, 4)));
    }
    // Within a few steps of the colour on every channel (pictures go through
    // the renderer's texture format).
    static ::testing::AssertionResult near(uint32_t got, uint32_t want)
    {
        // Shifts 0, 8 and 16 pick blue, green and red, so alpha is ignored. For example, 0x2A3CC0
        // against 0x283CC8 passes, because no channel differs by more than 16.
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((got >> shift) & 0xFF);
            const int b = static_cast<int>((want >> shift) & 0xFF);
            if (a - b > 16 || b - a > 16)
                return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
        }
        return ::testing::AssertionSuccess();
    }
    static uint8_t red_of(uint32_t p) { return static_cast<uint8_t>(p >> 16); }
    static uint8_t green_of(uint32_t p) { return static_cast<uint8_t>(p >> 8); }
};

TEST_F(HudScreensRender, TheInventoryShowsItsBackgroundPortraitAndItems)
{
    // Pixels of {40, 60, 200} read back as 0x283CC8, and {30, 200, 40} as 0x1EC828.
    WritePicture(130, ".png", 654, 523, {40, 60, 200, 255});
    WritePicture(420, ".png", 184, 274, {30, 200, 40, 255});
    chars[0].items[20] = test_items_sword();
    // Type -1 leaves the cursor holding no item.
    cursor_item.type = -1;
    inventory_char = 0;
    ASSERT_TRUE(load_graphic(inventory_background, 130));
    draw_inventory_screen(rect{0, 0, 586, 697});
    EXPECT_TRUE(near(Pixel(430, 200), 0x283CC8u)) << "the background between the picture and the pack";
    EXPECT_TRUE(near(Pixel(220, 241), 0x1EC828u)) << "the character picture";
    const rect& slot = inventory_slot_rects[20];
    const uint32_t icon = Pixel((slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
    EXPECT_GT(red_of(icon), 150) << "the sword's icon in the first pack slot";
    EXPECT_LT(green_of(icon), 80);
    const rect& empty = inventory_slot_rects[25];
    EXPECT_TRUE(near(Pixel((empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2), 0x283CC8u))
        << "an empty pack slot shows the background";
}

TEST_F(HudScreensRender, APortraitFillsItsBarsInProportion)
{
    WritePicture(128, ".png", 1000, 700, {90, 70, 50, 255});
    ASSERT_TRUE(load_graphic(ui_graphic_128, 128));
    // The rect's fields are top, left, bottom, right, so every bar offset below is shifted by 100
    // on both axes. Health is 30 of 60 and vitality is 20 of 20.
    draw_roster_entry(rect{100, 100, 201, 234}, 0);
    const int x = 100 + (portrait_health_rect.left + portrait_health_rect.right) / 2;
    const int low = 100 + portrait_health_rect.bottom - 5;
    const int high = 100 + portrait_health_rect.top + 5;
    EXPECT_GT(red_of(Pixel(x, low)), 200) << "half the health is filled from the bottom";
    EXPECT_LT(red_of(Pixel(x, high)), 30) << "the empty half is dark";
    const int vx = 100 + (portrait_vitality_rect.left + portrait_vitality_rect.right) / 2;
    EXPECT_GT(Pixel(vx, high) & 0xFFu, 200u) << "full vitality reaches the top";
    // Picture 128's colour {90, 70, 50} reads back as 0x5A4632.
    EXPECT_TRUE(near(Pixel(102, 198), 0x5A4632u)) << "the portrait's background piece";
}

TEST_F(HudScreensRender, TheZoneMapShowsExploredCellsAndTheParty)
{
    WriteInterfaceSheet();
    ASSERT_TRUE(load_graphic(ui_graphic_133, 133));
    // The view is centred on the party member's own position.
    view_origin = world_point{40 * 256, 40 * 256};
    for (int x = 36; x < 44; ++x)
        for (int y = 36; y < 44; ++y)
            explored_map[x][y] = 1;
    // Fields are top, left, bottom, right; the cell grid starts 11 pixels right of the window's
    // left edge, with 4 pixels per cell.
    const rect w{50, 50, 50 + 263, 50 + 279};
    draw_map_window(w);
    // Cell (37, 37) is 29 cells right and down of the window's first cell.
    const int cx = 50 + 11 + 29 * 4 + 2;
    // Cell 37 minus the first cell 8 is 29, so cy = 50 + 116 + 2 = 168 and cx = 179.
    const int cy = 50 + 29 * 4 + 2;
    EXPECT_NE(Pixel(cx, cy), 0u) << "an explored cell";
    // Column 20 of the grid is cell 28, outside the explored 36..43 square. Rows 37 and 28 are
    // compared there, at y 168 and y 132.
    EXPECT_EQ(Pixel(50 + 11 + 20 * 4 + 2, cy), Pixel(50 + 11 + 20 * 4 + 2, 50 + 20 * 4 + 2))
        << "unexplored cells are all alike";
    EXPECT_NE(Pixel(50 + 11 + 20 * 4 + 2, cy), Pixel(cx, cy));
    // The party member at (40, 40) is marked with the party piece.
    const uint32_t mark = Pixel(50 + 11 + 40 * 256 / 64 - 8 * 4 + 1, 50 + 40 * 256 / 64 - 8 * 4 + 1);
    // 10240 / 64 = 160 pixels, minus the 8 leading cells of 4 pixels, plus 1, gives the point
    // (190, 179). The yellow block of picture 133 makes both red and green high.
    EXPECT_GT(red_of(mark), 200);
    EXPECT_GT(green_of(mark), 200);
}

} // namespace
