/*
 * Holds the global character table, the fade table and the creation record, and carries each
 * char_record through its life: construction zeroes and resets every slot, loading copies values
 * from its creature type, and level changes rebuild stats. Stat and level changes end in
 * recalc_max_health, which derives both pool maxima from endurance, level, the type's base values
 * and further stats, then lowers the current pools to fit. Sprite choice and screen bounds depend
 * on game mode, party membership, disguise and the weapons carried. Functions that read the type
 * return early when char_creature_type yields null.
 */
#include "world/characters.h"

#include <algorithm>
#include <cstring>

#include "script/text_library.h"
#include "world/message_log.h"
#include "world/ability_setup.h"
#include "world/game_modes.h"
#include "world/presentation.h"
#include "world/rect.h"
#include "world/status_effects.h"
#include "world/world_state.h"

char_record chars[char_count];
fade_record char_fades[char_count];
char_record creation_char;

namespace {

// This reads the record's stored slot field, not its position in the table.
bool is_party_slot(const char_record& c)
{
    return kelmor::in_range(c.slot, 0, party_slot_count - 1);
}

void clear_points(path_point (&points)[char_path_point_count])
{
    // Every point is set, so each list reads as empty from its first entry.
    for (auto& p : points) {
        p.x = -1;
        p.y = -1;
    }
}

// The move state with nothing pending.
void clear_move_state(char_record& c)
{
    std::memset(c.move_state, 0, sizeof c.move_state);
    c.move_state[15] = 0xFFFF;
}

// Level-up stat gain by the level reached, modulo 4.
int stat_for_level(int level)
{
    // Example: reaching level 5 (5 % 4 = 1) gives endurance, and reaching level 8 gives
    // intelligence.
    switch (level % 4) {
    case 1: return stat_endurance;
    case 2: return stat_strength;
    case 3: return stat_dexterity;
    default: return stat_intelligence;
    }
}

const char* stat_gain_text(int stat)
{
    switch (stat) {
    case stat_endurance: return "+1 Endurance";
    case stat_strength: return "+1 Strength";
    case stat_dexterity: return "+1 Dexterity";
    default: return "+1 Intelligence";
    }
}

// Step 1 of the level rebuild: each stat from the level and the type.
void rebuild_level_stats(char_record& c)
{
    // Every stat is overwritten with the type's base plus level_stat_gain, which is 0 outside
    // stats 0..3. Earlier alter_stat changes and spent training are lost.
    const creature_type* t = char_creature_type(c);
    if (t == nullptr)
        return;
    for (int i = 0; i < creature_stat_count; ++i)
        c.stats[i] = saturate_i16(level_stat_gain(c, i) + t->cr_statistic[i]);
}

// An item slot with no real item in it; a type of 600 or more found there
// is emptied.
bool carried_item_empty(item_instance& item)
{
    if (item.type >= item_type_count)
        init_item_instance(item);
    return item.type < 0;
}

} // namespace

char_record* char_at(int index)
{
    return kelmor::in_range(index, 0, char_count - 1) ? &chars[index] : nullptr;
}

creature_type* char_creature_type(const char_record& c)
{
    return creature_type_at(c.type);
}

void char_record_init(char_record& c)
{
    // The memset runs before any field is assigned, so a field that reset_creature leaves alone
    // (placement, point lists aside) starts at zero. slot 0 is later renumbered by
    // construct_chars.
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    for (auto& slot : c.abilities)
        creature_ability_slot_init(slot);
    for (auto& item : c.items)
        init_item_instance(item);
    c.slot = 0;
    reset_creature(c);
}

