// The title screen, character creation, the story pages, the party choice
// and the travel map drawn with the demo pictures on SDL's software
// renderer, with their clicks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "gamelib/factory.h"
#include "gamelib/system_tools.h"
#include "gamelib/tinted_pieces.h"
#include "gamelib/window_blend.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_sdl.h"
#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "shell/startup.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "ui/char_creation.h"
#include "ui/char_creation_tables.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/party_choice.h"
#include "ui/portrait_cells.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/screen_composition.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/title_screen.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/scenario_file.h"
#include "world/timers.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

uint32_t fake_now = 0;

class CampaignScreens : public ::testing::Test {
protected:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    void SetUp() override
    {
        reset_world_for_test();
        windows_reset();
        fake_now = 1000;
        clock_.emplace([] { return fake_now; });
        wait_.emplace([] { ++fake_now; });
        KWindowSDL::ResetProcessState();
        window_.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(window_->CreateGameWindow(width, height, 32, true, "Kelmor"));
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);
        screen_rect = rect{0, 0, height, width};
        saved_area_ = game_area;
        game_area = screen_rect;
        primitive_graphic = KFactory::CreateKGraphic();
        graphic_load_failures = 0;
        ASSERT_TRUE(load_interface_pictures());
        load_font_picture();
        init_inventory_layout();
        reset_draw_state();
        reset_screens();
        quit_flag = 0;
        play_running = 1;
        window_->SetClearColor(0, 0, 0, 1);
        window_->SetDefaultWorldView();
    }
    void TearDown() override
    {
        game_window = nullptr;
        reset_screens();
        free_graphic(primitive_graphic);
        for (KGraphic** slot : {&ui_graphic_132, &ui_graphic_136, &ui_graphic_133, &ui_graphic_134, &ui_graphic_300,
                                &ui_graphic_301, &ui_graphic_128, &ui_graphic_135, &ui_graphic_137, &font_graphic})
            free_graphic(*slot);
        window_.reset();
        KSystemTools::SetStartDir("");
        game_area = saved_area_;
        screen_rect = default_screen_rect;
        quit_flag = 0;
        play_running = 0;
        game_mode = game_mode_title;
        wait_.reset();
        clock_.reset();
        reset_world_for_test();
    }
    static void reset_screens()
    {
        reset_title_screen();
        reset_char_creation();
        reset_story_window();
        reset_party_pick();
        reset_travel_map();
    }

    // A new game window of w x h in place of the fixture's, the screen and
    // game area its size.
    bool open_window_of(int w, int h)
    {
        reset_screens();
        window_.reset();
        window_.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
        if (!window_->CreateGameWindow(w, h, 32, true, "Kelmor"))
            return false;
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);  // a new window starts from the program's folder
        window_->SetClearColor(0, 0, 0, 1);
        screen_rect = rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
        game_area = screen_rect;
        return true;
    }

    // The main character's sheet, opened from the statistics box of its
    // portrait (the training page when it has training points); the
    // window's rectangle.
    rect open_character_sheet(int training_points)
    {
        char_record& hero = test_chars::place_live_char(0, 1);
        hero.char_id = 0;
        hero.party_state = party_state_in_party;
        hero.training_points = static_cast<decltype(hero.training_points)>(training_points);
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        click_roster_entry(0, -1, portrait_stats_rect.left + 2, portrait_stats_rect.top + 2);
        EXPECT_EQ(ui_mode, ui_mode_char_creation);
        return get_window_rect(29);
    }

    uint32_t Pixel(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(window_->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
        return p & 0xFFFFFFu;
    }
    static int red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

    void skip_intro()
    {
        title_click(-1, 0, 0);
        ASSERT_EQ(title.intro, 2 * title_intro_frames);
    }

    // A companion of id 4..7 in party slot 1..4.
    void companion(int id, uint16_t state)
    {
        char_record& c = chars[id - 3];
        reset_creature(c);
        c.type = static_cast<int16_t>(2 + 5 * (id - 4));
        c.char_id = static_cast<int16_t>(id);
        c.party_state = state;
        c.level = 2;
        c.max_health = 30;
        c.health = state == party_state_absent ? -1 : 12;
    }

    std::unique_ptr<KWindowDX> window_;
    rect saved_area_{};
    std::optional<scoped_clock_source> clock_;
    std::optional<scoped_busy_wait_pass> wait_;
};

TEST_F(CampaignScreens, TitleFadesInAndShowsItsButtons)
{
    setup_title_screen();
    EXPECT_EQ(game_mode, game_mode_title);
    const rect area = title_area();
    EXPECT_EQ(area.left, -128);
    EXPECT_EQ(area.top, -96);
    // New Game's button body, left of its label.
    const int bx = area.left + 488 + 14, by = area.top + 411 + 19;
    draw_title_screen();
    EXPECT_EQ(Pixel(bx, by), 0u) << "the intro starts black";
    for (int i = 0; i < title_intro_frames; ++i)
        animate_title_screen();
    window_->SetDefaultWorldView();
    draw_title_screen();
    const uint32_t button = Pixel(bx, by);
    EXPECT_GT(red(button), blue(button) + 20) << std::hex << button;
    EXPECT_GT(red(button), 40);
    const uint32_t sky = Pixel(width / 2, 20);
    EXPECT_GT(blue(sky), red(sky)) << "a night sky above: " << std::hex << sky;
}

