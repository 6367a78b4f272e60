/*
 * Tests start-up wiring and window set-up. It checks that install_presentation fills every
 * presentation and game-flow entry, and that the freed heap is returned after sheet reloads and
 * purges. It also covers how window sizes are cut to the desktop, game-area placement by setting,
 * key handling in window events, display-mode listing, and the mapping between the start-up dialog
 * and the settings. The FreshHome fixture points HOME at a temporary folder and restores the
 * environment afterwards, so that init_file_paths can be tested for choosing the save root. Tests
 * that change world state reset it before and after so globals do not leak between tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include <unistd.h>

#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/presentation_install.h"
#include "shell/startup.h"
#include "shell/startup_dialog.h"
#include "tests/support/freed_heap.h"
#include "tests/support/world_reset.h"
#include "world/game_flow.h"
#include "world/geometry.h"
#include "world/presentation.h"
#include "world/settings_record.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> wiring_names(const std::vector<const char*>& names)
{
    // Converting to strings makes EXPECT_EQ compare the text and print the entry names when a
    // check fails.
    return std::vector<std::string>(names.begin(), names.end());
}

TEST(Wiring, StartUpLeavesNoPresentationOrGameFlowEntrySilent)
{
    reset_world_for_test();
    ASSERT_FALSE(silent_presentation_entries(presentation).empty());
    ASSERT_FALSE(silent_game_flow_entries(game_flow).empty());
    // Before install some entries are silent, and after install none remain.
    install_presentation();
    EXPECT_EQ(wiring_names(silent_presentation_entries(presentation)), std::vector<std::string>{});
    EXPECT_EQ(wiring_names(silent_game_flow_entries(game_flow)), std::vector<std::string>{});
    reset_world_for_test();
    EXPECT_FALSE(silent_game_flow_entries(game_flow).empty()) << "the reset puts the silent tables back";
}

// Where sheets have gone, a heap with much free hands it back: after the
// characters of a zone entered or a game loaded have their sheets, and at
// each purge; not when the sheets are only dropped, since the next ones
// are about to take their place.
TEST(Wiring, WhereSheetsWentTheFreedHeapLeavesTheProcess)
{
    // The check reads resident memory, which depends on the C library's allocator giving memory
    // back to the system, so it is skipped under a replaced allocator.
    if (freed_heap::allocator_replaced)
        GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's";
    reset_world_for_test();
    install_presentation();
    struct entry_case {
        const char* entry;
        void (*call)();
        bool gives_back;
    };
    const entry_case cases[] = {
        {"reload_zone_sheets(1, 1)", [] { presentation.reload_zone_sheets(1, 1); }, true},
        {"purge_unused_sheets", [] { presentation.purge_unused_sheets(); }, true},
        {"reload_zone_sheets(0, 0)", [] { presentation.reload_zone_sheets(0, 0); }, false},
    };
    // The hole is 48 MiB; giving back means resident memory drops by at least 36 MiB (three
    // quarters), and not giving back means it drops by less than 12 MiB (one quarter).
    const long long freed = 48ll << 20;
    for (const entry_case& c : cases) {
        // A new hole is freed before each case, so every call has fresh freed memory to give back.
        freed_heap::hole hole(static_cast<std::size_t>(freed));
        const long long before = freed_heap::resident_bytes();
        c.call();
        const long long after = freed_heap::resident_bytes();
        if (c.gives_back)
            EXPECT_LE(after, before - freed * 3 / 4) << c.entry << ": " << before << " bytes before, " << after;
        else
            EXPECT_GT(after, before - freed / 4) << c.entry << ": " << before << " bytes before, " << after;
    }
    reset_world_for_test();
}

TEST(WindowSize, WindowedSizesFitTheDesktop)
{
    struct {
        int desktop_w, desktop_h, w, h, want_w, want_h;
    } cases[] = {
        {1920, 1080, 1920, 1080, 1820, 960},
        {1920, 1080, 800, 500, 1000, 590},
        {1920, 1080, 1280, 800, 1280, 800},
        {1024, 768, 1024, 768, 1000, 648},
    };
    for (const auto& c : cases) {
        int w = c.w;
        int h = c.h;
        // The width is cut to the desktop width minus 100 and the height to the desktop height
        // minus 120, but never below 1000 x 590; a 1024 x 768 desktop gives 1000 x 648.
        windowed_size(c.desktop_w, c.desktop_h, w, h);
        EXPECT_EQ(w, c.want_w) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.want_h) << c.w << " x " << c.h;
    }
}

// The window the settings ask for never exceeds the display: a full-screen
// size from a damaged file (65535 x 65535, 60000 x 60000) is cut to the
// desktop; the default window is the desktop's size as a window takes it.
TEST(WindowSize, StoredSizesAreCutToTheDisplay)
{
    const struct {
        uint16_t width, height, windowed;
        int expect_width, expect_height;
    } cases[] = {
        {65535, 65535, 0, 1920, 1080}, {60000, 60000, 0, 1920, 1080}, {1280, 1024, 0, 1280, 1024},
        {1600, 60000, 0, 1600, 1080},  {60000, 60000, 1, 1820, 960},  {1280, 720, 1, 1280, 720},
    };
    // The settings are saved and put back afterwards, since these cases overwrite the window
    // fields.
    const settings_record kept = settings;
    for (const auto& c : cases) {
        settings.window_width = c.width;
        settings.window_height = c.height;
        settings.windowed = c.windowed;
        // Full-screen sizes are cut per axis to the desktop, so 1600 x 60000 becomes 1600 x 1080;
        // windowed sizes go through windowed_size, so 60000 x 60000 becomes 1820 x 960.
        const window_attempt a = stored_window_attempt(1920, 1080);
        EXPECT_EQ(a.width, c.expect_width) << c.width << " x " << c.height;
        EXPECT_EQ(a.height, c.expect_height) << c.width << " x " << c.height;
        EXPECT_EQ(a.windowed, c.windowed != 0);
    }
    settings = kept;
    // The default attempt is windowed, at the size a window takes on this desktop.
    const window_attempt fallback = default_window_attempt(1920, 1080);
    EXPECT_EQ(fallback.width, 1820);
    EXPECT_EQ(fallback.height, 960);
    EXPECT_TRUE(fallback.windowed);
}

TEST(GameArea, BySettingWithinTheWindow)
{
    reset_world_for_test();
    struct {
        int setting, width, height;
        rect want;
        uint8_t cut;
    } cases[] = {
        {0, 1920, 1080, {0, 100, 1080, 1820}, 1},
        {1, 1280, 1024, {32, 0, 992, 1280}, 1},
        {2, 1280, 1024, {0, 0, 1024, 1280}, 0},
        {0, 1600, 1200, {0, 0, 1200, 1600}, 0},
    };
    for (const auto& c : cases) {
        settings.game_area_size = static_cast<uint16_t>(c.setting);
        // rect fields run top, left, bottom, right, so the height goes third and the width fourth.
        screen_rect = rect{0, 0, static_cast<int16_t>(c.height), static_cast<int16_t>(c.width)};
        compute_game_area();
        EXPECT_EQ(game_area.top, c.want.top) << c.setting << " " << c.width;
        EXPECT_EQ(game_area.left, c.want.left) << c.setting << " " << c.width;
        EXPECT_EQ(game_area.bottom, c.want.bottom) << c.setting << " " << c.width;
        EXPECT_EQ(game_area.right, c.want.right) << c.setting << " " << c.width;
        EXPECT_EQ(game_area_cut, c.cut);
        // The inner rectangle is inset by 5 from the left and bottom edges.
        EXPECT_EQ(game_area_inner.left, game_area.left + 5);
        EXPECT_EQ(game_area_inner.bottom, game_area.bottom - 5);
    }
    // An unknown setting keeps the area.
    settings.game_area_size = 7;
    screen_rect = rect{0, 0, 600, 800};
    compute_game_area();
    // Setting 7 is unknown, so the area keeps the 1600-wide result of the last case.
    EXPECT_EQ(game_area.right, 1600);
    reset_world_for_test();
}

TEST(WindowEvents, ArrowsAreHeldAndOtherKeysSwallowed)
{
    KWindowEvent e{};
    e.type = K_EVENT_MOUSEMOVE;
    // True means the window applies its default handling to the event.
    EXPECT_TRUE(handle_window_event(&e)) << "not a key: default handling";
    e.type = K_EVENT_KEYDOWN;
    e.keyCode = 1;
    EXPECT_FALSE(handle_window_event(&e));
    EXPECT_EQ(arrow_up_held, 1);
    e.type = K_EVENT_KEYUP;
    EXPECT_FALSE(handle_window_event(&e));
    EXPECT_EQ(arrow_up_held, 0);
    e.keyCode = 30;
    // After a key-up, the arrow flag is cleared and the event is swallowed.
    EXPECT_FALSE(handle_window_event(&e)) << "a key-up of another key is swallowed";
    ignore_key_events = 1;
    e.type = K_EVENT_KEYDOWN;
    e.keyCode = 3;
    EXPECT_FALSE(handle_window_event(&e));
    // While ignore_key_events is set, a key-down sets no arrow flag.
    EXPECT_EQ(arrow_right_held, 0) << "ignored while the loading screen draws";
    ignore_key_events = 0;
}

TEST(DisplayModes, ListedOnceLargeEnoughAtMostFiftyCurrentFirst)
{
    std::vector<KDisplayMode> modes = {
        {800, 600, 32, 60}, {1280, 1024, 32, 60}, {1280, 1024, 32, 75}, {1024, 600, 16, 60}, {1024, 600, 32, 60},
    };
    KDisplayMode current{1920, 1080, 32, 60};
    // The current mode goes first, 1280 x 1024 is listed once despite two refresh rates, and 800 x
    // 600 is too small to be listed.
    ASSERT_TRUE(list_display_modes(&current, modes, 32));
    ASSERT_EQ(display_mode_count, 3);
    EXPECT_EQ(display_modes[0].width, 1920);
    EXPECT_EQ(display_modes[1].width, 1280);
    EXPECT_EQ(display_modes[2].height, 600);

    // With no current mode and no mode at least 1024 wide, the list fails.
    EXPECT_FALSE(list_display_modes(nullptr, {{800, 600, 32, 60}, {1023, 768, 32, 60}}, 32));

    std::vector<KDisplayMode> many;
    for (uint32_t i = 0; i < 60; ++i)
        many.push_back({1024 + i, 768, 32, 60});
    KDisplayMode small{640, 480, 32, 60};
    // The 640 x 480 current mode is too small and is not listed, so the first 50 of the 60 modes
    // fill the list, ending at 1073.
    list_display_modes(&small, many, 32);
    EXPECT_EQ(display_mode_count, 50);
    EXPECT_EQ(display_modes[49].width, 1073);
}

TEST(StartupDialog, ChoicesGoIntoTheSettings)
{
    reset_world_for_test();
    KDisplayMode current{1920, 1080, 32, 60};
    list_display_modes(&current, {{1280, 1024, 32, 60}}, 32);
    settings.window_width = 1280;
    settings.window_height = 1024;
    settings.graphics_detail = 1;
    KDisplayDialogSetup s = startup_dialog_setup();
    EXPECT_EQ(s.sizes, (std::vector<std::string>{"1920 x 1080", "1280 x 1024"}));
    // The selected size is the index of the list line that matches the stored window size, here
    // 1280 x 1024.
    EXPECT_EQ(s.size_selected, 1);
    EXPECT_EQ(s.detail_selected, 1);
    EXPECT_EQ(s.details.at(2), "Minimum Graphics (Old Machines)");

    KDisplayDialogChoice minimum;
    minimum.size = 0;
    minimum.detail = 2;
    minimum.windowed = true;
    minimum.always = true;
    apply_startup_dialog_choice(minimum);
    EXPECT_EQ(settings.window_width, 1920);
    EXPECT_EQ(settings.window_height, 1080);
    EXPECT_EQ(settings.graphics_detail, 2);
    // Choosing detail 2 also sets the dialog detail word to 1.
    EXPECT_EQ(settings.dialog_detail_word, 1);
    EXPECT_EQ(settings.windowed, 1);
    EXPECT_EQ(settings.skip_startup_dialog, 1);

    // A default choice selects the first line of each list, so size 0 and detail 0 apply.
    KDisplayDialogChoice none;  // nothing selected: the first lines
    apply_startup_dialog_choice(none);
    EXPECT_EQ(settings.window_width, 1920);
    EXPECT_EQ(settings.graphics_detail, 0);
    EXPECT_EQ(settings.dialog_detail_word, 0);
    reset_world_for_test();
}

// A fresh home folder for the length of a test.
class FreshHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        // Each variable's old value, or its absence, is recorded, then the variable is unset so
        // only HOME decides where the save root goes.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(v);
        }
        home_ = fs::path(::testing::TempDir()) /
                ("kelmor_home_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Owner permissions are added back first so the removal can go through the whole folder.
        fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(home_);
        // init_file_paths fills these globals, and the world reset is not relied on to clear them.
        save_root[0] = 0;
        save_root_ok = 0;
        reset_world_for_test();
    }
    fs::path home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FreshHome, DocumentsFolderHoldsTheSaveTree)
{
    fs::create_directories(home_ / "Documents");
    init_file_paths();
    ASSERT_EQ(save_root_ok, 1);
    EXPECT_EQ(std::string(save_root), (home_ / "Documents").string());
    // Slot folders Save0 through Save19 are created; Save20 is not.
    for (int slot : {0, 19})
        EXPECT_TRUE(fs::is_directory(home_ / "Documents" / "Thornwick Software" / "Kelmor Saved Games" /
                                     ("Save" + std::to_string(slot))));
    EXPECT_FALSE(fs::exists(home_ / "Documents" / "Thornwick Software" / "Kelmor Saved Games" / "Save20"));
    // The data folder is the current directory plus "Kelmor Files/".
    EXPECT_EQ(std::string(data_folder), fs::current_path().string() + "/Kelmor Files/");
}

TEST_F(FreshHome, TheDesktopsDocumentsFolderIsFollowed)
{
    fs::create_directories(home_ / ".config");
    fs::create_directories(home_ / "Dokumente");
    // The desktop's user-dirs file names the documents folder, and $HOME is expanded to the test
    // home.
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                          << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                          << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    init_file_paths();
    EXPECT_EQ(std::string(save_root), (home_ / "Dokumente").string());
    EXPECT_EQ(save_root_ok, 1);
}

TEST_F(FreshHome, WithoutDocumentsTheApplicationDataFolderIsMade)
{
    init_file_paths();
    ASSERT_EQ(save_root_ok, 1);
    // Without a Documents folder, the save root falls back to .local/share, and the slot folders
    // are created there.
    EXPECT_EQ(std::string(save_root), (home_ / ".local" / "share").string());
    EXPECT_TRUE(fs::is_directory(home_ / ".local" / "share" / "Thornwick Software" / "Kelmor Saved Games" / "Save7"));
}

TEST_F(FreshHome, AFolderThatCannotBeMadeFallsBackToTheDataFolder)
{
    fs::create_directories(home_ / "Documents");
    // A file where the game's folder would go: no folder can be made there,
    // whatever the access rights.
    std::ofstream(home_ / "Documents" / "Thornwick Software") << "in the way";
    init_file_paths();
    EXPECT_EQ(save_root_ok, 0);
}

TEST_F(FreshHome, NoHomeNoSaveRoot)
{
    ::unsetenv("HOME");
    // Without HOME, no save root can be found.
    init_file_paths();
    EXPECT_EQ(save_root_ok, 0);
}

} // namespace
