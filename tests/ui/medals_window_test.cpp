// The medals window: it opens over whatever is up and any key closes it; the
// medals are the machine's (the settings record), so a new campaign still
// shows them; the last four keep their descriptions secret until earned.
#include <gtest/gtest.h>

#include <string>

#include "script/text_library.h"
#include "tests/support/demo_world.h"
#include "ui/layout_rects.h"
#include "ui/medals_window.h"
#include "ui/mouseover.h"
#include "ui/window_manager.h"
#include "world/settings_record.h"
#include "world/world_state.h"

namespace {

class Medals : public demo_world::fixture {
protected:
    void SetUp() override
    {
        demo_world::fixture::SetUp();
        windows_reset();
        init_inventory_layout();
        saved_medals_ = settings;
        for (auto& m : settings.medals)
            m = 0;
    }
    void TearDown() override
    {
        settings = saved_medals_;
        windows_reset();
        demo_world::fixture::TearDown();
    }
    static std::string description(int cell)
    {
        char name[text_string_buffer_size], text[text_string_buffer_size];
        medal_cell_texts(cell, name, text);
        return text;
    }
    settings_record saved_medals_{};
};

} // namespace

TEST_F(Medals, OpenOverAScreenAndCloseBackToIt)
{
    ui_mode = ui_mode_game_menu;  // the game menu
    open_medals_window();
    EXPECT_EQ(ui_mode, ui_mode_medals);
    handle_medals_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_game_menu);
    handle_medals_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_game_menu) << "a closed window takes no keys";
}

TEST_F(Medals, EarnedMedalsOutliveTheCampaignAndSecretsStayHidden)
{
    award_medal(12);  // shown in cell 12
    // A new campaign: the world's own mark of the medal is gone, the
    // machine's stays.
    world.stuff_done[103][12] = 0;
    EXPECT_EQ(settings.medals[12], 1);

    char name[text_string_buffer_size], text[text_string_buffer_size];
    medal_cell_texts(0, name, text);
    EXPECT_STREQ(name, "First Steps");
    EXPECT_STREQ(text, "You left the village of Brackenford and set out on the road.");
    for (int cell = 0; cell < 11; ++cell)
        EXPECT_NE(description(cell), "Secret medal.") << cell;
    EXPECT_NE(description(12), "Secret medal.") << "earned";
    for (int cell : {11, 13, 14})
        EXPECT_EQ(description(cell), "Secret medal.") << cell;

    // Cell k of the window at (100, 50) is under its rectangle's points.
    const rect window{50, 100, 636, 797};
    const rect& cell7 = medal_cell_rects[7];
    EXPECT_EQ(medal_cell_at(window, 100 + cell7.left, 50 + cell7.bottom - 1), 7);
    EXPECT_EQ(medal_cell_at(window, 100 + cell7.left - 1, 50 + cell7.bottom - 1), -1);
    EXPECT_EQ(medal_cell_order[7], 9);

    // Under the pointer: the box beside the cell, the name over the text.
    show_medal_mouseover(window, 13);
    EXPECT_STREQ(mouseover_lines[0], "Keeper of the Seal");
    EXPECT_STREQ(mouseover_lines[1], "Secret medal.");
    EXPECT_EQ(mouseover_line_types[2], mouseover_empty);
    EXPECT_NE(mouseover_line_styles[0], mouseover_line_styles[1]);
    const rect& cell13 = medal_cell_rects[13];
    EXPECT_EQ(mouseover_anchor.left, 100 + cell13.left);
    EXPECT_EQ(mouseover_anchor.top, 50 + cell13.top);
}