// slot and pos are not touched, so a slot can be emptied in place. Fields it does not assign keep
// their values.
void reset_creature(char_record& c)
{
    c.type = -1;
    kelmor::copy_string(c.name, "");
    c.char_id = -1;
    c.party_state = 0xFFFF;
    c.facing = 0;
    c.dest_x = -1;
    c.dest_y = -1;
    clear_points(c.path_points);
    c.path_index = 0xFFFF;
    c.arrival_facing = -1;
    c.move_retries = 0;
    clear_points(c.route_points);
    c.not_an_obstacle = 0;
    c.level = 1;
    c.health = 1;
    c.max_health = 1;
    c.shown_health = 1;
    c.vitality = 1;
    c.max_vitality = 1;
    c.shown_vitality = 1;
    std::memset(c.resistances, 0, sizeof c.resistances);
    std::memset(c.status, 0, sizeof c.status);
    c.attitude = 0;
    c.strategy = 0;
    c.courage = 0;
    c.aggression = 0;
    c.alertness = 0;
    c.summon_counter = 0;
    c.summon_owner = -1;
    c.walk_speed = 72;
    std::memset(c.spawn_words, 0, sizeof c.spawn_words);
    c.spawn_script_word = -1;
    c.action_points = 0;
    std::memset(c.stats, 0, sizeof c.stats);
    for (auto& trait : c.traits)
        trait = 0xFFFF;
    for (auto& slot : c.abilities)
        slot.cr_abil_num = -1;
    std::memset(c.cooldowns, 0, sizeof c.cooldowns);
    c.experience = 0;
    c.training_points = 0;
    for (auto& item : c.items)
        init_item_instance(item);
    kelmor::copy_string(c.script_name, "");
    c.who_shot_me = -1;
    c.engaged = 0;
    c.script_state = 0;
    c.selection_target = -1;
    c.target = -1;
    c.slow_turn = 0;
    c.ai_target = -1;
    c.inactive = 0;
    c.turn_attack_mode = 0;
    c.on_hit_kind = 0;
    c.placement_words[0] = 0;
    c.placement_words[1] = 0;
    c.used_ability = 0;
    c.acted_this_round = 0;
    c.current_message = -1;
    for (int i = 0; i < char_aggro_count; ++i) {
        // 0xFFFF in these unsigned words is the -1 "none" of the field comment.
        c.aggro_targets[i] = 0xFFFF;
        c.aggro_values[i] = 0;
    }
    c.action_kind = 0;
    set_anim_idle(c.anim);
    clear_move_state(c);
    for (auto& mark : c.marks)
        mark.kind = -1;
    c.script_word_6532 = -1;
    c.script_word_6534 = -1;
    c.script_word_6536 = 0;
    c.script_word_6538 = 0;
    for (auto& entry : c.quick_spells)
        entry = -1;
    c.attack_mode = 0;
    c.cannot_die = 0;
    c.extra_max_health = 0;
    c.placement_round_word = 0;
    c.bonus_aps = 0;
    c.script_word_6558 = 0;
    c.boost_level = 0;
    c.burst_marker = 0;
    c.forced_ability_slot = 0;
    c.word_6566 = 0;
    c.creation_word = 0;
}

void construct_chars()
{
    for (fade_record& f : char_fades)
        f = fade_record{};
    for (int i = 0; i < char_count; ++i) {
        char_record_init(chars[i]);
        // The record's slot field is set to its table index here.
        chars[i].slot = static_cast<int16_t>(i);
    }
}

int find_main_pc()
{
    // Only party slots are scanned, in order, so the lowest matching slot wins when several
    // qualify.
    for (int i = 0; i < party_slot_count; ++i)
        if (chars[i].type >= 0 && kelmor::in_range(chars[i].char_id, 0, 3))
            return i;
    return -1;
}

void load_creature_from_type(bool full, char_record& c)
{
    const creature_type* t = char_creature_type(c);
    if (t == nullptr)
        return;

    // The stats are rebuilt before recalc_max_health because both maxima depend on endurance and
    // level. The pools are then filled to the new maxima.
    if (full) {
        c.level = t->cr_base_level;
        c.strategy = t->cr_default_strategy;
        c.courage = t->cr_default_courage;
        c.aggression = t->cr_default_aggression;
        std::memcpy(c.resistances, t->cr_resistances, sizeof c.resistances);
        rebuild_level_stats(c);
        recalc_max_health(c);
        c.health = c.max_health;
        c.vitality = c.max_vitality;
        c.walk_speed = t->cr_walk_speed;
        c.experience = 0;
        c.summon_counter = 0;
        std::memset(c.spawn_words, 0, sizeof c.spawn_words);
        kelmor::copy_string(c.name, t->cr_name);
    }

    // Both load paths clear the transient state. The placement words become -1 here, while
    // reset_creature sets them to 0.
    c.alertness = 0;
    std::memset(c.status, 0, sizeof c.status);
    c.action_kind = 0;
    set_anim_idle(c.anim);
    clear_move_state(c);
    c.placement_words[0] = -1;
    c.placement_words[1] = -1;
    c.script_word_6532 = -1;
    c.ai_target = -1;
    c.inactive = 0;
}