// On the software renderer the title's black and sky are kept from frame to
// frame and its see-through layers are blended by the game: the frame is the
// one the renderer's own drawing gives, black round the title area in a
// window larger than it.
TEST_F(CampaignScreens, TheTitleDrawsTheSameFrameEveryWayBlackRoundItsArea)
{
    const int w = 1400, h = 1100;
    ASSERT_TRUE(open_window_of(w, h));
    game_window = window_.get();
    setup_title_screen();
    skip_intro();
    auto frame = [&](bool fast) {
        window_->KeepLayers(fast);
        use_window_blends(fast);
        use_tinted_pieces(fast);
        compose_screen();
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
        EXPECT_EQ(SDL_RenderReadPixels(window_->GetRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4),
                  0);
        return pixels;
    };
    frame(false);  // the pictures the old window's display lost made again
    const std::vector<uint32_t> slow = frame(false);
    const int reuses = window_->KeptLayerReuses();
    frame(true);
    const std::vector<uint32_t> fast = frame(true);
    EXPECT_EQ(window_->KeptLayerReuses(), reuses + 1) << "the backdrop kept from the first fast frame";
    int most = 0;
    for (size_t i = 0; i < slow.size(); ++i)
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(int(slow[i] >> shift & 0xFF) - int(fast[i] >> shift & 0xFF)));
    EXPECT_LE(most, 3);
    const rect area = title_area();
    EXPECT_EQ(area.left, 60);
    EXPECT_EQ(area.top, 70);
    for (auto [x, y] : {std::pair{5, 5}, {w - 5, h - 5}, {30, 500}, {w - 30, 500}, {700, 30}, {700, h - 30}})
        EXPECT_EQ(fast[static_cast<size_t>(y * w + x)] & 0xFFFFFFu, 0u) << x << ", " << y;
    const uint32_t sky = fast[static_cast<size_t>((area.top + 20) * w + w / 2)] & 0xFFFFFFu;
    EXPECT_GT(blue(sky), red(sky)) << "the night sky inside: " << std::hex << sky;
}

// In a window wider and taller than the title (1600 x 1000), the drifting
// hills and clouds keep inside the title area: the bars at its sides stay
// black at every point of their drift.
TEST_F(CampaignScreens, TheTitlesDriftingLayersStayOutOfTheBars)
{
    const int w = 1600, h = 1000;
    ASSERT_TRUE(open_window_of(w, h));
    game_window = window_.get();
    setup_title_screen();
    skip_intro();
    const rect area = title_area();
    ASSERT_EQ(area.left, 160);
    SDL_WarpMouseInWindow(window_->GetWindowHandle(), area.left + 20, area.top + 20);  // the pointer inside
    for (const int16_t cycle : {0, 950, 1900, 3700})
        for (const int16_t slow : {0, 1500, 4000, 9000}) {
            title.cycle = cycle;
            title.slow = slow;
            compose_screen();
            std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
            ASSERT_EQ(SDL_RenderReadPixels(window_->GetRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                           w * 4),
                      0);
            int lit = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x < area.left || x >= area.right || y < area.top || y >= area.bottom) &&
                        (pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFFu) != 0)
                        ++lit;
            EXPECT_EQ(lit, 0) << "pixels drawn in the bars at cycle " << cycle << ", slow " << slow;
        }
}

TEST_F(CampaignScreens, TitleClicksSkipTheIntroThenChoose)
{
    setup_title_screen();
    const rect area = title_area();
    const int x = area.left + 600, y = area.top + 430;
    title_click(-1, x, y);
    EXPECT_EQ(ui_mode, ui_mode_none) << "the first click only skips the intro";
    title_click(-1, x, y);
    EXPECT_EQ(ui_mode, ui_mode_char_creation) << "New Game opens character creation";
    EXPECT_EQ(creation.kind, 0);
    handle_char_creation_click(101, 0, 0);

    ui_mode = ui_mode_confirm;
    title_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_confirm) << "New Game does nothing over another window";
    title_click(200, 0, 0);
    title_click(110, 0, 0);
    EXPECT_EQ(quit_flag, 0) << "other keys choose nothing";
    title_click(-1, area.left + 100, area.top + 430);
    EXPECT_EQ(quit_flag, 0) << "a click beside the buttons chooses nothing";
    title_click(105, 0, 0);
    EXPECT_EQ(quit_flag, 1) << "Quit works even over a window";
    EXPECT_EQ(play_running, 0);
}

