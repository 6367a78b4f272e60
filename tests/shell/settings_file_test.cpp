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
        reset_world_for_test();
        reset_settings_file_state();
        quit_flag = 0;
        save_root_ok = 0;
        folder_ = fs::path(::testing::TempDir()) /
                  ("kelmor_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        set_data_folder(folder_.string());
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        reset_settings_file_state();
    }

    std::vector<char> file_bytes() const
    {
        std::ifstream f(folder_ / "KelmorSettings.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void write_bytes(const std::vector<char>& bytes) const
    {
        std::ofstream(folder_ / "KelmorSettings.dat", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
};

TEST_F(SettingsFile, PathFollowsTheSaveRoot)
{
    EXPECT_EQ(settings_file_path(), folder_.string() + "/KelmorSettings.dat");
    std::strcpy(save_root, "/home/someone/Documents");
    save_root_ok = 1;
    EXPECT_EQ(settings_file_path(),
              "/home/someone/Documents/Thornwick Software/Kelmor Saved Games/KelmorSettings.dat");
    save_root_ok = 0;
    save_root[0] = 0;
}

TEST_F(SettingsFile, RoundTripKeepsEveryByteAndMarksTheLoad)
{
    load_settings(1280, 1024);
    settings.windowed = 1;
    settings.key_bindings[7] = 26;
    settings.medals[14] = 1;
    settings.load_marker = 9;
    ASSERT_TRUE(save_settings());
    std::vector<char> bytes = file_bytes();
    ASSERT_EQ(bytes.size(), 416u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_FALSE(fs::exists(folder_ / "KelmorSettings.dat.new"));

    settings_record saved = settings;
    std::memset(&settings, 0, sizeof settings);
    load_settings(640, 480);
    EXPECT_EQ(settings.load_marker, 5);
    saved.load_marker = 5;
    EXPECT_EQ(std::memcmp(&saved, &settings, sizeof settings), 0);
}

TEST_F(SettingsFile, MissingShortOrDamagedFilesGiveDefaults)
{
    // Missing: nothing to say.
    ::testing::internal::CaptureStderr();
    load_settings(1600, 900);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(settings.window_width, 1600);
    EXPECT_EQ(settings.key_bindings[1], 1);

    // One byte short: treated as missing, deleted, and said in one line.
    write_bytes(std::vector<char>(415, 3));
    ::testing::internal::CaptureStderr();
    load_settings(1600, 900);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.sound_volume, 2);
    EXPECT_FALSE(fs::exists(folder_ / "KelmorSettings.dat"));
    EXPECT_NE(said.find(settings_file_path()), std::string::npos) << said;
    EXPECT_NE(said.find("415 bytes"), std::string::npos) << said;
    EXPECT_NE(said.find("deleted"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Out-of-range options take their defaults; the rest is kept.
    settings_record odd;
    set_all_default_settings(odd, 800, 600);
    odd.sound_volume = 7;
    odd.scroll_speed = 3;
    odd.graphics_detail = 9;
    odd.game_area_size = 40;
    odd.window_width = 0;
    odd.larger_text = 1;
    std::vector<char> bytes(sizeof odd);
    std::memcpy(bytes.data(), &odd, sizeof odd);
    bytes.resize(500, 'x');  // a longer file: its first record counts
    write_bytes(bytes);
    load_settings(1600, 900);
    EXPECT_EQ(settings.sound_volume, 2);
    EXPECT_EQ(settings.scroll_speed, 0);
    EXPECT_EQ(settings.graphics_detail, 0);
    EXPECT_EQ(settings.game_area_size, 0);
    EXPECT_EQ(settings.window_width, 1600);
    EXPECT_EQ(settings.window_height, 900);
    EXPECT_EQ(settings.larger_text, 1);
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
    EXPECT_FALSE(save_settings());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_STREQ(notice_text, "Settings: Could not save the settings file.");
    EXPECT_EQ(quit_flag, 0);
    EXPECT_EQ(file_bytes(), before);
}

TEST_F(SettingsFile, AFailedWriteIntoAMissingFolderIsReportedNotFatal)
{
    set_data_folder((folder_ / "gone").string());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save_settings());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("KelmorSettings.dat"), std::string::npos);
    EXPECT_EQ(quit_flag, 0);
}

} // namespace
