// The real program on an X server of its own: it starts on the demo world
// with a fresh home folder, opens its window on the title screen (without
// loading an OpenGL driver it does not draw with), writes a
// screenshot, ends on Ctrl+Q and writes its settings on the way out; a new
// game is played from the title into the town.
#ifdef KELMOR_HAVE_X_EVENTS

#include "tests/e2e/game_on_x.h"

namespace e2e {
namespace {

TEST_F(GameOnX, OpensItsWindowTakesAScreenshotEndsOnCtrlQAndWritesItsSettings)
{
    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
    // The X server draws OpenGL on the processor (it has no graphics
    // device): the game draws with SDL's software renderer, and the OpenGL
    // driver it turned down never loaded into it (its libraries and threads
    // would stay behind).
    {
        std::ifstream maps("/proc/" + std::to_string(game_) + "/maps");
        std::string line, driver;
        while (std::getline(maps, line))
            for (const char* part : {"_dri.so", "libLLVM", "libGLX_mesa", "libgallium"})
                if (line.find(part) != std::string::npos)
                    driver = line;
        EXPECT_EQ(driver, "") << "an OpenGL driver in the game's memory";
    }
    // The title screen, once its intro has faded in: its 1280 x 960 area
    // centred in the window, the New Game button's brown body at (488, 411)
    // of it over the background. Read from the screen where the game's
    // window lies on it (a window larger than the screen hangs over its
    // edges).
    {
        const int ox = (window_width_ - 1280) / 2, oy = (window_height_ - 960) / 2;
        Rgb button{}, beside{};
        wait_for(
            [&] {
                button = shown_pixel(ox + 488 + 14, oy + 411 + 19);
                beside = shown_pixel(ox + 488 - 20, oy + 411 + 19);
                return button[0] > button[2] + 20 && beside != button;
            },
            60s);
        EXPECT_GT(button[0], button[2] + 20) << "the New Game button: " << button[0] << "," << button[1] << ","
                                             << button[2];
        EXPECT_NE(beside, button) << "the background beside the button";
    }
    const Screenshot shot = screenshot();
    ASSERT_GE(shot.tga.size(), 18u) << "no screenshot was written";
    EXPECT_EQ(shot.tga[2], 2) << "uncompressed true colour";
    EXPECT_EQ(shot.tga[16], 32) << "32 bits a pixel";
    EXPECT_GT(shot.width, 0);
    EXPECT_GT(shot.height, 0);
    ASSERT_EQ(shot.tga.size(), shot.first + static_cast<std::size_t>(shot.width) * shot.height * 4);
    EXPECT_EQ(shot.tga[shot.first + 3], 255) << "opaque";

    // Control is held across frames, then Q.
    key(XK_Control_L, true);
    std::this_thread::sleep_for(300ms);
    tap(XK_q);
    key(XK_Control_L, false);
    const int exit_code = wait_for_exit(60s);
    EXPECT_EQ(exit_code, 0);
    settings_record written{};
    std::ifstream f(settings_path(), std::ios::binary);
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(fs::file_size(settings_path()), 416u);
    EXPECT_EQ(written.load_marker, 5) << "written again at shutdown";
    EXPECT_EQ(written.windowed, 1);
    EXPECT_TRUE(fs::is_directory(home_ / ".local/share/Thornwick Software/Kelmor Saved Games/Save19"));
}

// A new game played from the title screen on a screen that shows the whole
// window: the name typed, the difficulty and story slides clicked through,
// the town with the party, a walk, the game menu and the way out.
class NewGameOnX : public GameOnX {
protected:
    NewGameOnX()
    {
        screen_width_ = 1280;
        screen_height_ = 1024;
    }
};

TEST_F(NewGameOnX, FromTheTitleIntoTheTownWalksOpensTheGameMenuAndQuits)
{
    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
    ASSERT_GE(window_width_, 1000);
    ASSERT_GE(window_height_, 590);
    const int title_x = (window_width_ - 1280) / 2, title_y = (window_height_ - 960) / 2;

    // Title: past the intro (any key), then New Game.
    const int new_game_x = title_x + 488 + 150, new_game_y = title_y + 411 + 19;
    ASSERT_TRUE(wait_for(
        [&] {
            const auto c = shown_pixel(title_x + 488 + 14, new_game_y);
            return c[0] > c[2] + 20;
        },
        60s))
        << "the title screen's New Game button never showed";
    tap(XK_space);
    click(new_game_x, new_game_y);
    // Character creation: the chosen class's red picture fills its panel.
    const int panel_x = (window_width_ - 1000) / 2 + 414, panel_y = (window_height_ - 590) / 2 + 347;
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(panel_x, panel_y)); }, 30s))
        << "New Game did not open character creation";

    // The name is typed over the default one, then OK.
    type_name_over("Ida");
    const int ok_x = window_width_ - 1000 + 797, ok_y = window_height_ - 590 + 558;
    click(ok_x, ok_y);

    // The difficulty question: its Normal row.
    const int normal_x = window_width_ / 2 + 5, normal_y = window_height_ / 2 - 69;
    ASSERT_TRUE(wait_for(
        [&] {
            const auto c = shown_pixel(normal_x, normal_y);
            return c[0] > 180 && c[1] > 180 && c[2] > 150;
        },
        30s))
        << "the difficulty question never showed";
    const Rgb normal_row = shown_pixel(normal_x, normal_y);
    click(normal_x, normal_y);
    ASSERT_TRUE(wait_for([&] { return shown_pixel(normal_x, normal_y) != normal_row; }, 30s))
        << "the difficulty question did not answer its click";

    // The story slides, each passed by one click on its OK in the bottom
    // right corner once its text has faded in, until the game area shows the
    // town's grass.
    const int continue_x = story_ok_point(window_width_, window_height_).x;
    const int continue_y = story_ok_point(window_width_, window_height_).y;
    // Open grass by the road left of the party, sky on every slide.
    const int grass_x = window_width_ / 2 - 250, grass_y = window_height_ / 2 - 42;
    const int slide_w = window_width_, slide_h = window_height_ - 100;
    auto town_shown = [&] { return greenish(shown_pixel(grass_x, grass_y)); };
    // Between clicks the pointer rests away from the button and the slide.
    const int rest_x = window_width_ / 2, rest_y = window_height_ - 50;
    move_pointer(rest_x, rest_y);
    int slides = 0;
    while (slides < 12 && !town_shown()) {
        ASSERT_TRUE(wait_for_still(0, 0, slide_w, slide_h, 60s)) << "slide " << slides << " never came to rest";
        if (town_shown())
            break;
        const std::vector<Rgb> before = shown_pixels(0, 0, slide_w, slide_h, 4);
        click(continue_x, continue_y);
        move_pointer(rest_x, rest_y);
        ++slides;
        ASSERT_TRUE(wait_for_change(0, 0, slide_w, slide_h, 4, before, 30s))
            << "slide " << slides << " did not answer its click";
    }
    ASSERT_TRUE(wait_for(town_shown, 30s)) << "the town never showed after " << slides << " clicks";
    EXPECT_GE(slides, 2) << "the story slides were passed by clicks";
    // The town has faded in once the roster and the quick bar are drawn.
    const int fight_x = 465 + (window_width_ - 1000) / 2, fight_y = window_height_ - 60;
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(87, 96)) && reddish(shown_pixel(fight_x, fight_y)); },
                         30s))
        << "the roster and the quick bar never showed";

    // The town: grass and road in the game area, the leader's portrait in the
    // roster, the quick bar's red Fight button.
    const Screenshot town = screenshot();
    ASSERT_GE(town.width, 1000) << "no screenshot of the town";
    ASSERT_GE(town.height, 590);
    EXPECT_TRUE(greenish(town.at(grass_x, grass_y)));
    int grass = 0, other = 0;
    for (int y = 40; y < town.height - 120; y += 8)
        for (int x = 180; x < town.width - 300; x += 8)
            ++(greenish(town.at(x, y)) ? grass : other);
    EXPECT_GT(grass, 100) << "grass in the game area";
    EXPECT_GT(other, 100) << "the road and the townsfolk in the game area";
    EXPECT_TRUE(reddish(town.at(87, 96))) << "the leader's portrait in the roster";
    EXPECT_TRUE(reddish(town.at(465 + (town.width - 1000) / 2, town.height - 60))) << "the quick bar's Fight button";

    // A click on open ground: the leader walks there (its light and the
    // selection ring go with it).
    const int ground_x = 310 + (town.width - 1000) / 2, ground_y = 383 + (town.height - 590) / 2;
    click(ground_x, ground_y);
    // The pointer moves off the ground first, so only the scene can change there.
    move_pointer(window_width_ / 2, 60);
    auto changed_near = [&](int cx, int cy) {
        const std::vector<Rgb> now = shown_pixels(cx - 30, cy - 30, 61, 61);
        int changed = 0;
        for (int y = 0; y <= 60; y += 2)
            for (int x = 0; x <= 60; x += 2)
                if (town.at(cx - 30 + x, cy - 30 + y) != now[static_cast<std::size_t>(y) * 61 + x])
                    ++changed;
        return changed;
    };
    EXPECT_TRUE(wait_for([&] { return changed_near(ground_x, ground_y) > 20; }, 30s))
        << "the leader arrived where the ground was clicked";

    // Escape opens the game menu: its brown Resume Game button.
    const int resume_x = window_width_ / 2 + 3, resume_y = window_height_ / 2 - 144;
    auto menu_shown = [&] {
        const auto c = shown_pixel(resume_x, resume_y);
        return c[0] > c[2] + 20 && c[1] > c[2] && !greenish(c);
    };
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s)) << "Escape did not open the game menu";

    // Quit Game: the question that follows (save first?) covers the menu's
    // top row; no (Escape) to saving first.
    click(resume_x, resume_y + 270);
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s)) << "Quit Game did not ask its question";
    tap(XK_Escape);
    EXPECT_EQ(wait_for_exit(60s), 0) << "the game did not end through its menu";
}

} // namespace
} // namespace e2e

#endif
