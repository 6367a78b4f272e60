/*
 * Runs turn-based combat. start_combat and start_new_round give each valid character action points
 * and an initiative of level / 2 plus dexterity. build_turn_order turns these into turn_order, and
 * next_active_char walks turn_index through it to pick combat_turn_char, starting new rounds when
 * the order runs out. combat_tick waits for animations, projectiles and effects to settle, then
 * either steps the AI of a character outside the player's control or leaves the turn to the
 * player. Beside this sit the party's sight tests, cell distances and a per-character aggro table
 * with values 0..1000. snapshot_turn_order and restore_turn_order carry the round state through
 * saved_combat_block.
 */
#include "world/combat_rounds.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "script/script_instances.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/creature_actions.h"
#include "world/creature_ai.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/projectiles.h"
#include "world/settings_record.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

// Slot of the character whose turn it is, or -1 when none; next_active_char sets it and
// combat_tick reads it.
int16_t combat_turn_char = -1;
// Last slot next_active_char made active; unlike combat_turn_char it is kept when a search ends
// with nobody active.
int16_t last_active_char = -1;
// Slots in acting order for this round, no_entry where unused; one slot appears up to three times
// when it has bonus action points.
uint16_t turn_order[turn_order_size];
// Next place in turn_order to examine; start_new_round puts it back to 0.
uint16_t turn_index = 0;
// Counts AI steps taken while the active character stands idle; the fifth ends its turn, and each
// new active character restarts it at 0.
uint16_t stall_counter = 0;
// 1 when start_combat ran with its flag set; kept in the saved block.
uint8_t combat_started_by_player = 0;
// Set by request_end_combat while an enemy is in view; the next start_new_round then ends combat
// instead of starting a round.
uint8_t end_combat_requested = 0;
// Zeroed for each new active character and saved as the block's third_word.
uint16_t combat_turn_word = 0;
// Set once the first end-turn request has asked for confirmation; next_active_char clears it for
// each player turn.
uint8_t end_turn_asked = 0;
// Round state written by snapshot_turn_order and read back by restore_turn_order.
combat_block saved_combat_block{};

namespace {

// Empty place in turn_order and in aggro target lists; it lies above any slot number, so tests of
// t >= char_count reject it as well.
constexpr uint16_t no_entry = 0xFFFF;
// Highest value an entry's initiative is clamped to.
constexpr int initiative_top = 1000;
// Initiative of slots that are not valid characters; build_turn_order skips them.
constexpr int32_t absent = INT32_MIN;
// New rounds one search for the next active character may start before it
// gives up: a round where nobody can act ends instead of looping.
constexpr int rounds_per_search = 3;

// A character the combat code works with: in play and with a creature type to read its stats from.
bool valid_char(int c)
{
    return char_in_play(c) && char_creature_type(chars[c]) != nullptr;
}

// The record's own bonus_aps when non-zero, else its creature type's; it sets how many turns a
// round gives the character (0 to 2, none when negative).
int16_t bonus_aps(const char_record& c)
{
    if (c.bonus_aps != 0)
        return c.bonus_aps;
    const creature_type* t = char_creature_type(c);
    return t != nullptr ? t->cr_bonus_aps : 0;
}

// While the travel map or a modal screen is up, game_is_busy and visible_activity_pending report
// nothing pending.
bool modal_up()
{
    return game_mode == game_mode_travel_map || modal_mode();
}

// A projectile with both a type and a source counts as activity in anything_animating.
bool projectile_in_flight()
{
    for (const projectile_record& p : projectiles)
        if (p.type >= 0 && p.source >= 0)
            return true;
    return false;
}

// A special effect running other than the bubbles 1000..1005; with
// with_effect, only one whose definition has an effect above 0.
bool effect_running(bool with_effect)
{
    for (const sfx_record& r : sfx_records) {
        if (r.kind < 0 || (r.kind >= 1000 && r.kind <= 1005))
            continue;
        if (!with_effect)
            return true;
        if (r.kind < sfx_type_count && sfx_types[r.kind].sfx_sfx_effect > 0)
            return true;
    }
    return false;
}

bool screen_rect_empty(const rect& r) { return r.right <= r.left || r.bottom <= r.top; }

uint16_t clamp_aggro(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 1000)); }

