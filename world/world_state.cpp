// The world state record, its reset and its rules: stuff-done flags, special
// items, crime, quests, zone states, coins and creature groups.
#include "world/world_state.h"

#include <algorithm>
#include <cstring>

#include "script/text_library.h"
#include "world/zone_entry.h"
#include "world/message_log.h"
#include "world/characters.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/zone_data.h"

// Holds the one world state record and the rules that change it: per-zone bit maps, stuff-done
// flags, special items, crime levels, quest status, zone states, coins and creature groups. Each
// accessor checks its numbers first and, when they are out of range, logs a warning, does nothing,
// or returns a neutral 0, false or -1, so a script number never indexes past an array. Counts are
// held at the ends of their range instead of wrapping. Creature groups hold char numbers with -1
// for a free entry, and whether an entry is a member is judged against the characters table when
// it is read.
world_state world{};

// Maps a byte offset of world_state to an index of option_words: 35860 - 35854 = 6, index 3. An
// odd offset, one before the first word, or one giving index 50 or more returns a scratch word
// zeroed on each such call, so a write through it is lost.
uint16_t& world_option_word(int world_offset)
{
    static uint16_t scratch = 0;
    int first = static_cast<int>(offsetof(world_state, option_words));
    int i = (world_offset - first) / 2;
    if (world_offset < first || (world_offset - first) % 2 != 0 || i >= 50) {
        scratch = 0;
        return scratch;
    }
    return world.option_words[i];
}

// The quest numbers go to -1 and not 0, because 0 names a real quest.
void clear_quest_marks()
{
    std::memset(world.quest_marks, 0, sizeof world.quest_marks);
    std::memset(world.quest_mark_word1, 0, sizeof world.quest_mark_word1);
    std::memset(world.quest_mark_word2, 0, sizeof world.quest_mark_word2);
    for (int16_t& q : world.quest_mark_quest)
        q = -1;
    std::memset(world.quest_mark_extra, 0, sizeof world.quest_mark_extra);
}

void reset_world_state()
{
    // Kept across a reset: the notices switch, the party-test switch and the
    // word after the option bytes.
    int16_t notices = world.notices_to_log;
    uint16_t party_test = world.party_test;
    uint16_t spare = world.spare_35954;

    // Zeroes the whole record first; the lines below then set only the fields whose reset value is
    // not zero.
    std::memset(&world, 0, sizeof world);
    world.stuff_done[101][0] = 1;
    world.stuff_done[101][1] = 1;
    // Every word of every shop, the spare last word included, becomes -1.
    for (auto& shop : world.shop_stock)
        for (int16_t& entry : shop)
            entry = -1;
    world.special_items[0] = 1;
    world.quest_status[0] = 2;
    for (auto& group : world.char_groups)
        for (int16_t& entry : group)
            entry = -1;
    world.difficulty = 1;
    world.roster_expanded = 1;
    world.roster_pos[0] = 20;
    world.roster_pos[1] = 20;
    world.map_expanded = 1;
    // At start-up the window is not open yet and this wraps; nothing reads it
    // before a new game resets the world again or a save replaces it, and the
    // map window keeps its x inside the screen whenever it is placed.
    world.map_pos[0] = static_cast<uint16_t>(screen_rect.right - 299);
    world.map_pos[1] = 20;
    // Needed after the memset, which left every mark naming quest 0.
    clear_quest_marks();

    world.notices_to_log = notices;
    world.party_test = party_test;
    world.spare_35954 = spare;
}

// ---- per-zone bits -------------------------------------------------------

void set_dead_char_bit(world_state& w, int zone, int placement)
{
    // Placement p lives in byte p / 8, bit p % 8: placement 13 is byte 1, bit 5. A zone or
    // placement out of range is ignored without a warning.
    if (!kelmor::in_range(zone, 0, world_zone_count - 1) || !kelmor::in_range(placement, 0, dead_char_slots - 1))
        return;
    uint8_t& byte = w.dead_char_bits[zone][placement / 8];
    byte = static_cast<uint8_t>(byte | (1u << (placement % 8)));
}

