// The end of a campaign as the game plays it: a new game started from the
// title screen, the flags the demo's ending leaves (the ruins' lever pulled:
// the campaign finished with the way down sealed), and the frame loop opens
// the closing slides; their pages are drawn with the demo's pictures and
// lines on SDL's software renderer, Return goes from slide to slide, and
// after the last the title screen is back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "script/text_library.h"
#include "tests/ui/started_game.h"
#include "ui/screen_composition.h"
#include "view/text_drawing.h"
#include "view/text_record.h"
#include "world/world_state.h"

namespace {

class ClosingSlides : public started_game::fixture {
protected:
    void TearDown() override
    {
        play_running = 0;
        started_game::fixture::TearDown();
    }

    // The frame composed last, read once.
    void ReadFrame()
    {
        frame_.assign(static_cast<size_t>(width * height), 0);
        ASSERT_EQ(SDL_RenderReadPixels(window_->GetRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame_.data(),
                                       width * 4),
                  0);
    }
    uint32_t Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height || frame_.empty())
            return 0;
        return frame_[static_cast<size_t>(y * width + x)] & 0xFFFFFFu;
    }

    // The story's text colour (31, 29, 29), where a glyph is solid.
    bool Ink(int x, int y) const
    {
        const uint32_t p = Pixel(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r >= 225 && g >= 205 && b >= 205 && r >= g && g - b <= 8 && b - g <= 8;
    }

    // Frames as the loop draws them, one animation tick apart, until the
    // page has faded in; the last one composed is left to be read, with
    // the texts it drew recorded.
    void show_page()
    {
        for (int i = 0; i < 200 && story.fade < 100; ++i) {
            started_game::test_now += 32;
            read_frame_clock();
            animation_tick_step();
            compose_screen();
            step_drawn_frame();
        }
        ASSERT_EQ(story.fade, 100) << "the page faded in";
        start_text_record(screen_rect);
        compose_screen();
        stop_text_record();
        ReadFrame();
    }

    // The recorded text that starts with the words, or nullptr.
    static const drawn_text* drawn(const std::string& text)
    {
        for (int i = 0; i < drawn_text_count; ++i)
            if (text.compare(0, sizeof drawn_texts[i].text - 1, drawn_texts[i].text) == 0)
                return &drawn_texts[i];
        return nullptr;
    }

    // Columns from x0 to x1 that hold the text colour somewhere between
    // the rows.
    int InkColumns(int x0, int x1, int top, int bottom) const
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = top; y < bottom; ++y)
                if (Ink(x, y)) {
                    ++n;
                    break;
                }
        return n;
    }

    // The recorded line drawn as the text reads: the text colour down most
    // columns of every word's glyphs, none in the middle of the gaps between
    // words, and none just before the first glyph or after the last.
    void ExpectDrawnWhole(const drawn_text& line, const std::string& text)
    {
        SCOPED_TRACE(text);
        const int n = static_cast<int>(text.size());
        std::vector<int32_t> starts(text.size()), ends(text.size());
        select_font_for_size(line.size);
        glyph_positions(text.c_str(), n, starts.data(), ends.data());
        const int x0 = line.ink.left - starts[0];
        EXPECT_EQ(x0 + ends[n - 1], line.ink.right);
        const int top = line.ink.top, bottom = line.ink.bottom;
        for (int from = 0; from < n;) {
            int to = from;
            while (to < n && text[to] != ' ')
                ++to;
            const int left = x0 + starts[from], right = x0 + ends[to - 1];
            EXPECT_GE(3 * InkColumns(left, right, top, bottom), right - left) << "the word " << text.substr(from, to - from);
            if (to < n) {
                const int gap = x0 + (ends[to - 1] + starts[to + 1]) / 2;
                EXPECT_EQ(InkColumns(gap, gap + 1, top, bottom), 0) << "the gap after " << text.substr(from, to - from);
            }
            from = to + 1;
        }
        EXPECT_EQ(InkColumns(line.ink.left - 12, line.ink.left - 1, top, bottom), 0);
        EXPECT_EQ(InkColumns(line.ink.right + 1, line.ink.right + 12, top, bottom), 0);
    }

    // The title screen drawn once its intro has played: the night sky above.
    void show_title()
    {
        for (int i = 0; i < title_intro_frames; ++i)
            animate_title_screen();
        compose_screen();
        ReadFrame();
        const uint32_t sky = Pixel(width / 2, 20);
        EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "the title's night sky: " << std::hex << sky;
    }

    static std::string plot_line(int n)
    {
        char text[512];
        get_text_string(n, text_lib_plot, text);
        return text;
    }

    std::vector<uint32_t> frame_;
};

