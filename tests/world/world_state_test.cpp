/*
 * Checks the world record and the routines that change it: the values and byte layout after a
 * reset, flags, coins, special items, quests, zone states, crime levels, the dead and destroyed
 * bit sets, and creature groups. Each test starts from a reset world, an empty message log and
 * empty notice text. Many tests read the messages back to check both their wording and the kind
 * stored in log_line_kinds. Out-of-range input must leave the record as it was. Some routines log
 * an error line for it, while the group routines set notice_text instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "script/text_library.h"
#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

class WorldState : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        notice_text[0] = 0;
    }


    // A party member in slot s, in the party and alive.
    static void make_party_member(int s, int16_t type = 1)
    {
        test_chars::place_live_char(s, type);
        chars[s].party_state = party_state_in_party;
    }
};

TEST_F(WorldState, FreshWorldHoldsTheResetValues)
{
    // The byte view checks the layout as well. Shop stock fills bytes 9312 to 24511, 15200 bytes
    // of 0xFF, and bytes 36188 to 36227 must be zero.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&world);
    EXPECT_EQ(world.difficulty, 1);
    EXPECT_EQ(world.special_items[0], 1);
    EXPECT_EQ(world.special_items[1], 0);
    EXPECT_EQ(world.quest_status[0], 2);
    EXPECT_EQ(world.quest_status[1], 0);
    EXPECT_EQ(get_sdf(101, 0), 1);
    EXPECT_EQ(get_sdf(101, 1), 1);
    EXPECT_EQ(get_sdf(101, 2), 0);
    for (int shop = 0; shop < shop_count; ++shop)
        for (int i = 0; i < shop_stock_words; ++i)
            ASSERT_EQ(world.shop_stock[shop][i], -1);
    for (int i = 9312; i < 24512; ++i)
        ASSERT_EQ(bytes[i], 0xFF) << "shop stock byte " << i;
    for (auto& group : world.char_groups)
        for (int16_t entry : group)
            ASSERT_EQ(entry, -1);
    EXPECT_EQ(world.roster_expanded, 1);
    EXPECT_EQ(world.roster_pos[0], 20);
    EXPECT_EQ(world.roster_pos[1], 20);
    EXPECT_EQ(world.map_expanded, 1);
    EXPECT_EQ(world.map_pos[1], 20);
    for (int i = 0; i < quest_mark_count; ++i) {
        EXPECT_EQ(world.quest_mark_quest[i], -1);
        EXPECT_EQ(world.quest_marks[i].x, 0);
    }
    EXPECT_EQ(world.coins, 0);
    EXPECT_EQ(world.current_layer, 0);
    EXPECT_EQ(world.current_zone_index, 0);
    for (int i = 36188; i < 36228; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(WorldState, MapWindowStartsAtTheRightOfTheScreen)
{
    // screen_rect is global, so it is saved and put back. A right edge of 1024 puts the map window
    // at 1024 - 299 = 725.
    rect saved = screen_rect;
    screen_rect = rect{0, 0, 768, 1024};
    reset_world_state();
    EXPECT_EQ(world.map_pos[0], 1024 - 299);
    EXPECT_EQ(world.map_pos[1], 20);
    screen_rect = saved;
}

// Run in a fresh process (the test binary started again): the first world
// reset of a program, before any window set the screen's size.
TEST(WorldStateAtStart, MapWindowStartsOnTheDefaultScreen)
{
    // The threadsafe style starts the test binary again and runs only this test in the child, so
    // the reset below sees a screen size that no window has set. The child's exit code carries the
    // check, and the empty pattern accepts any stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            reset_world_state();
            std::exit(world.map_pos[0] == default_screen_rect.right - 299 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WorldState, ResetKeepsTheNoticeAndPartyTestSwitches)
{
    // Reset clears the record except notices_to_log and party_test, which keep their values.
    world.notices_to_log = 1;
    world.party_test = 1;
    world.coins = 500;
    world.stuff_done[5][5] = 9;
    world.option_words[3] = 2;
    reset_world_state();
    EXPECT_EQ(world.notices_to_log, 1);
    EXPECT_EQ(world.party_test, 1);
    EXPECT_EQ(world.coins, 0);
    EXPECT_EQ(world.stuff_done[5][5], 0);
    EXPECT_EQ(world.option_words[3], 0);
}

TEST_F(WorldState, OptionWordsAreFoundByWorldOffset)
{
    // These offsets put option_words at byte 35854 in 2-byte words: 35854 + 2*3 = 35860 and 35854
    // + 2*49 = 35952.
    world_option_word(35860) = 7;
    EXPECT_EQ(world.option_words[3], 7);
    world_option_word(35952) = 9;
    EXPECT_EQ(world.option_words[49], 9);
    // Outside the option bytes or odd: a scratch word, the record untouched.
    world_option_word(35954) = 5;
    world_option_word(35853) = 5;
    world_option_word(35861) = 5;
    // 35954 lies just past option_words[49], and the record's spare word there stays 0.
    EXPECT_EQ(world.spare_35954, 0);
    EXPECT_EQ(world.party_test, 0);
    EXPECT_EQ(world.option_words[3], 7);
}

TEST_F(WorldState, FlagsAreCheckedAtBothEnds)
{
    struct bad_flag {
        int group, index;
    } bad[] = {{-1, 0}, {110, 0}, {0, -1}, {0, 80}, {109, 80}};
    for (const auto& b : bad) {
        reset_message_log();
        EXPECT_EQ(get_sdf(b.group, b.index), 0);
        EXPECT_FALSE(set_flag(b.group, b.index, 3));
        EXPECT_FALSE(inc_flag(b.group, b.index, 3));
        EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"Error: Accessed out of range Stuff Done Flag.",
                                                      "Error: Attempted to change out of range Stuff Done Flag.",
                                                      "Error: Attempted to change out of range Stuff Done Flag."}))
            << b.group << "," << b.index;
        // Each out-of-range call logs one line, and the first is of kind 1.
        EXPECT_EQ(log_line_kinds[0], 1);
    }
    EXPECT_TRUE(set_flag(109, 79, 200));
    EXPECT_EQ(get_sdf(109, 79), 200);
    EXPECT_EQ(world.stuff_done[109][79], 200);
    EXPECT_TRUE(set_flag(0, 0, 1));
    // Byte 204 of the record is stuff_done[0][0].
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&world)[204], 1);
}

TEST_F(WorldState, IncFlagKeepsZeroTo255)
{
    struct {
        int start, amount, result;
    } cases[] = {{100, 200, 255}, {100, -300, 0}, {100, 55, 155}, {0, -1, 0}, {255, 1, 255}};
    for (const auto& c : cases) {
        set_flag(3, 4, c.start);
        EXPECT_TRUE(inc_flag(3, 4, c.amount));
        EXPECT_EQ(get_sdf(3, 4), c.result) << c.start << " + " << c.amount;
    }
}

TEST_F(WorldState, CoinsStayWithin0To30000)
{
    struct {
        int start, amount, result;
    } cases[] = {{0, 40000, 30000}, {3, -5, 0}, {100, 50, 150}, {29999, 1, 30000}, {30000, -30000, 0}};
    for (const auto& c : cases) {
        world.coins = static_cast<uint16_t>(c.start);
        change_coins(c.amount);
        EXPECT_EQ(world.coins, c.result) << c.start << " + " << c.amount;
    }
}

TEST_F(WorldState, SpecialItemsGainAndLose)
{
    // Items 60 and -1 are both refused, each with the same error line.
    set_spec_item(60, 1);
    set_spec_item(-1, 1);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"Error: Special item out of range.",
                                                  "Error: Special item out of range."}));
    reset_message_log();

    // The names come from text library 7.
    free_all_text_libraries();
    // A value-initialised array of null names, with only entry 59 filled, supplies the name that
    // set_spec_item prints.
    text_libraries[text_lib_special_items] = new char*[text_library_string_count]();
    char* name = new char[16];
    std::strcpy(name, "Moon Key");
    text_libraries[text_lib_special_items][59] = name;

    // Item 59 goes from 0 to 2 with a gain line; then -5 brings it to 0, not below, with a loss
    // line.
    set_spec_item(59, 2);
    EXPECT_EQ(world.special_items[59], 2);
    set_spec_item(59, -5);
    EXPECT_EQ(world.special_items[59], 0);
    set_spec_item(59, 0);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"You gain a special item: Moon Key.",
                                                  "You lose a special item: Moon Key."}))
        << "amount 0 logs nothing";
    // Gain and loss lines are of kind 0.
    EXPECT_EQ(log_line_kinds[0], 0);
    free_all_text_libraries();
}

TEST_F(WorldState, QuestStatusMoves)
{
    // The rows show that status 1 or 2 only raises a lower status and logs the two new-quest
    // lines. Status 3 or 4 applies only to a status below 3, and completion is logged only for the
    // move from 1 to 3. Statuses 0 and 5 change nothing.
    struct {
        int start, status, result;
        std::vector<std::string> logged;
    } cases[] = {
        {0, 1, 1, {"A new quest has been added to your list.", "  (To see your quest list, press the Journal button.)"}},
        {1, 1, 1, {}},
        {1, 2, 2, {"A new quest has been added to your list.", "  (To see your quest list, press the Journal button.)"}},
        {2, 2, 2, {}},
        {0, 3, 3, {}},
        {1, 3, 3, {"A quest has been completed."}},
        {4, 3, 4, {}},
        {3, 3, 3, {}},
        {0, 4, 4, {}},
        {3, 4, 3, {}},
        {1, 0, 1, {}},
        {1, 5, 1, {}},
    };
    for (const auto& c : cases) {
        reset_message_log();
        world.quest_status[299] = static_cast<uint8_t>(c.start);
        toggle_quest(299, c.status);
        EXPECT_EQ(world.quest_status[299], c.result) << c.start << " by " << c.status;
        EXPECT_EQ(test_log::lines(), c.logged) << c.start << " by " << c.status;
        if (!c.logged.empty()) {
            // Quest messages are of kind 3.
            EXPECT_EQ(log_line_kinds[0], 3);
        }
    }
    reset_message_log();
    // Quests 300 and -1 are each refused with an error line.
    toggle_quest(300, 1);
    toggle_quest(-1, 1);
    EXPECT_EQ(test_log::lines(), (std::vector<std::string>{"Error: Quest out of range.", "Error: Quest out of range."}));
}

TEST_F(WorldState, FinishingAQuestClearsItsMarks)
{
    world.quest_marks[2] = quest_mark_point{500, 600};
    world.quest_mark_quest[2] = 7;
    world.quest_marks[5] = quest_mark_point{1, 2};
    world.quest_mark_quest[5] = 8;
    toggle_quest(7, 2);
    EXPECT_EQ(world.quest_mark_quest[2], 7) << "statuses below 3 keep the marks";
    // Status 4 clears quest 7's mark, both the point and the quest number, and leaves quest 8's
    // mark alone.
    toggle_quest(7, 4);
    EXPECT_EQ(world.quest_mark_quest[2], -1);
    EXPECT_EQ(world.quest_marks[2].x, 0);
    EXPECT_EQ(world.quest_marks[2].y, 0);
    EXPECT_EQ(world.quest_mark_quest[5], 8);
}

TEST_F(WorldState, ZoneStatesCloseAndClear)
{
    struct {
        // Closing turns 1 into 0, and 0, 2 or 3 into 4. Clearing turns 4 into 3 and 0 into 1, and
        // leaves 1 to 3 as they were.
        int start, close, result;
    } cases[] = {{1, 1, 0}, {0, 1, 4}, {2, 1, 4}, {3, 1, 4}, {4, 0, 3}, {0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    for (const auto& c : cases) {
        world.zone_states[99] = static_cast<uint16_t>(c.start);
        close_or_clear_zone(99, c.close);
        EXPECT_EQ(world.zone_states[99], c.result) << c.start << (c.close ? " close" : " clear");
    }
    world.current_zone_index = 7;
    // 65535 stands for the current zone, here 7, and is not an error.
    close_or_clear_zone(65535, 0);
    EXPECT_EQ(world.zone_states[7], 1);
    EXPECT_EQ(log_next_line, 0);
    // Zones 100, -2 and 65534 are each refused with one error line.
    for (int zone : {100, -2, 65534}) {
        reset_message_log();
        close_or_clear_zone(zone, 0);
        EXPECT_EQ(test_log::lines(), std::vector<std::string>{"Error: Zone out of range."}) << zone;
    }
}

TEST_F(WorldState, CrimeLevelStaysInItsByteAndTurnsTheZone)
{
    world.current_zone_index = 4;
    // The change goes to the current zone's byte and is clamped: 0 - 5 stays 0, 0 + 300 becomes
    // 255, and 255 - 250 leaves 5.
    change_crime_level(-5);
    EXPECT_EQ(world.crime_level[4], 0);
    change_crime_level(300);
    EXPECT_EQ(world.crime_level[4], 255) << "a level above 255 must not wrap to a small one";
    change_crime_level(-250);
    EXPECT_EQ(world.crime_level[4], 5);
    EXPECT_EQ(world.crime_level[3], 0);
    uint8_t before[world_zone_count];
    std::memcpy(before, world.crime_level, sizeof before);
    world.current_zone_index = 100; // from a bad save: nothing changes
    change_crime_level(5);
    EXPECT_EQ(std::memcmp(before, world.crime_level, sizeof before), 0);
}

TEST_F(WorldState, DeadAndDestroyedBitsStayInRange)
{
    // Index i is bit i%8 of byte i/8. So 9 sets bit 1 of byte 1 (value 2), and 199 sets bit 7 of
    // byte 24 (0x80).
    set_dead_char_bit(world, 3, 0);
    set_dead_char_bit(world, 3, 9);
    set_dead_char_bit(world, 3, 199);
    EXPECT_EQ(world.dead_char_bits[3][0], 1);
    EXPECT_EQ(world.dead_char_bits[3][1], 2);
    EXPECT_EQ(world.dead_char_bits[3][24], 0x80);
    EXPECT_TRUE(dead_char_bit(world, 3, 199));
    EXPECT_FALSE(dead_char_bit(world, 3, 198));

    world_state before = world;
    // Index 200, index -1, group 100 and group -1 are all ignored, which the byte-for-byte
    // comparison of the whole record confirms.
    set_dead_char_bit(world, 3, 200);
    set_dead_char_bit(world, 3, -1);
    set_dead_char_bit(world, 100, 0);
    set_dead_char_bit(world, -1, 0);
    EXPECT_EQ(std::memcmp(&before, &world, sizeof world), 0);
    EXPECT_FALSE(dead_char_bit(world, 3, 200));

    // Object 599 is bit 7 of byte 74 (599/8 = 74, 599%8 = 7). Index 600 and group 100 leave the
    // record untouched.
    set_destroyed_object_bit(world, 99, 599, true);
    EXPECT_EQ(world.destroyed_object_bits[99][74], 0x80);
    EXPECT_TRUE(destroyed_object_bit(world, 99, 599));
    set_destroyed_object_bit(world, 99, 599, false);
    EXPECT_FALSE(destroyed_object_bit(world, 99, 599));
    before = world;
    set_destroyed_object_bit(world, 99, 600, true);
    set_destroyed_object_bit(world, 100, 0, true);
    EXPECT_EQ(std::memcmp(&before, &world, sizeof world), 0);
}

TEST_F(WorldState, PartyGroupIsBuiltFromActiveMembers)
{
    make_party_member(0);
    make_party_member(2);
    make_party_member(3);
    chars[3].health = -1; // down
    make_party_member(5);
    chars[5].party_state = party_state_absent;
    make_party_member(7);
    world.char_groups[4][0] = 12;

    // Group 0 gets the party members in slot order. It skips slot 3 at negative health and slot 5,
    // which is absent, and ends with -1.
    build_creature_groups();
    EXPECT_EQ(world.char_groups[0][0], 0);
    EXPECT_EQ(world.char_groups[0][1], 2);
    EXPECT_EQ(world.char_groups[0][2], 7);
    EXPECT_EQ(world.char_groups[0][3], -1);
    EXPECT_EQ(world.char_groups[4][0], -1) << "build clears every group";

    world.char_groups[4][0] = 12;
    chars[2].health = -1;
    // reset_creature_groups rebuilds group 0 from the current party, now without slot 2.
    reset_creature_groups();
    EXPECT_EQ(world.char_groups[0][1], 7);
    EXPECT_EQ(world.char_groups[4][0], 12) << "reset touches group 0 only";
}

TEST_F(WorldState, GroupMembership)
{
    chars[20].type = 3;
    chars[21].type = 3;
    make_party_member(1);

    // Group 40 is out of range and sets the notice text rather than logging a line.
    add_char_to_group(40, 20);
    EXPECT_STREQ(notice_text, "Creature assigned to group out of range.");
    add_char_to_group(-1, 20);

    add_char_to_group(5, 20);
    add_char_to_group(5, 21);
    // A creature may sit in more than one group. what_group_in reports group 5 first, and group 6
    // once the creature leaves 5.
    add_char_to_group(6, 20);
    add_char_to_group(5, 22); // empty slot: not added
    // Slot 230 is past the character table and is refused.
    add_char_to_group(5, 230);
    EXPECT_EQ(num_chars_in_group(5), 2);
    EXPECT_EQ(world.char_groups[5][2], -1);
    EXPECT_TRUE(char_in_group(6, 20));
    EXPECT_FALSE(char_in_group(40, 20));
    EXPECT_FALSE(char_in_group(-1, 20));
    EXPECT_EQ(what_group_in(20), 5);
    EXPECT_EQ(what_group_in(22), -1);
    EXPECT_EQ(what_group_in(-3), -1);
    // group_member counts positions in the group's array, so an empty entry, a gone creature or a
    // bad index yields -1.
    EXPECT_EQ(group_member(5, 1), 21);
    EXPECT_EQ(group_member(5, 2), -1);
    EXPECT_EQ(group_member(5, 10), -1);
    EXPECT_EQ(group_member(5, -1), -1);
    EXPECT_EQ(group_member(40, 0), -1);
    EXPECT_EQ(num_chars_in_group(40), 0);
    EXPECT_EQ(num_chars_in_group(-1), 0);

    remove_char_from_group(5, 20);
    // Removal leaves a -1 hole rather than shifting the later entries down.
    EXPECT_EQ(world.char_groups[5][0], -1);
    EXPECT_EQ(what_group_in(20), 6);
    remove_char_from_group(40, 21); // does nothing

    for (int i = 0; i < 12; ++i)
        add_char_to_group(7, 1);
    EXPECT_EQ(num_chars_in_group(7), 10) << "a full group takes no more";

    chars[21].type = -1; // the creature is gone
    // Entries whose creature has type -1 are neither counted nor returned.
    EXPECT_EQ(num_chars_in_group(5), 0);
    EXPECT_EQ(group_member(5, 1), -1);
}

TEST_F(WorldState, RandomMemberIsAlwaysAMember)
{
    // An empty group and the out-of-range group 40 both yield -1.
    EXPECT_EQ(group_random_member(3), -1);
    EXPECT_EQ(group_random_member(40), -1);
    chars[30].type = 3;
    world.char_groups[3][9] = 30;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(group_random_member(3), 30);
    chars[31].type = 3;
    world.char_groups[3][0] = 31;
    bool seen[2] = {};
    // Every draw must be one of the two members, and both must turn up within 200 draws.
    for (int i = 0; i < 200; ++i) {
        int m = group_random_member(3);
        ASSERT_TRUE(m == 30 || m == 31);
        seen[m - 30] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(WorldState, RandomMemberSkipsEntriesThatNameNoMember)
{
    // A damaged save: numbers past the table, below -1, and a freed slot.
    chars[30].type = 3;
    chars[40].type = -1;
    // Only 30 names a live creature. 4000 and 230 are past the table, -2 and -32768 are below -1,
    // and 40 is freed.
    int16_t entries[creature_group_size] = {4000, -2, 40, 30, 230, -1, -2, 4000, 40, -32768};
    std::copy(std::begin(entries), std::end(entries), world.char_groups[5]);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(group_random_member(5), 30);
}

} // namespace