void copy_creature_type_abilities(char_record& c)
{
    const creature_type* t = char_creature_type(c);
    if (t == nullptr)
        return;
    // Type slots with no ability (number below 0) keep whatever the record already held.
    for (int i = 0; i < creature_ability_slot_count; ++i) {
        if (t->cr_abilities[i].cr_abil_num >= 0)
            c.abilities[i] = t->cr_abilities[i];
    }
    const creature_ability_slot& first = t->cr_abilities[0];
    // For each empty type slot from 1 up, the record slot takes the casting pose and timing of
    // type slot 0, while its ability number stays as it was.
    for (int i = 1; i < creature_ability_slot_count; ++i) {
        if (t->cr_abilities[i].cr_abil_num >= 0)
            continue;
        c.abilities[i].cr_abil_pose_for_casting = first.cr_abil_pose_for_casting;
        c.abilities[i].cr_abil_time_per_step = first.cr_abil_time_per_step;
        c.abilities[i].cr_abil_step_of_launch = first.cr_abil_step_of_launch;
        c.abilities[i].cr_abil_anim_in_reverse = first.cr_abil_anim_in_reverse;
    }
}

bool creature_is_active(const char_record& c)
{
    if (char_creature_type(c) == nullptr)
        return false;
    // Non-party records count as active whenever their type resolves, even with negative health.
    if (is_party_slot(c))
        return c.party_state == party_state_in_party && c.health >= 0;
    return true;
}

bool creature_is_present(const char_record& c)
{
    return creature_is_active(c) && c.pos.layer == world.current_layer;
}

int16_t creature_sprite_index(char_record& c)
{
    const creature_type* t = char_creature_type(c);
    if (t == nullptr)
        return -1;

    int16_t sprite = t->cr_graphic_template;
    // In exploring mode a type with an alternate template uses it for party and creatures alike;
    // creatures also switch to it when their attack_mode is above 0.
    if (game_mode == game_mode_exploring && t->cr_alt_missile_template >= 0)
        sprite = t->cr_alt_missile_template;

    if (!is_party_slot(c)) {
        if (c.attack_mode > 0 && t->cr_alt_missile_template >= 0)
            sprite = t->cr_alt_missile_template;
        return sprite;
    }

    // A disguised party member is drawn with one of three fixed templates, picked by the zone
    // index modulo 3.
    if (c.party_state == party_state_in_party && c.health >= 0 && c.status[status_disguised] > 0) {
        static constexpr int16_t zone_sprites[3] = {152, 159, 167};
        return zone_sprites[world.current_zone_index % 3];
    }

    if (game_mode == game_mode_combat) {
        // Both checks run before item_types is indexed below, so an out-of-range type has already
        // been cleared. Missile mode with a missile item draws the base + 3; otherwise a melee
        // weapon whose ability class is 0 draws + 1 for variety 3 and + 2 for others.
        bool missile_empty = carried_item_empty(c.items[item_slot_missile]);
        bool melee_empty = carried_item_empty(c.items[item_slot_melee]);
        if (c.attack_mode == 1 && !missile_empty)
            return static_cast<int16_t>(sprite + 3);
        if (!melee_empty) {
            const item_type& weapon = item_types[c.items[item_slot_melee].type];
            if (abil_kind_class(weapon.it_ability) == 0)
                return static_cast<int16_t>(sprite + (weapon.it_variety == 3 ? 1 : 2));
        }
    }
    return sprite;
}

void update_creature_bounds(char_record& c)
{
    if (!creature_is_active(c))
        return;
    const graphic_template_type* t = graphic_template_type_at(creature_sprite_index(c));
    rect& screen = c.pos.screen_area;
    // Party pictures are resized around their current centre: centre 100 with icon width 40 gives
    // left 80 and right 120. This happens before the position update and before the template's
    // horizontal shift and the 10-unit raise.
    if (t != nullptr && is_party_slot(c)) {
        int centre_x = (screen.left + screen.right) / 2;
        int centre_y = (screen.top + screen.bottom) / 2;
        screen.left = saturate_i16(centre_x - t->tmp_icon_width / 2);
        screen.right = saturate_i16(screen.left + t->tmp_icon_width);
        screen.top = saturate_i16(centre_y - t->tmp_icon_height / 2);
        screen.bottom = saturate_i16(screen.top + t->tmp_icon_height);
    }
    map_position_move(c.pos, 0, 0);
    int shift_x = t != nullptr ? t->tmp_horiz_offset : 0;
    screen.left = saturate_i16(screen.left + shift_x);
    screen.right = saturate_i16(screen.right + shift_x);
    screen.top = saturate_i16(screen.top - 10);
    screen.bottom = saturate_i16(screen.bottom - 10);
}

