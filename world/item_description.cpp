/*
 * Builds the mouseover text for an item as a fixed array of lines. item_description_lines empties
 * the description, then appends in a fixed order: value, weight and amount; flavour text; the
 * viewer's unmet requirements; armour; stat bonuses; ability; enhancement; and extra description
 * text. Every append goes through add_item_description_line, which drops empty text and refuses
 * lines past capacity. The helpers in the anonymous namespace read the item's type record and, for
 * requirements, the viewer's character record.
 */
#include "world/item_description.h"

#include <cstdlib>
#include <cstring>

#include "script/text_library.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/message_log.h"
#include "world/status_effects.h"

namespace {

// Links a bonus code, as stored in an item type's stats-to-affect slots, to the sentence that
// shows it. A code in neither this table nor the skill range produces no line.
struct bonus_line {
    int16_t code;
    const char* format; // %s: the signed amount
};

constexpr bonus_line bonus_lines[] = {
    {200, "%s%% melee damage protection."},
    {201, "%s to action points."},
    {202, "%s%% to hit chance."},
    {204, "%s%% to Hostile Effect Resistance."},
    {205, "%s%% to Energy Resistance."},
    {206, "%s%% to Fire Resistance."},
    {207, "%s%% to Poison Resistance."},
    {208, "%s%% to Acid Resistance."},
    {209, "%s%% to Curse Resistance."},
    {210, "%s%% to Mind Effect Resistance."},
    {211, "%s%% to Cold Resistance."},
    {212, "%s%% chance to evade attacks."},
    {214, "%s%% less time for abilities to recharge."},
    {215, "%s%% to melee damage."},
    {216, "%s%% to magical damage."},
    {217, "%s%% to blessings/curses you cause."},
    {219, "%s%% to healing."},
    {220, "%s%% to missile damage."},
    {221, "%s%% to critical hit chance."},
    {222, "%s%% chance to parry."},
    {223, "%s%% chance to riposte."},
};
// Codes in this range print a skill name from the skills text library: code 230 fetches string 1,
// and 235 fetches string 6.
constexpr int16_t skill_bonus_first = 230;
constexpr int16_t skill_bonus_last = 239;

// Indexed by enhancement - 1 for items that basic_attack accepts; every other item uses the armour
// table. For example, enhancement 3 on a melee weapon reads "+2% spell damage".
constexpr const char* weapon_enhancements[10] = {
    "Enhancement: Bonus to hit.",
    "Enhancement: +2% melee damage.",
    "Enhancement: +2% spell damage",
    "Enhancement: +5% to blesses/curses.",
    "Enhancement: +3% critical chance.",
    "Enhancement: +1 to Strength.",
    "Enhancement: +1 to Dexterity.",
    "Enhancement: +1 to Intelligence.",
    "Enhancement: +1 to Endurance.",
    "Enhancement: +4% all damage.",
};
constexpr const char* armour_enhancements[10] = {
    "Enhancement: +1% protection.",
    "Enhancement: +4% physical damage resistance.",
    "Enhancement: +4% magical/elemental resistance.",
    "Enhancement: +5% curse/acid/poison resistance.",
    "Enhancement: +5% harder to hit.",
    "Enhancement: +1 to Strength.",
    "Enhancement: +1 to Dexterity.",
    "Enhancement: +1 to Intelligence.",
    "Enhancement: +1 to Endurance.",
    "Enhancement: +4% resistance to all hostile magic.",
};

// Indexed by char_id % 4, in the same order as the type's four class limit fields.
constexpr const char* class_names[4] = {"Blademaster", "Shadowwalker", "Shaman", "Sorceress"};
// Indexed by the stat number given to get_stat, in the same order as the minimum strength,
// dexterity and intelligence fields.
constexpr const char* base_stat_names[3] = {"Strength", "Dexterity", "Intelligence"};

// A weapon's ability is the basic attack struck with it: a melee weapon
// (varieties 3 and 18) or a missile weapon (19), whatever the kind of its
// ability; on any other item an ability of the basic kinds (0 and 1) is one.
bool basic_attack(const item_type& t)
{
    // An ability index outside the table means the item has no ability, so even a weapon variety
    // is not a basic attack.
    if (!kelmor::in_range(t.it_ability, 0, ability_type_count - 1))
        return false;
    if (t.it_variety == 3 || t.it_variety == 18 || t.it_variety == 19)
        return true;
    const int16_t kind = ability_types[t.it_ability].ab_abil_type;
    return kind == 0 || kind == 1;
}

// The value shown is item_value, while item_sell_price only decides whether the value appears at
// all.
void value_weight_line(item_instance& item, const item_type& t, item_description& out)
{
    char value[64] = "";
    char weight[64] = "";
    if (item_sell_price(item) > 0)
        KELMOR_FORMAT(value, "Value: %d.", static_cast<int>(item_value(item)));
    // Weight is in tenths of a pound. For example, 25 prints "Weight: 2.5 lbs." and 30 prints
    // "Weight: 3 lbs."; 10 or less prints nothing.
    const int32_t tenths = item_weight(item);
    if (tenths > 10) {
        if (tenths % 10 != 0)
            KELMOR_FORMAT(weight, "Weight: %d.%d lbs.", static_cast<int>(tenths / 10), static_cast<int>(tenths % 10));
        else
            KELMOR_FORMAT(weight, "Weight: %d lbs.", static_cast<int>(tenths / 10));
    }
    char line[item_description_line_size];
    // Without an amount, a line is added only if value or weight produced text. With a positive
    // amount a line is always added, counting charges when the type has an ability index of 0 or
    // more and an amount otherwise.
    if (item.amount <= 0) {
        if (value[0] == 0 && weight[0] == 0)
            return;
        KELMOR_FORMAT(line, "%s %s", value, weight);
    } else if (t.it_ability < 0) {
        KELMOR_FORMAT(line, "%s %s Amount: %d.", value, weight, static_cast<int>(item.amount));
    } else {
        KELMOR_FORMAT(line, "%s %s Charges: %d.", value, weight, static_cast<int>(item.amount));
    }
    add_item_description_line(out, line);
}

void requirement_lines(item_instance& item, const item_type& t, int viewer, item_description& out)
{
    // The early return uses the same stat-checking test the game uses. When the refusal has
    // another cause, such as an inactive character, the loops below may add nothing.
    char_record* ch = char_at(viewer);
    if (ch == nullptr || char_can_use_item(item, viewer, true))
        return;
    char line[item_description_line_size];
    const int16_t mins[3] = {t.it_min_str, t.it_min_dex, t.it_min_int};
    for (int s = 0; s < 3; ++s) {
        if (get_stat(*ch, s) < mins[s]) {
            KELMOR_FORMAT(line, "Requires %d %s.", static_cast<int>(mins[s]), base_stat_names[s]);
            add_item_description_line(out, line);
        }
    }
    // A negative char_id means no class applies, matching char_can_use_item.
    if (ch->char_id < 0)
        return;
    const int16_t limits[4] = {t.it_blademaster, t.it_shadowwalker, t.it_shaman, t.it_sorceress};
    // A limit of 1 bars that class and a limit of 2 reserves the item for it. For example, char_id
    // 6 gives class 2, so an item with a sorceress limit of 2 adds "Only a Sorceress can use
    // this."
    const int cls = ch->char_id % 4;
    for (int k = 0; k < 4; ++k) {
        if (limits[k] == 1 && cls == k) {
            KELMOR_FORMAT(line, "Can't be used by a %s.", class_names[k]);
            add_item_description_line(out, line);
        } else if (limits[k] == 2 && cls != k) {
            KELMOR_FORMAT(line, "Only a %s can use this.", class_names[k]);
            add_item_description_line(out, line);
        }
    }
}

void bonus_lines_of(const item_type& t, item_description& out)
{
    char line[item_description_line_size];
    for (int i = 0; i < item_stat_bonus_count; ++i) {
        const int16_t code = t.it_stats_to_affect[i];
        const int amount = t.it_stats_addition[i];
        // The amount always carries a sign: 5 becomes "+5" and -3 becomes "-3".
        char signed_amount[16];
        if (amount < 0)
            KELMOR_FORMAT(signed_amount, "-%d", -amount);
        else
            KELMOR_FORMAT(signed_amount, "+%d", amount);
        if (code >= skill_bonus_first && code <= skill_bonus_last) {
            char skill[text_string_buffer_size];
            get_text_string(code - skill_bonus_first + 1, text_lib_skills, skill);
            KELMOR_FORMAT(line, "%s to %s.", signed_amount, skill);
            add_item_description_line(out, line);
            continue;
        }
        // The codes in the table differ from one another, so each slot adds at most one line.
        for (const bonus_line& b : bonus_lines) {
            if (b.code != code)
                continue;
            // The formats are this file's own constants; the amount is an argument.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            KELMOR_FORMAT(line, b.format, signed_amount);
#pragma GCC diagnostic pop
            add_item_description_line(out, line);
        }
    }
}

} // namespace

