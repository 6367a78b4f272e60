/*
 * Keeps save slots as folders of raw byte images, and manages the headers shown in the save and
 * load window. A save builds the images, writes every file with fsync into "Save<n>.new", and
 * swaps that folder into the slot's place. The swap uses an atomic exchange where available,
 * otherwise two renames through "Save<n>.old". recover_slot puts back a ".old" folder left by an
 * interrupted swap; it runs before each write, load and header scan. A load reads every file
 * within a size limit, then hands the images to load_slot_images. quicksave and autosave fill
 * game_save_header before calling save_game. reset_saved_games clears the shared state: headers,
 * the write-limit hook and the legacy-notice bits.
 */
#include "shell/saved_games.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <system_error>
#include <unistd.h>

#include "script/script_instances.h"
#include "shell/file_paths.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/presentation.h"
#include "world/world_state.h"
#include "world/zone_data.h"

save_header game_save_header{};
// Each non-null entry is allocated by read_slot_headers and deleted by free_slot_headers, which
// also nulls it.
save_header* slot_headers[20] = {};

namespace {

namespace fs = std::filesystem;

// The position in this list is the file number used by image_of and slot_file_limits, so all three
// must keep the same order.
constexpr const char* slot_file_names[] = {"header", "data", "items", "journal", "junk"};
constexpr int slot_file_count = 5;
// The only file that may be missing from a slot; it is skipped on write when empty and on load
// when absent.
constexpr int junk_file = 4;
// Largest file of each kind a load reads (anything longer is refused).
constexpr std::size_t slot_file_limits[] = {
    sizeof(save_header), save_data_bytes + save_combat_block_bytes, save_items_bytes,
    (journal_note_max + 1) * sizeof(journal_file_record), save_junk_bytes};

// write_limit -1 means no cut. bytes_written counts across every file of one save, because
// save_game resets it once per save.
int64_t write_limit = -1;
int64_t bytes_written = 0;

bool slot_ok(int slot)
{
    return slot >= 0 && slot < save_slot_count;
}

// File `file` of slot_file_names in a slot's images.
template <typename Images>
auto& image_of(Images& images, int file)
{
    // file must be 0 to 4. The pointers follow the order of slot_file_names.
    decltype(&images.header) files[] = {&images.header, &images.data, &images.items, &images.journal, &images.junk};
    return *files[file];
}

// One fwrite of the whole block; the test hook cuts it short.
bool write_block(std::FILE* f, std::size_t size, const void* buffer)
{
    std::size_t allowed = size;
    // Example: limit 100, 90 already written and a 30-byte block. Only 10 bytes are allowed, so
    // done is 10, not 30, and the call fails with bytes_written at 100.
    if (write_limit >= 0 && bytes_written + static_cast<int64_t>(size) > write_limit)
        allowed = static_cast<std::size_t>(write_limit - bytes_written);
    const std::size_t done = std::fwrite(buffer, 1, allowed, f);
    bytes_written += static_cast<int64_t>(done);
    return done == size;
}

// Puts into `why` what failed ("can't write \"<path>\"") and the system's
// reason for it; false, for the caller to return.
bool failed(std::string& why, const std::string& what, int error)
{
    // An error of 0 means fwrite came up short without setting errno. write_file clears errno
    // first so that a cut made by the hook gives this text.
    why = what + ": " + (error != 0 ? std::strerror(error) : "the write came up short");
    return false;
}

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Writes a file whole and flushes it to the disk.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return failed(why, "can't create " + quoted(path), errno);
    errno = 0;
    // An empty image writes no bytes but still leaves an empty file behind.
    bool ok = bytes.empty() || write_block(f, bytes.size(), bytes.data());
    // From here on, each step records a reason only while ok is still true, so why keeps the first
    // failure. The fsync makes the bytes durable before the folder swap relies on them.
    if (!ok)
        failed(why, "can't write " + quoted(path), errno);
    if (std::fflush(f) != 0 && ok)
        ok = failed(why, "can't write " + quoted(path), errno);
    if (::fsync(::fileno(f)) != 0 && ok)
        ok = failed(why, "can't flush " + quoted(path) + " to the disk", errno);
    if (std::fclose(f) != 0 && ok)
        ok = failed(why, "can't close " + quoted(path), errno);
    return ok;
}

