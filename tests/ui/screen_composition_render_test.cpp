// A whole frame composed with the demo world's interface pictures: the game
// area's frame, the drag rectangle, the screen shake and a modal box, on
// SDL's software renderer.
#include "tests/view/view_fixture.h"

#include "shell/input_dispatch.h"
#include "tests/support/demo_world.h"
#include "tests/support/live_char.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/draw_list.h"
#include "ui/screen_composition.h"
#include "view/terrain_scrolling.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

// An empty frame leaves every pixel at this value, so unchanged pixels compare equal to it.
constexpr uint32_t clear_colour = 0x000000;

// Takes bits 16 to 23 of a 0xRRGGBB pixel. Red alone serves as a brightness probe for the white
// and grey shades checked here.
int red_of(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

// Fixture that composes whole frames into a small window with a fixed game area, then reads single
// pixels back.
class ScreenTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);
        ASSERT_TRUE(load_interface_pictures()) << "the demo world's pictures are built with the game";
        // The global screen_rect is kept here so that TearDown can restore it for later tests.
        saved_screen = screen_rect;
        screen_rect = rect{0, 0, window_height, window_width};
        // Fields run top, left, bottom, right, so the game area spans x 10–150 and y 10–110. Its
        // centre is (80, 60), as the first test checks.
        game_area = rect{10, 10, 110, 150};
        game_window = window.get();
        windows_reset();
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        drag_select_active = 0;
        hover_thing = -1;
        tab_held = 0;
        // The heads-up windows stay out of the way, as in a cutscene: these
        // tests look at the world's layers and the modal windows.
        cutscene_active = 1;
    }
    // Restores the globals that SetUp and the tests change: screen, windows, shake, drag state, ui
    // mode and cutscene flag.
    void TearDown() override
    {
        windows_reset();
        game_window = nullptr;
        screen_rect = saved_screen;
        screen_shake_x = screen_shake_y = 0;
        drag_select_active = 0;
        ui_mode = ui_mode_none;
        cutscene_active = 0;
        ViewWindowTest::TearDown();
    }
    rect saved_screen{};
};

TEST_F(ScreenTest, PlayFramesTheGameAreaAndTheTitleDoesNot)
{
    compose_screen();
    EXPECT_EQ(view_center.x, 80);
    EXPECT_EQ(view_center.y, 60);
    // x 11 lies just inside the game area's left edge at 10, where the frame is drawn.
    const uint32_t edge = Pixel(11, 60);
    EXPECT_NE(edge, clear_colour) << "the frame around the game area";
    EXPECT_EQ(Pixel(80, 60), clear_colour) << "nothing else in an empty world";
    EXPECT_EQ(Pixel(5, 60), clear_colour) << "outside the game area";

    game_mode = game_mode_title;
    compose_screen();
    EXPECT_EQ(Pixel(11, 60), clear_colour) << "no frame on the title screen";
}

TEST_F(ScreenTest, TheDragRectangleIsFilledAndOutlinedAndShakesWithTheFrame)
{
    drag_select_active = 1;
    // The rectangle spans x 40–80 and y 40–70. (60, 55) is inside, (40, 55) on its left edge, and
    // (90, 55) outside.
    drag_rect = rect{40, 40, 70, 80};
    compose_screen();
    const int fill = red_of(Pixel(60, 55));
    EXPECT_GT(fill, 30) << "white at 0.2";
    EXPECT_LT(fill, 80);
    EXPECT_GT(red_of(Pixel(40, 55)), 200) << "its outline at 0.9";
    EXPECT_EQ(Pixel(90, 55), clear_colour);

    // A shake of 20 moves everything right. (90, 55) now falls on the fill's old 70, and (45, 55)
    // on 25, outside it.
    screen_shake_x = 20;
    compose_screen();
    EXPECT_GT(red_of(Pixel(90, 55)), 30) << "the whole frame moves with the shake";
    EXPECT_EQ(red_of(Pixel(45, 55)), 0);

    screen_shake_x = 0;
    game_mode = game_mode_travel_map;
    compose_screen();
    EXPECT_EQ(Pixel(60, 55), clear_colour) << "no world on the travel map";
}

