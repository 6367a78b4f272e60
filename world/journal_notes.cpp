#include "world/journal_notes.h"

#include <cstring>
#include <memory>

#include "world/text_compare.h"

journal_note* journal_notes[journal_note_max] = {};

static char* copy_text(const char* text)
{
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
        std::memset(record.get(), 0, sizeof *record);
        record->index = static_cast<int16_t>(i);
        for (int t = 0; t < journal_note_texts; ++t)
            kelmor::copy_string(record->texts[t], note->texts[t] != nullptr ? note->texts[t] : "");
        out.raw(record.get(), sizeof *record);
    }
    return std::move(out.bytes());
}

namespace {

// The records of a journal file image, checked: a whole number of records,
// entries 0..199 each at most once, texts forced to end inside their fields.
bool read_journal_records(std::span<const uint8_t> bytes, std::vector<journal_file_record>& records)
{
    constexpr std::size_t record_size = sizeof(journal_file_record);
    if (bytes.size() % record_size != 0 || bytes.size() / record_size > journal_note_max)
        return false;
    std::size_t count = bytes.size() / record_size;
    records.resize(count);
    bool taken[journal_note_max] = {};
    for (std::size_t r = 0; r < count; ++r) {
        std::memcpy(&records[r], bytes.data() + r * record_size, record_size);
        int index = records[r].index;
        if (!kelmor::in_range(index, 0, journal_note_max - 1) || taken[index])
            return false;
        taken[index] = true;
        for (auto& text : records[r].texts)
            kelmor::force_nul(text);
    }
    return true;
}

} // namespace

bool journal_file_bytes_ok(std::span<const uint8_t> bytes)
{
    std::vector<journal_file_record> records;
    return read_journal_records(bytes, records);
}

bool journal_load_file_bytes(std::span<const uint8_t> bytes)
{
    std::vector<journal_file_record> records;
    if (!read_journal_records(bytes, records))
        return false;
    journal_clear();
    for (const journal_file_record& record : records) {
        const char* texts[journal_note_texts];
        for (int t = 0; t < journal_note_texts; ++t)
            texts[t] = record.texts[t];
        journal_notes[record.index] = make_note(record.index, texts);
    }
    return true;
}