// Reads a whole file of at most `limit` bytes; false when it does not open,
// is longer or can't be read.
bool read_file(const std::string& path, std::size_t limit, std::vector<uint8_t>& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    // One byte more than the limit is requested, so an over-long file shows up as n == limit + 1.
    // Example: a 196,733-byte header against a 196,732-byte limit is refused. Shorter files pass
    // this check.
    out.resize(limit + 1);
    const std::size_t n = std::fread(out.data(), 1, out.size(), f);
    const bool ok = std::ferror(f) == 0 && n <= limit;
    std::fclose(f);
    // On refusal the buffer is emptied, not left holding part of the file.
    out.resize(ok ? n : 0);
    return ok;
}

void sync_folder(const std::string& path)
{
    // Syncing the folder makes file creations and renames inside it durable. A folder that does
    // not open is passed over, and the fsync result is not checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The folder the slot folders live in: the saved games folder, or without a
// save root the data folder.
std::string slots_parent()
{
    // "Save<n>" is appended with no separator, so both folders must end in one.
    return save_root_ok != 0 ? saved_games_folder() : std::string(data_folder);
}

std::string slot_folder(int slot)
{
    return slots_parent() + "Save" + std::to_string(slot);
}

// A swap cut off between its two renames leaves the old save beside the
// slot: it becomes the slot again.
void recover_slot(int slot)
{
    std::error_code ec;
    const std::string folder = slot_folder(slot);
    const std::string old = folder + ".old";
    // The slot is restored only when its own folder is gone. If both folders exist, ".old" is left
    // alone, and a later fallback swap deletes it before reuse.
    if (!fs::exists(folder, ec) && fs::exists(old, ec))
        fs::rename(old, folder, ec);
}

bool rename_failed(std::string& why, const std::string& from, const std::string& to, int error)
{
    return failed(why, "can't rename " + quoted(from) + " to " + quoted(to), error);
}

// Puts the finished folder in the slot's place: an atomic exchange where
// the file system has one, else two renames (undone on failure).
bool swap_in_folder(const std::string& finished, const std::string& folder, std::string& why)
{
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::rename(finished, folder, ec);
        // Returns true on success; otherwise why is set and the result is false.
        return !ec || rename_failed(why, finished, folder, ec.value());
    }
    if (::renameat2(AT_FDCWD, finished.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        // After the exchange, "finished" holds the previous save, which is deleted.
        fs::remove_all(finished, ec);
        return true;
    }
    const std::string old = folder + ".old";
    // A stale ".old" is cleared first so that the rename has a free name; its error is replaced by
    // the rename's error.
    fs::remove_all(old, ec);
    fs::rename(folder, old, ec);
    if (ec)
        return rename_failed(why, folder, old, ec.value());
    fs::rename(finished, folder, ec);
    if (ec) {
        rename_failed(why, finished, folder, ec.value());
        std::error_code undo;
        // If putting the old save back also fails, ".old" remains, and the next recover_slot
        // restores it.
        fs::rename(old, folder, undo);
        return false;
    }
    fs::remove_all(old, ec);
    return true;
}

// Every file into "Save<n>.new" beside the slot, then swapped in whole.
bool write_slot_folder(int slot, const slot_images& images, std::string& why)
{
    // Recovery runs first. Otherwise the fallback swap would delete, as stale, a ".old" folder
    // that is the only copy of the slot.
    recover_slot(slot);
    std::error_code ec;
    const std::string folder = slot_folder(slot);
    const std::string finished = folder + ".new";
    // A ".new" folder left by an earlier failed save is removed before a fresh one is made.
    fs::remove_all(finished, ec);
    if (!fs::create_directories(finished, ec))
        return failed(why, "can't create the folder " + quoted(finished), ec.value());
    bool ok = true;
    // The loop stops at the first file that fails, with why holding its reason.
    for (int file = 0; file < slot_file_count && ok; ++file) {
        const std::vector<uint8_t>& bytes = image_of(images, file);
        if (file == junk_file && bytes.empty())
            continue;
        ok = write_file(finished + "/" + slot_file_names[file], bytes, why);
    }
    if (ok) {
        // The new folder is synced before the swap and its parent after it, so both the files and
        // the swap reach the disk.
        sync_folder(finished);
        ok = swap_in_folder(finished, folder, why);
        sync_folder(slots_parent());
    }
    if (!ok)
        fs::remove_all(finished, ec);
    return ok;
}

void report_save_failure(int slot, const std::string& why)
{
    add_string_to_log("Save: Could not save the game.", log_kind_warning);
    show_notice("Save: Could not save the game.", log_kind_warning);
    // The log and the notice carry only the fixed text; the slot and the detailed reason go to
    // standard error.
    std::fprintf(stderr, "Kelmor: could not save the game in slot %d: %s\n", slot, why.c_str());
}

void report_load_failure(int slot, const std::string& why)
{
    add_string_to_log("Load: Could not load the saved game.", log_kind_warning);
    show_notice("Load: Could not load the saved game.", log_kind_warning);
    // The folder is named only for a valid slot number.
    if (slot_ok(slot))
        std::fprintf(stderr, "Kelmor: the saved game in %s was not loaded: %s\n", quoted(slot_folder(slot)).c_str(),
                     why.c_str());
    else
        std::fprintf(stderr, "Kelmor: saved game refused: %s\n", why.c_str());
}

// The header of a save of earlier builds that kept a slot's files loose in
// the data folder ("Save<n>header", "Save<n>data", ...) when the slot has
// no folder of its own; empty when there is none. Such saves are not read.
std::string loose_slot_header(int slot)
{
    std::error_code ec;
    const std::string loose = slots_parent() + "Save" + std::to_string(slot) + "header";
    // The loose file is named "Save<n>header" with no slash. It counts only when no slot folder
    // exists and it is a regular file.
    if (fs::exists(slot_folder(slot), ec) || !fs::is_regular_file(loose, ec))
        return "";
    return loose;
}

std::string loose_slot_reason(const std::string& loose)
{
    return quoted(loose) + " and the files beside it are a save of an earlier build, whose slot files lay loose "
           "in the data folder; this version reads only slot folders and does not carry such saves over";
}

// Slots whose loose files of an earlier build were already mentioned.
uint32_t loose_slots_said = 0;

} // namespace