TEST_F(ScreenTest, AModalBoxLiesOverTheWorld)
{
    compose_screen();
    const uint32_t before = Pixel(80, 60);
    // The box's backdrop changes the centre pixel that an empty world leaves black.
    open_confirm_window(5);
    compose_screen();
    EXPECT_NE(Pixel(80, 60), before) << "the yes/no box's backdrop";
    game_mode = game_mode_title;
    compose_screen();
    EXPECT_NE(Pixel(80, 60), clear_colour) << "windows are drawn on the title screen too";
}

// Halos are drawn with the sorted things: a glowing object's, and in the
// dark the light a character carries.
TEST_F(ScreenTest, GlowsAndCarriedLightAreDrawnWithTheSortedThings)
{
    // The object's screen area spans x 30–50 and y 40–60, so (40, 50) is inside its halo and (110,
    // 50) is not. The draw list holds only this one entry.
    settings.graphics_detail = 0;
    zone_object& o = zone_objects[4];
    o.type = 2;
    o.state = 0;
    o.glow_translucence = 100;
    o.glow_offset = 0;
    o.pos.screen_area = rect{40, 30, 60, 50};
    object_types[2].ob_glow_type = 0;
    object_types[2].ob_graphic_template = -1;  // a halo alone
    draw_list_count = 1;
    draw_list_id[0] = 9004;
    draw_list_kind[0] = 9;
    compose_screen();
    EXPECT_GT(red_of(Pixel(40, 50)), 40) << "the object's halo";
    EXPECT_EQ(Pixel(110, 50), clear_colour);

    // The character's area spans x 100–120 and y 40–60, so (110, 50) tests its light. It stays
    // black until the current layer is made dark.
    char_record& c = test_chars::place_live_char(9, 1);
    c.pos.screen_area = rect{40, 100, 60, 120};
    c.status[status_light] = 5;  // carries a light
    draw_list_id[0] = 7009;
    draw_list_kind[0] = 7;
    compose_screen();
    EXPECT_EQ(red_of(Pixel(110, 50)), 0) << "no carried light where it is not dark";
    current_zone_data.layers[world.current_layer & 1].darkness = 1;
    compose_screen();
    EXPECT_GT(red_of(Pixel(110, 50)), 40) << "the carried light in the dark";
    draw_list_count = 0;
}

// The demo town as the game enters it, drawn whole: its ground fills the
// game area, its frame lies on top, and a box lies over both.
TEST_F(ScreenTest, TheDemoTownFillsTheGameArea)
{
    demo_world::test_clock clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    demo_world::make_main_character(1);
    ASSERT_TRUE(enter_zone(0, 0, scen_header.zones[0].travel_entry));
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    set_view_center(chars[0].pos.x, chars[0].pos.y);

    compose_screen();
    // The grid takes 12 columns by 8 rows, 96 probes, and more than 72 of them must be drawn.
    int drawn = 0, probes = 0;
    for (int y = 20; y < 100; y += 10)
        for (int x = 20; x < 140; x += 10, ++probes)
            drawn += Pixel(x, y) != clear_colour ? 1 : 0;
    EXPECT_GT(drawn, probes * 3 / 4) << "the town's ground covers the game area";
    EXPECT_EQ(Pixel(5, 60), clear_colour) << "and stays inside it";

    const uint32_t ground = Pixel(80, 60);
    open_confirm_window(5);
    compose_screen();
    EXPECT_NE(Pixel(80, 60), ground) << "the yes/no box covers the town";
    // Loading the demo town filled global world state, so it is reset for the tests that follow.
    reset_world_for_test();
}

} // namespace