bool dead_char_bit(const world_state& w, int zone, int placement)
{
    if (!kelmor::in_range(zone, 0, world_zone_count - 1) || !kelmor::in_range(placement, 0, dead_char_slots - 1))
        return false;
    return (w.dead_char_bits[zone][placement / 8] >> (placement % 8)) & 1u;
}

// Sets or clears the bit; object 599 is byte 74, bit 7.
void set_destroyed_object_bit(world_state& w, int zone, int object, bool destroyed)
{
    if (!kelmor::in_range(zone, 0, world_zone_count - 1) ||
        !kelmor::in_range(object, 0, destroyed_object_slots - 1))
        return;
    uint8_t& byte = w.destroyed_object_bits[zone][object / 8];
    uint8_t mask = static_cast<uint8_t>(1u << (object % 8));
    byte = static_cast<uint8_t>(destroyed ? (byte | mask) : (byte & ~mask));
}

bool destroyed_object_bit(const world_state& w, int zone, int object)
{
    if (!kelmor::in_range(zone, 0, world_zone_count - 1) ||
        !kelmor::in_range(object, 0, destroyed_object_slots - 1))
        return false;
    return (w.destroyed_object_bits[zone][object / 8] >> (object % 8)) & 1u;
}

// ---- stuff-done flags ----------------------------------------------------

static bool sdf_in_range(int group, int index)
{
    return kelmor::in_range(group, 0, sdf_group_count - 1) && kelmor::in_range(index, 0, sdf_index_count - 1);
}

// An out-of-range flag reads as 0, the same as a clear flag, besides the log warning.
int get_sdf(int group, int index)
{
    if (!sdf_in_range(group, index)) {
        add_string_to_log("Error: Accessed out of range Stuff Done Flag.", log_kind_warning);
        return 0;
    }
    return world.stuff_done[group][index];
}

// Keeps a value at the nearer end of 0..255: 300 gives 255 and -5 gives 0.
int sdf_value_in_range(int value)
{
    return std::clamp(value, 0, sdf_value_most);
}

bool set_flag(int group, int index, int value)
{
    if (!sdf_in_range(group, index)) {
        add_string_to_log("Error: Attempted to change out of range Stuff Done Flag.", log_kind_warning);
        return false;
    }
    world.stuff_done[group][index] = static_cast<uint8_t>(sdf_value_in_range(value));
    return true;
}

bool inc_flag(int group, int index, int amount)
{
    if (!sdf_in_range(group, index)) {
        add_string_to_log("Error: Attempted to change out of range Stuff Done Flag.", log_kind_warning);
        return false;
    }
    // The sum is formed in int before clamping, so 250 + 10 stays at 255 instead of wrapping to 4,
    // and 3 - 10 gives 0.
    world.stuff_done[group][index] = static_cast<uint8_t>(sdf_value_in_range(world.stuff_done[group][index] + amount));
    return true;
}

// ---- special items, crime, quests, zones, coins --------------------------

void set_spec_item(int item, int amount)
{
    if (!kelmor::in_range(item, 0, special_item_count - 1)) {
        add_string_to_log("Error: Special item out of range.", log_kind_warning);
        return;
    }
    char name[512];
    // The item's name is text string `item` of list 7; the last byte is forced to 0 so the name
    // always ends inside the buffer.
    get_text_string(item, 7, name);
    name[sizeof name - 1] = 0;
    char line[600];
    int count = world.special_items[item];
    if (amount > 0) {
        count += amount;
        KELMOR_FORMAT(line, "You gain a special item: %s.", name);
        add_string_to_log(line, log_kind_normal);
    } else if (amount < 0) {
        KELMOR_FORMAT(line, "You lose a special item: %s.", name);
        add_string_to_log(line, log_kind_normal);
        count += amount;
    }
    // The new count is formed in int and held in 0..65535; an amount of 0 leaves the count
    // unchanged and logs nothing.
    world.special_items[item] = static_cast<uint16_t>(count < 0 ? 0 : count > 65535 ? 65535 : count);
}

