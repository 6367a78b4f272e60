// Saved games: 20 slots (18 the quicksave, 19 the autosave), each a folder
// of raw images of the world's tables: "header", "data", "items",
// "journal" and, when the junk bag holds anything, "junk". The layouts are
// in docs/file-formats.md.
//
// A save is written whole into a folder beside the slot and swapped in by
// rename, so a failed save leaves the old slot as it was. A load reads every
// file and checks it whole (sizes, modes, indices, strings, script images)
// before any live table changes; a refused load changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/byte_layout.h"
#include "world/journal_notes.h"

constexpr int quicksave_slot = 18;
constexpr int autosave_slot = 19;
constexpr uint16_t save_magic = 13145;
constexpr int save_title_size = 40;
constexpr std::size_t save_picture_bytes = 256 * 192 * 4;
struct save_header {
    char title[save_title_size];        // 0
    char zone_name[save_title_size];    // 40
    uint16_t magic;                     // 80: 13145
    uint16_t word_82;                   // 82: 1 in a blank header
    uint16_t valid;                     // 84: 1 in a blank header; 0 after a short read
    uint16_t zero_86;                   // 86: written 0, not read
    uint8_t picture[save_picture_bytes];  // 88: always zero
    uint16_t date[5];                   // 196696: day, month, year, hour, minute
    uint8_t zero_196706[20];            // 196706
    int16_t game_mode;                  // 196726
    int16_t ui_mode;                    // 196728
    uint16_t zero_196730;               // 196730
};
KELMOR_RECORD_SIZE(save_header, 196732);
KELMOR_FIELD_AT(save_header, zone_name, 40);
KELMOR_FIELD_AT(save_header, magic, 80);
KELMOR_FIELD_AT(save_header, valid, 84);
KELMOR_FIELD_AT(save_header, zero_86, 86);
KELMOR_FIELD_AT(save_header, picture, 88);
KELMOR_FIELD_AT(save_header, date, 196696);
KELMOR_FIELD_AT(save_header, zero_196706, 196706);
KELMOR_FIELD_AT(save_header, game_mode, 196726);
KELMOR_FIELD_AT(save_header, ui_mode, 196728);

// File sizes of a slot.
constexpr std::size_t save_data_bytes = 10396664;      // saved outside combat
constexpr std::size_t save_combat_block_bytes = 474;  // inserted in combat
constexpr std::size_t save_items_bytes = 4800000;
constexpr std::size_t save_junk_bytes = 48000;

// The header the next save writes (fill_save_header) and the last load read
// (its modes clamped: game mode 10 or 15, ui mode 0).
extern save_header game_save_header;

// The 20 headers read for the save and load window; null for an empty slot.
extern save_header* slot_headers[20];

// The bytes of one slot's files.
struct slot_images {
    std::vector<uint8_t> header;
    std::vector<uint8_t> data;
    std::vector<uint8_t> items;
    std::vector<uint8_t> journal;
    std::vector<uint8_t> junk;  // empty: no "junk" file
};

// The files a save of the live world would write (game_save_header as the
// header, its zero words written as zeros). Changes nothing.
slot_images make_slot_images();
// The same into `out`, whose buffers are kept and reused (no new memory
// once they are large enough).
void make_slot_images_into(slot_images& out);

// Loads a slot's files into the world, all or nothing. On refusal gives
// false, sets `why` to what was wrong and leaves every table, script and
// note as it was. On success the scripts are read again from their files
// and the dialogue is parsed; the caller rebuilds the derived state.
bool load_slot_images(const slot_images& images, std::string& why);

// Where a slot's file lives: "<saved games>/Save<slot>/<name>" with a save
// root, else "<data folder>Save<slot>/<name>". Either way the slot is one
// folder, written beside its place and swapped in whole.
std::string save_file_path(int slot, const char* name);

// Writes slot 0..19 under the title. False when anything could not be
// written: the log and the notice say "Save: Could not save the game.",
// standard error says why (the system's reason and the path), play goes on
// and the slot holds its previous save.
bool save_game(int slot, const char* title);

// Reads slot 0..19 back. False (reported, nothing changed) when the slot is
// missing, damaged or does not fit together, or when its files lie loose in
// the data folder as "Save<n>header" and so on (a slot of the earliest
// builds, which are not read); standard error says which.
bool load_game(int slot);

// Title "Saved Game", the zone name, the local date and time and the modes.
void fill_save_header();
void clear_save_thumbnail();

// Fills slot_headers: a header whose file opens is read over a blank one (a
// short file gives valid 0); a wrong magic leaves the slot empty. A slot
// with no folder but loose files of an earlier build ("Save<n>header")
// stays empty, said once per run on standard error.
void read_slot_headers();
void free_slot_headers();

// The Quick Save key: slot 18, notice only after success.
bool quicksave();
// Before a zone change: slot 19 (refused in combat), then, in every case,
// the zone's leaving bookkeeping: explored bits stored, zone state 3, the
// zone script's state 1, the floor items stored for the zone.
void autosave();

// Index -1 and ten empty texts.
void init_journal_record(journal_file_record& record);

// Test hook: a save fails once this many bytes of its files are written
// (-1: never).
void set_save_write_limit(int64_t bytes);

// Frees the slot headers, blanks game_save_header and clears the hook.
void reset_saved_games();
