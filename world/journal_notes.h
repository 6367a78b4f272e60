// Journal notes: up to 200 notes of ten texts each, kept on the heap. A
// missing text is a null pointer; texts are copies of the given strings.
//
// A saved game stores the notes that exist, in index order, one 2,562-byte
// journal_file_record per note; a game without notes has an empty file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "world/byte_layout.h"

constexpr int journal_note_max = 200;
constexpr int journal_note_texts = 10;

struct journal_note {
    uint16_t index;                        // own entry 0..199
    char* texts[journal_note_texts];       // null when missing
};

extern journal_note* journal_notes[journal_note_max];

struct journal_file_record {
    int16_t index;                              // 0: note entry 0..199 (not read back)
    char texts[journal_note_texts][256];        // 2: NUL-terminated, "" when missing
};
KELMOR_RECORD_SIZE(journal_file_record, 2562);
KELMOR_FIELD_AT(journal_file_record, texts, 2);

// Adds a note unless one with the same first five texts exists (a null text
// counts as empty) or every entry is taken (then nothing, silently). Empty
// texts stay null.
void journal_add_note(const char* const (&texts)[journal_note_texts]);

// Number of notes that exist.
int journal_note_count();

// Frees the note's texts and the note; the caller clears its entry.
void journal_free_note(journal_note* note);

// Frees every note and clears every entry.
void journal_clear();

// The journal file image: one record per existing note in index order.
std::vector<uint8_t> journal_file_bytes();

// Replaces the notes from a journal file image: the notes are cleared, then
// each record's texts (forced to end inside their fields) are added again as
// a new note in file order, by journal_add_note: each takes the first free
// entry, a record repeating an earlier note's first five texts is skipped,
// records past the 200th are dropped. The stored entry numbers are not used,
// so the notes close up. An image that is not a whole number of records
// changes nothing and gives false.
bool journal_load_file_bytes(std::span<const uint8_t> bytes);
