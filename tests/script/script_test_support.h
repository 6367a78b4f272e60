// Shared helpers of the script tests: pointing the data folder at the
// fixtures or at a scratch folder, and reading back the message log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "script/script_object.h"
#include "shell/file_paths.h"
#include "ui/message_log.h"
#include "world/file_names.h"

namespace script_test {

inline std::string fixture_folder()
{
    return std::string(KELMOR_TEST_DATA_DIR) + "/scripts";
}

inline void use_fixtures()
{
    forget_folder_listings();
    set_data_folder(fixture_folder());
}

// The newest log line without its padding.
inline std::string last_log_line()
{
    std::string s = log_lines[(log_next_line + log_line_count - 1) % log_line_count];
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A data folder of its own in which tests write script files.
class scratch_folder {
public:
    scratch_folder()
    {
        root_ = std::filesystem::temp_directory_path() /
                ("kelmor_script_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(root_ / "Scripts");
        forget_folder_listings();
        set_data_folder(root_.string());
    }
    ~scratch_folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        forget_folder_listings();
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(root_ / "Scripts" / name, std::ios::binary) << text;
        forget_folder_listings();
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    std::filesystem::path root_;
};

// A script record on the heap that frees itself.
struct owned_script {
    script_object* s = new script_object;
    owned_script() { init_script(*s); }
    ~owned_script()
    {
        free_script_contents(*s);
        delete s;
    }
    script_object& operator*() { return *s; }
    script_object* operator->() { return s; }
};

} // namespace script_test