// Clears the route and path of a character.
void clear_route(char_record& c)
{
    for (auto& p : c.route_points)
        p = path_point{-1, -1};
    for (auto& p : c.path_points)
        p = path_point{-1, -1};
}

// Slots in the order they act this round: each (initiative value, slot)
// entry, values from the top down, equal values in slot order.
void build_turn_order(const int32_t* initiative)
{
    struct entry {
        int16_t v;
        int16_t slot;
    };
    // Static so the buffer stays off the stack; three entries per slot is the most the switch
    // below can add.
    static entry entries[char_count * 3];
    int n = 0;
    for (int i = 0; i < char_count; ++i) {
        if (initiative[i] == absent || chars[i].action_points <= 0)
            continue;
        const int32_t ini = initiative[i];
        int32_t values[3];
        int count = 0;
        // Bonus points spread turns over the round: initiative 20 gives one turn at 20 with bonus
        // 0, turns at 13 and 30 with bonus 1, and turns at 10, 20 and 30 with bonus 2; any other
        // bonus gives no turn.
        switch (bonus_aps(chars[i])) {
        case 0: values[count++] = ini; break;
        case 1:
            values[count++] = ini * 2 / 3;
            values[count++] = ini * 3 / 2;
            break;
        case 2:
            values[count++] = ini / 2;
            values[count++] = ini;
            values[count++] = ini * 3 / 2;
            break;
        default: break;
        }
        // One entry per value at which any of the character's turns falls:
        // at low initiative two of them meet (0 and 1 give 0 twice).
        int16_t listed[3];
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            // Clamped to 0..1000 so the value fits the int16_t field and negative initiative sorts
            // last, at 0.
            const auto v = static_cast<int16_t>(std::clamp<int32_t>(values[k], 0, initiative_top));
            if (std::find(listed, listed + kept, v) != listed + kept)
                continue;
            listed[kept++] = v;
            entries[n++] = entry{v, static_cast<int16_t>(i)};
        }
    }
    // Higher values act first; the slot tie-break keeps the order fixed for equal initiative.
    std::stable_sort(entries, entries + n, [](const entry& a, const entry& b) {
        return a.v != b.v ? a.v > b.v : a.slot < b.slot;
    });
    std::fill(turn_order, turn_order + turn_order_size, no_entry);
    // Entries past turn_order_size are dropped, and the rest of turn_order stays no_entry.
    for (int k = 0; k < n && k < turn_order_size; ++k)
        turn_order[k] = static_cast<uint16_t>(entries[k].slot);
}

// A valid slot can take a turn with an action point left, or with bonus points, since
// next_active_char then calls start_turn_action_points for it.
bool can_take_turn(int s)
{
    if (s < 0 || s >= char_count || !valid_char(s))
        return false;
    const char_record& c = chars[s];
    return c.action_points >= 1 || bonus_aps(c) >= 1;
}

} // namespace

// Returns all round state to idle: no active character, an empty order, no pending requests and a
// zeroed saved block.
void reset_combat_rounds()
{
    combat_turn_char = -1;
    last_active_char = -1;
    std::fill(turn_order, turn_order + turn_order_size, no_entry);
    turn_index = 0;
    stall_counter = 0;
    combat_started_by_player = 0;
    end_combat_requested = 0;
    combat_turn_word = 0;
    end_turn_asked = 0;
    saved_combat_block = combat_block{};
}

// Switches to combat mode. A start with flag set is refused while an effect whose definition has
// an effect above 0 is running.
void start_combat(bool flag)
{
    if (flag && effect_running(true))
        return;
    abil_locked = 0;
    abil_reset();
    add_string_to_log("Combat has begun! (To end combat, press the Peace button below.)", log_kind_highlight);
    game_mode = game_mode_combat;
    for (int i = 0; i < char_count; ++i) {
        if (!valid_char(i))
            continue;
        char_record& c = chars[i];
        set_anim(c.anim, 0, 1000, 120, 0, 1000);
        clear_route(c);
        snap_creature_to_grid(i);
        snap_creature_to_grid(i);
        c.action_kind = 0;
        // Action kind and points start at 0; start_new_round below hands out the round's points.
        c.action_points = 0;
    }
    // Each running special effect is dropped, bubbles included.
    for (sfx_record& r : sfx_records)
        r.kind = -1;
    ui_mode = ui_mode_none;
    stall_counter = 0;
    combat_turn_char = -1;
    combat_started_by_player = flag ? 1 : 0;
    // The first round is built and its first character made active at once.
    start_new_round();
    next_active_char();
    // Volume setting 1 plays at 127 and any other non-zero setting at 255.
    if (settings.sound_volume != 0)
        presentation.play_sound(3, settings.sound_volume == 1 ? 127 : 255);
    presentation.peace_button_burst(10, 1003);
}

