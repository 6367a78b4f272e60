/*
 * Tests for the journal. journal_notes is a table of up to journal_note_max (200) note pointers:
 * journal_add_note fills the first null entry, journal_note_count counts the filled ones, and
 * journal_file_bytes and journal_load_file_bytes turn the table into a flat image of fixed-size
 * records and back. The tests remove a note in two steps, journal_free_note and then nulling its
 * entry. TearDown runs journal_clear, so no note outlives its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/world_reset.h"
#include "world/journal_notes.h"

namespace {

class JournalNotes : public ::testing::Test {
protected:
    void SetUp() override { reset_world_for_test(); }
    void TearDown() override { journal_clear(); }

    // Builds the journal_note_texts-long array with texts 0, 1 and 5 set and the rest null. The
    // six initialisers need journal_note_texts to be at least 6.
    static void add(const char* t0, const char* t1 = nullptr, const char* t5 = nullptr)
    {
        const char* texts[journal_note_texts] = {t0, t1, nullptr, nullptr, nullptr, t5};
        journal_add_note(texts);
    }
};

// Changing text[0] after the add leaves the stored "Met the crier", so texts are copied. Both ""
// and a missing text are stored as null, and index records the entry the note took.
TEST_F(JournalNotes, NotesAreCopiedAndEmptyTextsStayNull)
{
    char text[16];
    std::strcpy(text, "Met the crier");
    const char* texts[journal_note_texts] = {text, "", nullptr, "x"};
    journal_add_note(texts);
    text[0] = 'Z';
    ASSERT_NE(journal_notes[0], nullptr);
    EXPECT_EQ(journal_notes[0]->index, 0);
    EXPECT_STREQ(journal_notes[0]->texts[0], "Met the crier");
    EXPECT_EQ(journal_notes[0]->texts[1], nullptr);
    EXPECT_EQ(journal_notes[0]->texts[2], nullptr);
    EXPECT_STREQ(journal_notes[0]->texts[3], "x");
    EXPECT_EQ(journal_note_count(), 1);
}

// Only the first five texts decide whether a note is already there. The sixth text may differ and
// the second add is still refused.
TEST_F(JournalNotes, SameFirstFiveTextsKeepOneNote)
{
    add("A", "B");
    add("A", "B", "different sixth text");
    EXPECT_EQ(journal_note_count(), 1);
    add("A", "");  // "" and a missing text are the same
    EXPECT_EQ(journal_note_count(), 2);
    add("A", nullptr);
    EXPECT_EQ(journal_note_count(), 2);
    add("a", "B"); // case counts
    EXPECT_EQ(journal_note_count(), 3);
}

// The 201st add finds no null entry and is dropped. After entry 50 is freed and nulled, the next
// add fills that gap rather than an entry past the end, and records index 50.
TEST_F(JournalNotes, TheTwoHundredAndFirstNoteIsDropped)
{
    for (int i = 0; i < 201; ++i)
        add(std::to_string(i).c_str());
    EXPECT_EQ(journal_note_count(), 200);
    EXPECT_STREQ(journal_notes[199]->texts[0], "199");

    journal_free_note(journal_notes[50]);
    journal_notes[50] = nullptr;
    add("new");
    EXPECT_STREQ(journal_notes[50]->texts[0], "new") << "the first free entry is taken";
    EXPECT_EQ(journal_notes[50]->index, 50);

    journal_clear();
    EXPECT_EQ(journal_note_count(), 0);
}

// Only filled entries are written, in entry order, each as a 2562-byte record with an int16 index
// first and the texts from byte 2. After "third" takes freed entry 0 and "fourth" takes entry 2,
// the order is third, second, fourth: three records in all. Loading the image back gives the same
// bytes again.
TEST_F(JournalNotes, FileImageRoundTrips)
{
    EXPECT_TRUE(journal_file_bytes().empty()) << "no notes, empty file";
    add("first", "line two");
    add("second");
    journal_free_note(journal_notes[0]);
    journal_notes[0] = nullptr;
    add("third");  // takes entry 0
    add("fourth"); // entry 2

    std::vector<uint8_t> image = journal_file_bytes();
    ASSERT_EQ(image.size(), 3u * 2562);
    int16_t first_index;
    std::memcpy(&first_index, image.data(), 2);
    EXPECT_EQ(first_index, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 2), "third");
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 2562 + 2), "second");

    journal_clear();
    ASSERT_TRUE(journal_load_file_bytes(image));
    EXPECT_EQ(journal_note_count(), 3);
    EXPECT_STREQ(journal_notes[1]->texts[0], "second");
    EXPECT_EQ(journal_notes[1]->texts[1], nullptr);
    EXPECT_EQ(journal_file_bytes(), image);
}

// A journal record of the file: the stored entry number and a first text.
std::vector<uint8_t> journal_record_bytes(int16_t index, const char* text)
{
    // The record starts zero-filled, so the strlen-sized copy below needs no terminator of its
    // own.
    std::vector<uint8_t> image(sizeof(journal_file_record), 0);
    std::memcpy(image.data(), &index, 2);
    std::memcpy(image.data() + 2, text, std::strlen(text));
    return image;
}

TEST_F(JournalNotes, LoadedNotesAreAddedAgainInFileOrder)
{
    // A note deleted in the journal leaves no gap after a load.
    add("one");
    // Removing "two" leaves a gap at entry 1. The load adds records through the same path as
    // journal_add_note, in file order, so "three" moves up into entry 1 with index 1.
    add("two");
    add("three");
    journal_free_note(journal_notes[1]);
    journal_notes[1] = nullptr;
    const std::vector<uint8_t> saved = journal_file_bytes();
    journal_clear();
    ASSERT_TRUE(journal_load_file_bytes(saved));
    ASSERT_NE(journal_notes[1], nullptr);
    EXPECT_STREQ(journal_notes[1]->texts[0], "three");
    EXPECT_EQ(journal_notes[1]->index, 1);
    EXPECT_EQ(journal_notes[2], nullptr);

    // The stored numbers are not used: out of range or repeated ones load;
    // a repeated note is kept once.
    std::vector<uint8_t> image;
    for (auto [index, text] : {std::pair<int16_t, const char*>{200, "far"}, {-1, "below"}, {3, "dup"}, {3, "dup"},
                               {3, "other"}})
        for (uint8_t b : journal_record_bytes(index, text))
            image.push_back(b);
    // A good load replaces whatever notes were there. Stored indices 200 and -1 still load, and
    // the second "dup" is refused by the duplicate check, so 5 records give 4 notes.
    ASSERT_TRUE(journal_load_file_bytes(image));
    EXPECT_EQ(journal_note_count(), 4);
    const char* expected[] = {"far", "below", "dup", "other"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(journal_notes[i]->texts[0], expected[i]);

    // Past 200 records the rest are dropped.
    image.clear();
    for (int i = 0; i < 205; ++i)
        for (uint8_t b : journal_record_bytes(0, std::to_string(i).c_str()))
            image.push_back(b);
    ASSERT_TRUE(journal_load_file_bytes(image));
    EXPECT_EQ(journal_note_count(), journal_note_max);
    EXPECT_STREQ(journal_notes[199]->texts[0], "199");
}

// An image of 2561 bytes is not a whole record: it is refused and the notes stay as they were. A
// first text of 256 'y' bytes with no terminator is cut to 255 characters, so it ends inside its
// field.
TEST_F(JournalNotes, APartRecordIsRefusedAndTextsEndInsideTheirFields)
{
    add("kept");
    EXPECT_FALSE(journal_load_file_bytes(std::vector<uint8_t>(2561, 0)));
    EXPECT_STREQ(journal_notes[0]->texts[0], "kept");

    std::vector<uint8_t> unended = journal_record_bytes(4, "");
    std::memset(unended.data() + 2, 'y', 256);
    ASSERT_TRUE(journal_load_file_bytes(unended));
    EXPECT_EQ(std::strlen(journal_notes[0]->texts[0]), 255u) << "a good image replaces the notes";
    EXPECT_EQ(journal_note_count(), 1);
}

} // namespace
