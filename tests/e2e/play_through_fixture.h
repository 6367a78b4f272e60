// The play-throughs' common ground: the game in a 1000 x 590 window on a
// 1280 x 1024 screen with a window manager, its saved games read back field
// by field, the points a player aims at in the demo's start, and the way
// from the title to a new party standing in Brackenford.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "tests/e2e/game_on_x.h"

namespace e2e {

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
    // Any party member (character slot 0..7).
    static std::size_t member(int slot) { return leader + static_cast<std::size_t>(slot) * 6572; }
    int party_state(int slot) const { return u16(member(slot) + 30); }
    int health(int slot) const { return static_cast<int16_t>(u16(member(slot) + 1132)); }
    int max_health(int slot) const { return static_cast<int16_t>(u16(member(slot) + 1134)); }
    int vitality(int slot) const { return static_cast<int16_t>(u16(member(slot) + 1138)); }
    int max_vitality(int slot) const { return static_cast<int16_t>(u16(member(slot) + 1140)); }
    int cooldown(int slot, int ability_slot) const
    {
        return static_cast<int16_t>(u16(member(slot) + 2030 + 2 * static_cast<std::size_t>(ability_slot)));
    }
    // Carried item k (0..54): its type (-1 none) and its amount or charges.
    int item_type(int slot, int k) const
    {
        return static_cast<int16_t>(u16(member(slot) + 2116 + 60 * static_cast<std::size_t>(k)));
    }
    int item_amount(int slot, int k) const
    {
        return static_cast<int16_t>(u16(member(slot) + 2116 + 60 * static_cast<std::size_t>(k) + 56));
    }
    // The carried place of the first item of the type; -1 none.
    int find_item(int slot, int type) const
    {
        for (int k = 0; k < 55; ++k)
            if (item_type(slot, k) == type)
                return k;
        return -1;
    }
    std::string title() const { return std::string(reinterpret_cast<const char*>(&header[0])); }
    std::string zone_name() const { return std::string(reinterpret_cast<const char*>(&header[40])); }
    int magic() const { return header[80] | header[81] << 8; }
};

// Where things are in the 1000 x 590 window of the demo's start, with the
// view on the party at Brackenford's east gate.
constexpr int kMiraX = 380, kMiraY = 135;        // Mira the Smith, by her forge
constexpr int kHobbX = 200, kHobbY = 325;        // Hobb the Trader, at his stall
constexpr int kWalkX = 380, kWalkY = 295;        // open road, the middle of cell (35, 21)
constexpr int kGateX = 680, kGateY = 435;        // the east gate, cell (39, 20)
constexpr int kOkX = 796, kOkY = 548;            // OK of the big windows
constexpr int kFirstAnswerY = 74, kSecondAnswerY = 91;
constexpr int kFightX = 480, kFightY = 535;      // Fight / Peace on the quick bar
constexpr int kJournalX = 296, kJournalY = 533;  // Journal on the quick bar
constexpr int kRatX = 561, kRatY = 328;          // the rat by the wilds' north entry

// The game's frame: the window in the windowed play-through.
constexpr int kFrameWidth = 1000, kFrameHeight = 590;

inline bool ring_green(const Rgb& c) { return c[1] >= 140 && c[1] - c[0] > 40 && c[2] >= c[0]; }
inline bool light(const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 170; }