void change_crime_level(int amount)
{
    // The crime level is always that of the zone in play.
    int zone = world.current_zone_index;
    if (!kelmor::in_range(zone, 0, world_zone_count - 1))
        return;
    int level = world.crime_level[zone] + amount;
    level = level < 0 ? 0 : level > 255 ? 255 : level;
    world.crime_level[zone] = static_cast<uint8_t>(level);
    int tolerance = current_zone_data.crime_tolerance;
    // A tolerance of 0 never makes the zone hostile. Otherwise, with tolerance 10, a level of 8
    // raised by 3 reaches 11 and makes it hostile, and so does any later change that leaves the
    // level at 10 or more, a decrease included.
    if (tolerance > 0 && level >= tolerance)
        make_zone_hostile();
}

static void announce_new_quest()
{
    add_string_to_log("A new quest has been added to your list.", log_kind_debug);
    add_string_to_log("  (To see your quest list, press the Journal button.)", log_kind_debug);
}

void toggle_quest(int quest, int status)
{
    if (!kelmor::in_range(quest, 0, quest_count - 1)) {
        add_string_to_log("Error: Quest out of range.", log_kind_warning);
        return;
    }
    uint8_t& s = world.quest_status[quest];
    // Status only moves forward: 1 is taken only from 0; 2 from 0 or 1, with the new-quest notice;
    // 3 from 0, 1 or 2, with the completion notice only when the quest had been given; 4 silently
    // from 0, 1 or 2. A quest at 3 or 4 keeps its status.
    switch (status) {
    case 1:
        if (s == 0) {
            announce_new_quest();
            s = 1;
        }
        break;
    case 2:
        if (s < 2) {
            announce_new_quest();
            s = 2;
        }
        break;
    case 3:
        if (s < 3) {
            if (s != 0)
                add_string_to_log("A quest has been completed.", log_kind_debug);
            s = 3;
        }
        break;
    case 4:
        if (s < 3)
            s = 4;
        break;
    default:
        break;
    }
    // Any status of 3 or more, an unknown one included, removes that quest's map marks even when
    // the status itself did not change.
    if (status >= 3) {
        for (int i = 0; i < quest_mark_count; ++i)
            if (world.quest_mark_quest[i] == quest) {
                world.quest_marks[i] = quest_mark_point{0, 0};
                world.quest_mark_quest[i] = -1;
            }
    }
}

void close_or_clear_zone(int zone, int close)
{
    // 65535 (-1 in script arithmetic) names the zone in play.
    if (zone == 65535 || zone == -1)
        zone = world.current_zone_index;
    if (!kelmor::in_range(zone, 0, world_zone_count - 1)) {
        add_string_to_log("Error: Zone out of range.", log_kind_warning);
        return;
    }
    uint16_t& state = world.zone_states[zone];
    // Closing turns 1 into 0 and every other state into 4. Clearing turns 0 or 1 into 1 and 4 into
    // 3, and leaves 2 and 3 as they are.
    if (close)
        state = state == 1 ? 0 : 4;
    else if (state < 2)
        state = 1;
    else if (state == 4)
        state = 3;
}

void change_coins(int amount)
{
    int coins = world.coins + amount;
    // The sum is held in 0..30000: 29990 coins plus 50 give 30000.
    world.coins = static_cast<uint16_t>(coins < 0 ? 0 : coins > max_coins ? max_coins : coins);
}

// ---- creature groups -----------------------------------------------------