void add_item_description_line(item_description& out, const char* text)
{
    // Empty text is dropped here, so callers can pass empty flavour or lookup strings without
    // checking them.
    if (text == nullptr || text[0] == 0)
        return;
    // count never passes the capacity; an extra line is lost with a warning notice.
    if (out.count >= item_description_max_lines) {
        show_notice("Too many lines in mouseover text.", log_kind_warning);
        return;
    }
    KELMOR_FORMAT(out.lines[out.count], "%s", text);
    ++out.count;
}

void item_description_lines(item_instance& item, int viewer, item_description& out)
{
    // Emptying first lets the same description be reused; an item that does not exist leaves it
    // empty.
    out.count = 0;
    if (!item_exists(item))
        return;
    const item_type& t = item_types[item.type];
    value_weight_line(item, t, out);
    add_item_description_line(out, item_flavour_text(item));
    requirement_lines(item, t, viewer, out);
    char line[item_description_line_size];
    if (t.it_protection > 0) {
        KELMOR_FORMAT(line, "Armor: +%d%%", static_cast<int>(t.it_protection));
        add_item_description_line(out, line);
    }
    bonus_lines_of(t, out);
    // The label follows basic_attack: "Basic Attack" for weapons and basic kinds, "Ability"
    // otherwise.
    if (kelmor::in_range(t.it_ability, 0, ability_type_count - 1)) {
        KELMOR_FORMAT(line, basic_attack(t) ? "Basic Attack: %s" : "Ability: %s",
                      ability_types[t.it_ability].ab_name);
        add_item_description_line(out, line);
    }
    // Only enhancements 1 to 10 print a line. The table is chosen by basic_attack, so an item
    // without a valid ability gets the armour wording.
    if (kelmor::in_range(item.enhancement, 1, 10)) {
        const char* const* table = basic_attack(t) ? weapon_enhancements : armour_enhancements;
        add_item_description_line(out, table[item.enhancement - 1]);
    }
    if (t.it_extra_description >= 0) {
        char extra[text_string_buffer_size];
        get_text_string(t.it_extra_description, text_lib_special_items, extra);
        add_item_description_line(out, extra);
    }
}
