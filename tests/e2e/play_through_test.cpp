// The whole game played through on the demo world by the real program, as a
// player plays it: a new character from the title, the town, a walk, a talk
// that starts a quest, a purchase and a sale, the road to the wilds and a
// first fight won with its level-up, the journal and the menu, a save to a
// slot, a quit, a new start that loads the slot, and the way out. Every
// input is one click or one key press where a player would make it; every
// step is checked on the screen and in the files the game writes. Its
// opening (the title's buttons, the character's windows, the story and a
// walk in the town) is played once more in a full screen at a size the
// display does not list, where the frame is drawn scaled with bars around it.
#ifdef KELMOR_HAVE_X_EVENTS

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "tests/e2e/game_on_x.h"

namespace e2e {
namespace {

// A saved game as it lies in its slot folder: the fields the play-through
// checks, at their places in the "data" and "header" files.
struct SlotView {
    std::vector<unsigned char> data, header;
    bool read(const fs::path& folder)
    {
        auto whole = [](const fs::path& p, std::vector<unsigned char>& out) {
            std::ifstream f(p, std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
            return f.good() || f.eof();
        };
        return whole(folder / "data", data) && whole(folder / "header", header) && data.size() >= 10396664u &&
               header.size() == 196732u;
    }
    int u16(std::size_t at) const { return data[at] | data[at + 1] << 8; }
    int32_t i32(std::size_t at) const
    {
        return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                    static_cast<uint32_t>(data[at + 3]) << 24);
    }
    int coins() const { return u16(200); }
    int flag(int group, int index) const { return data[204 + group * 80 + index]; }
    int zone() const { return u16(9008); }
    int quest(int q) const { return data[34634 + q]; }
    int difficulty() const { return u16(35836); }
    // The leader (character slot 0).
    static constexpr std::size_t leader = 36228;
    std::string name() const { return std::string(reinterpret_cast<const char*>(&data[leader + 4])); }
    int cell_x() const { return i32(leader + 32 + 8); }
    int cell_y() const { return i32(leader + 32 + 12); }
    int32_t x() const { return i32(leader + 32); }
    int32_t y() const { return i32(leader + 32 + 4); }
    int level() const { return u16(leader + 1130); }
    int experience() const { return u16(leader + 2110); }
    std::string title() const { return std::string(reinterpret_cast<const char*>(&header[0])); }
    std::string zone_name() const { return std::string(reinterpret_cast<const char*>(&header[40])); }
    int magic() const { return header[80] | header[81] << 8; }
};

// The game's frame: the window in the windowed play-through.
constexpr int kFrameWidth = 1000, kFrameHeight = 590;

inline bool ring_green(const Rgb& c) { return c[1] >= 140 && c[1] - c[0] > 40 && c[2] >= c[0]; }
inline bool light(const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 170; }

class PlayThroughOnX : public GameOnX {
protected:
    PlayThroughOnX()
    {
        screen_width_ = 1280;
        screen_height_ = 1024;
    }

    void SetUp() override
    {
        GameOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        start_window_manager();
    }

    void TearDown() override
    {
        // What the window showed when a step failed, for the one who reads
        // the failure.
        if (HasFailure() && display_ != nullptr && window_width_ > 0) {
            const fs::path shot = fs::path(::testing::TempDir()) / "play_through_failure.ppm";
            std::ofstream f(shot, std::ios::binary);
            f << "P6\n" << kFrameWidth << " " << kFrameHeight << "\n255\n";
            for (const Rgb& c : shown_pixels(0, 0, kFrameWidth, kFrameHeight))
                for (int k = 0; k < 3; ++k)
                    f.put(static_cast<char>(std::max(c[k], 0)));
            std::cerr << "---- the window when the step failed: " << shot.string() << "\n";
        }
        kill_child_process(window_manager_);
        window_manager_ = -1;
        GameOnX::TearDown();
    }