// With no hostile in sight combat ends at once; otherwise each call toggles the request that
// start_new_round acts on.
void request_end_combat()
{
    if (!enemy_visible_to_party()) {
        end_combat_mode(false);
        return;
    }
    if (!end_combat_requested) {
        end_combat_requested = 1;
        show_notice("End Combat: An enemy is visible. Combat will end at the end of this round. If something "
                    "tries to attack you, combat will immediately restart.",
                    log_kind_normal);
    } else {
        end_combat_requested = 0;
        show_notice("End Combat: Cancelled. Combat will continue.", log_kind_normal);
    }
}

// A valid, effectively hostile character counts when it is on screen, its centre is in a party
// viewer's sight and the nearest party member is under 2305 units away by fast_dist.
bool enemy_visible_to_party()
{
    for (int i = 0; i < char_count; ++i) {
        if (!valid_char(i) || !creature_is_effectively_hostile(i))
            continue;
        const char_record& c = chars[i];
        if (screen_rect_empty(c.pos.screen_area) || !rect_seen_by_party(false, c.pos.world_area))
            continue;
        if (nearest_party_distance(i) < 2305)
            return true;
    }
    return false;
}

// Leaves combat for exploring mode; silent skips the log line and the sound.
void end_combat_mode(bool silent)
{
    if (!silent)
        add_string_to_log("Ending Combat Mode", log_kind_highlight);
    if (get_sdf(0, 18) >= 2 && get_sdf(102, 2) == 1)
        set_flag(102, 2, 2);
    abil_locked = 0;
    abil_reset();
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    end_combat_requested = 0;
    select_whole_party(false);
    if (!silent)
        presentation.play_sound(4, 255);
    presentation.peace_button_burst(6, 1000);
    world_option_word(35878) = 2;
    presentation.clear_hints();
}

// Ends combat instead when an end was requested; otherwise readies every valid character and
// builds the new order.
void start_new_round()
{
    if (end_combat_requested) {
        end_combat_mode(false);
        return;
    }
    add_string_to_log("Starting new round.", log_kind_highlight);
    std::fill(turn_order, turn_order + turn_order_size, no_entry);
    for (int i = 0; i < char_count; ++i) {
        if (!valid_char(i))
            continue;
        chars[i].round_move_done = 0;
        chars[i].noticed_this_round = 0;
        start_turn_action_points(i);
        make_creature_flee(i);
    }
    // A character is lost when it is not engaged and nearest_party_axis_distance exceeds 4096, or
    // when it is off the party's view, its target is gone, and game_rand() % 101 falls below 33.
    for (int i = 0; i < char_count; ++i) {
        if (!valid_char(i))
            continue;
        char_record& c = chars[i];
        bool lost = false;
        if (c.engaged == 0 && nearest_party_axis_distance(c.pos.x, c.pos.y) > 4096)
            lost = true;
        else if (!char_position_visible(i)) {
            const bool target_gone = !valid_char(c.target) ||
                                     (c.target < party_slot_count && !char_exists(c.target));
            if (target_gone && game_rand() % 101 < 33)
                lost = true;
        }
        // A lost character, or one with negative bonus points, has its statuses run and, while
        // combat is still the mode, a deduct_ap of 30000, so build_turn_order later skips it once
        // it has no points left.
        if (bonus_aps(c) < 0 || lost) {
            process_creature_turn_statuses(i);
            if (game_mode == game_mode_combat)
                deduct_ap(i, 30000);
        }
    }
    static int32_t initiative[char_count];
    // Level 10 and dexterity 15 give 10 / 2 + 15 = 20.
    for (int i = 0; i < char_count; ++i)
        initiative[i] = valid_char(i) ? chars[i].level / 2 + get_stat(chars[i], stat_dexterity) : absent;
    build_turn_order(initiative);
    object_walk_damage();
    // The tick wraps at 10000, and every 200th tick unused sheets are purged.
    world.current_tick = static_cast<uint16_t>((world.current_tick + 1) % 10000);
    if (world.current_tick % 200 == 0)
        presentation.purge_unused_sheets();
    // The zone's script state runs once per round when the zone has a script.
    if (zone_script != nullptr)
        run_zone_state();
    // The objects' scripts run by the rule of the real-time schedules: near
    // the party or flagged to always run, with the pending message cleared.
    for (int i = 0; i < zone_object_count; ++i)
        if (zone_objects[i].type >= 0 && zone_objects[i].pos.layer == world.current_layer)
            run_object_script_near_party(i);
    // The new round is scanned from its first entry.
    turn_index = 0;
}