void alter_stat(char_record& c, int stat, int amount, int announce)
{
    if (char_creature_type(c) == nullptr || amount == 0)
        return;
    if (!kelmor::in_range(stat, 0, creature_stat_count - 1))
        return;
    char stat_name[text_string_buffer_size];
    // The skill text entry is stat + 1. The stat is changed without clamping, and the maxima are
    // recomputed afterwards because stats feed them.
    get_text_string(stat + 1, text_lib_skills, stat_name);
    c.stats[stat] = static_cast<int16_t>(c.stats[stat] + amount);
    if (announce > 0) {
        const auto name = name_of(c);
        if (amount > 0)
            add_formatted_to_log_kind(name.c_str(), " increases ", stat_name, " by ", amount, ".", log_kind_highlight);
        else
            add_formatted_to_log_kind(name.c_str(), " decreases ", stat_name, " by ", -amount, ".", log_kind_highlight);
    }
    recalc_max_health(c);
}

int16_t level_stat_gain(const char_record& c, int stat)
{
    // Only stats 0..3 gain. Party members get a flat 3 for endurance and 2 for the others,
    // whatever their level.
    if (!kelmor::in_range(stat, stat_strength, stat_endurance))
        return 0;
    if (is_party_slot(c))
        return stat == stat_endurance ? 3 : 2;

    // Example: a level 9 creature's endurance gains 4 + 2 = 6, which becomes 12 at difficulty 3
    // and 4 (18 / 4) at difficulty 0. Summons with attitude below 10 skip the difficulty scaling.
    int gain = c.level / 2 + (stat == stat_endurance ? 2 : 0);
    if (c.summon_counter != 0 && c.attitude < 10)
        return saturate_i16(gain);
    switch (world.difficulty) {
    case 0: gain = gain * 3 / 4; break;
    case 2: gain = gain * 3 / 2; break;
    case 3: gain = gain * 2; break;
    default: break;
    }
    return saturate_i16(gain);
}

void recalc_max_health(char_record& c)
{
    const creature_type* t = char_creature_type(c);
    if (t == nullptr)
        return;

    // Example: endurance 10, level 5, type base 20: 75 + 20 = 95. Boost level 1 on a creature
    // gives 2 × 95 + 100 = 290. With stats 15 and 43 at 0 both scalings leave the value unchanged,
    // while stat 15 at 4 turns 95 into 24 × 95 × 5 / 100 = 114. The value is computed in 64 bits
    // and narrowed at the end.
    long long m = 5LL * (get_stat(c, stat_endurance) + c.level) + t->cr_base_health + c.extra_max_health;
    if (!is_party_slot(c) && c.boost_level > 0) {
        long long s = c.boost_level;
        m = (s + 1) * m + 100 * s;
    }
    m = (get_stat(c, 15) + 20) * m * 5 / 100;
    m = (get_stat(c, 43) + 25) * m * 4 / 100;
    c.max_health = saturate_i16(m);
    if (c.health > c.max_health)
        c.health = c.max_health;

    // Each half is truncated separately: endurance 5 and level 3 give 7 + 4 plus the type's base.
    long long v = (3LL * get_stat(c, stat_endurance)) / 2 + t->cr_base_vitality + (3LL * c.level) / 2;
    c.max_vitality = saturate_i16(v);
    if (c.vitality > c.max_vitality)
        c.vitality = c.max_vitality;
}

