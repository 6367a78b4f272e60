/*
 * Computes stats and applies, cures and ages character statuses. get_stat adds trait picks and
 * item bonuses to a base stat and logs a debug report when any stage exceeds 70. set_char_status
 * runs a new status through the resistance and opposing-status tables built from
 * KELMOR_STATUS_TABLE, then raises the counter, announces it and places its marks; cure_creature
 * lowers statuses through it in a fixed order. process_creature_turn_statuses is the per-turn
 * upkeep: summon timeout, quick-spell cleanup, combat upkeep or out-of-combat recovery, damage
 * over time, regeneration and cooldowns. refresh_status_marks keeps each lasting mark on a
 * creature while a status that uses it lasts.
 */
#include "world/status_effects.h"

#include <algorithm>
#include <iterator>

#include "script/text_library.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/damage.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/summons.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

void status_name(int s, char* out)
{
    // Each status has three strings in the status library; its name is the first of them, string
    // 3s.
    get_text_string(3 * s, text_lib_status, out);
}

namespace {

// At any stage above 70, get_stat reports the value as an error.
constexpr int stat_value_cap = 70;

// The trait that adds to each stat (-1 none): the first four traits are the
// four base stats.
int stat_trait(int stat)
{
    // Stats up to stat_endurance add the trait of the same number; every later stat has none.
    return stat <= stat_endurance ? stat : -1;
}

// Each macro takes one column of KELMOR_STATUS_TABLE, so the arrays below are indexed by table
// row.
#define KELMOR_STATUS_RESISTED(name, number, resisted, opposed) resisted,
#define KELMOR_STATUS_OPPOSED(name, number, resisted, opposed) opposed,
#define KELMOR_STATUS_NUMBER(name, number, resisted, opposed) number,
constexpr int8_t resisted_by[] = {KELMOR_STATUS_TABLE(KELMOR_STATUS_RESISTED)};
constexpr int8_t opposed_by[] = {KELMOR_STATUS_TABLE(KELMOR_STATUS_OPPOSED)};
// One entry per status in each table, or the build fails.
static_assert(std::size(resisted_by) == char_status_count && std::size(opposed_by) == char_status_count);
// The rows stand in number order, so a row's place is its status.
constexpr bool statuses_in_order()
{
    constexpr int16_t numbers[] = {KELMOR_STATUS_TABLE(KELMOR_STATUS_NUMBER)};
    // Checked at compile time: a row out of number order fails the build instead of giving a
    // status another's resistance.
    for (int s = 0; s < char_status_count; ++s)
        if (numbers[s] != s)
            return false;
    return true;
}
static_assert(statuses_in_order());
#undef KELMOR_STATUS_RESISTED
#undef KELMOR_STATUS_OPPOSED
#undef KELMOR_STATUS_NUMBER

// Statuses 0..16 spawn marks when inflicted; 17..25 keep a lasting mark.
constexpr int16_t lasting_mark_first = status_regenerating;
constexpr int16_t lasting_mark_last = status_disguised;

struct status_marks {
    int16_t count, code, p1, p2;
};
// One entry per status before the lasting range: a count, a code and two parameters, passed in
// that order to spawn_creature_marks.
constexpr status_marks inflict_marks[lasting_mark_first] = {
    {12, 1011, 2, 17}, {12, 1009, 2, 17}, {12, 1004, 6, 1},  {12, 1013, 4, 17}, {12, 1012, 6, 9},  {12, 1014, 4, 17},
    {12, 1015, 6, 9},  {12, 1029, 4, 17}, {12, 1028, 6, 9},  {12, 1026, 4, 17}, {12, 1027, 6, 9},  {16, 1036, 1, 16},
    {16, 1031, 0, 17}, {16, 1034, 0, 17}, {16, 1037, 0, 17}, {16, 1032, 6, 17}, {16, 1038, 2, 16},
};
// Lasting marks of statuses 17..25 (0: none).
constexpr int16_t lasting_marks[lasting_mark_last - lasting_mark_first + 1] = {2002, 2008, 2009, 2000, 2006, 2004, 2005, 0, 2005};

// cure_creature lowers statuses in this order, so earlier entries are cured first when the count
// runs short.
constexpr int16_t cure_order[] = {status_poisoned, status_acid_burn, status_dissolving, status_vulnerable,
                                  status_cursed,   status_exposed,   status_dazed,      status_stunned,
                                  status_ensnared, status_held,      status_sluggish,   status_fear,
                                  status_silenced, status_dissolving, status_charmed};

// The distance beyond which a creature's statuses are not announced.
constexpr int32_t status_quiet_distance = 2304;

// The ability slot of a quick-spell entry that names an equipped item.
constexpr int quick_item_first = 30;

// Returns true after logging, so get_stat stops at that stage; stage 1 is the base, 2 after trait
// picks, 3 after item bonuses.
bool report_stat_too_high(const char_record& c, int stage, int stat, int32_t v)
{
    if (v <= stat_value_cap)
        return false;
    char line[96];
    KELMOR_FORMAT(line, "DEBUG ERROR X%d: get_stat TOO HIGH! V2 REPORT AND GIVE NUMBERS BELOW", stage);
    add_string_to_log(line, log_kind_warning);
    // The value is capped at INT16_MAX for the log.
    log_debug_nums(c.slot, c.type, static_cast<int16_t>(stat), static_cast<int16_t>(std::min<int32_t>(v, INT16_MAX)));
    return true;
}

// Moves one toward 0: 3 becomes 2, -2 becomes -1, 0 stays.
void step_toward_zero(int16_t& v)
{
    if (v > 0)
        --v;
    else if (v < 0)
        ++v;
}

// Cooldowns never go below 0: 1 lowered by 2 becomes 0.
void lower_cooldowns(char_record& c, int by)
{
    for (int16_t& cd : c.cooldowns)
        cd = static_cast<int16_t>(std::max(0, cd - by));
}

void announce_status(int target, const char_record& c, int s, int n)
{
    char name[text_string_buffer_size];
    status_name(s, name);
    presentation.float_text(target, name);
    char line[160];
    int16_t counter = c.status[s];
    // n below 1 means the status was resisted or opposed away; otherwise the count shown is the
    // counter, which stays longer than n when it already was.
    if (n < 1)
        KELMOR_FORMAT(line, "%s unaffected by %s.", name_of(c).c_str(), name);
    else if (counter == 1)
        KELMOR_FORMAT(line, "%s gets status: %s. (1 turn.)", name_of(c).c_str(), name);
    else
        KELMOR_FORMAT(line, "%s gets status: %s. (%d turns.)", name_of(c).c_str(), name, counter);
    add_string_to_log(line, log_kind_normal);
}

// The status marks of a newly inflicted status.
void mark_status(int target, char_record& c, int s)
{
    // A status past the lasting range gets no mark but still marks the area dirty and has max
    // health recomputed.
    if (s < lasting_mark_first) {
        const status_marks& m = inflict_marks[s];
        spawn_creature_marks(target, m.count, m.code, m.p1, m.p2);
    } else if (s <= lasting_mark_last && lasting_marks[s - lasting_mark_first] != 0) {
        add_creature_mark(target, lasting_marks[s - lasting_mark_first], 2, 35);
    }
    mark_creature_area_dirty(target);
    recalc_max_health(c);
}

// Items that act by themselves while carried: the blinking stone and the
// bag that fills.
void carried_item_effects(int slot, char_record& c)
{
    // After take_item_of_type reports item type 541, a roll of 1..100 below 20 (19 chances in 100)
    // moves the carrier to a random nearby spot.
    if (take_item_of_type(slot, 541, false, true) && get_ran(1, 1, 100) < 20) {
        world_point spot{};
        // When no spot is found nothing moves and no text shows.
        if (random_spot_near(20, 50, 128, spot, c.pos.x, c.pos.y, -1, -1)) {
            fade_or_place_char(slot, 0, spot.x, spot.y);
            presentation.float_text(slot, "Blip!");
        }
    }
    // This roll is 0..100, so below 5 is 5 chances in 101.
    if (take_item_of_type(slot, 548, false, false) && get_ran(1, 0, 100) < 5) {
        give_new_item(slot, 476);
        presentation.float_text(slot, "Pop!");
    }
}

void sluggishness(int slot, char_record& c)
{
    bool sluggish = c.status[status_sluggish] > 0;
    if (!sluggish) {
        c.slow_turn = 0;
        return;
    }
    // While slow_turn is 0 a coin flip may start a slow turn, which empties action points; during
    // one a coin flip ends it, so the next turn can be slow again.
    if (c.slow_turn == 0) {
        if (get_ran(1, 0, 1) == 0) {
            add_formatted_to_log(name_of(c).c_str(), " feels incredibly sluggish.", "", "", -1, "");
            presentation.float_text(slot, "Moving Slowly");
            c.slow_turn = 1;
            c.action_points = 0;
        }
    } else if (get_ran(1, 0, 1) == 0) {
        c.slow_turn = 0;
    }
}

// Steps 4..6 of the upkeep: only in combat.
void combat_upkeep(int slot, char_record& c)
{
    // Only a creature on the layer in play is snapped to the grid and pushes overlapping creatures
    // aside.
    if (c.pos.layer == world.current_layer) {
        clear_aggro(slot);
        snap_creature_to_grid(slot);
        // Each other creature in play whose world area overlaps this one is moved through
        // find_free_spot_near.
        for (int other = 0; other < char_count; ++other)
            if (other != slot && char_in_play(other) && rects_overlap32(chars[other].pos.world_area, c.pos.world_area))
                find_free_spot_near(other, slot);
    }
    // Sluggishness and carried items act on either layer.
    sluggishness(slot, c);
    carried_item_effects(slot, c);
}

// A timed summon counts down; at 100 it leaves play. True when it ended.
bool summon_times_out(int slot, char_record& c)
{
    // Counters under 100 mean no timed summon. 101 drops to 100 and ends the summon; 105 takes
    // five calls.
    if (c.summon_counter < 100)
        return false;
    --c.summon_counter;
    if (c.summon_counter != 100)
        return false;
    // A summon in play fades out, logged only when the nearest party axis distance is under 3072;
    // one not in play is killed directly.
    if (char_in_play(slot)) {
        fade_out_char(slot);
        if (nearest_party_axis_distance(c.pos.x, c.pos.y) < 3072)
            add_formatted_to_log("A summoned ", name_of(c).c_str(), " disappears.", "", -1, "");
    } else {
        kill_char(slot, 0);
    }
    return true;
}

// Quick-spell entries naming an item slot that no longer holds an item.
void drop_lapsed_quick_spells(char_record& c)
{
    // Entries 30..33 name equipped-item slots 12..15: entry 30 is slot 12.
    for (int16_t& entry : c.quick_spells) {
        if (!kelmor::in_range(entry, quick_item_first, quick_item_first + 3))
            continue;
        item_instance& item = c.items[entry - quick_item_first + 12];
        // A type at or beyond item_type_count is reset as well as dropped from the list; a
        // negative type only drops the entry.
        if (item.type >= item_type_count) {
            init_item_instance(item);
            entry = -1;
        } else if (item.type < 0) {
            entry = -1;
        }
    }
}

// Damage and healing over time; every counter steps toward 0. False when
// the character fell.
bool statuses_over_time(int slot, char_record& c)
{
    // Damage and healing act only on the layer in play and only for positive counters; negative
    // counters just step toward 0.
    bool here = c.pos.layer == world.current_layer;
    for (int s = 0; s < char_status_count; ++s) {
        if (c.status[s] == 0)
            continue;
        if (here && c.status[s] > 0) {
            switch (s) {
            // Poison takes 10% of max health with base 8, acid 20% with base 15, dissolving 35%
            // with base 60, through status_damage_amount.
            case status_poisoned: damage_char(slot, status_damage_amount(slot, 10, 8), 4, true); break;
            case status_acid_burn: damage_char(slot, status_damage_amount(slot, 20, 15), 5, true); break;
            case status_dissolving: damage_char(slot, status_damage_amount(slot, 35, 60), 5, true); break;
            case status_regenerating: heal_char(slot, get_ran(3, 1, 8) + 20, true); break;
            default: break;
            }
            // Checked after each tick, as damage may have removed or killed the character; the
            // caller then skips the rest of the upkeep.
            if (!char_exists(slot) || c.health < 0)
                return false;
        }
        // The step comes after the tick, so a counter of 3 ticks three times before reaching 0.
        step_toward_zero(c.status[s]);
    }
    return true;
}

} // namespace