class PlayThroughFixture : public GameOnX {
protected:
    PlayThroughFixture()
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
        if (HasFailure() && display_ != nullptr && window_width_ > 0)
            std::cerr << "---- the window when the step failed: " << save_shot("failure") << "\n";
        kill_child_process(window_manager_);
        window_manager_ = -1;
        GameOnX::TearDown();
    }

    // What the window shows, kept as a picture in the test's temporary
    // folder under the test's name and `what`; answers its path.
    std::string save_shot(const std::string& what)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path shot = fs::path(::testing::TempDir()) /
                              (std::string(test->test_suite_name()) + "." + test->name() + "." + what + ".ppm");
        std::ofstream f(shot, std::ios::binary);
        f << "P6\n" << kFrameWidth << " " << kFrameHeight << "\n255\n";
        for (const Rgb& c : shown_pixels(0, 0, kFrameWidth, kFrameHeight))
            for (int k = 0; k < 3; ++k)
                f.put(static_cast<char>(std::max(c[k], 0)));
        return shot.string();
    }

    // A step's picture kept for a look when KELMOR_E2E_SHOTS is set.
    void debug_shot(const std::string& what)
    {
        if (std::getenv("KELMOR_E2E_SHOTS") != nullptr)
            std::cerr << "---- " << what << ": " << save_shot(what) << "\n";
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

    // The title's buttons: the row's top in the 1280 x 960 title picture,
    // which lies centred on the frame.
    struct Point {
        int x, y;
    };
    static constexpr int title_x = (kFrameWidth - 1280) / 2, title_y = (kFrameHeight - 960) / 2;
    static Point title_button(int row_top) { return Point{title_x + 488 + 150, title_y + row_top + 19}; }
    static constexpr Point new_game_button() { return Point{title_x + 488 + 150, title_y + 411 + 19}; }
    bool title_shown()
    {
        const auto c = shown_pixel(title_x + 488 + 14, new_game_button().y);
        return c[0] > c[2] + 20;
    }

    // The game started, and a new one begun from its title: the class of
    // the row (0 the Blademaster, 2 the Shaman), the typed name, Casual, the
    // story slides, until the party stands in the town with the roster and
    // the quick bar shown.
    void start_in_the_town(int class_row, const std::string& name);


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
    // writing it.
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

    // The yes/no box in the middle of the window (the leave-zone question,
    // the party choice's question when fewer companions are taken than it
    // offers): its dark box with its light words (the leader's bright armour
    // passing by has light pixels too, but no dark box).
    bool question_box()
    {
        return count(350, 230, 250, 50, light) >= 100 &&
               count(340, 215, 320, 110, [](const Rgb& c) { return c[0] + c[1] + c[2] < 120; }) >= 15000;
    }
    // The travel map: its parchment everywhere.
    bool travel_map()
    {
        const Rgb c = shown_pixel(100, 500);
        return c[0] > 150 && c[1] > 130 && c[2] > 80 && c[0] > c[2] + 30;
    }
    // Out of Brackenford by its east gate: the question's OK, and the
    // travel map, come to rest.
    void leave_by_the_east_gate()
    {
        press(kGateX, kGateY);
        ASSERT_TRUE(wait_for([&] { return question_box(); }, 30s)) << "the leave-zone question";
        press(646, 372);
        ASSERT_TRUE(wait_for([&] { return travel_map(); }, 60s)) << "the travel map";
        ASSERT_TRUE(wait_for_still(0, 0, 1000, 590, 30s));
    }
    // Then Thornwood Edge on the travel map. The rat by the wilds' north
    // entry leaps at the party as it arrives.
    void leave_for_thornwood_edge()
    {
        leave_by_the_east_gate();
        if (HasFatalFailure())
            return;
        press(740, 183);
        ASSERT_TRUE(wait_for([&] { return peace_button(); }, 60s)) << "no fight in the wilds";
    }

    // Combat: the quick bar's Peace button green; out of it, Fight red.
    bool peace_button() { return count(452, 508, 55, 52, greenish) >= 800; }
    bool fight_button() { return count(452, 508, 55, 52, reddish) >= 800; }

    // The level-up mark on the leader's portrait.
    bool trained()
    {
        const Rgb c = shown_pixel(121, 130);
        return c[0] > 180 && c[1] > 140 && c[2] < 100;
    }
    // The leader's action points under its portrait ("AP: 8" at the start
    // of each of its turns).
    std::vector<Rgb> ap_line() { return shown_pixels(60, 124, 50, 16); }
    // Where the rat stands on the screen: the point a click on it aims at,
    // and the piece of the field that shows its body and its health bar.
    struct RatView {
        int x, y;
        int left, top, width, height;
    };
    // The rat by the wilds' north entry, as it leaps at the party.
    static constexpr RatView kRatAtEntry{kRatX, kRatY, 552, 300, 30, 45};
    // The rat with its health bar, and the leader's action points.
    std::vector<Rgb> field(const RatView& rat = kRatAtEntry)
    {
        std::vector<Rgb> f = shown_pixels(rat.left, rat.top, rat.width, rat.height);
        const std::vector<Rgb> ap = ap_line();
        f.insert(f.end(), ap.begin(), ap.end());
        return f;
    }
    // Waits until the rat and the action points have kept still for a
    // second and a half.
    bool settled(const RatView& rat = kRatAtEntry)
    {
        std::vector<Rgb> last = field(rat);
        auto since = std::chrono::steady_clock::now();
        return wait_for(
            [&] {
                std::vector<Rgb> now = field(rat);
                if (now != last) {
                    last = std::move(now);
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >= 1500ms;
            },
            90s);
    }
    // The rat's fight, as a player fights it: whenever nothing moves on the
    // field (a blow, a step or the rat's turn played out), one click on the
    // rat, until `done`. The leader acts first each round; a blow uses all
    // its action points; a first click may only bring it next to the rat. A
    // click in the rat's turn does nothing; one in the turn of a summoned
    // companion sends it at the rat.
    void fight_the_rat_until(const std::function<bool()>& done, const RatView& rat = kRatAtEntry)
    {
        int clicks = 0;
        while (clicks < 40) {
            ASSERT_TRUE(settled(rat)) << "the fight never came to rest after " << clicks << " clicks";
            if (done())
                break;
            const std::vector<Rgb> before = field(rat);
            press(rat.x, rat.y);
            ++clicks;
            ASSERT_TRUE(wait_for([&] { return field(rat) != before; }, 60s))
                << "click " << clicks << " changed nothing";
        }
        ASSERT_TRUE(done()) << "the rat still stands after " << clicks << " clicks";
    }
    // The rat's fight won as a player wins it, until the level the win
    // teaches marks the portrait; then, in the leader's next turn (the
    // quick bar serves the acting character only), Peace ends combat.
    void win_the_rat_fight()
    {
        ASSERT_TRUE(settled()) << "the fight never came to rest";
        const std::vector<Rgb> full_turn = ap_line();
        fight_the_rat_until([&] { return trained(); });
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(wait_for([&] { return ap_line() == full_turn; }, 60s)) << "the leader's turn never came";
        ASSERT_TRUE(settled());
        press(kFightX, kFightY);
        ASSERT_TRUE(wait_for([&] { return fight_button(); }, 30s)) << "combat did not end";
    }

    pid_t window_manager_ = -1;
};

inline void PlayThroughFixture::start_in_the_town(int class_row, const std::string& name)
{
    start_game();
    ASSERT_TRUE(wait_for_settled_window(120s)) << "the game window never appeared";
    expect_window_size();

    // The title, New Game, a class, a typed name, a difficulty and the story
    // slides.
    const Point new_game = new_game_button();
    ASSERT_TRUE(wait_for([&] { return title_shown(); }, 60s)) << "the title's New Game button never showed";
    tap(XK_space);
    press(new_game.x, new_game.y);
    // The Blademaster, first in the list, is chosen when the window opens:
    // its red figure fills the panel.
    ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(414 + 0, 347)); }, 30s))
        << "New Game did not open character creation";
    // The class's picture in the list; another class's figure takes the
    // panel.
    const std::vector<Rgb> panel = shown_pixels(300, 200, 240, 300, 4);
    press(238, 125 + 115 * class_row);
    if (class_row == 0)
        ASSERT_TRUE(wait_for([&] { return reddish(shown_pixel(414, 347)); }, 30s));
    else
        ASSERT_TRUE(wait_for_change(300, 200, 240, 300, 4, panel, 30s)) << "the class's figure never showed";
    type_name_over(name);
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
        click(story_ok_point(kFrameWidth, kFrameHeight).x, story_ok_point(kFrameWidth, kFrameHeight).y);
        move_pointer(500, 540);
        ++slides;
        ASSERT_TRUE(wait_for_change(0, 0, 1000, 490, 4, before, 30s)) << "slide " << slides << " did not answer";
    }
    ASSERT_TRUE(wait_for(town_shown, 30s)) << "the town never showed after " << slides << " slides";
    EXPECT_GE(slides, 2);

    // The roster and the quick bar faded in: the leader's portrait (the
    // Blademaster's red), its red health bar, the quick bar's red Fight.
    ASSERT_TRUE(wait_for(
        [&] {
            return (class_row != 0 || reddish(shown_pixel(87, 96))) && reddish(shown_pixel(128, 96)) &&
                   reddish(shown_pixel(465, 530));
        },
        30s))
        << "the roster and the quick bar never showed";

    // The game answers the pointer before the first click: the pointer it
    // draws follows a move onto the grass and away again. (The first frames
    // in the town load what they show and may be long on a loaded machine,
    // and a press the game first sees after a long frame is not taken.)
    const std::vector<Rgb> grass = shown_pixels(grass_x, grass_y, 24, 24);
    move_pointer(grass_x + 4, grass_y + 4);
    ASSERT_TRUE(wait_for_change(grass_x, grass_y, 24, 24, 1, grass, 60s)) << "no pointer drawn on the grass";
    const std::vector<Rgb> pointed = shown_pixels(grass_x, grass_y, 24, 24);
    move_pointer(880, 420);
    ASSERT_TRUE(wait_for_change(grass_x, grass_y, 24, 24, 1, pointed, 60s)) << "the drawn pointer did not move on";
}

} // namespace e2e