std::string save_file_path(int slot, const char* name)
{
    return slot_folder(slot) + "/" + name;
}

// Steps run in this order: combat flag, explored bits, title (null becomes empty) and, in combat,
// the turn-order snapshot. All of these come before make_slot_images so that the images contain
// them. The title overwrites the one set by fill_save_header.
bool save_game(int slot, const char* title)
{
    if (!slot_ok(slot)) {
        report_save_failure(slot, "there is no such slot (0 to 19)");
        return false;
    }
    const bool in_combat = game_mode == game_mode_combat;
    world.saved_in_combat = in_combat ? 1 : 0;
    store_explored_bits(automap_layer(world.current_layer));
    kelmor::copy_string(game_save_header.title, title != nullptr ? title : "");
    if (in_combat)
        snapshot_turn_order();
    const slot_images images = make_slot_images();
    bytes_written = 0;
    std::string why;
    if (!write_slot_folder(slot, images, why)) {
        report_save_failure(slot, why);
        return false;
    }
    add_string_to_log("Save: Game saved.", log_kind_highlight);
    const int main_pc = find_main_pc();
    // find_main_pc returns a negative value when there is no main character, and then no text
    // floats.
    if (main_pc >= 0)
        presentation.float_text(main_pc, "Game saved.");
    return true;
}

bool load_game(int slot)
{
    if (!slot_ok(slot)) {
        report_load_failure(slot, "there is no slot " + std::to_string(slot) + " (0 to 19)");
        return false;
    }
    recover_slot(slot);
    slot_images images;
    // Each file is read in full before load_slot_images runs, so a failed read changes no live
    // table.
    for (int file = 0; file < slot_file_count; ++file) {
        const std::string path = save_file_path(slot, slot_file_names[file]);
        std::error_code ec;
        if (file == junk_file && !fs::exists(path, ec))
            continue;  // a slot without a junk file has an empty bag
        if (!read_file(path, slot_file_limits[file], image_of(images, file))) {
            // Only a failure on the header file, file 0, looks for a legacy loose save to explain
            // the refusal.
            const std::string loose = file == 0 ? loose_slot_header(slot) : "";
            report_load_failure(slot, loose.empty() ? "can't read " + quoted(path) : loose_slot_reason(loose));
            return false;
        }
    }
    std::string why;
    if (!load_slot_images(images, why)) {
        report_load_failure(slot, why);
        return false;
    }
    return true;
}