    // A window manager (openbox, when it is installed) frames and places the
    // game's window as on a desktop. The game starts only once the manager
    // has finished starting, as it does on a desktop: a window mapped while
    // openbox is still starting up may be neither mapped by it nor left to
    // the server, and the game would wait for ever for its window to show.
    // Openbox's own start-up command says when it is done.
    void start_window_manager()
    {
        const char* path = std::getenv("PATH");
        const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
        for (std::size_t at = 0; at <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', at), dirs.size());
            const fs::path exe = fs::path(dirs.substr(at, end - at)) / "openbox";
            at = end + 1;
            if (::access(exe.c_str(), X_OK) != 0)
                continue;
            const fs::path ready = home_ / "wm_started";
            window_manager_ = start_child_process({exe.string(), "--startup", "touch '" + ready.string() + "'"},
                                                  (home_ / "wm.log").string(), [] { return true; });
            ASSERT_TRUE(wait_for([&] { return fs::exists(ready); }, 60s)) << "the window manager never started";
            return;
        }
    }

    // The window's size is the one the game opens for this settings file;
    // every point below is where a player would aim in its 1000 x 590 frame.
    virtual void expect_window_size() const
    {
        ASSERT_EQ(window_width_, 1000);
        ASSERT_EQ(window_height_, 590);
    }

    // The play-through, step by step (below); only to the walk in the town
    // when not `to_the_end`.
    void play_through(bool to_the_end);


    fs::path slot_folder(int n) const { return saves_folder() / ("Save" + std::to_string(n)); }

    // Identity of a slot's data file: a save swaps a new folder in, so a new
    // save shows as a new inode or time.
    std::string slot_stamp(int n) const
    {
        struct stat st {};
        if (::stat((slot_folder(n) / "data").c_str(), &st) != 0)
            return "";
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec);
    }

    // Waits for the slot to be written anew (its stamp changes from `before`)
    // and reads it.
    SlotView wait_for_slot(int n, const std::string& before)
    {
        SlotView v;
        EXPECT_TRUE(wait_for([&] { return slot_stamp(n) != before && slot_stamp(n) != "" && v.read(slot_folder(n)); },
                             60s))
            << "slot " << n << " was not written";
        return v;
    }

    // F3: the quicksave slot, read back once the game draws again after
    // writing it (a press made while the game is busy saving is dropped, as
    // after any long pause).
    SlotView quicksave()
    {
        const std::string before = slot_stamp(18);
        tap(XK_F3);
        SlotView v = wait_for_slot(18, before);
        const std::vector<Rgb> now = shown_pixels(0, 0, 1000, 495, 4);
        EXPECT_TRUE(wait_for_change(0, 0, 1000, 495, 4, now, 30s)) << "nothing drawn after the quicksave";
        return v;
    }

    // One click at (x, y), then the pointer rests where a player leaves it:
    // over open ground right of the middle, away from the figures, the
    // windows and the window's scrolling edges.
    void press(int x, int y)
    {
        click(x, y);
        move_pointer(880, 420);
    }

    int count(int x, int y, int w, int h, const std::function<bool(const Rgb&)>& is)
    {
        int n = 0;
        for (const Rgb& c : shown_pixels(x, y, w, h))
            n += is(c) ? 1 : 0;
        return n;
    }

    // Waits until the rectangle shows at least `least` pixels of the kind.
    bool wait_for_pixels(int x, int y, int w, int h, int least, const std::function<bool(const Rgb&)>& is,
                         std::chrono::milliseconds limit = 30s)
    {
        return wait_for([&] { return count(x, y, w, h, is) >= least; }, limit);
    }

    // The big modal windows lie over the middle of the window: most carry
    // their title in light letters along the top; the conversation and the
    // journal have a dark body.
    bool titled_window_up() { return count(300, 6, 400, 28, light) >= 30; }
    bool dark_window_up()
    {
        return count(560, 280, 80, 40, [](const Rgb& c) { return c[0] + c[1] + c[2] < 110 && c[2] >= c[0]; }) >= 3000;
    }