int16_t get_stat(const char_record& c, int stat, bool base_only)
{
    // An unknown stat reads as 0.
    if (!kelmor::in_range(stat, 0, creature_stat_count - 1))
        return 0;
    int32_t v = c.stats[stat];
    // Over the cap at any stage, the value is returned as it stands, without later additions or
    // the floor at 0.
    if (report_stat_too_high(c, 1, stat, v))
        return static_cast<int16_t>(v);
    if (!base_only) {
        int trait = stat_trait(stat);
        // Trait picks add only to a stat already at 1 or more, so a stat of 0 stays 0 before
        // items.
        if (v >= 1 && trait >= 0)
            v += count_trait_picks(trait, c);
        if (report_stat_too_high(c, 2, stat, v))
            return static_cast<int16_t>(v);
        v += get_item_bonus_total(c, stat);
        if (report_stat_too_high(c, 3, stat, v))
            return static_cast<int16_t>(std::min<int32_t>(v, INT16_MAX));
    }
    // A negative total from item bonuses is floored at 0: base 3 with a -5 bonus gives 0.
    return static_cast<int16_t>(std::max<int32_t>(v, 0));
}

int status_resisted_by(int s)
{
    // -1 for statuses outside the table, the same value that set_char_status treats as no
    // resistance.
    return kelmor::in_range(s, 0, char_status_count - 1) ? resisted_by[s] : -1;
}