TEST_F(CampaignScreens, ASavedGameThatWillNotLoadLeavesTheTitleShowingWhy)
{
    // A save folder whose slot 5 holds a header and nothing else.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kelmor_title_load_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::snprintf(save_root, sizeof save_root, "%s", root.c_str());
    save_root_ok = 1;
    create_save_folders();
    std::vector<char> header(sizeof(save_header), 0);
    std::snprintf(header.data(), 40, "Broken");
    header[80] = static_cast<char>(13145 & 0xFF);
    header[81] = static_cast<char>(13145 >> 8);
    header[84] = 1;
    std::ofstream(save_file_path(5, "header"), std::ios::binary).write(header.data(), std::streamsize(header.size()));

    setup_title_screen();
    skip_intro();
    const rect area = title_area();
    const int bx = area.left + 488 + 14, by = area.top + 411 + 19;
    compose_screen();
    const uint32_t button = Pixel(bx, by);
    const auto band = [&] {
        std::vector<uint32_t> pixels;
        for (int y = area.top + 710; y < area.top + 780; y += 2)
            for (int x = area.left + 400; x < area.left + 880; x += 2)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> band_before = band();

    // The player clicks Load Game, and OK on the slot the window chose.
    handle_left_click(area.left + 488 + 150, area.top + 457 + 19);
    ASSERT_EQ(ui_mode, ui_mode_loading) << "the load window";
    EXPECT_EQ(save_window_slot, 5);
    // Its OK and Cancel buttons are drawn, each with its light label.
    compose_screen();
    const rect window = get_window_rect(20);
    for (const rect& b : {big_ok_rect, big_cancel_rect}) {
        int light = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                const uint32_t p = Pixel(window.left + x, window.top + y);
                light += red(p) > 200 && green(p) > 200 && blue(p) > 200;
            }
        EXPECT_GT(light, 15) << "a button at " << b.left << ", " << b.top;
    }
    handle_key_down(key_return);

    EXPECT_EQ(game_mode, game_mode_title);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_STREQ(notice_text, "Load: Could not load the saved game.");
    window_->SetDefaultWorldView();
    compose_screen();
    EXPECT_EQ(Pixel(bx, by), button) << "the title is still drawn";
    const std::vector<uint32_t> band_after = band();
    int changed = 0;
    for (size_t i = 0; i < band_after.size(); ++i)
        changed += band_after[i] != band_before[i];
    EXPECT_GT(changed, 40) << "the notice stands under the buttons";

    // The next click on the title takes the notice away.
    handle_left_click(area.left + 200, area.top + 430);
    EXPECT_EQ(notice_text[0], 0);

    reset_saved_games();
    save_root[0] = 0;
    save_root_ok = 0;
    std::filesystem::remove_all(root);
}

TEST_F(CampaignScreens, TheGameMenuInPlayStandsOnTheMiddleBackdrop)
{
    setup_title_screen();
    leave_title_screen(false);  // as the new campaign's last page does
    ASSERT_EQ(game_mode, game_mode_exploring);
    handle_key_down(key_escape);
    ASSERT_EQ(ui_mode, ui_mode_game_menu) << "the game menu";
    const rect menu = get_window_rect(26);
    window_->SetDefaultWorldView();
    fill_rect(0, 0, 0, 1.0f, screen_rect);
    draw_windows();
    EXPECT_NE(Pixel(menu.left + 30, menu.top + 200), 0u) << "the backdrop left of the rows";
    EXPECT_NE(Pixel(menu.left + 400, menu.top + 300), 0u) << "the backdrop right of the rows";
    close_game_menu();
}

TEST_F(CampaignScreens, CreationShowsTheChosenClassPicture)
{
    open_char_creation_window(0, 0);
    handle_char_creation_click(-1, 89, 350);  // the Shaman
    for (int i = 0; i < 30; ++i) {
        window_->SetDefaultWorldView();
        draw_char_creation_window(rect{0, 0, 586, 697});
        step_char_creation_window();
    }
    // The panel's picture: the Shaman's green robe low in the panel.
    const uint32_t robe = Pixel((171 + 355) / 2, 410);
    EXPECT_GT(green(robe), red(robe)) << std::hex << robe;
    // The Shaman's button at full strength, the Blademaster's at half.
    const uint32_t chosen = Pixel(89, 400 - 40);
    const uint32_t other = Pixel(89, 170 - 40);
    EXPECT_GT(green(chosen), green(other));
}

