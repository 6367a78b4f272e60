/*
 * Keeps the journal as 200 note pointers, each heap note owning copies of its ten texts, and
 * converts it to and from the saved file image. Every note enters through journal_add_note, which
 * skips duplicates and takes the first free entry. Loading clears all notes first and re-adds each
 * record through that same path, and journal_free_note releases what make_note and copy_text
 * allocated.
 */
#include "world/journal_notes.h"

#include <cstring>
#include <memory>

#include "world/text_compare.h"

journal_note* journal_notes[journal_note_max] = {};

static char* copy_text(const char* text)
{
    // Null and empty texts allocate nothing, which is why empty texts are stored as null.
    if (text == nullptr || text[0] == 0)
        return nullptr;
    std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

static journal_note* make_note(int index, const char* const (&texts)[journal_note_texts])
{
    auto* note = new journal_note{};
    note->index = static_cast<uint16_t>(index);
    for (int i = 0; i < journal_note_texts; ++i)
        note->texts[i] = copy_text(texts[i]);
    return note;
}

void journal_add_note(const char* const (&texts)[journal_note_texts])
{
    for (journal_note* note : journal_notes) {
        if (note == nullptr)
            continue;
        bool same = true;
        // Only the first five texts decide sameness, so notes that differ only in the last five
        // count as the same note.
        for (int i = 0; i < 5 && same; ++i)
            same = same_string(note->texts[i], texts[i]);
        if (same)
            return;
    }
    for (int i = 0; i < journal_note_max; ++i)
        if (journal_notes[i] == nullptr) {
            journal_notes[i] = make_note(i, texts);
            return;
        }
}

int journal_note_count()
{
    int n = 0;
    for (journal_note* note : journal_notes)
        if (note != nullptr)
            ++n;
    return n;
}

void journal_free_note(journal_note* note)
{
    if (note == nullptr)
        return;
    for (char* text : note->texts)
        delete[] text;
    delete note;
}

void journal_clear()
{
    for (journal_note*& note : journal_notes) {
        journal_free_note(note);
        note = nullptr;
    }
}

std::vector<uint8_t> journal_file_bytes()
{
    kelmor::byte_writer out;
    for (int i = 0; i < journal_note_max; ++i) {
        const journal_note* note = journal_notes[i];
        if (note == nullptr)
            continue;
        auto record = std::make_unique<journal_file_record>();
        // The record is zeroed so the bytes after each text's terminator are written as 0.
        std::memset(record.get(), 0, sizeof *record);
        record->index = static_cast<int16_t>(i);
        for (int t = 0; t < journal_note_texts; ++t)
            kelmor::copy_string(record->texts[t], note->texts[t] != nullptr ? note->texts[t] : "");
        out.raw(record.get(), sizeof *record);
    }
    return std::move(out.bytes());
}

bool journal_load_file_bytes(std::span<const uint8_t> bytes)
{
    // The size is checked before journal_clear, so a bad image leaves the current notes; an empty
    // image clears them and gives true.
    if (bytes.size() % sizeof(journal_file_record) != 0)
        return false;
    journal_clear();
    const std::size_t count = bytes.size() / sizeof(journal_file_record);
    auto record = std::make_unique<journal_file_record>();
    for (std::size_t r = 0; r < count; ++r) {
        std::memcpy(record.get(), bytes.data() + r * sizeof *record, sizeof *record);
        const char* texts[journal_note_texts];
        for (int t = 0; t < journal_note_texts; ++t) {
            kelmor::force_nul(record->texts[t]);
            texts[t] = record->texts[t];
        }
        journal_add_note(texts);
    }
    return true;
}