int status_opposed_by(int s)
{
    return kelmor::in_range(s, 0, char_status_count - 1) ? opposed_by[s] : -1;
}

void set_char_status(int target, int s, int n, bool show, bool ignore_resistance)
{
    if (!kelmor::in_range(s, 0, char_status_count - 1)) {
        show_notice("Error: Status type out of range.", log_kind_warning);
        return;
    }
    // A missing target or one with health below 1 takes no status and no removal either.
    if (!char_exists(target) || chars[target].health < 1)
        return;
    char_record& c = chars[target];
    // Non-party creatures whose nearest party axis distance is 2304 or more get no announcement.
    if (target >= party_slot_count && nearest_party_axis_distance(c.pos.x, c.pos.y) >= status_quiet_distance)
        show = false;
    int resist = resisted_by[s];
    // While the party is invulnerable, party members ignore every resistible status, removals with
    // negative n included.
    if (target < party_slot_count && invulnerable_party != 0 && resist >= 0)
        return;
    if (n == 0)
        return;
    int16_t& counter = c.status[s];
    // Negative n lowers the counter, floored at 0, and skips everything else: counter 5 with n -8
    // becomes 0.
    if (n < 0) {
        counter = static_cast<int16_t>(std::max<int32_t>(0, counter + n));
        return;
    }

    n = std::min(n, static_cast<int>(INT16_MAX));
    // Every resistance but 7 scales n through roll_units_kept; resistance 7 instead decides on one
    // roll whether the status is kept whole or refused.
    if (resist >= 0 && !ignore_resistance) {
        if (resist != 7) {
            n = roll_units_kept(static_cast<int16_t>(n), get_resistance(target, resist));
        } else if (game_rand() % 100 + 1 > get_resistance(target, 7)) {
            if (show) {
                char name[text_string_buffer_size];
                status_name(s, name);
                char line[160];
                KELMOR_FORMAT(line, "%s resists %s.", name_of(c).c_str(), name);
                add_string_to_log(line, log_kind_normal);
                presentation.float_text_num(-1, 0, target, name, " resisted.");
            }
            return;
        }
    }
    int o = opposed_by[s];
    // An opposing status cancels turn for turn: opposite 3 against n 5 leaves n 2 and clears it;
    // opposite 7 against n 5 leaves opposite 2 and n 0.
    if (o >= 0 && c.status[o] > 0) {
        int16_t& opposite = c.status[o];
        if (opposite >= n) {
            opposite = static_cast<int16_t>(opposite - n);
            n = 0;
        } else {
            n -= opposite;
            opposite = 0;
        }
    }
    // The counter never shortens: an existing 6 stays against a new 4.
    if (n > 0)
        counter = std::max(counter, static_cast<int16_t>(n));
    if (show)
        announce_status(target, c, s, n);
    // Daze or stun costs a creature with action points its current turn and uses one turn of the
    // counter; this also runs when n was cut to 0 but the counter was already set.
    if ((s == status_dazed || s == status_stunned) && counter >= 1 && c.action_points >= 1) {
        c.action_points = -10000;
        presentation.float_text(target, "Lose Turn");
        --counter;
    }
    // Statuses from fear through dazed, in number order, clear both of the creature's targets.
    if (n >= 1 && s >= status_fear && s <= status_dazed) {
        c.target = -1;
        c.selection_target = -1;
    }
    // Marks and max health are updated only when some of the status got through.
    if (n >= 1)
        mark_status(target, c, s);
}