TEST_F(CampaignScreens, TheCharacterSheetExplainsWhatThePointerIsOver)
{
    const rect w = open_character_sheet(0);
    ASSERT_EQ(ui_mode, ui_mode_char_creation);
    const auto lines_over = [&](const rect& r) {
        SDL_WarpMouseInWindow(window_->GetWindowHandle(), w.left + (r.left + r.right) / 2,
                              w.top + (r.top + r.bottom) / 2);
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        begin_mouseover_text();
        draw_windows();
        std::vector<std::string> lines;
        for (int i = 0; i <= mouseover_last_line; ++i)
            if (mouseover_line_types[i] == mouseover_text)
                lines.emplace_back(mouseover_lines[i]);
        return lines;
    };
    using lines = std::vector<std::string>;
    EXPECT_EQ(lines_over(big_title_rect),
              (lines{"Changing your name:", "You can select your character's name to change it."}));
    const lines strength = lines_over(creation_stat_rects[0].label);
    ASSERT_FALSE(strength.empty());
    EXPECT_EQ(strength[0], "Strength") << "the first line of the demo's description";
    const lines health = lines_over(rect{386, 21, 402, 155});
    ASSERT_FALSE(health.empty());
    EXPECT_EQ(health[0], "Health");
    const lines battle = lines_over(creation_tables::spec_buttons[0]);
    ASSERT_EQ(battle.size(), 4u);
    EXPECT_EQ(battle[0], "Battle Specialization");
    EXPECT_EQ(battle[3], "You gain a specialization at levels 5, 15, and 25.");
    // Cell 3 of a Blademaster: the first skill of the centre (power) column.
    const lines power = lines_over(creation_skill_rects[3]);
    ASSERT_GE(power.size(), 2u);
    EXPECT_EQ(power[0], "Toughness");
    EXPECT_EQ(power.back(), "(You don't need to do anything for this ability to help you. It is always active.)");
    const lines battle_skill = lines_over(creation_skill_rects[2]);
    ASSERT_GE(battle_skill.size(), 2u);
    EXPECT_EQ(battle_skill.back(), "(Increasing this skill also makes its abilities far more effective.)");

    // The specialization buttons carry their names: light text on the face.
    lines_over(rect{0, 0, 1, 1});
    const rect b = creation_tables::spec_buttons[1];
    int light = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const uint32_t p = Pixel(w.left + x, w.top + y);
            light += red(p) > 200 && green(p) > 190 && blue(p) > 190;
        }
    EXPECT_GT(light, 10) << "\"Power\" on its button";
    close_char_creation_window(true);
}

// The training page's help text keeps clear of the skill cells below it,
// with the longest texts the page gives.
TEST_F(CampaignScreens, TheTrainingHelpStaysAboveTheSkillCells)
{
    const rect w = open_character_sheet(1);
    ASSERT_EQ(ui_mode, ui_mode_char_creation);
    ASSERT_EQ(creation.kind, 1) << "training points open the training page";
    SDL_WarpMouseInWindow(window_->GetWindowHandle(), w.left + 5, w.top + 5);
    const auto cells = [&] {
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        begin_mouseover_text();
        draw_windows();
        std::vector<uint32_t> px;
        for (int i = 0; i < creation_skill_cells; ++i) {
            const rect r = creation_skill_rects[i];
            for (int y = r.top; y < r.bottom; y += 2)
                for (int x = r.left; x < r.right; x += 2)
                    px.push_back(Pixel(w.left + x, w.top + y));
        }
        return px;
    };
    const std::string first = creation.help;
    ASSERT_FALSE(first.empty()) << "the page opens with its help";
    creation.help[0] = 0;
    const std::vector<uint32_t> bare = cells();
    for (const std::string& help :
         {first, std::string("Now spend two points to increase your skills (to the right). Click a skill to "
                             "increase it. The first time you train a skill it costs two points.")}) {
        std::snprintf(creation.help, sizeof creation.help, "%s", help.c_str());
        EXPECT_EQ(cells(), bare) << "help drawn over the skill cells: " << help;
    }
    close_char_creation_window(false);
}

// The training page's '+' and '-' beside a statistic show their signs whole,
// light in the middle of the button: a point put on Strength gives the '-'.
TEST_F(CampaignScreens, TheStatisticButtonsShowTheirSignsWhole)
{
    const rect w = open_character_sheet(1);
    ASSERT_EQ(creation.kind, 1) << "training points open the training page";
    SDL_WarpMouseInWindow(window_->GetWindowHandle(), w.left + 5, w.top + 5);
    const creation_stat_row& strength = creation_stat_rects[0];
    // Light pixels across the button's middle row and down its middle column.
    const auto sign = [&](const rect& b) {
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        draw_windows();
        const int cx = w.left + (b.left + b.right) / 2, cy = w.top + (b.top + b.bottom) / 2;
        int across = 0, down = 0;
        for (int d = -3; d <= 3; ++d) {
            across += red(Pixel(cx + d, cy)) > 200 ? 1 : 0;
            down += red(Pixel(cx, cy + d)) > 200 ? 1 : 0;
        }
        return std::pair{across, down};
    };
    const auto [plus_across, plus_down] = sign(strength.plus);
    EXPECT_GE(plus_across, 5) << "the '+' crosses its button";
    EXPECT_GE(plus_down, 5) << "the '+' stands up in its button";
    const int points = creation.stat_points;
    handle_char_creation_click(-1, strength.plus.left + 4, strength.plus.top + 4);  // window-relative
    ASSERT_EQ(creation.stat_points, points - 1) << "the point went to Strength";
    const auto [minus_across, minus_down] = sign(strength.minus);
    EXPECT_GE(minus_across, 5) << "the '-' lies across the middle of its button";
    EXPECT_LE(minus_down, 3) << "a '-', not a '+'";
    close_char_creation_window(false);
}

