/*
 * Decides where game data and saved games live. init_file_paths sets the data folder to Kelmor
 * Files under the working directory, then picks a save root: the documents folder if it exists,
 * else the XDG data folder, made if missing. The root goes into save_root, and create_save_folders
 * builds the Thornwick Software and Kelmor Saved Games folders with one Save folder per slot.
 * save_root_ok is 1 only while a root is stored and every save folder was made or already existed;
 * saved_games_folder builds its path from save_root whatever that flag says.
 */
#include "shell/file_paths.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "world/byte_layout.h"

char save_root[4096] = "";
unsigned char save_root_ok = 0;

void reset_file_paths()
{
    std::memset(save_root, 0, sizeof save_root);
    save_root_ok = 0;
}

namespace {

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

std::string home_folder()
{
    return environment("HOME");
}

bool is_folder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs, with "$HOME" put in;
// empty when the file or the line is missing.
std::string documents_from_user_dirs(const std::string& home)
{
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::ifstream f(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(f, line)) {
        // Only a line starting with the key counts, and the first such line decides even when its
        // value is unusable. Example: XDG_DOCUMENTS_DIR="$HOME/Docs" with home /home/u gives
        // /home/u/Docs.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // Only absolute paths count, as the desktop's own tools read them.
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

// Makes one folder; true when it was made or already is a folder.
bool make_folder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) == 0)
        return true;
    // EEXIST alone is not enough: a file of that name fails.
    return errno == EEXIST && is_folder(path);
}

} // namespace

std::string documents_folder()
{
    std::string home = home_folder();
    if (home.empty())
        return {};
    std::string from_file = documents_from_user_dirs(home);
    return !from_file.empty() ? from_file : home + "/Documents";
}

std::string application_data_folder()
{
    std::string data = environment("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/')
        return data;
    std::string home = home_folder();
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string saved_games_folder()
{
    return std::string(save_root) + path_separator + "Thornwick Software" + path_separator + "Kelmor Saved Games" +
           path_separator;
}

void init_file_paths()
{
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) != nullptr)
        set_data_folder(std::string(cwd) + path_separator + "Kelmor Files");
    else
        set_data_folder("Kelmor Files");

    save_root[0] = 0;
    save_root_ok = 0;
    std::string root = documents_folder();
    // The documents folder is used only if it exists already; the data folder is created with its
    // parents, errors ignored and checked by is_folder after.
    if (!is_folder(root)) {
        root = application_data_folder();
        std::error_code ec;
        if (!root.empty())
            std::filesystem::create_directories(root, ec);
        if (!is_folder(root))
            return;
    }
    // A root that leaves no room for the NUL gives no save root and save_root_ok stays 0.
    if (root.size() >= sizeof save_root)
        return;
    kelmor::copy_string(save_root, root);
    save_root_ok = 1;
    create_save_folders();
}

void create_save_folders()
{
    std::string base = std::string(save_root) + path_separator + "Thornwick Software";
    std::string games = base + path_separator + "Kelmor Saved Games";
    if (!make_folder(base) || !make_folder(games)) {
        save_root_ok = 0;
        return;
    }
    // Folders made before a failure stay in place.
    for (int slot = 0; slot < save_slot_count; ++slot) {
        if (!make_folder(games + path_separator + "Save" + std::to_string(slot))) {
            save_root_ok = 0;
            return;
        }
    }
}
