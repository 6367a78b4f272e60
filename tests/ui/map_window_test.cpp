// The zone map's clicks that move the view, the map frame, and the cursor
// chosen for what lies under the pointer.
#include "tests/ui/ui_fixture.h"

#include "ui/map_window.h"
#include "world/party_view.h"
#include "world/screen_projection.h"

namespace {

using namespace test_ui;

class MapWindowTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        view_origin = world_point{40 * 256, 40 * 256};
    }
    void TearDown() override
    {
        // Undoes the projection the clicks set, so view_pixel_x and view_pixel_y do not carry into
        // later tests.
        reset_view_projection();
        UiTest::TearDown();
    }
    // The window point of a map cell around the view centre (40, 40).
    static int px(int cell) { return (cell - 40 + 32) * 4 + 11 + 1; }
    // The map spans 32 cells either side of cell 40 at 4 pixels each; px adds 11 more, and both
    // add 1 to land inside the cell, so px(58) = 212 and py(52) = 177.
    static int py(int cell) { return (cell - 40 + 32) * 4 + 1; }
};

TEST_F(MapWindowTest, AClickNearExploredGroundCentresTheView)
{
    // The only explored cell; a click moves the view only when it lands near explored ground.
    explored_map[50][45] = 1;
    EXPECT_TRUE(click_map_window(px(58), py(52)));
    EXPECT_EQ(view_origin.x, 58 * 256);
    EXPECT_EQ(view_origin.y, 52 * 256);
    // Centring on (58, 52) also sets the screen pixel: (58 - 52) * 256 * 15 / 64 = 360 and (58 +
    // 52) * 256 * 10 / 64 = 4400.
    EXPECT_EQ(view_pixel_x, (58 - 52) * 256 * 15 / 64);
    EXPECT_EQ(view_pixel_y, (58 + 52) * 256 * 10 / 64);
}

TEST_F(MapWindowTest, AClickFarFromExploredGroundDoesNothing)
{
    explored_map[50][45] = 1;
    // The click is still taken, returning true, though the view stays put.
    EXPECT_TRUE(click_map_window(px(61), py(45)));
    EXPECT_EQ(view_origin.x, 40 * 256) << "eleven cells away";
    // With the large map held, even a click beside the explored cell is taken and moves nothing.
    tab_held = 1;
    EXPECT_TRUE(click_map_window(px(50), py(45)));
    EXPECT_EQ(view_origin.x, 40 * 256) << "the large map takes no clicks";
}

TEST_F(MapWindowTest, TheFrameTogglesTheMapAndStartsAMove)
{
    world.map_expanded = 1;
    move_map_window(map_toggle_rect.left + 1, map_toggle_rect.top + 1);
    EXPECT_EQ(world.map_expanded, 0);
    move_map_window(map_toggle_rect.left + 1, map_toggle_rect.top + 1);
    EXPECT_EQ(world.map_expanded, 1);
    // A point on the frame away from the toggle starts moving the window instead of toggling it.
    move_map_window(100, 10);
    EXPECT_EQ(ui_mode, ui_mode_moving_map);
    EXPECT_EQ(notice(), "Move Map Window: Click where you would like to place the map window.");
}

TEST_F(MapWindowTest, TheCursorTellsWhatAClickWouldDo)
{
    char_record& foe = live(20, "Orc", 50, 1024 + 128, 1024);
    foe.attitude = 10;
    char_record& friendly = live(21, "Villager", 50, 4000, 4000);
    friendly.attitude = 2;

    struct row {
        const char* what;
        int16_t mode;
        int16_t ui;
        int16_t attack_mode;
        int thing;
        uint16_t cursor;
    };
    const row rows[] = {
        {"nothing under the pointer", game_mode_exploring, ui_mode_none, 0, -1, 2},
        {"a friend", game_mode_exploring, ui_mode_none, 0, 21, 0},
        {"a foe while exploring", game_mode_exploring, ui_mode_none, 0, 20, 1},
        {"a foe with the bow", game_mode_exploring, ui_mode_none, 1, 20, 7},
        {"a foe in reach in combat", game_mode_combat, ui_mode_none, 0, 20, 1},
        {"the active character itself", game_mode_combat, ui_mode_none, 0, 0, 4},
        {"a friendly target for a foe", game_mode_exploring, ui_mode_target_friend, 0, 20, 6},
        {"a friendly target for a friend", game_mode_exploring, ui_mode_target_friend, 0, 21, 0},
        {"a target space", game_mode_exploring, ui_mode_target_space, 0, -1, 9},
        {"a screen is up", game_mode_exploring, ui_mode_inventory, 0, 20, 2},
        {"the title screen", game_mode_title, ui_mode_none, 0, 20, 2},
    };
    // Each row sets the game and UI modes, the attack mode and the thing under the pointer, -1 for
    // none and 0 the character whose turn it is, then reads the chosen cursor.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        game_mode = r.mode;
        ui_mode = r.ui;
        combat_turn_char = 0;
        hero->attack_mode = r.attack_mode;
        choose_cursor_for(r.thing, 400, 300);
        EXPECT_EQ(cursor_kind, r.cursor);
    }
}

TEST_F(MapWindowTest, InCombatAFoeOutOfReachShowsTheApproachCursor)
{
    // Much farther off than the foe in the table, so in combat it lies out of reach and gets a
    // cursor of its own.
    char_record& foe = live(20, "Orc", 50, 6000, 6000);
    foe.attitude = 10;
    game_mode = game_mode_combat;
    combat_turn_char = 0;
    choose_cursor_for(20, 400, 300);
    EXPECT_EQ(cursor_kind, 6);
}

} // namespace