// Resets the previous active character, then makes the next slot in turn_order with points the
// active one, starting new rounds when the order runs out.
void next_active_char()
{
    if (valid_char(combat_turn_char)) {
        char_record& a = chars[combat_turn_char];
        // A character in animation kind 5 with health below 1 keeps its animation; any other has
        // its action and animation reset.
        if (a.anim.kind != 5 || a.health >= 1) {
            a.action_kind = 0;
            set_anim(a.anim, 0, 1000, 0, 0, 120);
        }
    }
    combat_turn_char = -1;
    int chosen = -1;
    int rounds = 0;
    for (;;) {
        chosen = -1;
        // Each eligible slot is made active. Its statuses are processed if it has points, or its
        // points are refreshed if it has none and stands above -10000. The scan stops at the first
        // slot left with points and moves on when the statuses drained them.
        while (turn_index < turn_order_size) {
            const int s = turn_order[turn_index];
            if (s != no_entry && can_take_turn(s)) {
                char_record& c = chars[s];
                combat_turn_char = static_cast<int16_t>(s);
                last_active_char = static_cast<int16_t>(s);
                if (c.action_points >= 1)
                    process_creature_turn_statuses(s);
                else if (c.action_points > -10000)
                    start_turn_action_points(s);
                ++turn_index;
                abil_locked = 0;
                abil_reset();
                chosen = s;
                if (c.action_points > 0)
                    break;
            } else {
                ++turn_index;
            }
        }
        if (chosen >= 0 && chars[chosen].action_points > 0)
            break;
        // With no one left in the party the search stops, leaving whatever slot was last chosen.
        if (party_all_gone())
            return;
        // A party member without points stays active; combat_tick calls back here because it has
        // under 1 point.
        if (chosen >= 0 && chosen < party_slot_count)
            return;
        // The order is used up. A fourth new round within one search gives up with nobody active,
        // and so does a round that ends combat or lists nobody.
        if (turn_index >= turn_order_size) {
            if (++rounds > rounds_per_search) {
                combat_turn_char = -1;
                return;
            }
            start_new_round();
            if (game_mode != game_mode_combat)
                return;
            if (turn_order[0] == no_entry) {
                combat_turn_char = -1;
                return;
            }
        }
    }
    stall_counter = 0;
    combat_turn_word = 0;
    center_active_char();
    // A party slot outside the player's control runs do_attack, and a creature slot runs its
    // script turn; either way the player is not asked.
    if (!char_under_player_control(chosen)) {
        if (chosen >= party_slot_count)
            run_creature_script_turn(chosen);
        else
            do_attack(chosen);
        return;
    }
    // The player's character is announced, selected alone and given its attack mode for this turn.
    char_record& c = chars[chosen];
    add_formatted_to_log("Now active: ", c.name, ".", "", -1, "");
    presentation.float_text(chosen, "Active");
    clear_selection_list();
    selection_list[0] = static_cast<int16_t>(chosen);
    presentation.check_turn_hints(chosen);
    end_turn_asked = 0;
    c.turn_attack_mode = c.attack_mode;
}

// A party slot is always passed to center_view_on_char, which moves the view only when needed.
void center_active_char()
{
    const int c = combat_turn_char;
    if (!valid_char(c))
        return;
    if (c < party_slot_count) {
        center_view_on_char(c);
        return;
    }
    // A party member's summon is played like its owner, so its turn is
    // shown wherever it stands: beside its owner as much as far off, seen by
    // the party or not (the view moves only when it is off the screen).
    const char_record& ch = chars[c];
    if (ch.summon_counter >= 1 && ch.summon_owner >= 0 && ch.summon_owner < party_slot_count)
        center_view_on_char(c);
}