// A skill cell's number stands on a badge over the cell's lower right
// corner: the badge fills its square, top to bottom.
TEST_F(CampaignScreens, ASkillCellsNumberStandsOnAWholeBadge)
{
    const rect cell{100, 100, 147, 147};
    const auto corner = [&](int number) {
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        draw_portrait_cell(portrait_cells::skill_icons[0][0], number, 0, 0, 0, cell);
        std::vector<uint32_t> px;
        for (int y = cell.top + 30; y < cell.top + 48; ++y)
            for (int x = cell.left + 30; x < cell.left + 48; ++x)
                px.push_back(Pixel(x, y));
        return px;
    };
    const std::vector<uint32_t> bare = corner(0);
    const std::vector<uint32_t> badged = corner(1);
    // The badge's top and bottom rows (four of its eighteen each), where a
    // "1" in the middle leaves nearly everything as it was.
    int changed_top = 0, changed_bottom = 0;
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 18; ++x) {
            changed_top += bare[row * 18 + x] != badged[row * 18 + x] ? 1 : 0;
            changed_bottom += bare[(17 - row) * 18 + x] != badged[(17 - row) * 18 + x] ? 1 : 0;
        }
    EXPECT_GT(changed_top, 36);
    EXPECT_GT(changed_bottom, 36);
}

TEST_F(CampaignScreens, TheSmallWindowsButtonsCarryTheirLabels)
{
    struct box {
        const char* name;
        void (*open)();
        int type;
        rect ok;
        rect cancel;  // all zero: none
    };
    const box boxes[] = {
        {"the yes/no box", [] { open_confirm_window(1); }, 24, small_ok_rect, small_cancel_rect},
        {"the difficulty box", [] { open_query_window(query_difficulty, 0, ""); }, 27, mid_ok_rect, rect{}},
        {"the instructions", [] { open_journal_window(2, 0); }, 32, journal_close_rect, rect{}},
    };
    // Light label pixels inside a button (the demo's pieces are plain).
    const auto light_in = [this](const rect& w, const rect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t p = Pixel(w.left + x, w.top + y);
                n += red(p) > 225 && green(p) > 200 && blue(p) > 200;
            }
        return n;
    };
    for (const box& b : boxes) {
        windows_reset();
        ui_mode = ui_mode_none;
        b.open();
        ASSERT_TRUE(window_is_open(b.type)) << b.name;
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        draw_windows();
        const rect w = get_window_rect(b.type);
        EXPECT_GT(light_in(w, b.ok), 15) << b.name << ": OK";
        if (b.cancel.right != 0) {
            EXPECT_GT(light_in(w, b.cancel), 25) << b.name << ": Cancel";
        }
    }
    windows_reset();
    ui_mode = ui_mode_none;
}

// The buttons stand inside their window's frame: the frame's border at the
// bottom and on the right, where the buttons are, looks as it does with
// nothing drawn in the window.
TEST_F(CampaignScreens, TheModalWindowsButtonsStayOffTheirFrames)
{
    struct box {
        const char* name;
        void (*open)();
        int type;
        int frame_kind;
        int border;  // how far the frame reaches in from the window's right and bottom
        int right;   // where the frame ends, from the window's left and top
        int bottom;
    };
    const box boxes[] = {
        {"the yes/no box", [] { open_confirm_window(1); }, 24, 0, panel_edge, small_frame_rect.right,
         small_frame_rect.bottom},
        {"the text entry",
         [] {
             game_mode = game_mode_exploring;
             open_text_entry(-1, ui_mode_none, text_entry_command);
         },
         25, 0, panel_edge,
         small_frame_rect.right, small_frame_rect.bottom},
        {"the lock question", [] { open_query_window(query_pick_lock, 0, ""); }, 27, 1, 6, mid_window_rect.right,
         mid_window_rect.bottom},
    };
    for (const box& b : boxes) {
        windows_reset();
        ui_mode = ui_mode_none;
        b.open();
        ASSERT_TRUE(window_is_open(b.type)) << b.name;
        const rect w = get_window_rect(b.type);
        auto border = [&] {
            std::vector<uint32_t> px;
            for (int y = 0; y < b.bottom; ++y)
                for (int x = 0; x < b.right; ++x)
                    if (x >= b.right - b.border || y >= b.bottom - b.border)
                        px.push_back(Pixel(w.left + x, w.top + y));
            return px;
        };
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        draw_window_frame(b.frame_kind, w.left, w.top);
        const std::vector<uint32_t> bare = border();
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        draw_windows();
        const std::vector<uint32_t> drawn = border();
        int covered = 0;
        for (size_t i = 0; i < bare.size(); ++i)
            covered += bare[i] != drawn[i] ? 1 : 0;
        EXPECT_EQ(covered, 0) << b.name << ": points of the frame drawn over";
    }
    windows_reset();
    ui_mode = ui_mode_none;
}