int16_t get_status(int target, int s)
{
    if (!kelmor::in_range(s, 0, char_status_count - 1) || !char_exists(target))
        return 0;
    return chars[target].status[s];
}

void cure_creature(int target, int count, bool show, bool minor_only)
{
    // Without a target or with count 0 or below, no cure text shows.
    if (!char_exists(target) || count <= 0)
        return;
    char_record& c = chars[target];
    if (show) {
        spawn_creature_marks(target, 12, 1002, 0, 0);
        presentation.float_text(target, "Cured");
        add_formatted_to_log(name_of(c).c_str(), " is cured.", "", "", -1, "");
    }
    for (int16_t s : cure_order) {
        if (count <= 0)
            break;
        // minor_only limits the cures to dazed, stunned, fear, silenced and charmed.
        if (minor_only && s != status_dazed && s != status_stunned && s != status_fear && s != status_silenced &&
            s != status_charmed)
            continue;
        if (c.status[s] > 0) {
            // Each cure lowers one status by 8 rather than clearing it and uses one of count:
            // poison at 10 becomes 2.
            set_char_status(target, s, -8, false, false);
            --count;
        }
    }
}

int16_t status_damage_amount(int target, int percent, int base)
{
    const char_record* c = char_at(target);
    if (c == nullptr)
        return 0;
    // k is the percent of max health from roll_units_kept; low is base plus a roll of 1..base/5,
    // high twice base plus a separate roll, and k is held between them. For base 8, f is 1, so low
    // is 9 and high is 18.
    int32_t k = roll_units_kept(c->max_health, static_cast<int16_t>(percent));
    int32_t f = base / 5;
    int32_t low = base + (f > 0 ? game_rand() % f + 1 : 0);
    int32_t high = 2 * (base + (f > 0 ? game_rand() % f + 1 : 0));
    int32_t result = k < low ? low : std::min(k, high);
    return static_cast<int16_t>(std::clamp<int32_t>(result, INT16_MIN, INT16_MAX));
}