// True for any party slot, even one not under the player's control, and for other characters under
// it.
bool players_turn(int c)
{
    return (c >= 0 && c < party_slot_count) || char_under_player_control(c);
}

void center_view_on_char(int c)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    // Left alone while the character stands well inside the part of the
    // screen the world is seen in, and not half hidden under a panel: one
    // under the quick bar, the roster or the zone map is out of sight.
    const rect& s = ch->pos.screen_area;
    const rect& seen = visible_world_rect;
    const rect inner{static_cast<int16_t>(seen.top + 30), static_cast<int16_t>(seen.left + 30),
                     static_cast<int16_t>(seen.bottom - 30), static_cast<int16_t>(seen.right - 30)};
    // Covered means half or more of the figure's own area lies under one cover rect: a 40 by 60
    // figure (2400) with 1200 under a panel counts, and an empty figure never does.
    const auto covered = [&s] {
        const int32_t own = (s.right - s.left) * (s.bottom - s.top);
        for (const rect& p : world_cover_rects) {
            const rect under = clip_rect(s, p);
            if (2 * (under.right - under.left) * (under.bottom - under.top) >= own && own > 0)
                return true;
        }
        return false;
    };
    if (s.left >= inner.left && s.right <= inner.right && s.top >= inner.top && s.bottom <= inner.bottom &&
        !covered())
        return;
    // The character becomes the view origin, and pixels follow the isometric projection: x 1280
    // and y 640 give 640 * 15 / 64 = 150 and 1920 * 10 / 64 = 300.
    view_origin = world_point{ch->pos.x, ch->pos.y};
    view_pixel_x = (ch->pos.x - ch->pos.y) * 15 / 64;
    view_pixel_y = (ch->pos.x + ch->pos.y) * 10 / 64;
}

// True when no party slot holds a member in the party with health 0 or more and a creature type,
// so an empty party counts as gone.
bool party_all_gone()
{
    for (int i = 0; i < party_slot_count; ++i) {
        const char_record& c = chars[i];
        if (c.party_state == party_state_in_party && c.health >= 0 && char_creature_type(c) != nullptr)
            return false;
    }
    return true;
}

// One AI action for the active character, skipped while abil_locked is set or the game is busy.
// The idle count still grows, so a character idle for five steps has its turn ended.
void combat_ai_step()
{
    const int c = combat_turn_char;
    if (!valid_char(c))
        return;
    if (!abil_locked && !game_is_busy()) {
        if (c >= party_slot_count)
            run_creature_script_turn(c);
        else
            do_attack(c);
    }
    if (valid_char(c) && chars[c].anim.kind == 0 && ++stall_counter >= 5)
        end_char_turn(c);
}

// While an ability or anything animates, the active character with points is stepped only when it
// is outside the player's control or its action kind is 3, 4 or 11.
void combat_tick()
{
    const int active = combat_turn_char;
    if (abil_running || anything_animating()) {
        if (valid_char(active) && chars[active].action_points >= 1) {
            const uint16_t k = chars[active].action_kind;
            if (!char_under_player_control(active) || k == 3 || k == 4 || k == 11)
                combat_ai_step();
        }
        return;
    }
    // Once all is still, a missing or used-up active character gives way to the next, and a
    // creature's turn then starts in the same tick.
    if (!valid_char(active) || chars[active].action_points < 1)
        next_active_char();
    if (game_mode == game_mode_combat && valid_char(combat_turn_char) &&
        !char_under_player_control(combat_turn_char))
        combat_ai_step();
}

// True exactly when combat_tick would leave the active character to the player: nothing running,
// points left, and under the player's control.
bool combat_waits_for_player()
{
    const int active = combat_turn_char;
    return abil_running == 0 && !anything_animating() && valid_char(active) && chars[active].action_points >= 1 &&
           char_under_player_control(active);
}

bool game_is_busy()
{
    if (modal_up())
        return false;
    return abil_running != 0 || anything_animating();
}

// With seen_only, a creature's animation counts only when the party sees it; party slots count
// whether seen or not.
static bool chars_animating(bool seen_only)
{
    for (int i = 0; i < char_count; ++i) {
        if (!valid_char(i) || chars[i].anim.kind == 0)
            continue;
        if (!seen_only || i < party_slot_count || char_position_visible(i))
            return true;
    }
    return false;
}