TEST_F(CampaignScreens, StoryPageShowsItsPictureAndContinueButton)
{
    open_story_window(4, 174);
    // The 1400 x 1000 picture scaled to the screen's width, 1024 x 731,
    // centred between black bands of 18 rows above and 19 below; the
    // continue button in its lower right corner.
    EXPECT_EQ(story.continue_area.right, width - 8);
    EXPECT_EQ(story.continue_area.bottom, 18 + 731 - 8);
    draw_story_window(rect{0, 0, height, width});
    EXPECT_EQ(Pixel(width / 2, 10), 0u) << "above the picture";
    // The defeat picture's grey sky at its top.
    const uint32_t sky = Pixel(width / 2, 30);
    EXPECT_GT(red(sky) + green(sky) + blue(sky), 30) << std::hex << sky;
    const uint32_t panel_edge = Pixel(width / 2, story.continue_area.top - 20);
    EXPECT_NE(panel_edge, sky);
}

TEST_F(CampaignScreens, PartyChoicePicksUpToItsMaximumAndRebuildsTheParty)
{
    companion(4, party_state_in_party);
    companion(5, 0);
    companion(6, 0);
    companion(7, party_state_absent);
    open_party_pick_window(2, -1);
    EXPECT_EQ(ui_mode, ui_mode_party_pick);
    EXPECT_EQ(chars[1].party_state, 0) << "opening takes the companions out";
    EXPECT_EQ(party_pick.picks[0], 1) << "and keeps the one travelling picked";

    const rect portraits[4] = {{174, 29, 433, 189}, {62, 188, 321, 348}, {62, 348, 321, 508}, {174, 508, 433, 668}};
    auto click = [&](int i) { handle_party_pick_click(-1, portraits[i].left + 40, portraits[i].top + 40); };
    click(3);
    EXPECT_EQ(party_pick.picks[3], 0) << "an away companion can't be picked";
    click(1);
    click(2);
    EXPECT_EQ(party_pick.picks[2], 0) << "no third pick with a maximum of two";
    click(1);
    EXPECT_EQ(party_pick.picks[1], 0) << "a second click takes the pick back";

    window_->SetDefaultWorldView();
    draw_party_pick_window(rect{0, 0, 586, 697});
    const uint32_t picked = Pixel(portraits[0].left + 80, portraits[0].top + 150);
    const uint32_t away = Pixel(portraits[3].left + 80, portraits[3].top + 150);
    EXPECT_NE(picked, away);

    handle_party_pick_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_confirm) << "too few picks asks first";
    EXPECT_EQ(confirm_kind, 7);
    handle_confirm_click(101, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_party_pick) << "and Cancel goes back to the choice";
    click(2);
    handle_party_pick_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(chars[1].party_state, party_state_in_party);
    EXPECT_EQ(chars[1].health, 30);
    EXPECT_EQ(chars[2].party_state, 0);
    EXPECT_EQ(chars[3].party_state, party_state_in_party);
    EXPECT_EQ(chars[4].party_state, party_state_absent) << "away stays away";
}

