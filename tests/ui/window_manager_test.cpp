// The window table: opening and closing, click routing through the slots,
// and the placement of the heads-up windows.
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/startup.h"
#include "tests/support/rules_fixture.h"
#include "ui/layout_rects.h"
#include "ui/roster.h"
#include "ui/yes_no_box.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

namespace {

bool same(rect a, rect b) { return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right; }

// Prints in the order top, left, bottom, right, the order rect's braces take in these tests;
// screen_rect {0, 0, 768, 1024} is 768 tall and 1024 wide.
std::string show(rect r)
{
    return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
           std::to_string(r.right) + ")";
}

// Screen and game area are saved before being overwritten and restored in TearDown, so later tests
// see their own values.
class WindowTest : public test_rules::RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        windows_reset();
        saved_screen = screen_rect;
        saved_area = game_area;
        // A 1024 x 768 screen with a game area 5 pixels in on each side; centring comes out the
        // same against either, e.g. 440 wide gives left (1024 - 440) / 2 = 292.
        screen_rect = rect{0, 0, 768, 1024};
        game_area = rect{5, 5, 763, 1019};
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        // Routing and placement read the cutscene flag and Tab, so both start clear.
        cutscene_active = 0;
        tab_held = 0;
    }
    void TearDown() override
    {
        windows_reset();
        screen_rect = saved_screen;
        game_area = saved_area;
        ui_mode = ui_mode_none;
        game_mode = game_mode_title;
        cutscene_active = 0;
        tab_held = 0;
        log_scroll_bar = scroll_bar{};
    }
    // Shows the heads-up slot over the rectangle.
    static void show_hud(int slot, rect r)
    {
        // Sets the table directly, without place_hud_windows, so only the routing is under test.
        window_shown[slot] = 1;
        window_rects[slot] = r;
    }

    rect saved_screen{};
    rect saved_area{};
};

TEST_F(WindowTest, ResetFreesEverySlotButTheHeadsUpOnes)
{
    // Fixed slots keep these types after a reset; -1 marks slots 9 and 14, which hold none.
    const int fixed_types[window_slot_count] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 10, 11, 15, 16, -1};
    for (int s = 0; s < window_slot_count; ++s) {
        // The cast makes -1 compare as the unsigned value window_types stores.
        const int want = s < first_modal_slot ? fixed_types[s] : -1;
        EXPECT_EQ(window_types[s], static_cast<uint16_t>(want)) << "slot " << s;
        EXPECT_EQ(window_shown[s], 0) << "slot " << s;
        EXPECT_TRUE(same(window_rects[s], rect{-1, -1, -1, -1})) << "slot " << s;
    }
}

TEST_F(WindowTest, OpenCentresInTheFirstFreeModalSlotAndCloseFreesEveryCopy)
{
    // Width then height: 440 x 467 centred gives top (768 - 467) / 2 = 150 once the half is
    // dropped, and left 292; it lands in slot 15, the first modal one.
    open_window(26, 440, 467);
    EXPECT_EQ(window_types[15], 26);
    EXPECT_EQ(window_shown[15], 1);
    EXPECT_TRUE(same(window_rects[15], rect{150, 292, 617, 732})) << show(window_rects[15]);
    open_window(24, 370, 202);
    EXPECT_EQ(window_types[16], 24) << "a box over the menu takes the next slot";
    EXPECT_TRUE(same(get_window_rect(24), rect{283, 327, 485, 697})) << show(get_window_rect(24));

    close_window(26);
    EXPECT_EQ(window_types[15], free_window_slot);
    EXPECT_EQ(window_shown[15], 0);
    // Slot 15 is free again while 16 still holds type 24, so the new copy goes lower; 100 x 100
    // centres at top 334, left 462.
    open_window(24, 100, 100);
    EXPECT_EQ(window_types[15], 24) << "the freed slot is taken again; the type may be open twice";
    EXPECT_TRUE(same(get_window_rect(24), rect{334, 462, 434, 562})) << "the lowest slot's rectangle";
    close_window(24);
    EXPECT_EQ(window_types[15], free_window_slot);
    EXPECT_EQ(window_types[16], free_window_slot);
    EXPECT_TRUE(same(get_window_rect(24), rect{0, 0, 0, 0})) << "a type not open has an all-zero rectangle";
    EXPECT_TRUE(same(get_window_rect(0), window_rects[0])) << "the fixed slots are found too";
}