    pid_t window_manager_ = -1;
};

// Where things are in the 1000 x 590 window of the demo's start, with the
// view on the party at Brackenford's east gate.
constexpr int kMiraX = 380, kMiraY = 135;        // Mira the Smith, by her forge
constexpr int kHobbX = 200, kHobbY = 325;        // Hobb the Trader, at his stall
constexpr int kWalkX = 380, kWalkY = 295;        // open road, the middle of cell (35, 21)
constexpr int kGateX = 620, kGateY = 395;        // the east gate, cell (38, 20)
constexpr int kOkX = 796, kOkY = 548;            // OK of the big windows
constexpr int kFirstAnswerY = 74, kSecondAnswerY = 91;
constexpr int kFightX = 480, kFightY = 535;      // Fight / Peace on the quick bar
constexpr int kJournalX = 296, kJournalY = 533;  // Journal on the quick bar
constexpr int kRatX = 561, kRatY = 328;          // the rat by the wilds' north entry

// The game in a full screen of 1000 x 590, which the 2000 x 1280 display
// does not list: the frame fills the screen's width twice over, with bars of
// 50 rows above and below, and every click and pixel of the play-through's
// opening lands on the frame where it does in the window.
class LetterboxedPlayThroughOnX : public PlayThroughOnX {
protected:
    LetterboxedPlayThroughOnX()
    {
        screen_width_ = 2000;
        screen_height_ = 1280;
    }

    void SetUp() override
    {
        PlayThroughOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A full screen is the window manager's to make (CI installs one):
        // the game starts once it has said it is there.
        if (window_manager_ < 0)
            GTEST_SKIP() << "no window manager to make the game's window full screen";
        settings_record s{};
        std::ifstream in(settings_path(), std::ios::binary);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&s), sizeof s));
        in.close();
        s.windowed = 0;
        s.window_width = kFrameWidth;
        s.window_height = kFrameHeight;
        std::ofstream(settings_path(), std::ios::binary).write(reinterpret_cast<const char*>(&s), sizeof s);
        frame_left_ = 0;
        frame_top_ = 50;
        frame_scale_ = 2;
    }

    void expect_window_size() const override
    {
        ASSERT_EQ(window_width_, 2000) << "the whole screen";
        ASSERT_EQ(window_height_, 1280);
    }
};

TEST_F(PlayThroughOnX, FromTheTitleToTheLastSave)
{
    play_through(true);
}

TEST_F(LetterboxedPlayThroughOnX, FromTheTitleToAWalkInTheTown)
{
    play_through(false);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(shown_pixel(500, -20), (Rgb{0, 0, 0})) << "the bar above the frame";
    EXPECT_EQ(shown_pixel(500, kFrameHeight + 20), (Rgb{0, 0, 0})) << "the bar below it";
}

