#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/data_folder.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/item_selling.h"
#include "world/journal_notes.h"
#include "world/projectiles.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

constexpr const char* zone_script_text = R"(beginzonescript;
variables;
string greeting = "Hello there";
int count = 3;
body;
beginstate init_state;
  break;
beginstate start_state;
  count = count + 1;
  break;
beginstate exit_state;
  sf(9, 1, get_sdf(9, 1) + 1);
  break;
)";

constexpr const char* dialogue_text = R"(begintalkscript;
begintalknode; tag = 1; nextstate = 1; text1 = "Hi.";
begintalknode; state = 1; nextstate = 1; question = "And?"; text1 = "Nothing.";
)";

constexpr const char* creature_script_text = R"(begincreaturescript;
variables;
int turns = 0;
body;
beginstate init_state;
  break;
beginstate start_state;
  turns = turns + 1;
  break;
)";

constexpr const char* object_script_text = "beginobjectscript;\nbody;\nbeginstate 0;\n  break;\n";

bytes file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const bytes& b)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                                 static_cast<std::streamsize>(b.size()));
}

// Every byte a save would write, and which script records are live: equal
// fingerprints mean nothing of the saved world changed.
bytes world_fingerprint()
{
    const slot_images images = make_slot_images();
    bytes out;
    for (const bytes* part : {&images.header, &images.data, &images.items, &images.journal, &images.junk})
        out.insert(out.end(), part->begin(), part->end());
    auto add_pointer = [&out](const void* p) {
        const auto v = reinterpret_cast<uintptr_t>(p);
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + sizeof v);
    };
    for (auto* s : creature_scripts)
        add_pointer(s);
    for (auto* s : object_scripts)
        add_pointer(s);
    add_pointer(zone_script);
    add_pointer(zone_dialogue_script);
    for (auto* n : dialogue_nodes)
        add_pointer(n);
    return out;
}

class SavedGamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_saved_games();
        reset_message_log();
        root_ = fs::temp_directory_path() / ("kelmor_saves_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        use_save_root();
        ASSERT_EQ(save_root_ok, 1);
        write_scripts();
    }

    // The test's save root (again after a world reset, which forgets it).
    void use_save_root()
    {
        std::snprintf(save_root, sizeof save_root, "%s", root_.c_str());
        save_root_ok = 1;
        create_save_folders();
    }
    void TearDown() override
    {
        free_all_scripts();
        reset_saved_games();
        save_root[0] = 0;
        save_root_ok = 0;
        fs::remove_all(root_);
    }

    void write_scripts()
    {
        folder_.write("savezone.txt", zone_script_text);
        folder_.write("savezonedlg.txt", dialogue_text);
        folder_.write("savecr.txt", creature_script_text);
        folder_.write("saveobj.txt", object_script_text);
    }

    // A world with something in every saved table.
    void build_world()
    {
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        world.current_zone_index = 2;
        world.coins = 1234;
        world.stuff_done[3][4] = 7;
        script_test::place_char(0, "savecr", 5000, 5000);
        kelmor::copy_string(chars[0].name, "Ada");
        script_test::place_char(20, "savecr", 6000, 6000);
        chars[0].items[3].type = 12;
        create_creature_ai(0);
        create_creature_ai(20);
        zone_objects[3].type = 1;
        kelmor::copy_string(zone_objects[3].name, "saveobj");
        create_object_ai(3);
        create_zone_ai("savezone");
        load_zone_dialogue("savezone");
        floor_items[5].type = 10;
        floor_items[5].amount = 3;
        stored_zone_items[7][2].type = 11;
        junk_bag[0].type = 12;
        const char* const note[journal_note_texts] = {"Title", "Heading", "Body"};
        journal_add_note(note);
        automap_bits[100] = 0x5a;
        projectiles[1].type = 4;
        sfx_records[2].kind = 1001;
        kelmor::copy_string(sfx_records[2].text, "Ouch");
        effects[3].kind = 2;
        fill_save_header();
    }

    std::string path(int slot, const char* name) const { return save_file_path(slot, name); }

    fs::path root_;
    script_test::scratch_folder folder_;
};

} // namespace

