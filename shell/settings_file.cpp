#include "shell/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shell/file_paths.h"
#include "world/message_log.h"
#include "world/settings_record.h"

namespace {

bool write_failure_reported = false;

void report_write_failure(const std::string& path)
{
    if (write_failure_reported)
        return;
    write_failure_reported = true;
    show_notice("Settings: Could not save the settings file.", 1);
    std::fprintf(stderr, "Kelmor: can't write the settings file \"%s\"\n", path.c_str());
}

// Values outside their range (a damaged or hand-edited file) take their
// defaults; everything else is kept as read.
void repair_settings(settings_record& s, int desktop_width, int desktop_height)
{
    if (s.sound_volume > 2)
        s.sound_volume = 2;
    if (s.scroll_speed > 2)
        s.scroll_speed = 0;
    if (s.graphics_detail > 2)
        s.graphics_detail = 0;
    if (s.game_area_size > 2)
        s.game_area_size = 0;
    if (s.window_width == 0 || s.window_height == 0) {
        s.window_width = static_cast<uint16_t>(desktop_width);
        s.window_height = static_cast<uint16_t>(desktop_height);
    }
}

} // namespace

std::string settings_file_path()
{
    if (save_root_ok != 0)
        return saved_games_folder() + "KelmorSettings.dat";
    return std::string(data_folder) + "KelmorSettings.dat";
}

bool read_settings_file()
{
    std::FILE* f = std::fopen(settings_file_path().c_str(), "rb");
    if (f == nullptr)
        return false;
    settings_record scratch{};
    bool ok = std::fread(&scratch, 1, sizeof scratch, f) == sizeof scratch;
    std::fclose(f);
    if (ok)
        settings = scratch;
    return ok;
}

void delete_settings_file()
{
    std::error_code ec;
    std::filesystem::remove(settings_file_path(), ec);
}

void load_settings(int desktop_width, int desktop_height)
{
    if (read_settings_file()) {
        repair_settings(settings, desktop_width, desktop_height);
    } else {
        std::error_code ec;
        const std::string path = settings_file_path();
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec)
            std::fprintf(stderr,
                         "Kelmor: the settings file \"%s\" is damaged (%llu bytes of %zu) and was deleted; the "
                         "default settings are used\n",
                         path.c_str(), static_cast<unsigned long long>(size), sizeof(settings_record));
        delete_settings_file();
        set_all_default_settings(settings, desktop_width, desktop_height);
    }
    settings.load_marker = 5;
}

bool save_settings()
{
    settings.version = 1;
    const std::string path = settings_file_path();
    const std::string temporary = path + ".new";
    bool ok = false;
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f != nullptr) {
        ok = std::fwrite(&settings, 1, sizeof settings, f) == sizeof settings;
        ok = (std::fflush(f) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
        if (ok)
            ok = std::rename(temporary.c_str(), path.c_str()) == 0;
        if (!ok) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
        }
    }
    if (!ok) {
        report_write_failure(path);
        return false;
    }
    write_failure_reported = false;
    return true;
}

void reset_settings_file_state()
{
    write_failure_reported = false;
}