void PlayThroughOnX::play_through(bool to_the_end)
{
    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
    expect_window_size();
    const int title_x = (kFrameWidth - 1280) / 2, title_y = (kFrameHeight - 960) / 2;
    struct Point {
        int x, y;
    };
    auto title_button = [&](int row_top) { return Point{title_x + 488 + 150, title_y + row_top + 19}; };

    // 1. The title, New Game, a class, a typed name, a difficulty and the
    //    story slides.
    const Point new_game = title_button(411);
    const int new_x = new_game.x, new_y = new_game.y;
    ASSERT_TRUE(wait_for([&] { const auto c = shown_pixel(title_x + 488 + 14, new_y); return c[0] > c[2] + 20; },
                         60s))
        << "the title's New Game button never showed";
    tap(XK_space);
    press(new_x, new_y);
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(414 + 0, 347)); }, 30s))
        << "New Game did not open character creation";
    // The Blademaster: its picture in the list, and its red figure fills the
    // panel.
    press(238, 125);
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(414, 347)); }, 30s));
    type_name_over("Ida");
    press(797, 558);
    // Casual, the first row of the difficulty question.
    const int casual_x = 505, casual_y = 178;
    ASSERT_TRUE(wait_for_pixels(455, 170, 100, 16, 20, light)) << "the difficulty question never showed";
    press(casual_x, casual_y);
    ASSERT_TRUE(wait_for([&] { return count(455, 170, 100, 16, light) < 5; }, 30s))
        << "the difficulty question did not answer";
    const int grass_x = 250, grass_y = 253;  // open grass by the road, sky on every slide
    auto town_shown = [&] { return greenish(shown_pixel(grass_x, grass_y)); };
    int slides = 0;
    while (slides < 12 && !town_shown()) {
        ASSERT_TRUE(wait_for_still(0, 0, 1000, 490, 60s)) << "slide " << slides << " never came to rest";
        if (town_shown())
            break;
        const std::vector<Rgb> before = shown_pixels(0, 0, 1000, 490, 4);
        click(969, 559);
        move_pointer(500, 540);
        ++slides;
        ASSERT_TRUE(wait_for_change(0, 0, 1000, 490, 4, before, 30s)) << "slide " << slides << " did not answer";
    }
    ASSERT_TRUE(wait_for(town_shown, 30s)) << "the town never showed after " << slides << " slides";
    EXPECT_GE(slides, 2);

    // 2. The town: the roster and quick bar faded in, the leader standing on
    //    the road with its selection ring under its feet. The ring runs
    //    behind the legs: ring green beside them, none where they stand.
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(87, 96)) && reddish(shown_pixel(465, 530)); }, 30s))
        << "the roster and the quick bar never showed";
    auto ring_under_legs = [&] {
        return count(470, 300, 60, 37, ring_green) >= 20 && count(476, 300, 16, 14, ring_green) >= 2 &&
               count(509, 300, 14, 14, ring_green) >= 2 && count(496, 303, 10, 9, ring_green) == 0 &&
               count(496, 303, 10, 9, [](const Rgb& c) { return c[0] < 100 && c[1] < 100; }) >= 10;
    };
    EXPECT_TRUE(wait_for(ring_under_legs, 30s))
        << "the ring: " << count(470, 300, 60, 37, ring_green) << " green, left " << count(476, 300, 16, 14, ring_green)
        << ", right " << count(509, 300, 14, 14, ring_green) << ", under the legs "
        << count(496, 303, 10, 9, ring_green);

    // 3. A walk by one click, seen in the quicksave slot.
    const SlotView start = quicksave();
    ASSERT_EQ(start.zone(), 0);
    EXPECT_EQ(start.name(), "Ida");
    EXPECT_EQ(start.difficulty(), 0) << "Casual";
    EXPECT_EQ(start.coins(), 100);
    EXPECT_EQ(start.level(), 1);
    press(kWalkX, kWalkY);
    // The selection ring arrives with the leader. It stands whole in the box, green at both its ends, only once
    // the leader is on the spot (a step short, one end of the box is bare):
    // on a busy machine a quicksave at the first green would catch the last
    // step under way.
    ASSERT_TRUE(wait_for([&] {
        return count(kWalkX - 30, kWalkY + 4, 60, 37, ring_green) >= 20 &&
               count(kWalkX - 30, kWalkY + 4, 14, 37, ring_green) >= 2 &&
               count(kWalkX + 16, kWalkY + 4, 14, 37, ring_green) >= 2;
    }, 30s)) << "the leader did not walk";
    if (!to_the_end)
        return;
    const SlotView walked = quicksave();
    EXPECT_EQ(walked.cell_x(), 35) << "walked from " << start.cell_x() << "," << start.cell_y() << " (" << start.x()
                                   << "," << start.y() << ") to (" << walked.x() << "," << walked.y() << ")";
    EXPECT_EQ(walked.cell_y(), 21);

    // 4. Mira: "Can we help you with anything?" starts her quest; the New
    //    Quest window says so, the journal lists it, the slot holds it.
    press(kMiraX, kMiraY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "Mira did not talk";
    press(480, kSecondAnswerY);
    const std::vector<Rgb> talk = shown_pixels(360, 40, 460, 80, 2);
    ASSERT_TRUE(wait_for_change(360, 40, 460, 80, 2, talk, 30s)) << "her answer";
    press(kOkX, kOkY);
    // The New Quest window's OK.
    ASSERT_TRUE(wait_for_pixels(300, 120, 400, 40, 30, light)) << "the New Quest window";
    press(676, 505);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    press(kJournalX, kJournalY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up() && titled_window_up(); }, 30s)) << "the journal";
    press(580, 58);  // Current Quests
    // Two quests listed (the one a new game starts with and Mira's), the
    // row under them empty.
    ASSERT_TRUE(wait_for_pixels(192, 98, 180, 14, 20, light)) << "Mira's quest in the list";
    EXPECT_GE(count(192, 77, 180, 14, light), 20) << "the first quest";
    EXPECT_EQ(count(192, 119, 180, 14, light), 0) << "no third quest";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    const SlotView quest = quicksave();
    EXPECT_EQ(quest.flag(32, 0), 1) << "the flag her talk sets";
    EXPECT_GE(quest.quest(1), 1) << "her quest given";

    // 5. Hobb: his wares (the Iron Sword costs 35), then selling the sword
    //    back (he pays a fifth of its worth, 7).
    press(kHobbX, kHobbY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "Hobb did not talk";
    press(470, kFirstAnswerY);  // "Show us your wares."
    // The shop's list: four rows of wares with their icons.
    ASSERT_TRUE(wait_for_pixels(500, 60, 200, 160, 200, light)) << "the shop's list";
    const std::vector<Rgb> coins_line = shown_pixels(190, 412, 120, 16);
    press(600, 157);  // the Iron Sword's row
    ASSERT_TRUE(wait_for_change(190, 412, 120, 16, 1, coins_line, 30s)) << "the coins shown after buying";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "back to Hobb's talk";
    press(450, 55);  // "We have things to sell."
    ASSERT_TRUE(wait_for_pixels(600, 50, 160, 20, 30, light)) << "the pack for selling";
    press(622, 82);  // the sword, first in the pack
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up(); }, 30s)) << "back to Hobb's talk";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up(); }, 30s));
    const SlotView traded = quicksave();
    EXPECT_EQ(traded.coins(), 100 - 35 + 7);

    // 6. Out through the east gate: the question, the travel map, the wilds.
    const std::string autosave_before = slot_stamp(19);
    press(kGateX, kGateY);
    // The question's dark box with its light words (the leader's bright
    // armour passing by has light pixels too, but no dark box).
    auto leave_question = [&] {
        return count(350, 230, 250, 50, light) >= 100 &&
               count(340, 215, 320, 110, [](const Rgb& c) { return c[0] + c[1] + c[2] < 120; }) >= 15000;
    };
    // The travel map: its parchment everywhere, Thornwood Edge's mark.
    auto travel_map = [&] {
        const Rgb c = shown_pixel(100, 500);
        return c[0] > 150 && c[1] > 130 && c[2] > 80 && c[0] > c[2] + 30;
    };
    ASSERT_TRUE(wait_for(leave_question, 30s)) << "the leave-zone question";
    press(646, 372);
    ASSERT_TRUE(wait_for(travel_map, 60s)) << "the travel map";
    // Escape on the map: back at the gate, the town not left (no autosave);
    // the question comes again while the party stands there.
    ASSERT_TRUE(wait_for_still(0, 0, 1000, 590, 30s));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !travel_map(); }, 30s)) << "Escape left the travel map up";
    ASSERT_TRUE(wait_for(leave_question, 60s)) << "the leave-zone question, asked again";
    EXPECT_EQ(slot_stamp(19), autosave_before) << "the town was left on Escape";
    press(646, 372);
    ASSERT_TRUE(wait_for(travel_map, 60s)) << "the travel map, again";
    ASSERT_TRUE(wait_for_still(0, 0, 1000, 590, 30s));
    press(740, 183);
    // The town is left for good: the autosave holds it as it was.
    const SlotView autosaved = wait_for_slot(19, autosave_before);
    EXPECT_EQ(autosaved.zone(), 0) << "the autosave made on leaving the town";
    EXPECT_EQ(autosaved.title(), "Autosave");
    // The rat by the north entry leaps at the party: combat, the quick bar's
    // Peace button green.
    auto peace_button = [&] { return count(452, 508, 55, 52, greenish) >= 800; };
    auto fight_button = [&] { return count(452, 508, 55, 52, reddish) >= 800; };
    ASSERT_TRUE(wait_for(peace_button, 60s)) << "no fight in the wilds";
    // The fight, as a player fights it: whenever nothing moves on the field
    // (a blow, a step or the rat's turn played out), one click on the rat.
    // The leader acts first each round; a blow uses all its action points; a
    // first click may only bring it next to the rat. A click in the rat's
    // turn does nothing. The level the win teaches marks the portrait.
    auto trained = [&] {
        const Rgb c = shown_pixel(121, 130);
        return c[0] > 180 && c[1] > 140 && c[2] < 100;
    };
    // The rat with its health bar, and the leader's action points under its
    // portrait ("AP: 8" at the start of each of its turns).
    auto ap_line = [&] { return shown_pixels(60, 124, 50, 16); };
    auto field = [&] {
        std::vector<Rgb> f = shown_pixels(552, 300, 30, 45);
        const std::vector<Rgb> ap = ap_line();
        f.insert(f.end(), ap.begin(), ap.end());
        return f;
    };
    // Waits until the rat and the action points have kept still for a
    // second and a half.
    auto settled = [&] {
        std::vector<Rgb> last = field();
        auto since = std::chrono::steady_clock::now();
        return wait_for(
            [&] {
                std::vector<Rgb> now = field();
                if (now != last) {
                    last = std::move(now);
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >= 1500ms;
            },
            90s);
    };
    ASSERT_TRUE(settled()) << "the fight never came to rest";
    const std::vector<Rgb> full_turn = ap_line();
    int clicks = 0;
    while (clicks < 40) {
        ASSERT_TRUE(settled()) << "the fight never came to rest after " << clicks << " clicks";
        if (trained())
            break;
        const std::vector<Rgb> before = field();
        press(kRatX, kRatY);
        ++clicks;
        ASSERT_TRUE(wait_for([&] { return field() != before; }, 60s)) << "click " << clicks << " changed nothing";
    }
    ASSERT_TRUE(trained()) << "the rat still stands after " << clicks << " clicks";
    // The fight is won: in the leader's next turn (the quick bar serves the
    // acting character only), Peace ends combat.
    ASSERT_TRUE(wait_for([&] { return ap_line() == full_turn; }, 60s)) << "the leader's turn never came";
    ASSERT_TRUE(settled());
    press(kFightX, kFightY);
    ASSERT_TRUE(wait_for(fight_button, 30s)) << "combat did not end";
    const SlotView won = quicksave();
    EXPECT_EQ(won.zone(), 3);
    EXPECT_EQ(won.level(), 2) << "a level from the first fight";
    EXPECT_GT(won.experience(), 1300);
    // The training screen from the portrait.
    press(43, 125);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the training screen";
    // The level's point goes to Strength (its number changes); the ability
    // points wait for later: the X button leaves the screen.
    const std::vector<Rgb> strength = shown_pixels(280, 144, 20, 18);
    press(332, 150);
    EXPECT_TRUE(wait_for_change(280, 144, 20, 18, 1, strength, 30s)) << "Strength did not rise";
    press(750, 548);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the training screen did not close";

    // 7. The journal again, and the game menu opened and closed by Escape.
    press(kJournalX, kJournalY);
    ASSERT_TRUE(wait_for([&] { return dark_window_up() && titled_window_up(); }, 30s)) << "the journal";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !dark_window_up() && !titled_window_up(); }, 30s));
    auto menu_shown = [&] {
        const Rgb c = shown_pixel(503, 152);
        return c[0] > c[2] + 20 && c[1] > c[2] && !greenish(c);
    };
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s)) << "Escape did not open the menu";
    tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s)) << "Escape did not close the menu";

    // 8. Saved to a slot from the menu, the game left, started again, the
    //    medals looked at and the slot loaded from the title.
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s));
    press(503, 212);  // Save Game
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the save window";
    const std::string slot0_before = slot_stamp(0);
    press(kOkX, kOkY);  // into the first empty slot
    const SlotView saved = wait_for_slot(0, slot0_before);
    EXPECT_EQ(saved.magic(), 13145);
    EXPECT_EQ(saved.zone_name(), "Thornwood Edge");
    EXPECT_EQ(saved.title(), "Saved Game");
    EXPECT_EQ(saved.zone(), 3);
    EXPECT_EQ(saved.level(), 2);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s));
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s));
    press(503, 422);  // Quit Game; no to saving first
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s)) << "Quit Game asked nothing";
    tap(XK_Escape);
    ASSERT_EQ(wait_for_exit(60s), 0) << "the game did not end through its menu";

    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared again";
    expect_window_size();
    ASSERT_TRUE(wait_for([&] { const auto c = shown_pixel(title_x + 488 + 14, new_y); return c[0] > c[2] + 20; },
                         60s));
    tap(XK_space);
    const Point medals = title_button(597);
    press(medals.x, medals.y);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the medals window";
    press(kOkX, kOkY);
    ASSERT_TRUE(wait_for([&] { return !titled_window_up(); }, 30s)) << "the medals window did not close";
    const Point load = title_button(457);
    press(load.x, load.y);
    ASSERT_TRUE(wait_for([&] { return titled_window_up(); }, 30s)) << "the load window";
    press(kOkX, kOkY);  // the first slot with a save: slot 0
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(465, 530)) && reddish(shown_pixel(87, 96)); }, 60s))
        << "the saved game never showed";
    const SlotView loaded = quicksave();
    EXPECT_EQ(loaded.zone(), saved.zone());
    EXPECT_EQ(loaded.x(), saved.x());
    EXPECT_EQ(loaded.y(), saved.y());
    EXPECT_EQ(loaded.coins(), saved.coins());
    EXPECT_EQ(loaded.level(), saved.level());
    EXPECT_EQ(loaded.experience(), saved.experience());
    EXPECT_EQ(loaded.flag(32, 0), 1);
    EXPECT_EQ(loaded.name(), "Ida");

    // 9. Quit Game from the menu: the question, no to saving first, the
    //    program ends well and its settings stay as they were.
    tap(XK_Escape);
    ASSERT_TRUE(wait_for(menu_shown, 30s));
    press(503, 422);
    ASSERT_TRUE(wait_for([&] { return !menu_shown(); }, 30s));
    tap(XK_Escape);
    EXPECT_EQ(wait_for_exit(60s), 0);
    settings_record written{};
    std::ifstream f(settings_path(), std::ios::binary);
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(&written), sizeof written));
    EXPECT_EQ(written.windowed, 1);
    EXPECT_EQ(written.skip_startup_dialog, 1);
    EXPECT_EQ(written.load_marker, 5) << "written again on the way out";
}

} // namespace
} // namespace e2e

#endif
