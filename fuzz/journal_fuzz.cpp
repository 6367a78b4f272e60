// A saved game's journal file: loaded, then written back, which must give
// the same notes again.
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_support.h"
#include "world/journal_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    if (journal_load_file_bytes(std::span<const uint8_t>(data, size))) {
        const int notes = journal_note_count();
        std::vector<uint8_t> again = journal_file_bytes();
        if (!journal_load_file_bytes(again) || journal_note_count() != notes)
            std::abort();
    }
    journal_clear();
    return 0;
}
