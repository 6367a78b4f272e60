/*
 * Reads, repairs and writes the settings record as a raw image of settings_record in
 * KelmorSettings.dat. The file lives in the saved games folder when a save root exists, otherwise
 * in the data folder. load_settings accepts a full-sized read and runs it through repair_settings;
 * otherwise it deletes the file and uses the defaults. repair_settings checks option_ranges, the
 * window size, the key modifiers and the medals. save_settings writes to "<path>.new" and renames
 * it over the file, so the old file survives a failed write. Write failures are reported once,
 * until a save succeeds or reset_settings_file_state runs.
 */
#include "shell/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "shell/file_paths.h"
#include "shell/key_names.h"
#include "world/message_log.h"
#include "world/settings_record.h"

namespace {

// Set by the first failed write, so repeated failures give a single notice. Cleared by a
// successful save and by reset_settings_file_state.
bool write_failure_reported = false;

void report_write_failure(const std::string& path)
{
    if (write_failure_reported)
        return;
    write_failure_reported = true;
    show_notice("Settings: Could not save the settings file.", 1);
    std::fprintf(stderr, "Kelmor: can't write the settings file \"%s\"\n", path.c_str());
}

// An option of the settings window stored as a choice 0..count - 1.
struct option_range {
    // A member pointer, so that one loop can check every option of settings_record.
    uint16_t settings_record::*field;
    const char* name;
    // Valid values are 0 to count - 1.
    uint16_t count;
    // The value stored in place of an out-of-range one.
    uint16_t fallback;
};
// Example: a sound volume of 5 fails the check against count 3. It becomes 2, and the note reads
// "sound volume 5 (now 2)".
constexpr option_range option_ranges[] = {
    {&settings_record::sound_volume, "sound volume", 3, 2},
    {&settings_record::skip_startup_dialog, "always start in this mode", 2, 0},
    {&settings_record::larger_text, "larger text", 2, 0},
    {&settings_record::typed_commands_off, "typed commands off", 2, 0},
    {&settings_record::background_sounds_off, "background sounds off", 2, 0},
    {&settings_record::scroll_speed, "scroll speed", 3, 0},
    {&settings_record::no_end_turn_confirm, "no end-of-turn warning", 2, 0},
    {&settings_record::windowed, "windowed", 2, 0},
    {&settings_record::graphics_detail, "graphics detail", 3, 0},
    {&settings_record::dialog_detail_word, "color depth at start-up", 3, 0},
    {&settings_record::game_area_size, "game area size", 3, 0},
    {&settings_record::show_combat_grid, "full combat grid", 2, 0},
};

// Values outside their range (a damaged or hand-edited file) take their
// defaults; everything else is kept as read. Each replacement is said in
// one line on standard error.
void repair_settings(settings_record& s, int desktop_width, int desktop_height, const std::string& path)
{
    std::string replaced;
    // Notes are joined with ", " into the single line printed at the end.
    auto note = [&replaced](const std::string& what) { replaced += (replaced.empty() ? "" : ", ") + what; };
    for (const option_range& o : option_ranges) {
        uint16_t& value = s.*o.field;
        if (value < o.count)
            continue;
        note(std::string(o.name) + " " + std::to_string(value) + " (now " + std::to_string(o.fallback) + ")");
        value = o.fallback;
    }
    // If either dimension is zero, both are replaced with the desktop's size.
    if (s.window_width == 0 || s.window_height == 0) {
        note("window size " + std::to_string(s.window_width) + " x " + std::to_string(s.window_height) +
             " (now the desktop's, " + std::to_string(desktop_width) + " x " + std::to_string(desktop_height) + ")");
        s.window_width = static_cast<uint16_t>(desktop_width);
        s.window_height = static_cast<uint16_t>(desktop_height);
    }
    int modifiers = 0;
    // Each modifier word above shortcut_mod_any is set to shortcut_mod_none, and they are counted
    // for the note.
    for (uint16_t& mod : s.key_binding_mods)
        if (mod > shortcut_mod_any) {
            mod = shortcut_mod_none;
            ++modifiers;
        }
    if (modifiers > 0)
        note(std::to_string(modifiers) + " key modifiers above 4 (now none)");
    int medals = 0;
    // A medal word can only be 0 or 1; anything larger becomes 0, not earned.
    for (uint16_t& medal : s.medals)
        if (medal > 1) {
            medal = 0;
            ++medals;
        }
    if (medals > 0)
        note(std::to_string(medals) + " medal words above 1 (now not earned)");
    if (!replaced.empty())
        std::fprintf(stderr, "Kelmor: the settings file \"%s\" held values out of range, replaced by their defaults: %s\n",
                     path.c_str(), replaced.c_str());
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
    // The read goes into a scratch record, so settings changes only after a full-sized read. A
    // longer file is accepted, and its bytes beyond the record are ignored.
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
        repair_settings(settings, desktop_width, desktop_height, settings_file_path());
    } else {
        std::error_code ec;
        const std::string path = settings_file_path();
        // If file_size succeeds, the file exists but was too short or unreadable, and its size is
        // reported. A missing file falls back to the defaults without a message.
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec)
            std::fprintf(stderr,
                         "Kelmor: the settings file \"%s\" is damaged (%llu bytes of %zu) and was deleted; the "
                         "default settings are used\n",
                         path.c_str(), static_cast<unsigned long long>(size), sizeof(settings_record));
        // Deletion errors are ignored. The defaults are not passed through repair_settings.
        delete_settings_file();
        set_all_default_settings(settings, desktop_width, desktop_height);
    }
    // Set on both paths, after either the repair or the defaults.
    settings.load_marker = 5;
}

bool save_settings()
{
    // The version is stored in the live record before writing, so it stays set in memory.
    settings.version = 1;
    const std::string path = settings_file_path();
    const std::string temporary = path + ".new";
    bool ok = false;
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f != nullptr) {
        ok = std::fwrite(&settings, 1, sizeof settings, f) == sizeof settings;
        // Each step runs even after an earlier failure, and ok stays false once any step fails.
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
    // After a success, the next failure produces a notice again.
    write_failure_reported = false;
    return true;
}

void reset_settings_file_state()
{
    write_failure_reported = false;
}