void process_creature_turn_statuses(int slot)
{
    // Creatures with health below 0 and every creature during a cutscene skip the whole upkeep.
    if (!char_exists(slot) || chars[slot].health < 0 || cutscene_active != 0)
        return;
    char_record& c = chars[slot];
    // A creature with no action but still in its movement animation is stopped first.
    if (c.action_kind == 0 && c.anim.kind == 1)
        stop_moving(slot);
    // A summon that has just ended takes no further upkeep.
    if (summon_times_out(slot, c))
        return;
    drop_lapsed_quick_spells(c);

    if (game_mode == game_mode_combat) {
        combat_upkeep(slot, c);
        // Combat upkeep can leave the slot empty, and then the rest is skipped.
        if (!char_exists(slot))
            return;
    } else if (!(char_in_play(slot) && enemy_visible_to_party())) {
        // Outside combat, unless the creature is in play while an enemy is visible to the party, a
        // turn restores a tenth of max health (none below 10), lowers cooldowns by 1 and steps
        // every status toward 0 with no damage over time.
        int32_t regen = c.max_health / 10;
        if (regen >= 1)
            c.health = static_cast<int16_t>(std::min<int32_t>(c.health + regen, c.max_health));
        lower_cooldowns(c, 1);
        for (int16_t& s : c.status)
            step_toward_zero(s);
        return;
    }

    // Empowered adds 5000 action points, capped at INT16_MAX; inactive, dazed or stunned then set
    // them to 0, so those win.
    if (c.status[status_empowered] > 0)
        c.action_points = static_cast<int16_t>(std::min<int32_t>(c.action_points + 5000, INT16_MAX));
    if (c.inactive != 0)
        c.action_points = 0;
    if (c.status[status_dazed] > 0) {
        presentation.float_text(slot, "Dazed - Miss Turn");
        c.action_points = 0;
    } else if (c.status[status_stunned] > 0) {
        presentation.float_text(slot, "Stunned - Miss Turn");
        c.action_points = 0;
    }

    if (!statuses_over_time(slot, c))
        return;

    // Ensnared rolls 0..3: 0 stuns for at least one turn, 1 frightens, 2 empties action points,
    // and 3 does nothing and shows no text.
    if (c.status[status_ensnared] > 0) {
        int r = game_rand() % 4;
        if (r < 3)
            presentation.float_text(slot, "Acting Confused");
        if (r == 0)
            c.status[status_stunned] = std::max<int16_t>(c.status[status_stunned], 1);
        else if (r == 1)
            c.status[status_fear] = std::max<int16_t>(c.status[status_fear], 1);
        else if (r == 2)
            c.action_points = 0;
    }

    const creature_type* t = char_creature_type(c);
    // Only non-party creatures regenerate here, by level / 4 + the type's regen rate + 1: level 8
    // with rate 2 gives 5 a turn.
    if (slot >= party_slot_count && c.health >= 0 && t != nullptr) {
        int32_t regen = c.level / 4 + t->cr_regen_rate + 1;
        c.health = static_cast<int16_t>(std::min<int32_t>(c.health + regen, c.max_health));
    }

    lower_cooldowns(c, 1);
    // script_word_6538 values 22 and 23 lower cooldowns by one and two more.
    if (c.script_word_6538 == 22)
        lower_cooldowns(c, 1);
    else if (c.script_word_6538 == 23)
        lower_cooldowns(c, 2);
    recalc_max_health(c);
}

