// Built-in procedures that act on a character: each step runs once for the
// character the first argument names, or for each member of a group. A bad
// index among the other arguments is a script error naming the line; it
// marks the script failed, which stops the group loop and ends the run.
//
// Fields that the character record does not name for these uses:
//   friend target       script word at 6532 (-1 none)
//   speed level         script word at 6534 (-1..1)
//   attack bonus        script word at 6536
//   scaling level       script word at 6538
//   colour adjustment   script word at 6558
//   forced ability      word at 6564, next ability word at 6566
//   memory cells        the ten spawn words at 1240
#include "script/builtin_support.h"
#include "script/builtins.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/creature_actions.h"
#include "world/damage.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/item_instance.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/status_effects.h"
#include "world/summons.h"
#include "world/world_clocks.h"
#include "world/zone_data.h"

namespace {

// Any argument out of range gets this message through builtin_error, which marks the script
// failed, so the group loop in the dispatcher runs no further members.
constexpr const char* call_error = " Error: Procedure call error in line ";
// set_facing accepts facings 0..7.
constexpr int facing_count = 8;
// The highest animation kind run_a_char_animation accepts; the range is inclusive, 0..20.
constexpr int anim_kind_most = 20;
// alter_cooldowns_step starts at this slot, so ability slots 0 and 1 keep their cooldowns.
constexpr int first_cooldown_slot = 2;
// The alertness alert_char gives a character when it hands it a target.
constexpr int alerted = 16;
// In combat, fidget ends the turn on a roll from get_ran(1, 0, 100) under 66.
constexpr int fidget_end_turn_below = 66;
// The move mode approach_zone_loc passes to start_creature_move_to.
constexpr int move_mode_straight_or_path = 1;

// Argument 0 is the character, already resolved by the dispatcher, so the steps read their own
// numbers from index 1 on.
int16_t arg(const procedure_args& args, int i)
{
    return proc_number_arg(args, i);
}

// The argument's check; false after the error.
bool check(script_object& script, bool ok, int line)
{
    // The error names the script line, and the caller skips its step when this returns false.
    if (!ok)
        builtin_error(script, call_error, line);
    return ok;
}

// A value inside the group range stands for a group and is replaced by a random member; any other
// value (a slot, -1) passes through as it is.
int16_t random_member_or(int16_t value)
{
    // For example, builtin_group_base + 2 becomes group_random_member(2).
    if (value >= builtin_group_base && value < builtin_group_base + creature_group_count)
        return static_cast<int16_t>(group_random_member(value - builtin_group_base));
    return value;
}

void alter_stat_step(script_object& script, char_record& c, const procedure_args& args, int line)
{
    // The stat index must be 0..creature_stat_count - 1; argument 2 is the amount, passed
    // unchecked.
    if (check(script, kelmor::in_range(arg(args, 1), 0, creature_stat_count - 1), line))
        alter_stat(c, arg(args, 1), arg(args, 2), 0);
}

void set_speed_level(script_object&, char_record& c, const procedure_args& args, int)
{
    // The level is clamped, so 5 becomes 1 and -3 becomes -1.
    c.script_word_6534 = minmax(-1, 1, arg(args, 1));
}

// (character, chance)
void fidget(script_object&, char_record& c, const procedure_args& args, int)
{
    // In combat the chance argument is ignored: the turn ends on a low roll or during a cutscene,
    // but never while the character is busy.
    if (game_mode == game_mode_combat) {
        if ((get_ran(1, 0, 100) < fidget_end_turn_below || cutscene_active != 0) && !char_is_busy(c.slot))
            end_char_turn(c.slot);
        return;
    }
    // Out of combat the chance argument decides whether the character takes one wander step, and
    // never during a cutscene.
    if (get_ran(1, 0, 100) <= arg(args, 1) && cutscene_active == 0)
        wander_step(c.slot);
}

void set_facing(script_object& script, char_record& c, const procedure_args& args, int line)
{
    if (check(script, kelmor::in_range(arg(args, 1), 0, facing_count - 1), line))
        c.facing = arg(args, 1);
}

void set_foe_target(script_object&, char_record& c, const procedure_args& args, int)
{
    // Only a valid slot that is hostile to this character is kept; anything else, including an
    // empty group, clears the target to -1.
    const int16_t target = random_member_or(arg(args, 1));
    c.target = kelmor::in_range(target, 0, char_count - 1) && are_hostile(target, c.slot) ? target : -1;
}

void set_friend_target(script_object&, char_record& c, const procedure_args& args, int)
{
    const int16_t target = random_member_or(arg(args, 1));
    // Unlike the foe target, no hostility is checked here; only the slot range is.
    c.script_word_6532 = kelmor::in_range(target, 0, char_count - 1) ? target : -1;
}

void kill_char_step(script_object&, char_record& c, const procedure_args& args, int)
{
    // erase_char is this same call with 1 as the second argument.
    kill_char(c.slot, arg(args, 1));
}

void erase_char(script_object&, char_record& c, const procedure_args&, int)
{
    kill_char(c.slot, 1);
}

void clean_off_particles(script_object&, char_record& c, const procedure_args&, int)
{
    // A mark of kind -1 counts as cleared.
    for (creature_mark& m : c.marks)
        m.kind = -1;
}

// (character, slot, ability, level)
void add_ability(script_object&, char_record& c, const procedure_args& args, int)
{
    const int slot = arg(args, 1);
    // A bad slot only shows a notice and is not a script error, so the run and the group loop go
    // on.
    if (!kelmor::in_range(slot, 0, creature_ability_slot_count - 1)) {
        show_notice("Abil slot out of range.", log_kind_normal);
        return;
    }
    // The ability number and the level are stored unchecked.
    c.abilities[slot].cr_abil_num = arg(args, 2);
    c.abilities[slot].cr_abil_level = arg(args, 3);
}

void respec_char(script_object&, char_record& c, const procedure_args&, int)
{
    apply_level_stat_gains(c);
}

void change_max_health(script_object&, char_record& c, const procedure_args& args, int)
{
    const int16_t n = arg(args, 1);
    // Example: n = 10, max 50 and health 30 become 60 and 40. extra_max_health then becomes 10,
    // replacing any earlier amount, and after the recalculation health is set to the new maximum
    // whatever the sign of n.
    c.max_health = static_cast<int16_t>(c.max_health + n);
    c.health = static_cast<int16_t>(c.health + n);
    c.extra_max_health = n;
    recalc_max_health(c);
    c.health = c.max_health;
}

// (character, count, code, parameter)
void place_particle_num(script_object&, char_record& c, const procedure_args& args, int)
{
    spawn_creature_marks(c.slot, arg(args, 1), arg(args, 2), arg(args, 3), 0);
}

// (character, code, parameter)
void place_particle(script_object&, char_record& c, const procedure_args& args, int)
{
    spawn_creature_marks(c.slot, 1, arg(args, 1), arg(args, 2), 0);
}

// Every ability slot's cooldown changes by the amount.
void alter_cooldowns_step(script_object&, char_record& c, const procedure_args& args, int)
{
    // Slots from first_cooldown_slot up to creature_ability_slot_count - 1 each get the same
    // amount.
    for (int slot = first_cooldown_slot; slot < creature_ability_slot_count; ++slot)
        alter_cooldowns(arg(args, 1), c.slot, slot);
}

// (character, kind, two numbers not read)
void run_a_char_animation(script_object& script, char_record& c, const procedure_args& args, int line)
{
    // Arguments 2 and 3 must be numbers to pass the signature check, but they are not read.
    if (check(script, kelmor::in_range(arg(args, 1), 0, anim_kind_most), line))
        run_char_animation(c.slot, arg(args, 1));
}

void char_clear_action_step(script_object&, char_record& c, const procedure_args&, int)
{
    char_clear_action(c.slot);
}

void set_attitude(script_object&, char_record& c, const procedure_args& args, int)
{
    c.attitude = arg(args, 1);
    // The attitude is stored unchecked, and the creature's area is marked dirty so that the change
    // is taken up.
    mark_creature_area_dirty(c.slot);
}

void set_char_status_step(script_object& script, char_record& c, const procedure_args& args, int line)
{
    // This goes through set_char_status; force_char_status writes the value directly instead.
    if (check(script, kelmor::in_range(arg(args, 1), 0, char_status_count - 1), line))
        set_char_status(c.slot, arg(args, 1), arg(args, 2), true, false);
}

void force_char_status(script_object& script, char_record& c, const procedure_args& args, int line)
{
    if (!check(script, kelmor::in_range(arg(args, 1), 0, char_status_count - 1), line))
        return;
    // After a direct write, max health is recalculated, since statuses can change it.
    c.status[arg(args, 1)] = arg(args, 2);
    recalc_max_health(c);
}

void set_name(script_object& script, char_record& c, const procedure_args& args, int)
{
    // The copy keeps at most cr_name_kept characters of the string.
    kelmor::copy_string_kept(c.name, proc_string_arg(script, args, 1), cr_name_kept);
}

void set_level(script_object&, char_record& c, const procedure_args& args, int)
{
    // change_creature_level takes a difference: setting level 7 on a level 3 character passes +4,
    // and a lower level gives a negative step.
    change_creature_level(arg(args, 1) - c.level, c);
}

void alert_char(script_object&, char_record& c, const procedure_args&, int)
{
    // Only one random party slot is tried. If it is empty or not hostile, or the character already
    // has a target, nothing changes.
    const int p = game_rand() % party_slot_count;
    if (char_exists(p) && c.target < 0 && are_hostile(p, c.slot)) {
        c.target = static_cast<int16_t>(p);
        c.alertness = alerted;
    }
}

void set_resistance(script_object& script, char_record& c, const procedure_args& args, int line)
{
    if (check(script, kelmor::in_range(arg(args, 1), 0, resistance_count - 1), line))
        c.resistances[arg(args, 1)] = minmax(0, 100, arg(args, 2));
}

void heal_char_step(script_object&, char_record& c, const procedure_args& args, int)
{
    heal_char(c.slot, arg(args, 1), true);
}

void restore_vitality_step(script_object&, char_record& c, const procedure_args& args, int)
{
    restore_vitality_char(c.slot, arg(args, 1), true);
}

void damage_char_step(script_object& script, char_record& c, const procedure_args& args, int line)
{
    // Here the damage type is argument 2 and the amount is argument 1.
    if (check(script, kelmor::in_range(arg(args, 2), 0, damage_type_count - 1), line))
        damage_char(c.slot, arg(args, 1), arg(args, 2), true);
}

void set_scaling(script_object&, char_record& c, const procedure_args& args, int)
{
    c.script_word_6538 = arg(args, 1);
}

void set_attack_bonus(script_object&, char_record& c, const procedure_args& args, int)
{
    c.script_word_6536 = arg(args, 1);
}

void set_coloradj(script_object&, char_record& c, const procedure_args& args, int)
{
    c.script_word_6558 = arg(args, 1);
}

void set_new_abil(script_object& script, char_record& c, const procedure_args& args, int line)
{
    // As well as any slot, -1 is accepted.
    if (check(script, kelmor::in_range(arg(args, 1), -1, creature_ability_slot_count - 1), line))
        c.word_6566 = arg(args, 1);
}

void set_forced_abil(script_object& script, char_record& c, const procedure_args& args, int line)
{
    if (check(script, kelmor::in_range(arg(args, 1), -1, creature_ability_slot_count - 1), line))
        c.forced_ability_slot = arg(args, 1);
}

void set_boss_level(script_object&, char_record& c, const procedure_args& args, int)
{
    // Max health is recalculated after the boost level changes.
    c.boost_level = arg(args, 1);
    recalc_max_health(c);
}

void give_char_text_bubble(script_object& script, char_record& c, const procedure_args& args, int line)
{
    // Nothing is shown when bubble_text_that_fits returns null or the character is not in play.
    // Old bubbles are cleared first so only the new text floats.
    const char* text = bubble_text_that_fits(script, proc_string_arg(script, args, 1), line);
    if (text == nullptr || !char_in_play(c.slot))
        return;
    presentation.clear_bubble_texts(c.slot);
    presentation.float_text(c.slot, text);
}

void strip_items_away(script_object&, char_record& c, const procedure_args&, int)
{
    // Every item slot is reset, not only the filled ones.
    for (item_instance& item : c.items)
        init_item_instance(item);
}

bool is_cell(int x, int y)
{
    // Both cell coordinates must be within 0..zone_cells - 1.
    return kelmor::in_range(x, 0, zone_cells - 1) && kelmor::in_range(y, 0, zone_cells - 1);
}

// (character, x, y, a number not read)
void relocate_char_step(script_object& script, char_record& c, const procedure_args& args, int line)
{
    if (check(script, is_cell(arg(args, 1), arg(args, 2)), line))
        relocate_char(c.slot, arg(args, 1) * 256, arg(args, 2) * 256);
}

// (character, target, a number not read)
void telep_char_to_char_step(script_object& script, char_record& c, const procedure_args& args, int line)
{
    const int target = resolve_char(script, arg(args, 1));
    // A negative result from resolve_char means no valid target and is a script error.
    if (check(script, target >= 0, line))
        telep_char_to_char(c.slot, target);
}

// (character, x, y, distance)
void approach_zone_loc(script_object& script, char_record& c, const procedure_args& args, int line)
{
    if (!check(script, is_cell(arg(args, 1), arg(args, 2)), line))
        return;
    // The goal is the cell's centre, so cell (3, 5) gives (896, 1408).
    const world_point at{arg(args, 1) * 256 + 128, arg(args, 2) * 256 + 128};
    // No move starts if the character is busy or already within the distance given as argument 3.
    if (char_is_busy(c.slot) || cell_distance(char_centre(c), at) <= arg(args, 3))
        return;
    start_creature_move_to(c.slot, true, move_mode_straight_or_path, true, -1, at.x, at.y);
}

// Each row number is the procedure row the dispatcher looks up; its signature there must have the
// character flag set and supply the arguments the body reads.
constexpr body_row<character_step_body> step_list[] = {
    {9, alter_stat_step},
    {26, set_speed_level},
    {30, fidget},
    {31, set_facing},
    {33, set_foe_target},
    {34, set_friend_target},
    {35, kill_char_step},
    {43, clean_off_particles},
    {44, add_ability},
    {47, respec_char},
    {48, change_max_health},
    {49, place_particle_num},
    {52, alter_cooldowns_step},
    {57, run_a_char_animation},
    {64, char_clear_action_step},
    {71, set_attitude},
    {72, set_char_status_step},
    {76, erase_char},
    {77, set_name},
    {78, set_level},
    {79, alert_char},
    {94, place_particle},
    {95, set_resistance},
    {98, force_char_status},
    {119, heal_char_step},
    {123, set_scaling},
    {125, restore_vitality_step},
    {128, give_char_text_bubble},
    {130, set_attack_bonus},
    {131, set_new_abil},
    {133, set_boss_level},
    {139, damage_char_step},
    {140, strip_items_away},
    {142, set_forced_abil},
    {146, relocate_char_step},
    {147, telep_char_to_char_step},
    {148, approach_zone_loc},
    {157, set_coloradj},
};

} // namespace

// The table is exposed with its length.
const body_rows<character_step_body> character_step_rows{step_list, std::size(step_list)};
