// What moves on with each drawn frame moves on once per frame, whether the
// window draws the frame straight away or first composes it only to compare
// it with the frame on screen: frames of the demo drawn by draw_screen with
// the window's frame test on and off leave the same state behind, frame by
// frame, the random generator's included.
#include "tests/view/demo_game_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "ui/char_creation.h"
#include "ui/char_creation_tables.h"
#include "ui/hints.h"
#include "ui/screen_composition.h"
#include "ui/story_slides.h"
#include "ui/title_screen.h"
#include "view/particles.h"
#include "world/game_random.h"
#include "world/message_log.h"

namespace {

// The state drawn frames move on, after one frame.
struct frame_state {
    uint32_t random = 0;
    std::vector<char> particle_bytes;
    int16_t notice_timer = 0, second_notice_timer = 0;
    bool notice_shown = false;
    uint8_t hint_sparkled = 0;
    int16_t story_fade = 0, cross_fade = 0, title_hovered = 0;
    uint16_t log_next_line = 0;

    static frame_state now()
    {
        frame_state s;
        s.random = game_rand_state();
        const char* p = reinterpret_cast<const char*>(particles);
        s.particle_bytes.assign(p, p + sizeof particles);
        s.notice_timer = ::notice_timer;
        s.second_notice_timer = ::second_notice_timer;
        s.notice_shown = notice_text[0] != 0;
        s.hint_sparkled = ::hint_sparkled;
        s.story_fade = story.fade;
        s.cross_fade = creation.cross_fade;
        s.title_hovered = title.hovered;
        s.log_next_line = ::log_next_line;
        return s;
    }
    bool operator==(const frame_state&) const = default;
};

std::ostream& operator<<(std::ostream& out, const frame_state& s)
{
    int live = 0;
    for (size_t i = 0; i < s.particle_bytes.size(); i += sizeof(particle_record)) {
        particle_record r;
        std::memcpy(&r, s.particle_bytes.data() + i, sizeof r);
        live += r.kind >= 0;
    }
    return out << "random " << s.random << ", " << live << " particles, notice timers " << s.notice_timer << " "
               << s.second_notice_timer << (s.notice_shown ? " (shown)" : " (gone)") << ", hint sparkled "
               << int(s.hint_sparkled) << ", story fade " << s.story_fade << ", cross-fade " << s.cross_fade
               << ", lit title button " << s.title_hovered << ", log line " << s.log_next_line;
}

class DrawnFrames : public DemoGameWindowTest {
public:
    using DemoGameWindowTest::NewGameFromTitle;
    using DemoGameWindowTest::OpenGameWindow;
    void PointAt(int x, int y)
    {
        SDL_WarpMouseInWindow(window->GetWindowHandle(), x, y);
        window->ProcessEvents();
    }
};

// A scene: its start, the frames until what the start fades in stands
// still, then what happens and the frames that follow it.
struct scene {
    const char* name;
    void (*start)(DrawnFrames&);
    int frames_before;
    void (*happen)(DrawnFrames&);
    int frames_after;
};

constexpr int width = 1280, height = 1024;

void in_town(DrawnFrames& t)
{
    t.NewGameFromTitle(width, height, 1);
}

void on_title(DrawnFrames& t)
{
    t.OpenGameWindow(width, height);
    ASSERT_TRUE(load_font_metrics());
    setup_title_screen();
    title_click(-1, 0, 0);  // the intro skipped
    t.PointAt(2, 2);
}

void in_creation(DrawnFrames& t)
{
    on_title(t);
    ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    open_char_creation_window(0, 0);
    ASSERT_EQ(ui_mode, ui_mode_char_creation);
}

const scene scenes[] = {
    {"the pointer onto a title button", on_title, 3,
     [](DrawnFrames& t) {
         const rect a = title_area();
         const rect& b = title.buttons[0];
         t.PointAt(a.left + (b.left + b.right) / 2, a.top + (b.top + b.bottom) / 2);
     },
     4},
    {"a notice and a second notice", in_town, 14,
     [](DrawnFrames&) {
         show_notice("The gate is open.", 0);
         set_second_notice("Welcome back.");
     },
     12},
    {"a hint raised", in_town, 14, [](DrawnFrames&) { assert_hint(rect{400, 400, 420, 420}, 6, true); }, 4},
    {"a story page", in_town, 14,
     [](DrawnFrames&) {
         open_story_window(10, 171);
         anim_phase = static_cast<uint16_t>(anim_phase + 64);  // the animation has moved on from the page's start
     },
     6},
    {"another class chosen", in_creation, 24,
     [](DrawnFrames&) {
         const rect& b = creation_tables::class_buttons[2];
         handle_char_creation_click(-1, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
         ASSERT_EQ(creation.chosen_class, 2);
     },
     6},
};

TEST_F(DrawnFrames, TheFrameTestLeavesTheStateAFrameMovesOnAsDrawingDoes)
{
    for (const scene& s : scenes) {
        SCOPED_TRACE(s.name);
        std::vector<frame_state> traces[2];
        for (const bool frame_test : {false, true}) {
            s.start(*this);
            if (HasFatalFailure())
                return;
            window->TestFrames(frame_test);
            std::vector<frame_state>& trace = traces[frame_test];
            for (int frame = 0; frame < s.frames_before + s.frames_after; ++frame) {
                if (frame == s.frames_before) {
                    if (frame_test) {
                        EXPECT_GT(window->FramesLeftOut(), 0) << "frames stood still before it";
                    }
                    s.happen(*this);
                    if (HasFatalFailure())
                        return;
                }
                draw_screen();
                trace.push_back(frame_state::now());
            }
        }
        for (size_t frame = 0; frame < traces[0].size(); ++frame)
            if (traces[1][frame] != traces[0][frame]) {
                ADD_FAILURE() << "after frame " << frame + 1 << ", drawn with the frame test: " << traces[1][frame]
                              << "\nwithout: " << traces[0][frame];
                break;
            }
        EXPECT_NE(traces[0][s.frames_before - 1], traces[0].back()) << "the scene's event moved something on";
    }
}

// A notice fades in by a tenth with each frame drawn, the first frames after
// still ones (which the window first composes only to compare) included.
TEST_F(DrawnFrames, ANoticeFadesInByATenthAFrame)
{
    NewGameFromTitle(width, height, 1);
    if (HasFatalFailure())
        return;
    for (int frame = 0; frame < 14; ++frame)
        draw_screen();
    show_notice("The gate is open.", 0);
    ASSERT_EQ(notice_timer, 0);
    for (int frame = 1; frame <= 10; ++frame) {
        draw_screen();
        EXPECT_EQ(notice_timer, 10 * frame) << "after frame " << frame;
    }
}

} // namespace