// A char that can stand in a group: in use with a creature type of the table
// and, for party slots, in the party and alive.
static bool groupable_char(int ch)
{
    // The range check comes first, so chars is never indexed by -1 or a stale number.
    if (!kelmor::in_range(ch, 0, char_count - 1))
        return false;
    const char_record& c = chars[ch];
    return creature_is_active(c) && kelmor::in_range(c.type, 0, creature_type_count - 1);
}

static bool group_in_range(int group)
{
    return kelmor::in_range(group, 0, creature_group_count - 1);
}

static void put_in_first_free(int group, int ch)
{
    for (int16_t& entry : world.char_groups[group])
        if (entry == -1) {
            entry = static_cast<int16_t>(ch);
            return;
        }
}

static void fill_party_group()
{
    // Group 0 is emptied, then the active slots among 0..7 fill it in slot order, so at most 8 of
    // its 10 entries are used.
    for (int16_t& entry : world.char_groups[0])
        entry = -1;
    for (int slot = 0; slot < 8; ++slot)
        if (kelmor::in_range(slot, 0, char_count - 1) && creature_is_active(chars[slot]))
            put_in_first_free(0, slot);
}

// Empties all 40 groups, then refills only the party group.
void build_creature_groups()
{
    for (auto& group : world.char_groups)
        for (int16_t& entry : group)
            entry = -1;
    fill_party_group();
}

// Rebuilds only the party group; the other groups keep their entries.
void reset_creature_groups()
{
    fill_party_group();
}

void add_char_to_group(int group, int ch)
{
    if (!group_in_range(group)) {
        show_notice("Creature assigned to group out of range.", 0);
        return;
    }
    // A char that is not active, or whose type is outside the table, is not added, and a full
    // group leaves it out without notice.
    if (groupable_char(ch))
        put_in_first_free(group, ch);
}

void remove_char_from_group(int group, int ch)
{
    if (!group_in_range(group))
        return;
    // Only the first entry holding ch is cleared.
    for (int16_t& entry : world.char_groups[group])
        if (entry == ch) {
            entry = -1;
            return;
        }
}

bool char_in_group(int group, int ch)
{
    if (!group_in_range(group))
        return false;
    for (int16_t entry : world.char_groups[group])
        if (entry == ch)
            return true;
    return false;
}

int what_group_in(int ch)
{
    if (!kelmor::in_range(ch, 0, char_count - 1) || !creature_is_active(chars[ch]))
        return -1;
    // Groups are searched in order, so the party group 0 is found first.
    for (int g = 0; g < creature_group_count; ++g)
        if (char_in_group(g, ch))
            return g;
    return -1;
}

int num_chars_in_group(int group)
{
    if (!group_in_range(group))
        return 0;
    int n = 0;
    // Only entries that pass groupable_char are counted, so a stale entry counts as empty.
    for (int16_t entry : world.char_groups[group])
        if (groupable_char(entry))
            ++n;
    return n;
}

int group_member(int group, int i)
{
    if (!group_in_range(group) || !kelmor::in_range(i, 0, creature_group_size - 1))
        return -1;
    int ch = world.char_groups[group][i];
    return groupable_char(ch) ? ch : -1;
}

int group_random_member(int group)
{
    // With no member the search returns at once; otherwise at least one entry can match, and the
    // loops below end on it.
    if (num_chars_in_group(group) == 0)
        return -1;
    // Only entries that count as members are picked: a damaged save may hold
    // numbers that name no character, or characters no longer in play.
    int i = get_ran(1, 0, creature_group_size - 1);
    for (int draws = 0; draws < 1000; ++draws) {
        if (kelmor::in_range(i, 0, creature_group_size - 1) && groupable_char(world.char_groups[group][i]))
            return world.char_groups[group][i];
        // Later draws use game_rand() % 10 in place of get_ran.
        i = game_rand() % creature_group_size;
    }
    // The generator reaches every entry long before this; kept so the loop
    // has an end whatever the generator does.
    for (int16_t entry : world.char_groups[group])
        if (groupable_char(entry))
            return entry;
    return -1;
}