bool anything_animating()
{
    return chars_animating(false) || projectile_in_flight() || effect_running(false);
}

// Like anything_animating, but it ignores unseen creatures and reports nothing while a modal
// screen is up.
bool visible_activity_pending()
{
    if (modal_up())
        return false;
    return chars_animating(true) || projectile_in_flight() || effect_running(false);
}

// On screen, with its world rectangle's centre in sight of a party viewer.
bool char_position_visible(int c)
{
    const char_record* ch = char_at(c);
    return ch != nullptr && !screen_rect_empty(ch->pos.screen_area) && rect_seen_by_party(false, ch->pos.world_area);
}

namespace {

// Whether a viewer of the party has a clear sight line (as `blocked` tells)
// to the rectangle's centre or, with corners, to one of its four corners.
template <class Blocked>
bool seen_by_party(bool corners, const world_rect& r, Blocked blocked)
{
    const world_point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Corners are taken one unit inside the rectangle so the sight line ends within it.
    const world_point ends[4] = {{r.left + 1, r.top + 1},
                                 {r.right - 1, r.top + 1},
                                 {r.left + 1, r.bottom - 1},
                                 {r.right - 1, r.bottom - 1}};
    for (int i = 0; i < char_count; ++i) {
        // Viewers are the party slots and the creatures under the player's control.
        if (!valid_char(i) || (i >= party_slot_count && !char_under_player_control(i)))
            continue;
        const world_point from = char_centre(i);
        if (!blocked(from, centre))
            return true;
        if (corners)
            for (const world_point& e : ends)
                if (!blocked(from, e))
                    return true;
    }
    return false;
}

} // namespace

// Sight lines are tested by segment_blocked with line_sight.
bool rect_seen_by_party(bool corners, const world_rect& r)
{
    return seen_by_party(corners, r, [](const world_point& a, const world_point& b) {
        return segment_blocked(0, line_sight, 0, 0, a.x, a.y, b.x, b.y);
    });
}

// Negative rectangles fail. The centre, summed in 64 bits, is taken in cells of 256 units, so left
// 512 and right 768 give 640, cell 2. Its tile_visibility must be above 0 before the sight line is
// tested.
bool figure_seen_by_party(const map_position& p)
{
    const world_rect& r = p.world_area;
    if (r.left < 0 || r.top < 0)
        return false;
    const int64_t cx = (static_cast<int64_t>(r.left) + r.right) / 2 / 256;
    const int64_t cy = (static_cast<int64_t>(r.top) + r.bottom) / 2 / 256;
    return cx < zone_cells && cy < zone_cells && tile_visibility(static_cast<int>(cx), static_cast<int>(cy)) > 0 &&
           rect_seen_by_party(false, r);
}

// Same viewers and points, each line tested by sight_blocked_past with own.
bool rect_seen_by_party_past(bool corners, const world_rect& r, const world_rect& own)
{
    return seen_by_party(corners, r, [&own](const world_point& a, const world_point& b) {
        return sight_blocked_past(own, a.x, a.y, b.x, b.y);
    });
}

// fast_dist from c's centre to the nearest party member in play; far_from_party when c is missing,
// its world rectangle is empty, or no member is in play.
int32_t nearest_party_distance(int c)
{
    const char_record* ch = char_at(c);
    if (ch == nullptr || ch->pos.world_area.right <= ch->pos.world_area.left)
        return far_from_party;
    const world_point me = char_centre(c);
    int32_t best = far_from_party;
    for (int i = 0; i < party_slot_count; ++i) {
        if (!char_in_play(i))
            continue;
        const world_point p = char_centre(i);
        best = std::min(best, fast_dist(me.x, me.y, p.x, p.y));
    }
    return best;
}

// The 128-unit tile holding the point: x 300 and y 130 give left 256, top 128, right 384 and
// bottom 256.
world_rect tile_rect_of(int32_t x, int32_t y)
{
    const int32_t left = x / 128 * 128, top = y / 128 * 128;
    return world_rect{top, left, top + 128, left + 128};
}