void apply_level_stat_gains(char_record& c)
{
    rebuild_level_stats(c);

    static constexpr int class_stats[4][6] = {
        {0, 1, 10, 16, 21, 22},
        {0, 1, 25, 31, 36, 37},
        {2, 1, 40, 46, 51, 52},
        {2, 1, 55, 61, 66, 67},
    };
    // Records with char_id below 0 get no class stats. Each class adds 1 to six fixed stats, with
    // a recompute after each addition.
    if (c.char_id >= 0) {
        for (int stat : class_stats[c.char_id % 4]) {
            if (char_creature_type(c) == nullptr)
                break;
            c.stats[stat] = static_cast<int16_t>(c.stats[stat] + 1);
            recalc_max_health(c);
        }
    }

    c.training_points = static_cast<int16_t>(c.level - 1);
    for (auto& trait : c.traits)
        trait = 0xFFFF;
    c.creation_word = 0;

    // These per-level additions come after the last recalc_max_health in this function.
    if (is_party_slot(c)) {
        for (int l = 1; l <= c.level - 1; ++l) {
            static constexpr int by_level[4] = {stat_intelligence, stat_endurance, stat_strength, stat_dexterity};
            int stat = by_level[l % 4];
            c.stats[stat] = static_cast<int16_t>(c.stats[stat] + 1);
        }
    }
}

void level_up_character(char_record& c)
{
    if (!is_party_slot(c) || c.level >= party_level_cap)
        return;

    // The old maxima are kept so that only the growth is passed on to the current pools below.
    int old_max_health = c.max_health;
    int old_max_vitality = c.max_vitality;
    c.level = static_cast<int16_t>(c.level + 1);
    c.training_points = static_cast<int16_t>(c.training_points + 1);
    int gained = stat_for_level(c.level);
    c.stats[gained] = static_cast<int16_t>(c.stats[gained] + 1);

    bool announce = true;
    // Outside the party, only a main character (id 0..3) is brought back in, and it is announced
    // only if it then counts as active. Others level up silently.
    if (c.party_state != party_state_in_party) {
        announce = false;
        if (kelmor::in_range(c.char_id, 0, 3)) {
            c.party_state = party_state_in_party;
            announce = creature_is_active(c);
        }
    }

    if (announce) {
        if (!presentation.sound_is_playing(8))
            presentation.play_sound(8, 255);
        add_formatted_to_log_kind(name_of(c).c_str(), " is now level ", "", "", c.level, "!",
                                  log_kind_highlight);
        presentation.float_text(c.slot, "Level up!");
        presentation.float_text(c.slot, stat_gain_text(gained));
        // The particles and hint appear only when the character is on the current layer.
        if (creature_is_present(c)) {
            rect entry = presentation.roster_entry_rect(c.slot);
            presentation.spawn_particles(25, 15, 10, 10, 40, 6, 9, entry);
            presentation.spawn_particles(25, 15, -10, 10, 40, 6, 9, entry);
            presentation.assert_hint(entry, 20 + c.slot, false);
        }
    }

    recalc_max_health(c);
    // Only characters with health above 0 receive the growth: max health 50 → 58 takes health 30 →
    // 38. Vitality is floored at 0, and both pools are capped at their maxima.
    if (c.health > 0) {
        c.health = saturate_i16(c.health + (c.max_health - old_max_health));
        c.vitality = saturate_i16(c.vitality + (c.max_vitality - old_max_vitality));
        if (c.vitality < 0)
            c.vitality = 0;
        c.health = std::min(c.health, c.max_health);
        c.vitality = std::min(c.vitality, c.max_vitality);
    }
}

void change_creature_level(int amount, char_record& c)
{
    int new_level = c.level + amount;
    // A result below level 1 is refused and nothing changes.
    if (new_level < 1)
        return;
    // The health share is kept in tenths, and a tenth count below 2 becomes 1. Example: health 45
    // of 90 gives 4/9, and a new maximum of 120 gives 120 × 4 / 9 = 53. The result is at least 1,
    // even for negative health.
    int a = c.health / 10 >= 2 ? c.health / 10 : 1;
    int b = c.max_health / 10 >= 2 ? c.max_health / 10 : 1;
    c.level = saturate_i16(new_level);
    rebuild_level_stats(c);
    recalc_max_health(c);
    c.health = saturate_i16(std::max(1LL, static_cast<long long>(c.max_health) * a / b));
}

int count_trait_picks(int trait, const char_record& c)
{
    int n = 0;
    for (uint16_t t : c.traits) {
        // Unsigned trait words are compared as signed, so 0xFFFF matches -1 and counting -1 counts
        // empty trait slots.
        if (static_cast<int16_t>(t) == trait)
            ++n;
    }
    return n;
}
