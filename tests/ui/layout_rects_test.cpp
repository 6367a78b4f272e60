/*
 * Tests the rectangle tables that init_inventory_layout fills and the small-window rectangles. One
 * test compares sample entries with exact coordinates, another checks that the grids tile without
 * gaps, and the last keeps the small buttons inside their frame. Every rect literal is written as
 * top, left, bottom, right.
 */
#include "ui/layout_rects.h"

#include <gtest/gtest.h>

namespace {

// Two rects count as the same only when all four edges match.
bool same(rect a, rect b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

::testing::AssertionResult is(rect got, rect want)
{
    if (same(got, want))
        return ::testing::AssertionSuccess();
    // The failure prints both rects in the same top, left, bottom, right order as the table
    // literals.
    return ::testing::AssertionFailure() << "got (" << got.top << ", " << got.left << ", " << got.bottom << ", "
                                         << got.right << "), want (" << want.top << ", " << want.left << ", "
                                         << want.bottom << ", " << want.right << ")";
}

TEST(LayoutRects, TablesFollowTheirRules)
{
    // The tables must be filled first; otherwise the rows would compare against whatever they last
    // held.
    init_inventory_layout();
    struct row {
        const char* name;
        rect got;
        rect want;
    };
    // Each entry gives a sample index of a table and the rect it must hold. For example, the first
    // ground cell spans 428-386 = 42 by 494-452 = 42 pixels.
    const row rows[] = {
        {"first ground cell", inventory_cell_rects[0], {386, 452, 428, 494}},
        {"last ground cell", inventory_cell_rects[14], {470, 620, 512, 662}},
        {"equipment slot 0", inventory_slot_rects[0], {152, 307, 188, 343}},
        {"scarab slot 12", inventory_slot_rects[12], {452, 244, 488, 280}},
        {"quick-use slot 19", inventory_slot_rects[19], {452, 161, 488, 197}},
        {"first pack slot", inventory_slot_rects[20], {60, 452, 102, 494}},
        {"last pack slot", inventory_slot_rects[54], {312, 620, 354, 662}},
        {"gem of slot 0", inventory_gem_rects[0], {174, 305, 193, 324}},
        {"stat row 3 plus", creation_stat_rects[3].plus, {214, 173, 230, 189}},
        {"resistance box 5", creation_resist_rects[5], {313, 256, 330, 301}},
        {"skill cell 12", creation_skill_rects[12], {85, 527, 132, 574}},
        {"skill button 0", creation_skill_button_rects[0], {476, 431, 492, 447}},
        {"game menu button 9", game_menu_button_rects[9], {350, 79, 373, 367}},
        {"query row 13", query_row_rects[13], {391, 78, 415, 366}},
        {"query icon 23", query_icon_rects[23], {375, 278, 421, 324}},
        {"journal row 23", journal_row_rects[23], {557, 40, 576, 226}},
        {"save text row 0", save_text_row_rects[0], {87, 81, 103, 331}},
        {"save text row 1", save_text_row_rects[1], {113, 81, 129, 331}},
        {"save text row 5", save_text_row_rects[5], {177, 81, 193, 331}},
        {"save slot 19 name", save_slot_name_rects[19], {470, 349, 502, 633}},
        {"save slot 10 date", save_slot_date_rects[10], {198, 356, 214, 640}},
        {"shop row 11 price", shop_row_rects[11].price, {487, 588, 505, 625}},
        {"shop row 0 frame", shop_row_rects[0].frame, {60, 304, 98, 627}},
        {"keyboard row 27", keyboard_row_rects[27], {50, 345, 66, 600}},
        {"settings row 25", settings_row_rects[25], {536, 70, 554, 640}},
        {"medal cell 14", medal_cell_rects[14], {365, 538, 515, 646}},
    };
    for (const row& r : rows)
        EXPECT_TRUE(is(r.got, r.want)) << r.name;
}

TEST(LayoutRects, GridsAreAdjacentAndSkillButtonsOverlapTheirCells)
{
    init_inventory_layout();
    // The ground cells lie in rows of 5, and each cell except the last in a row must touch its
    // right neighbour. For example, cell 0's right edge at 494 is cell 1's left edge.
    for (int i = 0; i < inventory_cell_count; ++i) {
        if (i % 5 != 4) {
            EXPECT_EQ(inventory_cell_rects[i].right, inventory_cell_rects[i + 1].left) << i;
        }
    }
    // From slot 20, the pack fills rows of 5 slots, each 42 pixels high. Each slot's bottom must
    // meet the top of the slot 5 later, so slot 54 starts at 60 + 6 * 42 = 312.
    for (int i = 20; i + 5 < inventory_slot_count; ++i)
        EXPECT_EQ(inventory_slot_rects[i].bottom, inventory_slot_rects[i + 5].top) << i;
    for (int i = 0; i < creation_skill_cells; ++i) {
        // Each skill button overlaps the bottom of its cell by 3 pixels and shares the cell's
        // right edge.
        EXPECT_EQ(creation_skill_rects[i].bottom - creation_skill_button_rects[i].top, 3) << i;
        EXPECT_EQ(creation_skill_rects[i].right, creation_skill_button_rects[i].right) << i;
    }
}

}  // namespace

// The small windows' buttons and text lie inside their framed panel, clear of
// its border, and the panel inside the window.
TEST(LayoutRects, SmallWindowButtonsLieInsideTheirFrame)
{
    // Every button and the text area must keep 6 pixels clear of each side of the frame.
    constexpr int border = 6;
    for (const rect& r : {small_ok_rect, small_cancel_rect, small_text_rect}) {
        EXPECT_GE(r.top, small_frame_rect.top + border);
        EXPECT_GE(r.left, small_frame_rect.left + border);
        EXPECT_LE(r.bottom, small_frame_rect.bottom - border);
        EXPECT_LE(r.right, small_frame_rect.right - border);
    }
    // Only the frame's bottom and right edges are checked against the window.
    EXPECT_LE(small_frame_rect.bottom, small_window_rect.bottom);
    EXPECT_LE(small_frame_rect.right, small_window_rect.right);
}