TEST_F(WindowTest, OpeningWithEveryModalSlotTakenDoesNothing)
{
    // Fills every modal slot with type 21, so type 27 finds none and is not placed anywhere.
    for (int k = 0; k < window_slot_count - first_modal_slot; ++k)
        open_window(21, 697, 586);
    open_window(27, 440, 467);
    EXPECT_TRUE(same(get_window_rect(27), rect{0, 0, 0, 0}));
    for (int s = first_modal_slot; s < window_slot_count; ++s)
        EXPECT_EQ(window_types[s], 21);
}

// The roster frame in the lowest slot takes every click that reaches it, so
// a click that ends true with the window above untouched went through.
TEST_F(WindowTest, ClickRouting)
{
    // One routing case: the setup, whether click_windows should report the click taken, and
    // whether the yes/no box should survive it.
    struct row {
        const char* name;
        void (*arrange)();
        bool taken;
        bool box_stays;  // the yes/no box (when open) is still open after the click
    };
    const row rows[] = {
        {"nothing shown", [] {}, false, true},
        {"the roster frame takes a click", [] { show_hud(0, rect{0, 0, 768, 1024}); }, true, true},
        {"a modal box whose mode doesn't match lets the click through",
         [] {
             // open_confirm_window sets the confirm mode; overwriting it makes the box's mode
             // differ from the current one.
             show_hud(0, rect{0, 0, 768, 1024});
             open_confirm_window(5);
             ui_mode = ui_mode_inventory;
         },
         true, true},
        {"a modal box whose mode matches takes it",
         [] {
             show_hud(0, rect{0, 0, 768, 1024});
             open_confirm_window(5);
         },
         true, false},
        {"a quick bar miss goes on to the windows beneath",
         [] {
             show_hud(0, rect{0, 0, 768, 1024});
             show_hud(12, rect{0, 0, 768, 1024});
         },
         true, true},
        {"a quick bar miss over nothing is no click", [] { show_hud(12, rect{0, 0, 768, 1024}); }, false, true},
        {"the quick bar and roster take no clicks in a cutscene",
         [] {
             show_hud(0, rect{0, 0, 768, 1024});
             show_hud(12, rect{0, 0, 768, 1024});
             cutscene_active = 1;
         },
         false, true},
        {"moving the map: its frame ends the routing at once",
         [] {
             show_hud(0, rect{0, 0, 768, 1024});
             show_hud(10, rect{0, 0, 768, 1024});
             // In moving-map mode the map frame in slot 10 ends the routing before the roster in
             // slot 0 is reached.
             ui_mode = ui_mode_moving_map;
         },
         false, true},
        {"the travel map swallows clicks outside the travel mode", [] { open_window(36, 1024, 768); }, true, true},
        {"a hidden window is passed over",
         [] {
             open_confirm_window(5);
             // Hides the box in slot 15 while it stays in the table.
             window_shown[15] = 0;
         },
         false, true},
        {"a type without routines is passed over",
         [] {
             show_hud(0, rect{0, 0, 768, 1024});
             // Type 23 sits in a modal slot above the roster but is skipped, so the roster still
             // takes the click.
             open_window(23, 1024, 768);
         },
         true, true},
    };
    for (const row& r : rows) {
        // Each case starts from a reset table and cleared modes, so no window of one case carries
        // into the next.
        windows_reset();
        ui_mode = ui_mode_none;
        cutscene_active = 0;
        init_quick_bar_rects();
        r.arrange();
        // A type not open gives an all-zero rectangle, so a nonzero right edge tells that the box
        // is open.
        const rect box = get_window_rect(24);
        // On the box's OK when it is open; a corner of the screen otherwise.
        const int x = box.right != 0 ? box.left + small_ok_rect.left + 2 : 1;
        const int y = box.right != 0 ? box.top + small_ok_rect.top + 2 : 1;
        const int16_t mode_before = ui_mode;
        EXPECT_EQ(click_windows(0, x, y), r.taken) << r.name;
        if (box.right != 0) {
            EXPECT_EQ(get_window_rect(24).right != 0, r.box_stays) << r.name;
        }
        if (r.taken && r.box_stays && mode_before != 31) {
            EXPECT_NE(ui_mode, ui_mode_confirm) << r.name;
        }
    }
}

