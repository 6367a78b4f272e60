// A scripted world for tests: the data folder pointed at the script fixtures
// or at a scratch folder of the test's own, script records that free
// themselves, and characters with a script in a slot.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "script/script_object.h"
#include "world/data_folder.h"
#include "tests/support/live_char.h"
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
    // Writes a script file and points the data folder here (again: a world
    // reset since the folder was made puts the data folder back).
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(root_ / "Scripts" / name, std::ios::binary) << text;
        forget_folder_listings();
        set_data_folder(root_.string());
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

// A live character of creature type 1 on layer 0 at (x, y) with the script
// name (party slots are put in the party).
inline void place_char(int slot, const char* script, int32_t x = 0, int32_t y = 0)
{
    char_record& c = test_chars::place_live_char(slot, 1, x, y);
    kelmor::copy_string(c.script_name, script);
}

} // namespace script_test