void fill_save_header()
{
    kelmor::copy_string(game_save_header.title, "Saved Game");
    const int zone = world.current_zone_index;
    // A zone index of max_zones or more gives an empty zone name.
    kelmor::copy_string(game_save_header.zone_name, zone < max_zones ? scen_header.zones[zone].name : "");
    game_save_header.magic = save_magic;
    game_save_header.word_82 = 1;
    game_save_header.valid = 1;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If localtime_r fails, date keeps whatever it held before. tm_mon is 0-based and tm_year
    // counts from 1900, so, for example, tm_mon 2 is stored as month 3.
    if (::localtime_r(&now, &local) != nullptr) {
        game_save_header.date[0] = static_cast<uint16_t>(local.tm_mday);
        game_save_header.date[1] = static_cast<uint16_t>(local.tm_mon + 1);
        game_save_header.date[2] = static_cast<uint16_t>(local.tm_year + 1900);
        game_save_header.date[3] = static_cast<uint16_t>(local.tm_hour);
        game_save_header.date[4] = static_cast<uint16_t>(local.tm_min);
    }
    game_save_header.game_mode = game_mode;
    game_save_header.ui_mode = ui_mode;
}

void clear_save_thumbnail()
{
    // Clears all 256 * 192 * 4 = 196,608 picture bytes.
    std::memset(game_save_header.picture, 0, sizeof game_save_header.picture);
}

void free_slot_headers()
{
    for (auto& h : slot_headers) {
        // Deleting a null entry does nothing, so empty slots need no check.
        delete h;
        h = nullptr;
    }
}

void read_slot_headers()
{
    free_slot_headers();
    for (int slot = 0; slot < save_slot_count; ++slot) {
        recover_slot(slot);
        std::FILE* f = std::fopen(save_file_path(slot, "header").c_str(), "rb");
        if (f == nullptr) {
            const std::string loose = loose_slot_header(slot);
            if (!loose.empty() && (loose_slots_said & (1u << slot)) == 0) {
                loose_slots_said |= 1u << slot;
                std::fprintf(stderr, "Kelmor: slot %d is shown empty: %s\n", slot, loose_slot_reason(loose).c_str());
            }
            continue;
        }
        // If allocation fails, scanning stops, and this slot and all later slots stay empty.
        auto* h = new (std::nothrow) save_header{};
        if (h == nullptr) {
            std::fclose(f);
            return;
        }
        // These are preset so that a short file keeps them. Example: a 50-byte file fills the
        // title and ten bytes of zone_name, keeps the preset magic and is shown with valid 0.
        h->magic = save_magic;
        h->word_82 = 1;
        h->valid = 1;
        if (std::fread(h, 1, sizeof *h, f) != sizeof *h)
            h->valid = 0;
        std::fclose(f);
        // Terminates both strings, since the file may fill them with no NUL byte.
        kelmor::force_nul(h->title);
        kelmor::force_nul(h->zone_name);
        // Only a file that reaches the magic field can fail here.
        if (h->magic != save_magic) {
            delete h;
            continue;
        }
        slot_headers[slot] = h;
    }
}

bool quicksave()
{
    fill_save_header();
    clear_save_thumbnail();
    // This runs before save_game, so whatever it changes is already in place when the images are
    // made.
    set_flag(102, 7, 2);
    if (!save_game(quicksave_slot, "Quicksave (F4 to load)"))
        return false;
    show_notice("Quicksave: Done. (Press F4 to load Quicksave game.)", log_kind_normal);
    return true;
}

void autosave()
{
    // Whether the save is refused or fails, the zone-leaving steps below still run.
    if (game_mode == game_mode_combat) {
        add_string_to_log("Autosave: Left zone in combat mode. Couldn't autosave.", log_kind_warning);
    } else {
        fill_save_header();
        clear_save_thumbnail();
        if (save_game(autosave_slot, "Autosave"))
            add_string_to_log("Autosave: Done.", log_kind_highlight);
    }
    // This is repeated after the save because the combat path never reaches save_game.
    store_explored_bits(automap_layer(world.current_layer));
    const int zone = world.current_zone_index;
    // An index of world_zone_count or more gets no zone state, script run or item copy.
    if (zone >= world_zone_count)
        return;
    world.zone_states[zone] = 3;
    run_zone_script_state(state_dead);
    std::memcpy(static_cast<void*>(stored_zone_items[zone]), floor_items, sizeof floor_items);
}

void init_journal_record(journal_file_record& record)
{
    std::memset(&record, 0, sizeof record);
    // The memset clears every field before index is set to -1.
    record.index = -1;
}

void set_save_write_limit(int64_t bytes)
{
    write_limit = bytes;
}

void reset_saved_games()
{
    free_slot_headers();
    std::memset(&game_save_header, 0, sizeof game_save_header);
    write_limit = -1;
    bytes_written = 0;
    // The next read_slot_headers reports each legacy slot again.
    loose_slots_said = 0;
}