TEST_F(WindowTest, ClicksReachTheWindowRelativeToItsCorner)
{
    // Kind 120 is a notice; small_ok_rect is relative to the box's corner, and its right edge is
    // one past OK's last column.
    open_confirm_window(120);
    const rect box = get_window_rect(24);
    EXPECT_TRUE(click_windows(0, box.left + small_ok_rect.right, box.top + small_ok_rect.top + 2))
        << "the box takes a click beside its OK";
    EXPECT_EQ(ui_mode, ui_mode_confirm) << "and does nothing with it";
    EXPECT_TRUE(click_windows(1, box.left + small_ok_rect.right - 1, box.top + small_ok_rect.top + 2));
    EXPECT_EQ(ui_mode, ui_mode_none) << "OK's last column";

    // The medals window routes the same way: big_ok_rect is relative to its corner, and clicks off
    // OK are taken without closing it.
    open_window(35, 697, 586);
    const rect medals = get_window_rect(35);
    EXPECT_TRUE(click_windows(0, medals.left + 5, medals.top + 5)) << "a click beside OK is swallowed";
    EXPECT_TRUE(window_is_open(35));
    EXPECT_TRUE(click_windows(0, medals.left + big_ok_rect.left + 5, medals.top + big_ok_rect.top + 5));
    EXPECT_FALSE(window_is_open(35)) << "OK of the medals window closes it";
}

TEST_F(WindowTest, TheYesNoBoxTakesItsOkThroughTheTable)
{
    ui_mode = ui_mode_none;
    open_confirm_window(5);
    ASSERT_EQ(ui_mode, ui_mode_confirm);
    const rect box = get_window_rect(24);
    // 320, 170 from the box's corner falls on OK, which closes the box: the mode returns to none
    // and the type's rectangle reads all zero.
    EXPECT_TRUE(click_windows(0, box.left + 320, box.top + 170));
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_TRUE(same(get_window_rect(24), rect{0, 0, 0, 0}));
}

TEST_F(WindowTest, TheTalkWindowFoundWithoutItsModeIsClosedInsteadOfDrawn)
{
    // Type 31 stays in slot 15 only while the talking mode holds; the next draw without it frees
    // the slot.
    open_window(31, 697, 586);
    ui_mode = ui_mode_talking;
    draw_windows();
    EXPECT_EQ(window_types[15], 31);
    ui_mode = ui_mode_none;
    draw_windows();
    EXPECT_EQ(window_types[15], free_window_slot);
}

// --- heads-up placement ------------------------------------------------------

TEST_F(WindowTest, TitleAndTravelMapHideEveryHeadsUpWindow)
{
    for (int16_t mode : {game_mode_title, game_mode_travel_map}) {
        windows_reset();
        // Every fixed slot that holds a type is shown first, so the hiding is visible.
        for (int s = 0; s < first_modal_slot; ++s)
            window_shown[s] = window_types[s] == free_window_slot ? 0 : 1;
        open_window(36, 1024, 768);
        game_mode = mode;
        place_hud_windows(0, 0);
        for (int s = 0; s < first_modal_slot; ++s)
            EXPECT_EQ(window_shown[s], 0) << "mode " << mode << " slot " << s;
        EXPECT_EQ(window_shown[15], 1) << "the travel map itself stays";
        // Slot 15's travel map takes the click at 10, 10, and no quick-bar button records a press
        // from it.
        EXPECT_TRUE(click_windows(0, 10, 10)) << "only the travel map is offered the click";
        for (int b = 0; b < 15; ++b)
            EXPECT_EQ(quick_bar_flash[b], 0) << "quick-bar button " << b << " pressed";
    }
}