TEST_F(SavedGamesTest, TheFilesHaveTheirSizes)
{
    build_world();
    ASSERT_TRUE(save_game(3, "First"));
    EXPECT_EQ(fs::file_size(path(3, "header")), 196732u);
    EXPECT_EQ(fs::file_size(path(3, "data")), 10396664u);
    EXPECT_EQ(fs::file_size(path(3, "items")), 4800000u);
    EXPECT_EQ(fs::file_size(path(3, "journal")), 2562u);
    EXPECT_EQ(fs::file_size(path(3, "junk")), 48000u);
    EXPECT_EQ(test_log::last_line(), "Save: Game saved.");
    const bytes header = file_bytes(path(3, "header"));
    EXPECT_STREQ(reinterpret_cast<const char*>(header.data()), "First");
    EXPECT_EQ(header[80] | header[81] << 8, 13145);
    // An empty script slot is a record whose word at 20 is 0xFFFF.
    const bytes data = file_bytes(path(3, "data"));
    const std::size_t scripts_at = 10396664 - 832 * 8836;
    EXPECT_EQ(data[scripts_at + 1 * 8836 + 20], 0xFF);
    EXPECT_EQ(data[scripts_at + 1 * 8836 + 21], 0xFF);
    EXPECT_STREQ(reinterpret_cast<const char*>(data.data() + scripts_at), "savecr.txt");
    EXPECT_FALSE(fs::exists(saved_games_folder() + "Save3.new"));
}