TEST_F(ClosingSlides, TheFinishedCampaignOpensThemAndTheyEndOnTheTitle)
{
    title_click(-1, 0, 0);  // the intro skipped
    ASSERT_NO_FATAL_FAILURE(new_game());
    // What the ruins' sealing lever leaves behind.
    set_flag(14, 20, 1);
    set_flag(100, 17, 4);
    set_flag(100, 15, 1);

    play_running = 1;
    run_game_frames();
    ASSERT_EQ(ui_mode, ui_mode_story) << "the frame loop opened the closing slides";
    ASSERT_EQ(story.kind, 20);
    ASSERT_EQ(story.slide, 0);
    EXPECT_EQ(story_picture(), 180);

    // The first slide: its picture, and the demo's two lines in the panel,
    // each drawn whole in the story's colour; nothing else but the button.
    ASSERT_NO_FATAL_FAILURE(show_page());
    const uint32_t dusk = Pixel(width / 2, 40);
    EXPECT_GT(((dusk >> 16) & 0xFF) + ((dusk >> 8) & 0xFF) + (dusk & 0xFF), 60u) << std::hex << dusk;
    const std::string first = "With their chief fallen, the raiders scatter from the valley.";
    const std::string second = "Carts roll along the east road again.";
    EXPECT_EQ(plot_line(80), first);
    EXPECT_EQ(plot_line(81), second);
    const drawn_text* one = drawn(first);
    const drawn_text* two = drawn(second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The lines inside the panel's frame (the layout check below holds each
    // text inside its owner), and nothing else on the slide but the OK.
    int in_panel = 0, on_the_slide = 0;
    for (int i = 0; i < drawn_text_count; ++i) {
        in_panel += std::strcmp(drawn_texts[i].owner_name, "story panel") == 0;
        on_the_slide += drawn_texts[i].layer == 2;
    }
    EXPECT_EQ(in_panel, 2);
    EXPECT_EQ(on_the_slide, 3) << "the two lines and the button's OK";
    EXPECT_STREQ(one->owner_name, "story panel");
    EXPECT_LT(one->ink.bottom, two->ink.top) << "the first line above the second";
    ExpectDrawnWhole(*one, first);
    ExpectDrawnWhole(*two, second);
    char faults[2000] = {};
    EXPECT_EQ(check_text_layout(faults, sizeof faults), 0) << faults;

    // Return through the slides: the ending's own (the way down sealed, the
    // lever left down), then the title.
    std::vector<int> shown;
    std::vector<int> pictures;
    for (int guard = 0; guard < 40 && ui_mode == ui_mode_story; ++guard) {
        shown.push_back(story.slide);
        pictures.push_back(story_picture());
        if (story.slide == 6) {
            EXPECT_EQ(story_text_number(2), 105) << plot_line(105);
        }
        if (story.slide == 21) {
            EXPECT_EQ(story_text_number(1), 198) << plot_line(198);
        }
        handle_key_down(key_return);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 6, 7, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 24}));
    EXPECT_EQ(pictures, (std::vector<int>{180, 180, 180, 180, 182, 182, 182, 182, 182, 182, 176, 176, 176, 176, 186,
                                          186, 186, 186, 186}));
    EXPECT_EQ(game_mode, game_mode_title);
    EXPECT_EQ(ui_mode, ui_mode_none);
    ASSERT_NO_FATAL_FAILURE(show_title());
}

// The OK that moves the slides on stands in one place from the first slide
// to the last, whatever picture each shows: its drawn label in the same
// place on every slide.
TEST_F(ClosingSlides, TheirOkStandsStillFromSlideToSlide)
{
    title_click(-1, 0, 0);
    ASSERT_NO_FATAL_FAILURE(new_game());
    set_flag(14, 20, 1);
    set_flag(100, 17, 4);
    set_flag(100, 15, 1);
    play_running = 1;
    run_game_frames();
    ASSERT_EQ(ui_mode, ui_mode_story);
    std::vector<int> pictures;
    rect first_ok{};
    for (int guard = 0; guard < 40 && ui_mode == ui_mode_story; ++guard) {
        start_text_record(screen_rect);
        compose_screen();
        stop_text_record();
        const drawn_text* ok = drawn("OK");
        ASSERT_NE(ok, nullptr) << "slide " << story.slide;
        if (pictures.empty())
            first_ok = ok->ink;
        pictures.push_back(story_picture());
        EXPECT_TRUE(ok->ink.left == first_ok.left && ok->ink.top == first_ok.top &&
                    ok->ink.right == first_ok.right && ok->ink.bottom == first_ok.bottom)
            << "slide " << story.slide << " (picture " << story_picture() << "): OK at " << ok->ink.left << ","
            << ok->ink.top << ", on the first slide at " << first_ok.left << "," << first_ok.top;
        handle_key_down(key_return);
    }
    // Every picture of the closing slides was shown.
    for (int picture : {180, 182, 176, 186})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), picture), pictures.end()) << picture;
}

} // namespace