// Reads the cell grid at x * grid_cells + y. Side 0 tests the near-hostile mark and side 2 the
// near-friendly mark; any other side, or a cell off the grid, gives false.
bool cell_flag_test(int side, int32_t cx, int32_t cy)
{
    if (cx < 0 || cy < 0 || cx >= grid_cells || cy >= grid_cells)
        return false;
    const uint8_t mark = cell_grid[cx * grid_cells + cy];
    if (side == 0)
        return (mark & grid_near_hostile) != 0;
    if (side == 2)
        return (mark & grid_near_friendly) != 0;
    return false;
}

// Larger axis difference in 128-unit cells: centres (300, 100) and (700, 500) lie in cells (2, 0)
// and (5, 3), 3 apart.
int cell_distance_between(int a, int b)
{
    const world_point pa = char_centre(a), pb = char_centre(b);
    return std::max(std::abs(pa.x / 128 - pb.x / 128), std::abs(pa.y / 128 - pb.y / 128));
}

// The same cell coordinates, measured by fast_dist instead of the larger axis difference.
int char_distance(int a, int b)
{
    const world_point pa = char_centre(a), pb = char_centre(b);
    return fast_dist(pa.x / 128, pa.y / 128, pb.x / 128, pb.y / 128);
}

// Foes of c in the eight cells around (cx, cy). Those afraid, silenced, charmed or dazed, or with
// on-hit kind 24, are left out, as is anything in the cell itself.
int count_hostile_flankers(int c, int32_t cx, int32_t cy)
{
    int n = 0;
    for (int i = 0; i < char_count; ++i) {
        if (i == c || !char_in_play(i) || !are_hostile(i, c))
            continue;
        const char_record& o = chars[i];
        if (o.status[status_fear] > 0 || o.status[status_silenced] > 0 || o.status[status_charmed] > 0 || o.status[status_dazed] > 0 || o.on_hit_kind == 24)
            continue;
        const world_point p = char_centre(i);
        const int32_t dx = p.x / 128 - cx, dy = p.y / 128 - cy;
        if ((dx != 0 || dy != 0) && std::abs(dx) <= 1 && std::abs(dy) <= 1)
            ++n;
    }
    return n;
}

void snapshot_turn_order()
{
    combat_block b{};
    b.started_by_player = static_cast<int8_t>(combat_started_by_player);
    b.turn_index = turn_index;
    std::copy(turn_order, turn_order + turn_order_size, b.turn_order);
    b.last_active_char = last_active_char;
    b.combat_turn_char = combat_turn_char;
    b.stall_counter = stall_counter;
    b.end_request = static_cast<int8_t>(end_combat_requested);
    b.third_word = combat_turn_word;
    saved_combat_block = b;
}

// Reads the saved block back within bounds: turn_index at most the order size, order entries out
// of range become no_entry, slots out of range become -1, and flags become 0 or 1.
void restore_turn_order()
{
    const combat_block& b = saved_combat_block;
    auto slot_or_none = [](int16_t s) { return static_cast<int16_t>(s >= 0 && s < char_count ? s : -1); };
    combat_started_by_player = b.started_by_player != 0 ? 1 : 0;
    turn_index = std::min<uint16_t>(b.turn_index, turn_order_size);
    for (int i = 0; i < turn_order_size; ++i)
        turn_order[i] = b.turn_order[i] < char_count ? b.turn_order[i] : no_entry;
    last_active_char = slot_or_none(b.last_active_char);
    combat_turn_char = slot_or_none(b.combat_turn_char);
    stall_counter = b.stall_counter;
    end_combat_requested = b.end_request != 0 ? 1 : 0;
    combat_turn_word = b.third_word;
}

// Adds amount to a's aggro toward b, ignoring neutral, inactive or untyped characters. An existing
// entry changes within 0..1000; otherwise the first free place takes it; otherwise a positive
// amount replaces the lowest value only when larger, so values 200, 50 and 300 with amount 60 put
// b second at 60.
void change_aggro(int a, int amount, int b)
{
    if (a < 0 || a >= char_count || b < 0 || b >= char_count)
        return;
    char_record& ca = chars[a];
    const char_record& cb = chars[b];
    if (!creature_is_active(ca) || !creature_is_active(cb) || char_creature_type(ca) == nullptr ||
        char_creature_type(cb) == nullptr || ca.attitude == 4 || cb.attitude == 4)
        return;
    for (int k = 0; k < char_aggro_count; ++k)
        if (ca.aggro_targets[k] == b) {
            ca.aggro_values[k] = clamp_aggro(static_cast<int32_t>(ca.aggro_values[k]) + amount);
            return;
        }
    for (int k = 0; k < char_aggro_count; ++k) {
        const int t = ca.aggro_targets[k];
        if (t == no_entry || t >= char_count || !creature_is_active(chars[t])) {
            ca.aggro_targets[k] = static_cast<uint16_t>(b);
            ca.aggro_values[k] = clamp_aggro(amount);
            return;
        }
    }
    if (amount < 1)
        return;
    int lowest = 0;
    for (int k = 1; k < char_aggro_count; ++k)
        if (ca.aggro_values[k] < ca.aggro_values[lowest])
            lowest = k;
    if (ca.aggro_values[lowest] < amount) {
        ca.aggro_targets[lowest] = static_cast<uint16_t>(b);
        ca.aggro_values[lowest] = clamp_aggro(amount);
    }
}