// A companion free to come but not picked is marked as the one who stays
// behind when OK is pressed; picked, the mark goes.
TEST_F(CampaignScreens, PartyChoiceSaysWhoStaysBehind)
{
    companion(4, party_state_in_party);
    companion(5, 0);
    open_party_pick_window(2, -1);
    ASSERT_EQ(party_pick.picks[1], 0);
    // The foot of the second portrait (62, 188, 321, 348), above its lines.
    const auto marked = [this] {
        window_->SetDefaultWorldView();
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        draw_party_pick_window(rect{0, 0, 586, 697});
        int n = 0;
        for (int y = 190; y < 232; ++y)
            for (int x = 202; x < 334; ++x) {
                const uint32_t p = Pixel(x, y);
                n += red(p) > 220 && green(p) > 100 && green(p) < 180 && blue(p) < 180 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(marked(), 40) << "the one not picked";
    handle_party_pick_click(-1, 188 + 40, 62 + 40);
    ASSERT_EQ(party_pick.picks[1], 1);
    EXPECT_EQ(marked(), 0) << "picked";
    close_party_pick_window();
}

// A companion's portrait and its four lines stay inside the frame of its
// panel: the frame's borders look as they do round an empty panel.
TEST_F(CampaignScreens, PartyChoicePortraitsAndLinesStayInsideTheirFrames)
{
    companion(4, party_state_in_party);
    companion(5, 0);
    chars[1].max_health = 92;
    open_party_pick_window(1, -1);
    ASSERT_EQ(party_pick.picks[0], 1);

    const rect panels[2] = {{174, 29, 433, 189}, {62, 188, 321, 348}};
    // The frames' borders, a few pixels in from the edges (the panels side by
    // side share their outermost column).
    auto borders = [&](const rect& r) {
        std::vector<uint32_t> px;
        for (int x = r.left + 20; x < r.right - 20; x += 3)
            for (int y : {r.top + 3, r.top + 6, r.top + 9, r.bottom - 9, r.bottom - 6, r.bottom - 3})
                px.push_back(Pixel(x, y));
        for (int y = r.top + 20; y < r.bottom - 20; y += 3)
            for (int x : {r.left + 3, r.left + 6, r.left + 9, r.right - 9, r.right - 6, r.right - 3})
                px.push_back(Pixel(x, y));
        return px;
    };
    window_->SetDefaultWorldView();
    draw_window_frame(2, 0, 0);
    for (const rect& r : panels)
        draw_panel(1, 1.0f, screen_point{0, 0}, r);
    reset_draw_state();
    std::vector<std::vector<uint32_t>> empty;
    for (const rect& r : panels)
        empty.push_back(borders(r));

    window_->SetDefaultWorldView();
    draw_party_pick_window(rect{0, 0, 586, 697});
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint32_t> now = borders(panels[i]);
        ASSERT_EQ(now.size(), empty[i].size());
        int differ = 0;
        for (size_t k = 0; k < now.size(); ++k)
            differ += now[k] != empty[i][k] ? 1 : 0;
        EXPECT_EQ(differ, 0) << "points of the frame of panel " << i << " drawn over";
    }
    // The portrait shows inside: the picked Blademaster's red robe.
    int red_robe = 0;
    for (int y = panels[0].top + 20; y < panels[0].bottom - 20; y += 2)
        red_robe += red(Pixel(109, y)) > 120 && green(Pixel(109, y)) < 60 ? 1 : 0;
    EXPECT_GT(red_robe, 10);
}

TEST_F(CampaignScreens, ARequiredCompanionIsAlwaysTaken)
{
    companion(4, 0);
    companion(5, 0);
    open_party_pick_window(1, 1);
    handle_party_pick_click(-1, 188 + 40, 62 + 40);
    EXPECT_EQ(party_pick.picks[1], 2);
    handle_party_pick_click(-1, 29 + 40, 174 + 40);
    EXPECT_EQ(party_pick.picks[0], 0) << "the required one fills the maximum";
    handle_party_pick_click(100, 0, 0);
    EXPECT_EQ(chars[2].party_state, party_state_in_party);
    EXPECT_EQ(chars[1].party_state, 0);
}

// Every portrait stays inside its panel, a taken one at full size too, and
// the four lines under it end above the panel's bottom border: the border
// bands of a taken companion's panel look as those of the away one's beside
// it (the panels (62, 188, 321, 348) and (62, 348, 321, 508)).
TEST_F(CampaignScreens, PartyChoicePortraitsAndLinesStayInsideTheirPanels)
{
    companion(5, 0);
    companion(6, party_state_absent);
    open_party_pick_window(2, 1);
    window_->SetDefaultWorldView();
    draw_party_pick_window(rect{0, 0, 586, 697});
    const int taken_left = 188, away_left = 348, top = 62, bottom = 321;
    int differing = 0, drawn = 0;
    for (int x = 20; x < 140; ++x)
        for (int band : {top + 3, top + 8, bottom - 8, bottom - 3}) {
            differing += Pixel(taken_left + x, band) != Pixel(away_left + x, band) ? 1 : 0;
            drawn += Pixel(taken_left + x, band) != 0 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0) << "the taken portrait or its lines reach over the border";
    EXPECT_GT(drawn, 400) << "the border is drawn";
    // The portrait and its lines are there, between the borders.
    int inside = 0;
    for (int y = top + 20; y < bottom - 20; y += 4)
        inside += Pixel(taken_left + 80, y) != Pixel(away_left + 80, y) ? 1 : 0;
    EXPECT_GT(inside, 30);
    close_party_pick_window();
}

TEST_F(CampaignScreens, TravelMapShowsKnownLocationsOfTheRegion)
{
    struct Case {
        int zone;
        uint16_t state;
        bool shown;
    };
    const Case cases[] = {{3, 0, false}, {4, 2, true}, {5, 1, true}, {8, 3, true}, {6, 4, false},
                          {9, 3, false}, {1, 3, false}, {23, 3, false}};
    for (const Case& c : cases)
        world.zone_states[c.zone] = c.state;
    scen_header.zones_in_use = 30;
    world.current_zone_index = 5;
    game_mode = game_mode_exploring;
    open_travel_map();
    EXPECT_EQ(game_mode, game_mode_travel_map);
    EXPECT_EQ(world.travel_map_region, 0);
    for (const Case& c : cases)
        EXPECT_EQ(zone_on_travel_map(c.zone, 0), c.shown) << c.zone;
    window_->SetDefaultWorldView();
    draw_travel_map(rect{0, 0, 760, 1020});
    // Zone 4's icon (623, 190) drawn in its circle's centre; zone 3's not.
    const uint32_t icon = Pixel(623 + 36, 190 + 20);
    const uint32_t blank = Pixel(714 + 36, 233 + 20);
    EXPECT_NE(icon, blank);
    handle_travel_map_click(714 + 10, 233 + 10);
    EXPECT_EQ(game_mode, game_mode_travel_map) << "an unknown location is no choice";
}

TEST_F(CampaignScreens, TravelMapFromAZoneWithoutRegionKeepsTheScriptsRegion)
{
    world.zone_states[9] = 2;
    scen_header.zones_in_use = 30;
    world.current_zone_index = 0;
    world.travel_map_region = 1;
    game_mode = game_mode_exploring;
    open_travel_map();
    EXPECT_EQ(world.travel_map_region, 1);
    EXPECT_TRUE(zone_on_travel_map(9, world.travel_map_region));
}

bool same_rect(const rect& a, const rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A scenario whose zone table has no travel places of its own (every zone
// entry's bytes 32..41 zero, as in every file written before them) keeps the
// engine's table; a place of its own wins, for a zone of the table too; a
// place the map cannot show (set here behind the reader's back) is ignored.
TEST_F(CampaignScreens, TravelPlacesComeFromTheZoneTableWhenItHasThem)
{
    scen_header.zones_in_use = 30;
    struct Case {
        int zone, region;
        rect icon;
    } engine_table[] = {
        {0, -1, {0, 0, 0, 0}},       {2, -1, {0, 0, 0, 0}},         {3, 0, {233, 714, 306, 786}},
        {4, 0, {190, 623, 263, 695}}, {9, 1, {428, 332, 501, 404}}, {22, 2, {161, 503, 234, 575}},
        {23, -1, {0, 0, 0, 0}},      {99, -1, {0, 0, 0, 0}},       {100, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : engine_table) {
        EXPECT_EQ(zone_travel_region(c.zone), c.region) << c.zone;
        EXPECT_TRUE(same_rect(zone_travel_icon(c.zone), c.icon)) << c.zone;
    }

    zone_info& town = scen_header.zones[0];
    town.travel_region = 1;
    town.travel_image = 2;
    town.travel_x = 630;
    town.travel_y = 310;
    zone_info& wilds = scen_header.zones[3];
    wilds.travel_region = 3;
    wilds.travel_x = 10;
    wilds.travel_y = 20;
    EXPECT_EQ(zone_travel_region(0), 0);
    EXPECT_TRUE(same_rect(zone_travel_icon(0), rect{310, 630, 383, 702}));
    EXPECT_EQ(zone_travel_region(3), 2);
    EXPECT_TRUE(same_rect(zone_travel_icon(3), rect{20, 10, 93, 82}));

    using spoil = void (*)(zone_info&);
    for (spoil bad : {spoil{[](zone_info& z) { z.travel_region = 4; }}, spoil{[](zone_info& z) { z.travel_image = 12; }},
                      spoil{[](zone_info& z) { z.travel_x = 949; }}, spoil{[](zone_info& z) { z.travel_y = 688; }}}) {
        const zone_info kept = wilds;
        bad(wilds);
        EXPECT_EQ(zone_travel_region(3), 0) << "the engine's place again";
        EXPECT_TRUE(same_rect(zone_travel_icon(3), rect{233, 714, 306, 786}));
        wilds = kept;
    }
}

// The demo's own zone table: from Thornwood Edge the map of region 0 shows
// the town's icon beside the wilds' and the ruins' (which it leaves
// uncovered), and a click on it takes the party to the town's east gate.
TEST_F(CampaignScreens, TravelMapFromTheWildsShowsTheWayBackToTheTown)
{
    set_data_folder(KELMOR_GAME_DIR "/Kelmor Files");
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    const rect town = zone_travel_icon(0);
    ASSERT_EQ(zone_travel_region(0), 0) << "the town has a place on region 0's map";
    for (int other : {3, 4})
        EXPECT_FALSE(rects_overlap16(town, zone_travel_icon(other))) << other;
    ASSERT_GE(town.left, 0);
    ASSERT_LE(town.right, travel_map_width);
    ASSERT_LE(town.bottom, travel_map_height);
    world.zone_states[0] = 3;
    world.zone_states[3] = 2;
    world.zone_states[4] = 1;
    world.current_zone_index = 3;
    world.travel_map_region = 2;
    game_mode = game_mode_exploring;
    open_travel_map();
    ASSERT_EQ(game_mode, game_mode_travel_map);
    EXPECT_EQ(world.travel_map_region, 0);

    // The town's icon: its circle's middle, against the map drawn with the
    // town unknown; the other two icons the same either way.
    const int mid_x = (town.left + town.right) / 2, mid_y = town.top + 20;
    const int others[2][2] = {{714 + 36, 233 + 20}, {623 + 36, 190 + 20}};
    auto draw = [&](uint16_t town_state) {
        world.zone_states[0] = town_state;
        window_->SetDefaultWorldView();
        draw_travel_map(rect{0, 0, 760, 1020});
        return std::vector<uint32_t>{Pixel(mid_x, mid_y), Pixel(others[0][0], others[0][1]),
                                     Pixel(others[1][0], others[1][1])};
    };
    const std::vector<uint32_t> unknown = draw(0);
    const std::vector<uint32_t> known = draw(3);
    EXPECT_NE(known[0], unknown[0]) << "the town's icon";
    EXPECT_EQ(known[1], unknown[1]);
    EXPECT_EQ(known[2], unknown[2]);
    EXPECT_NE(known[1], known[0]) << "the wilds' icon is drawn too";

    handle_travel_map_click(mid_x, mid_y);
    EXPECT_EQ(travel_map.chosen_zone, 0);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_FALSE(window_is_open(36));
    EXPECT_EQ(world.current_zone_index, 0) << "the town entered";
    set_data_folder("Kelmor Files");
}

} // namespace