TEST_F(WindowTest, HeadsUpWindowsArePlacedInTheGameArea)
{
    // Two living members give two portrait slots; slot 3 stays hidden.
    live(0, "Ann");
    live(1, "Bo");
    world.roster_expanded = 1;
    world.roster_pos[0] = 40;
    world.roster_pos[1] = 60;
    world.map_expanded = 1;
    world.map_pos[0] = 700;
    world.map_pos[1] = 30;
    world.notices_to_log = 1;
    place_hud_windows(0, 0);
    struct row {
        int slot;
        bool shown;
        rect r;
    };
    // The roster at left 40, top 60 is a frame 25 tall and 134 wide with a 101-tall portrait below
    // it per member, so 60..85, 85..186, 186..287; the map frame at 700, 30 is 25 tall over a zone
    // map down to 318; the quick bar ends 10 above the area's bottom, 763 - 10 = 753.
    const row rows[] = {
        {0, true, {60, 40, 85, 174}},     {1, true, {85, 40, 186, 174}}, {2, true, {186, 40, 287, 174}},
        {3, false, {-1, -1, -1, -1}},     {10, true, {30, 700, 55, 979}}, {11, true, {55, 700, 318, 979}},
        {12, true, {670, 55, 753, 969}},  {13, true, {563, 187, 655, 837}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(window_shown[r.slot], r.shown ? 1 : 0) << "slot " << r.slot;
        EXPECT_TRUE(same(window_rects[r.slot], r.r)) << "slot " << r.slot << " " << show(window_rects[r.slot]);
    }

    world.roster_expanded = 0;
    world.notices_to_log = 0;
    tab_held = 1;
    // Tab shows the zone map 512 square and centred: left (1024 - 512) / 2 = 256, top (768 - 512)
    // / 2 = 128.
    place_hud_windows(0, 0);
    EXPECT_EQ(window_shown[1], 0) << "a folded roster shows no portraits";
    EXPECT_EQ(window_shown[10], 0) << "Tab hides the map frame";
    EXPECT_EQ(window_shown[11], 1) << "and shows the zone map large";
    EXPECT_TRUE(same(window_rects[11], rect{128, 256, 640, 768})) << show(window_rects[11]);
    EXPECT_EQ(window_shown[13], 0);
}

TEST_F(WindowTest, PositionsOffTheAreaArePulledBackAndMovingFollowsThePointer)
{
    // Positions past the area are pulled back so the roster fits: right edge 1019 less its 134
    // width gives 885, and bottom 763 less 128 gives 635.
    world.roster_pos[0] = 5000;
    world.roster_pos[1] = 4000;
    world.map_pos[0] = 0;
    world.map_pos[1] = 0;
    place_hud_windows(0, 0);
    EXPECT_EQ(world.roster_pos[0], 1019 - 134);
    EXPECT_EQ(world.roster_pos[1], 763 - 128);
    EXPECT_TRUE(same(window_rects[0], rect{635, 885, 660, 1019})) << show(window_rects[0]);
    EXPECT_EQ(world.map_pos[0], 17);
    EXPECT_EQ(world.map_pos[1], 17);

    ui_mode = ui_mode_moving_roster;
    // The pointer's x, 300, becomes the roster's left; its top stays 635 although the pointer is
    // at 500.
    place_hud_windows(300, 500);
    EXPECT_EQ(world.roster_pos[0], 300) << "the roster follows the pointer across";
    EXPECT_EQ(world.roster_pos[1], 635) << "but not down";
    ui_mode = ui_mode_moving_map;
    // A map pointer at 2000 is held to 1019 - 289 = 730.
    place_hud_windows(2000, 500);
    EXPECT_EQ(world.map_pos[0], 1019 - 289);
    EXPECT_EQ(window_shown[11], 0) << "the zone map hides while its frame moves";
}

} // namespace