// Drops the entries whose targets are gone, untyped or no longer hostile to a.
void clear_aggro(int a)
{
    char_record* ca = char_at(a);
    if (ca == nullptr)
        return;
    for (int k = 0; k < char_aggro_count; ++k) {
        const int t = ca->aggro_targets[k];
        if (t == no_entry)
            continue;
        if (t >= char_count || !creature_is_active(chars[t]) || char_creature_type(chars[t]) == nullptr ||
            !are_hostile(t, a)) {
            ca->aggro_targets[k] = no_entry;
            ca->aggro_values[k] = 0;
        }
    }
}

// Each in-play foe of src within range cells (range * 128 units by fast_dist) gains amount aggro
// toward src; with sight, only when that foe can see src.
void spread_aggro(int src, int range, int amount, bool sight)
{
    if (!char_in_play(src))
        return;
    const world_point s = char_centre(src);
    for (int i = 0; i < char_count; ++i) {
        if (i == src || !char_in_play(i) || !are_hostile(i, src))
            continue;
        const world_point p = char_centre(i);
        if (fast_dist(s.x, s.y, p.x, p.y) > range * 128)
            continue;
        if (sight && !can_see_char(i, src))
            continue;
        change_aggro(i, amount, src);
    }
}

// a gains aggro toward each foe it can see under 5 cells away by char_distance: 4 - d plus a
// get_ran roll, so a foe 1 cell off adds 3 plus the roll.
void aggro_update(int a)
{
    if (!char_in_play(a))
        return;
    for (int i = 0; i < char_count; ++i) {
        if (i == a || !char_in_play(i) || !are_hostile(i, a))
            continue;
        const int d = char_distance(a, i);
        if (d >= 5 || !can_see_char(a, i))
            continue;
        change_aggro(a, 4 - d + get_ran(1, 0, 4), i);
    }
}

// -1 when either character is missing or inactive, or when b has no entry.
int get_aggro(int a, int b)
{
    const char_record* ca = char_at(a);
    const char_record* cb = char_at(b);
    if (ca == nullptr || cb == nullptr || !creature_is_active(*ca) || !creature_is_active(*cb))
        return -1;
    for (int k = 0; k < char_aggro_count; ++k)
        if (ca->aggro_targets[k] == b)
            return ca->aggro_values[k];
    return -1;
}

// Target of the highest entry that is in play within range cells by cell_distance_between; the
// first wins ties, and -1 comes back when none qualifies.
int aggro_best_target(int a, int range)
{
    const char_record* ca = char_at(a);
    if (ca == nullptr)
        return -1;
    int best = -1, best_value = -1;
    for (int k = 0; k < char_aggro_count; ++k) {
        const int t = ca->aggro_targets[k];
        if (t >= char_count || !char_in_play(t) || cell_distance_between(a, t) > range)
            continue;
        if (ca->aggro_values[k] > best_value) {
            best = t;
            best_value = ca->aggro_values[k];
        }
    }
    return best;
}

// The first request asks for confirmation unless the settings turn that off. The next one deducts
// 32000 points from the active character, and combat_tick moves on once it has under 1 point.
void confirm_end_turn()
{
    if (end_turn_asked == 0 && settings.no_end_turn_confirm == 0) {
        end_turn_asked = 1;
        show_notice("Are you sure you want to end this character's turn? (Select again to end turn.)",
                    log_kind_normal);
        return;
    }
    if (game_mode == game_mode_combat && valid_char(combat_turn_char))
        deduct_ap(combat_turn_char, 32000);
}