void refresh_status_marks(int slot)
{
    // Slots with a negative type are skipped.
    if (slot < 0 || slot >= char_count || chars[slot].type < 0)
        return;
    char_record& c = chars[slot];
    for (int s = lasting_mark_first; s <= lasting_mark_last; ++s) {
        const int16_t code = lasting_marks[s - lasting_mark_first];
        if (code == 0)
            continue;
        // Statuses may share a mark: it stays while any of them lasts.
        bool wanted = false;
        for (int t = lasting_mark_first; t <= lasting_mark_last; ++t)
            wanted = wanted || (lasting_marks[t - lasting_mark_first] == code && c.status[t] > 0);
        creature_mark* found = nullptr;
        // Only a mark with motion 1 counts as the lasting one; other marks with the same code are
        // left alone.
        for (creature_mark& m : c.marks)
            if (m.kind == code && m.motion == 1)
                found = &m;
        // At most one mark is added when missing; when no status wants it, every matching lasting
        // mark is cleared and freed by kind -1.
        if (wanted && found == nullptr)
            add_creature_mark(slot, code, 2, 35);
        else if (!wanted && found != nullptr)
            for (creature_mark& m : c.marks)
                if (m.kind == code && m.motion == 1) {
                    m = creature_mark{};
                    m.kind = -1;
                }
    }
}
