/*
 * Tests the settings file's save and load cycle inside a temporary data folder owned by the test.
 * It covers where the file lives, a byte-exact round trip, defaults for a missing or short file,
 * repair of out-of-range options, and failed writes that leave the old file in place. The fixture
 * resets world and settings-file state and clears the save root, so the file resolves into the
 * data folder. The tests read and write the raw file through two helpers. They capture stderr
 * around each load or save so they can count the lines printed and search them for phrases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/settings_file.h"
#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/settings_record.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the test's own with no save root: the settings file lives
// in the data folder.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world is reset before the settings-file state, so each test starts from defaults
        // however the previous test left the globals.
        reset_world_for_test();
        reset_settings_file_state();
        quit_flag = 0;
        // With the save root marked unusable, settings_file_path falls back to the data folder set
        // below, as PathFollowsTheSaveRoot checks first.
        save_root_ok = 0;
        // The folder name carries the test name and the process id, so separate tests and
        // concurrent runs never share a settings file.
        folder_ = fs::path(::testing::TempDir()) /
                  ("kelmor_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(::getpid()));
        // Removing first clears anything a crashed earlier run left under the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        set_data_folder(folder_.string());
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        // The settings-file state is reset after the folder is gone, so no saved-once or
        // reported-once state carries into the next test.
        reset_settings_file_state();
    }

    // Reads the whole file as raw bytes; when the file does not exist the stream fails and the
    // range is empty, so comparisons see an empty vector.
    std::vector<char> file_bytes() const
    {
        std::ifstream f(folder_ / "KelmorSettings.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // Opens with the default truncating mode, so the file ends up holding exactly these bytes and
    // nothing left from before.
    void write_bytes(const std::vector<char>& bytes) const
    {
        std::ofstream(folder_ / "KelmorSettings.dat", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
};

TEST_F(SettingsFile, PathFollowsTheSaveRoot)
{
    // With no save root the path is just the data folder plus the file name.
    EXPECT_EQ(settings_file_path(), folder_.string() + "/KelmorSettings.dat");
    std::strcpy(save_root, "/home/someone/Documents");
    save_root_ok = 1;
    // With a usable save root, the file moves two folder levels below that root.
    EXPECT_EQ(settings_file_path(),
              "/home/someone/Documents/Thornwick Software/Kelmor Saved Games/KelmorSettings.dat");
    // TearDown does not clear the save root, so it is put back here before later tests use the
    // fixture.
    save_root_ok = 0;
    save_root[0] = 0;
}

TEST_F(SettingsFile, RoundTripKeepsEveryByteAndMarksTheLoad)
{
    // No file exists yet, so this fills the defaults for a 1280 x 1024 desktop.
    load_settings(1280, 1024);
    settings.windowed = 1;
    settings.key_bindings[7] = 26;
    settings.medals[14] = 1;
    // The marker is set to something other than 5 so the reload can show that loading overwrites
    // it.
    settings.load_marker = 9;
    ASSERT_TRUE(save_settings());
    std::vector<char> bytes = file_bytes();
    // The record is written raw, so the file size equals the record's size of 416 bytes.
    ASSERT_EQ(bytes.size(), 416u);
    EXPECT_EQ(bytes[0], 1);
    // Saving goes through the .new file, which must not remain after a successful save.
    EXPECT_FALSE(fs::exists(folder_ / "KelmorSettings.dat.new"));

    settings_record saved = settings;
    // Zeroing the record first means any field that the load did not fill from the file would show
    // up in the memcmp below.
    std::memset(&settings, 0, sizeof settings);
    load_settings(640, 480);
    EXPECT_EQ(settings.load_marker, 5);
    // The load marker is the only field a load is expected to change.
    saved.load_marker = 5;
    EXPECT_EQ(std::memcmp(&saved, &settings, sizeof settings), 0);
}

TEST_F(SettingsFile, MissingShortOrDamagedFilesGiveDefaults)
{
    // Missing: nothing to say.
    ::testing::internal::CaptureStderr();
    load_settings(1600, 900);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // With no file, the window width defaults to the desktop width passed in.
    EXPECT_EQ(settings.window_width, 1600);
    EXPECT_EQ(settings.key_bindings[1], 1);

    // One byte short: treated as missing, deleted, and said in one line.
    write_bytes(std::vector<char>(415, 3));
    ::testing::internal::CaptureStderr();
    load_settings(1600, 900);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The defaults apply, so sound volume takes its default of 2.
    EXPECT_EQ(settings.sound_volume, 2);
    EXPECT_FALSE(fs::exists(folder_ / "KelmorSettings.dat"));
    EXPECT_NE(said.find(settings_file_path()), std::string::npos) << said;
    EXPECT_NE(said.find("415 bytes"), std::string::npos) << said;
    EXPECT_NE(said.find("deleted"), std::string::npos) << said;
    // Path, size and deletion are reported together on a single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Out-of-range options take their defaults, each said; the rest is kept.
    settings_record odd;
    set_all_default_settings(odd, 800, 600);
    odd.sound_volume = 7;
    odd.scroll_speed = 3;
    odd.graphics_detail = 9;
    odd.game_area_size = 40;
    // A zero width is out of range; the check below shows that the whole size, height included, is
    // replaced by the desktop's 1600 x 900.
    odd.window_width = 0;
    odd.larger_text = 1;
    std::vector<char> bytes(sizeof odd);
    std::memcpy(bytes.data(), &odd, sizeof odd);
    // Padding with 84 bytes of 'x' shows that a longer file is accepted and only its first 416
    // bytes are read.
    bytes.resize(500, 'x');  // a longer file: its first record counts
    write_bytes(bytes);
    ::testing::internal::CaptureStderr();
    load_settings(1600, 900);
    const std::string repaired = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.sound_volume, 2);
    EXPECT_EQ(settings.scroll_speed, 0);
    EXPECT_EQ(settings.graphics_detail, 0);
    EXPECT_EQ(settings.game_area_size, 0);
    EXPECT_EQ(settings.window_width, 1600);
    EXPECT_EQ(settings.window_height, 900);
    EXPECT_EQ(settings.larger_text, 1);
    // All five repairs and the path come out on one line.
    EXPECT_EQ(std::count(repaired.begin(), repaired.end(), '\n'), 1) << repaired;
    for (const char* part : {"sound volume 7 (now 2)", "scroll speed 3 (now 0)", "graphics detail 9 (now 0)",
                             "game area size 40 (now 0)", "window size 0 x 600 (now the desktop's, 1600 x 900)"})
        EXPECT_NE(repaired.find(part), std::string::npos) << repaired << "\nlacks: " << part;
    EXPECT_NE(repaired.find(settings_file_path()), std::string::npos) << repaired;
    // A value already in range, such as larger text set to 1, is kept silently.
    EXPECT_EQ(repaired.find("larger text"), std::string::npos) << "a value in range is not named";
}

TEST_F(SettingsFile, RandomBytesOfTheRightSizeAreRepairedAndEveryReplacementIsSaid)
{
    // Bytes of a plain generator: values of every size in every field.
    std::vector<char> bytes(sizeof(settings_record));
    // A fixed seed makes the file identical on every run, so any failure can be reproduced.
    uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 214013u + 2531011u;
        // Taking bits from above bit 16 gives a byte that changes from step to step more than the
        // state's lowest byte would.
        b = static_cast<char>(state >> 16);
    }
    write_bytes(bytes);
    ::testing::internal::CaptureStderr();
    load_settings(1280, 1024);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(settings_file_path()), std::string::npos) << said;
    EXPECT_NE(said.find("out of range"), std::string::npos) << said;

    settings_record read;
    // This keeps what the file held, so each repaired option can be compared with its message.
    std::memcpy(&read, bytes.data(), sizeof read);
    // Each option: in range afterwards; a replaced one named with the value
    // the file held.
    const struct {
        const char* name;
        uint16_t settings_record::*field;
        // The number of valid values for the option; valid values run from 0 to count minus 1.
        int count;
    } options[] = {
        {"sound volume", &settings_record::sound_volume, 3},
        {"always start in this mode", &settings_record::skip_startup_dialog, 2},
        {"larger text", &settings_record::larger_text, 2},
        {"typed commands off", &settings_record::typed_commands_off, 2},
        {"background sounds off", &settings_record::background_sounds_off, 2},
        {"scroll speed", &settings_record::scroll_speed, 3},
        {"no end-of-turn warning", &settings_record::no_end_turn_confirm, 2},
        {"windowed", &settings_record::windowed, 2},
        {"graphics detail", &settings_record::graphics_detail, 3},
        {"color depth at start-up", &settings_record::dialog_detail_word, 3},
        {"game area size", &settings_record::game_area_size, 3},
        {"full combat grid", &settings_record::show_combat_grid, 2},
    };
    for (const auto& o : options) {
        SCOPED_TRACE(o.name);
        EXPECT_LT(settings.*o.field, o.count);
        const uint16_t held = read.*o.field;
        // Only a replaced option must appear in the message, as its name, the value it held, then
        // "(now".
        if (held >= o.count) {
            EXPECT_NE(said.find(std::string(o.name) + " " + std::to_string(held) + " (now"), std::string::npos)
                << said;
        }
    }
    int modifiers = 0, medals = 0;
    for (int k = 0; k < key_command_count; ++k) {
        EXPECT_LE(settings.key_binding_mods[k], 4);
        // Modifiers and medals are not named one by one; the message gives how many of each were
        // out of range, so the test counts them the same way.
        modifiers += read.key_binding_mods[k] > 4 ? 1 : 0;
    }
    for (int m = 0; m < medal_count; ++m) {
        EXPECT_LE(settings.medals[m], 1);
        medals += read.medals[m] > 1 ? 1 : 0;
    }
    EXPECT_NE(said.find(std::to_string(modifiers) + " key modifiers above 4 (now none)"), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(medals) + " medal words above 1 (now not earned)"), std::string::npos) << said;
    // The bindings themselves are kept: a code that names no key does nothing.
    EXPECT_EQ(settings.key_bindings[7], read.key_bindings[7]);
    // The load marker comes out as 5 even from random bytes.
    EXPECT_EQ(settings.load_marker, 5);

    // Written again, the file reads back without a word.
    ASSERT_TRUE(save_settings());
    ::testing::internal::CaptureStderr();
    load_settings(1280, 1024);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileIsReportedOnceAndPlayGoesOn)
{
    load_settings(1024, 768);
    ASSERT_TRUE(save_settings());
    std::vector<char> before = file_bytes();
    // A folder where the temporary file goes: no write can open it, not even
    // with every access right.
    fs::create_directory(folder_ / "KelmorSettings.dat.new");
    settings.windowed = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save_settings());
    // The second failure prints nothing more: the count below expects one line for both calls.
    EXPECT_FALSE(save_settings());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_STREQ(notice_text, "Settings: Could not save the settings file.");
    // A failed save shows a notice but never sets the quit flag.
    EXPECT_EQ(quit_flag, 0);
    // The real file still holds the first save's bytes, because the new content never got past the
    // temporary file.
    EXPECT_EQ(file_bytes(), before);
}

TEST_F(SettingsFile, AFailedWriteIntoAMissingFolderIsReportedNotFatal)
{
    // This data folder does not exist, so the save fails on the path itself and not on a blocked
    // temporary file.
    set_data_folder((folder_ / "gone").string());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save_settings());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("KelmorSettings.dat"), std::string::npos);
    EXPECT_EQ(quit_flag, 0);
}

} // namespace