TEST_F(SavedGamesTest, SaveLoadSaveGivesTheSameBytes)
{
    build_world();
    zone_script->num_var_values[0] = 9;
    ASSERT_TRUE(save_game(3, "Round trip"));
    const bytes before = world_fingerprint();

    reset_world_for_test();
    use_save_root();
    write_scripts();
    ASSERT_TRUE(load_game(3));
    EXPECT_EQ(world.coins, 1234);
    EXPECT_EQ(world.stuff_done[3][4], 7);
    EXPECT_STREQ(chars[0].name, "Ada");
    EXPECT_EQ(junk_bag[0].type, 12);
    EXPECT_EQ(journal_note_count(), 1);
    ASSERT_NE(zone_script, nullptr);
    ASSERT_NE(creature_scripts[20], nullptr);
    ASSERT_NE(object_scripts[3], nullptr);
    ASSERT_NE(zone_dialogue_script, nullptr);
    wanted_dialogue_tag = 1;
    EXPECT_EQ(find_dialogue_node(), 0);  // the dialogue is parsed again
    // String variables take their declared values again; numbers keep theirs.
    ASSERT_NE(zone_script->str_var_values[0], nullptr);
    EXPECT_STREQ(zone_script->str_var_values[0], "Hello there");
    EXPECT_EQ(zone_script->num_var_values[0], 9);

    ASSERT_TRUE(save_game(4, "Round trip"));
    for (const char* name : {"header", "data", "items", "journal", "junk"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(file_bytes(path(3, name)) == file_bytes(path(4, name)));
    }
}

TEST_F(SavedGamesTest, ACombatSaveCarriesTheCombatBlock)
{
    build_world();
    game_mode = game_mode_combat;
    turn_index = 2;
    turn_order[0] = 20;
    turn_order[1] = 0xFFFF;
    combat_turn_char = 20;
    ASSERT_TRUE(save_game(1, "Fight"));
    EXPECT_EQ(fs::file_size(path(1, "data")), 10397138u);

    reset_world_for_test();
    use_save_root();
    write_scripts();
    ASSERT_TRUE(load_game(1));
    EXPECT_EQ(world.saved_in_combat, 1);
    EXPECT_EQ(saved_combat_block.turn_index, 2);
    EXPECT_EQ(saved_combat_block.turn_order[0], 20);
    EXPECT_EQ(saved_combat_block.combat_turn_char, 20);
    EXPECT_EQ(turn_index, 2);
    EXPECT_EQ(turn_order[0], 20);
    EXPECT_EQ(combat_turn_char, 20);
    EXPECT_EQ(game_save_header.game_mode, game_mode_combat);
    EXPECT_EQ(game_save_header.ui_mode, ui_mode_none);
}

TEST_F(SavedGamesTest, HeaderModesAreClamped)
{
    build_world();
    game_mode = game_mode_travel_map;
    ui_mode = ui_mode_saving;
    fill_save_header();
    ASSERT_TRUE(save_game(1, "Travel"));
    reset_world_for_test();
    use_save_root();
    write_scripts();
    ASSERT_TRUE(load_game(1));
    EXPECT_EQ(game_save_header.game_mode, game_mode_exploring);
    EXPECT_EQ(game_save_header.ui_mode, ui_mode_none);
}

TEST_F(SavedGamesTest, AnInterruptedSaveLeavesThePreviousSlot)
{
    build_world();
    ASSERT_TRUE(save_game(2, "Kept"));
    const bytes kept_header = file_bytes(path(2, "header"));
    const bytes kept_data = file_bytes(path(2, "data"));
    world.coins = 999;

    const int64_t cuts[] = {0, 196732, 196732 + 3000000, 196732 + 10396664 + 100, 196732 + 10396664 + 4800000 + 1};
    for (int64_t cut : cuts) {
        SCOPED_TRACE(cut);
        reset_message_log();
        set_save_write_limit(cut);
        EXPECT_FALSE(save_game(2, "Lost"));
        EXPECT_EQ(test_log::last_line(), "Save: Could not save the game.");
        EXPECT_STREQ(notice_text, "Save: Could not save the game.");
        EXPECT_TRUE(file_bytes(path(2, "header")) == kept_header);
        EXPECT_TRUE(file_bytes(path(2, "data")) == kept_data);
        EXPECT_FALSE(fs::exists(saved_games_folder() + "Save2.new"));
    }
    set_save_write_limit(-1);
    ASSERT_TRUE(load_game(2));
    EXPECT_EQ(world.coins, 1234);
}

TEST_F(SavedGamesTest, ASwapCutOffBetweenItsRenamesIsRecovered)
{
    build_world();
    ASSERT_TRUE(save_game(6, "Old"));
    const std::string folder = saved_games_folder() + "Save6";
    fs::rename(folder, folder + ".old");
    world.coins = 5;
    ASSERT_TRUE(load_game(6));
    EXPECT_EQ(world.coins, 1234);
    EXPECT_TRUE(fs::exists(folder + "/header"));
}

TEST_F(SavedGamesTest, DamagedFilesAreRefusedAndTheWorldIsUntouched)
{
    build_world();
    const slot_images good = make_slot_images();
    const bytes& header = good.header;
    const bytes& data = good.data;
    const bytes& items = good.items;
    // A different live world, which a refused load must leave alone.
    world.coins = 77;
    chars[0].health = 3;
    const bytes live = world_fingerprint();

    auto flipped = [](bytes b, std::size_t at, uint8_t mask) {
        b[at] ^= mask;
        return b;
    };
    auto resized = [](bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    auto filled = [](bytes b, std::size_t at, std::size_t n) {
        std::memset(b.data() + at, 'x', n);
        return b;
    };
    // Words written at offsets: a live record with an index out of range.
    auto with_words = [](bytes b, std::initializer_list<std::pair<std::size_t, int16_t>> words) {
        for (auto [at, value] : words)
            std::memcpy(b.data() + at, &value, sizeof value);
        return b;
    };
    const std::size_t chars_at = 36228;
    const std::size_t objects_at = chars_at + 230 * 6572;
    const std::size_t projectiles_at = objects_at + 600 * 1168;
    const std::size_t first_mark_at = chars_at + 5572;  // character 0, mark 0
    const std::size_t scripts_at = 10396664 - 832 * 8836;
    struct damage_case {
        const char* what;
        bytes slot_images::*file;
        bytes damaged;
    };
    const damage_case cases[] = {
        {"header truncated", &slot_images::header, resized(header, 1000)},
        {"header oversized", &slot_images::header, resized(header, header.size() + 1)},
        {"header zero-filled", &slot_images::header, bytes(header.size(), 0)},
        {"header magic flipped", &slot_images::header, flipped(header, 80, 0x01)},
        {"title without its end", &slot_images::header, filled(header, 0, 40)},
        {"data truncated", &slot_images::data, resized(data, data.size() - 1)},
        {"data oversized", &slot_images::data, resized(data, data.size() + 1)},
        {"data cut to the world", &slot_images::data, resized(data, 36228)},
        {"data empty", &slot_images::data, bytes()},
        {"data zero-filled", &slot_images::data, bytes(data.size(), 0)},
        {"combat flag flipped", &slot_images::data, flipped(data, 36194, 0x01)},
        {"zone index flipped", &slot_images::data, flipped(data, 9009, 0x80)},
        {"map layer flipped", &slot_images::data, flipped(data, 9004, 0x02)},
        {"creature group flipped", &slot_images::data, flipped(data, 35037, 0x40)},
        {"creature type flipped", &slot_images::data, flipped(data, chars_at + 20 * 6572 + 3, 0x40)},
        {"character name unended", &slot_images::data, filled(data, chars_at + 4, 24)},
        {"object type flipped", &slot_images::data, flipped(data, objects_at + 3 * 1168 + 3, 0x10)},
        {"mark angle negative", &slot_images::data, with_words(data, {{chars_at + 2, 1}, {first_mark_at, 1}, {first_mark_at + 6, -10}})},
        {"object mark angle past a turn", &slot_images::data,
         with_words(data, {{objects_at + 3 * 1168 + 2, 1}, {objects_at + 3 * 1168 + 184, 1}, {objects_at + 3 * 1168 + 190, 3600}})},
        {"spiral facing negative", &slot_images::data, with_words(data, {{projectiles_at, 0}, {projectiles_at + 20, -1}})},
        {"script kind flipped", &slot_images::data, flipped(data, scripts_at + 20, 0x01)},
        {"script owner flipped", &slot_images::data, flipped(data, scripts_at + 20 * 8836 + 34, 0x01)},
        {"script name unended", &slot_images::data, filled(data, scripts_at, 20)},
        {"items truncated", &slot_images::items, resized(items, items.size() - 60)},
        {"items zero-filled oversized", &slot_images::items, bytes(items.size() + 1, 0)},
        {"junk of the wrong size", &slot_images::junk, bytes(100, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        slot_images damaged = good;
        damaged.*c.file = c.damaged;
        std::string why;
        EXPECT_FALSE(load_slot_images(damaged, why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(world_fingerprint() == live);
    }
    std::string why;
    ASSERT_TRUE(load_slot_images(good, why));
    EXPECT_EQ(world.coins, 1234);
}

TEST_F(SavedGamesTest, DamagedSlotFilesAreReportedAndTheGameGoesOn)
{
    build_world();
    ASSERT_TRUE(save_game(5, "Good"));
    world.coins = 77;
    const bytes live = world_fingerprint();
    const bytes data = file_bytes(path(5, "data"));
    bytes longer = data;
    longer.resize(data.size() + save_combat_block_bytes + 1);
    for (const bytes& damaged : {bytes(data.begin(), data.begin() + 5000), longer}) {
        write_bytes(path(5, "data"), damaged);
        reset_message_log();
        EXPECT_FALSE(load_game(5));
        EXPECT_EQ(test_log::last_line(), "Load: Could not load the saved game.");
        EXPECT_STREQ(notice_text, "Load: Could not load the saved game.");
        EXPECT_TRUE(world_fingerprint() == live);
    }
    write_bytes(path(5, "data"), data);
    ASSERT_TRUE(load_game(5));
    EXPECT_EQ(world.coins, 1234);
}

TEST_F(SavedGamesTest, MissingFilesAreRefused)
{
    build_world();
    ASSERT_TRUE(save_game(5, "Good"));
    const bytes live = world_fingerprint();
    fs::remove(path(5, "items"));
    EXPECT_FALSE(load_game(5));
    EXPECT_FALSE(load_game(9));  // never saved
    EXPECT_FALSE(load_game(20));
    EXPECT_FALSE(load_game(-1));
    EXPECT_TRUE(world_fingerprint() == live);
}

TEST_F(SavedGamesTest, TheJunkBagHasAnOptionalFile)
{
    build_world();
    ASSERT_TRUE(save_game(7, "With junk"));
    ASSERT_TRUE(fs::exists(path(7, "junk")));
    clear_junk_bag();
    ASSERT_TRUE(save_game(7, "Without junk"));
    EXPECT_FALSE(fs::exists(path(7, "junk")));
    junk_bag[4].type = 30;
    ASSERT_TRUE(load_game(7));
    EXPECT_EQ(junk_bag[4].type, -1);  // no file: an empty bag
}

TEST_F(SavedGamesTest, ATruncatedLastJournalRecordIsLeftOut)
{
    build_world();
    const char* const second[journal_note_texts] = {"Second"};
    journal_add_note(second);
    ASSERT_TRUE(save_game(8, "Notes"));
    bytes journal = file_bytes(path(8, "journal"));
    ASSERT_EQ(journal.size(), 2u * 2562);
    journal.resize(2562 + 1000);
    write_bytes(path(8, "journal"), journal);
    ASSERT_TRUE(load_game(8));
    EXPECT_EQ(journal_note_count(), 1);
    // A stored entry number out of range does not matter: the note is added
    // again as a new one.
    journal[1] ^= 0x40;
    journal.resize(2562);
    write_bytes(path(8, "journal"), journal);
    ASSERT_TRUE(load_game(8));
    ASSERT_EQ(journal_note_count(), 1);
    EXPECT_EQ(journal_notes[0]->index, 0);
    write_bytes(path(8, "journal"), {});
    ASSERT_TRUE(load_game(8));
    EXPECT_EQ(journal_note_count(), 0);
}

TEST_F(SavedGamesTest, SlotHeadersListWhatOpens)
{
    build_world();
    ASSERT_TRUE(save_game(0, "Zero"));
    ASSERT_TRUE(save_game(11, "Eleven"));
    bytes header = file_bytes(path(11, "header"));
    header.resize(1000);  // the magic, then a short body
    write_bytes(path(11, "header"), header);
    bytes wrong = file_bytes(path(0, "header"));
    wrong[80] = 0;
    write_bytes(path(12, "header"), wrong);

    read_slot_headers();
    ASSERT_NE(slot_headers[0], nullptr);
    EXPECT_STREQ(slot_headers[0]->title, "Zero");
    EXPECT_EQ(slot_headers[0]->valid, 1);
    ASSERT_NE(slot_headers[11], nullptr);
    EXPECT_EQ(slot_headers[11]->valid, 0);
    EXPECT_EQ(slot_headers[12], nullptr);
    EXPECT_EQ(slot_headers[1], nullptr);
    free_slot_headers();
    EXPECT_EQ(slot_headers[0], nullptr);
}

TEST_F(SavedGamesTest, QuicksaveReportsOnlyASuccess)
{
    build_world();
    ASSERT_TRUE(quicksave());
    EXPECT_STREQ(notice_text, "Quicksave: Done. (Press F4 to load Quicksave game.)");
    EXPECT_EQ(world.stuff_done[102][7], 2);
    read_slot_headers();
    ASSERT_NE(slot_headers[quicksave_slot], nullptr);
    EXPECT_STREQ(slot_headers[quicksave_slot]->title, "Quicksave (F4 to load)");

    set_save_write_limit(10);
    EXPECT_FALSE(quicksave());
    EXPECT_STREQ(notice_text, "Save: Could not save the game.");
}

TEST_F(SavedGamesTest, AutosaveDoesTheZoneLeavingBookkeeping)
{
    build_world();
    autosave();
    EXPECT_EQ(test_log::last_line(), "Autosave: Done.");
    EXPECT_TRUE(fs::exists(path(autosave_slot, "header")));
    EXPECT_EQ(world.zone_states[2], 3);
    EXPECT_EQ(world.stuff_done[9][1], 1);  // the zone script's leaving state ran
    EXPECT_EQ(world.zone_script_state, 2);
    EXPECT_EQ(stored_zone_items[2][5].type, 10);
}

TEST_F(SavedGamesTest, AutosaveIsRefusedInCombatYetTheZoneIsLeft)
{
    build_world();
    game_mode = game_mode_combat;
    autosave();
    EXPECT_EQ(test_log::lines().at(0), "Autosave: Left zone in combat mode. Couldn't autosave.");
    EXPECT_FALSE(fs::exists(path(autosave_slot, "header")));
    EXPECT_EQ(world.zone_states[2], 3);
    EXPECT_EQ(stored_zone_items[2][5].type, 10);
}

TEST_F(SavedGamesTest, WithoutASaveRootTheSlotIsAFolderOfTheDataFolderSwappedInWhole)
{
    build_world();
    save_root_ok = 0;
    const char* const note[journal_note_texts] = {"Old note"};
    journal_add_note(note);
    ASSERT_TRUE(save_game(7, "Plain"));
    const std::string folder = std::string(data_folder) + "Save7";
    EXPECT_EQ(path(7, "header"), folder + "/header");
    EXPECT_EQ(fs::file_size(folder + "/header"), 196732u);
    EXPECT_EQ(fs::file_size(folder + "/data"), 10396664u);
    EXPECT_FALSE(fs::exists(folder + ".new"));
    world.coins = 1;
    ASSERT_TRUE(load_game(7));
    EXPECT_EQ(world.coins, 1234);
    const int notes = journal_note_count();
    ASSERT_GE(notes, 1);

    // A save cut short anywhere leaves the old slot whole: its header and
    // data with its own journal, never the new files beside the old ones.
    world.coins = 4321;
    journal_clear();
    const bytes kept_data = file_bytes(folder + "/data");
    for (int64_t cut : {int64_t{500000}, int64_t{196732 + 10396664 + 4800000}}) {
        set_save_write_limit(cut);
        EXPECT_FALSE(save_game(7, "Cut"));
        EXPECT_FALSE(fs::exists(folder + ".new"));
        EXPECT_TRUE(file_bytes(folder + "/data") == kept_data);
    }
    set_save_write_limit(-1);
    ASSERT_TRUE(load_game(7));
    EXPECT_EQ(world.coins, 1234);
    EXPECT_EQ(journal_note_count(), notes);

    // A swap cut off between its renames is put right at the next load.
    fs::rename(folder, folder + ".old");
    ASSERT_TRUE(load_game(7));
    EXPECT_TRUE(fs::exists(folder + "/header"));
}

TEST_F(SavedGamesTest, AFailedSaveSaysWhyAndWhereOnStandardError)
{
    build_world();
    ASSERT_TRUE(save_game(2, "Kept"));
    const bytes kept = file_bytes(path(2, "header"));
    // A file where the slots' folder would be: no folder can be made in it.
    const std::string before = data_folder;
    const fs::path blocker = root_ / "blocker";
    write_bytes(blocker.string(), {1});
    struct failing_save {
        const char* what;
        std::function<void()> arrange;
        std::string path_said;
        std::string reason_said;
    };
    const failing_save cases[] = {
        {"a folder that can't be made",
         [&] {
             save_root_ok = 0;
             set_data_folder((blocker / "Kelmor Files").string());
         },
         (blocker / "Kelmor Files" / "Save2.new").string(), std::strerror(ENOTDIR)},
        {"a write cut short", [] { set_save_write_limit(1000); }, saved_games_folder() + "Save2.new/header",
         "came up short"},
    };
    for (const failing_save& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        reset_message_log();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(save_game(2, "Lost"));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_STREQ(notice_text, "Save: Could not save the game.") << "the notice stays";
        EXPECT_EQ(test_log::last_line(), "Save: Could not save the game.");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("could not save the game in slot 2"), std::string::npos) << said;
        EXPECT_NE(said.find("\"" + c.path_said + "\""), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason_said), std::string::npos) << said;
        set_save_write_limit(-1);
        set_data_folder(before);
        use_save_root();
    }
    EXPECT_TRUE(file_bytes(path(2, "header")) == kept);
}

// The header's word at 86 is written 0 and never read: a header with 0 there
// (every save of earlier builds, and any made to the same layout) loads, and
// so does one with another value; a header that cannot be read is refused,
// saying truly why.
TEST_F(SavedGamesTest, TheHeaderWordAt86IsWrittenZeroAndLoadsWhateverItHolds)
{
    build_world();
    ASSERT_TRUE(save_game(3, "Now"));
    const bytes saved = file_bytes(path(3, "header"));
    EXPECT_EQ(saved[86] | saved[87] << 8, 0) << "written 0";
    world.coins = 77;

    for (const uint16_t word : {uint16_t{0}, uint16_t{1}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(word);
        bytes header = saved;
        header[86] = static_cast<uint8_t>(word);
        header[87] = static_cast<uint8_t>(word >> 8);
        write_bytes(path(3, "header"), header);
        world.coins = 77;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(load_game(3));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(world.coins, 1234);
        ASSERT_TRUE(save_game(4, "Again"));
        const bytes again = file_bytes(path(4, "header"));
        EXPECT_EQ(again[86] | again[87] << 8, 0) << "a loaded header is saved with 0 there";
    }

    struct unreadable_case {
        const char* what;
        std::function<void(bytes&)> damage;
        const char* reason;
    };
    const unreadable_case cases[] = {
        {"cut short", [](bytes& b) { b.resize(1000); }, "the header file has the wrong size"},
        {"another magic", [](bytes& b) { b[80] ^= 1; }, "the header file has the wrong magic number"},
    };
    const bytes live = world_fingerprint();
    for (const unreadable_case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes header = saved;
        c.damage(header);
        write_bytes(path(3, "header"), header);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(load_game(3));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_STREQ(notice_text, "Load: Could not load the saved game.");
        EXPECT_NE(said.find("\"" + saved_games_folder() + "Save3\" was not loaded: " + c.reason), std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(world_fingerprint() == live);
    }
}

// Slots of the earliest builds, whose files lay loose in the data folder
// when there was no save folder, are not read.
TEST_F(SavedGamesTest, LooseSlotFilesOfEarlierBuildsAreShownEmptySayingWhy)
{
    build_world();
    ASSERT_TRUE(save_game(3, "Now"));
    world.coins = 77;
    const bytes live = world_fingerprint();
    std::string said;

    // Loose slot files in the data folder, from before slots were folders
    // there: the slot shows empty, said once, and a load of it says why.
    save_root_ok = 0;
    const std::string loose = std::string(data_folder) + "Save4header";
    write_bytes(loose, file_bytes(path(3, "header")));
    write_bytes(std::string(data_folder) + "Save4data", {1, 2, 3});
    for (int look = 0; look < 2; ++look) {
        ::testing::internal::CaptureStderr();
        read_slot_headers();
        said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(slot_headers[4], nullptr);
        if (look == 0) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find("slot 4 is shown empty"), std::string::npos) << said;
            EXPECT_NE(said.find("\"" + loose + "\""), std::string::npos) << said;
            EXPECT_NE(said.find("earlier build"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "") << "said once a run";
        }
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(load_game(4));
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"" + loose + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("not carry such saves over"), std::string::npos) << said;
    EXPECT_TRUE(world_fingerprint() == live);
    EXPECT_TRUE(fs::exists(loose)) << "left as it was";
}
