/*
 * Decides what computer-controlled creatures do: it finds foes and others by distance and sight,
 * builds the alertness a creature needs before it notices a foe, handles fear and fleeing, settles
 * fights the party cannot see with a roll, and chooses and launches attacks. do_attack runs a turn
 * in phases. attack_turn_in_combat handles fear, a missing target, unseen fights and starting
 * combat; attack_move spends the round's move closing in or backing off. choose_attack picks an
 * ability slot, judging each with ability_worth_using, and launch_attack sets up and locks the
 * ability engine. The distance searches share nearest_pick, which counts distance in 256-unit
 * tiles.
 */
#include "world/creature_ai.h"

#include <algorithm>

#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/damage.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/status_effects.h"

namespace {

// Turns of fear status that make_creature_flee gives.
constexpr int fear_turns = 3;

bool in_combat() { return game_mode == game_mode_combat; }

bool charmed(const char_record& c) { return c.status[status_charmed] > 0; }

const ability_type* ability_at(int ability)
{
    // Null for any id outside the table, including a negative one, which callers treat as an empty
    // slot.
    return ability >= 0 && ability < ability_type_count ? &ability_types[ability] : nullptr;
}

// A special: ability type 23, or below 10 but not the basic attacks.
bool is_special(const ability_type* a)
{
    return a != nullptr && (a->ab_abil_type == 23 || (a->ab_abil_type >= 2 && a->ab_abil_type < 10));
}

// The shared rule of the searches: tiles of fast_dist; a candidate wins
// when there is no best, it is nearer in tiles, or within 63 units.
struct nearest_pick {
    int best = -1;
    int32_t tiles = 0;
    void offer(int c, int32_t d)
    {
        // Example: candidates at 600 and then 530 units both give 2 tiles, so the first stays. A
        // later one at 40 units replaces any best, because d <= 63 always wins.
        const int32_t t = d / 256;
        if (best < 0 || t < tiles || d <= 63) {
            best = c;
            tiles = t;
        }
    }
};

// Action kinds 1 to 10 count as moving; fear_turn uses this to see whether a flee or wander step
// started.
bool moving(const char_record& c) { return c.action_kind >= 1 && c.action_kind <= 10; }

// Adjacent means a cell distance of at most 1, diagonals included, since cell_distance_between
// takes the larger of the two differences.
bool next_to_a_foe(int c)
{
    for (int i = 0; i < char_count; ++i)
        if (i != c && char_in_play(i) && are_hostile(i, c) && cell_distance_between(c, i) <= 1)
            return true;
    return false;
}

// Among the foes c sees within `steps` cells, the one it holds the highest
// aggro toward (the first found among equals; none in its table: -1).
int best_aggro_foe(int c, int steps)
{
    int best = -1, best_value = -1;
    for (int i = 0; i < char_count; ++i) {
        if (i == c || !char_in_play(i) || !are_hostile(i, c) || cell_distance_between(c, i) > steps)
            continue;
        // Adjacent foes need no sight test; farther ones must be seen by c.
        if (steps > 1 && !can_see_char(c, i))
            continue;
        // best_value starts at -1, so a foe whose aggro reads 0 can still be chosen.
        const int v = get_aggro(c, i);
        if (v > best_value) {
            best = i;
            best_value = v;
        }
    }
    return best;
}

bool aim_at_spot_clear_of_foes(int c, world_point* aim_point)
{
    const char_record& ch = chars[c];
    const world_point me = char_centre(c);
    // The search size is the character's width, at least 64 units.
    const int32_t size = std::max<int32_t>(ch.pos.world_area.right - ch.pos.world_area.left, 64);
    // Two random spots near c's centre are tried. The first whose 128-unit combat cell has no
    // hostile flankers becomes the aim point.
    for (int attempt = 0; attempt < 2; ++attempt) {
        world_point spot{};
        if (!random_spot_near(5, 5, size, spot, me.x, me.y, 0, 0))
            continue;
        if (count_hostile_flankers(c, spot.x / 128, spot.y / 128) == 0) {
            *aim_point = spot;
            return true;
        }
    }
    return false;
}

} // namespace

// want selects hostile only (1), non-hostile only (0) or both (any other value). wounded 1 keeps
// only characters below full health, 2 only those below half. A negative range skips the distance
// test.
int look_for_foes(int c, int range, int want, int wounded, int32_t* out_tiles)
{
    char_record* me = char_at(c);
    if (me == nullptr)
        return -1;
    nearest_pick pick;
    const world_point mc = char_centre(c);
    for (int i = 0; i < char_count; ++i) {
        if (i == c || !char_in_play(i))
            continue;
        const char_record& o = chars[i];
        const world_point oc = char_centre(i);
        if (range >= 0) {
            if (in_combat()) {
                // In combat the range is compared with path steps, doubled: range 5 allows up to
                // 10 steps, and a negative step count (no path) is skipped. Exploring uses
                // straight distance against range tiles of 256.
                const int steps = combat_path_steps(c, i);
                if (steps < 0 || steps > 2 * range)
                    continue;
            } else if (dist(mc.x, mc.y, oc.x, oc.y) > range * 256) {
                continue;
            }
        }
        const bool hostile = are_hostile(i, c);
        if ((want == 1 && !hostile) || (want == 0 && hostile))
            continue;
        if ((wounded == 1 && o.health >= o.max_health) || (wounded == 2 && o.health >= o.max_health / 2))
            continue;
        if (!can_see_char(c, i))
            continue;
        pick.offer(i, fast_dist(mc.x, mc.y, oc.x, oc.y));
    }
    if (out_tiles != nullptr)
        *out_tiles = pick.best >= 0 ? pick.tiles : 0;
    // Alertness is only tracked for a non-party creature looking for hostiles without a target in
    // play. Every other call returns the nearest pick at once.
    if (want != 1 || c < party_slot_count || char_in_play(me->target))
        return pick.best;

    // No foe seen: alertness drops by 2, not below 0. A creature with alertness 1 or 2 and
    // aggression below 9 that the party sees logs that it calms down.
    if (pick.best < 0) {
        if (me->alertness > 0) {
            if (me->alertness < 3 && me->aggression < 9 && rect_seen_by_party(false, me->pos.world_area))
                add_formatted_to_log(me->name, " calms down.", "", "", -1, "");
            me->alertness = static_cast<int16_t>(std::max(me->alertness - 2, 0));
        }
        return -1;
    }
    // aggression acts as the reach in tiles. A foe at or beyond it is returned at once, as is any
    // foe when alertness is already above 7.
    const int32_t reach = me->aggression, d = pick.tiles;
    if (d >= reach)
        return pick.best;
    if (me->alertness > 7)
        return pick.best;
    // Example outside combat: aggression 6, a foe 2 tiles away and alertness 0 give rise = 4 +
    // min(3, 2) = 6, so alertness becomes 6 with no notice yet. The next call adds 6 again,
    // reaching 12, which is above 8, so the foe is returned.
    int32_t rise = reach - d;
    if (d < 4)
        rise += std::min<int32_t>(reach / 2, 2);
    // In combat the rise is applied only while noticed_this_round is 0, and it is doubled: the
    // example above reaches 12 in one go.
    if (in_combat()) {
        if (me->noticed_this_round != 0)
            return -1;
        me->noticed_this_round = 1;
        rise *= 2;
    }
    const int16_t before = me->alertness;
    me->alertness = static_cast<int16_t>(std::clamp<int32_t>(before + rise, 0, 14));
    if (me->alertness > 8) {
        if (pick.best < party_slot_count)
            add_formatted_to_log(me->name, " sees you!", "", "", -1, "");
        return pick.best;
    }
    // Only a first rise from 0, for a creature with aggression below 9 and attitude above 9,
    // floats the question mark and logs the suspicion. The call returns -1 until alertness passes
    // 8.
    if (reach < 9 && before == 0 && me->attitude > 9) {
        presentation.float_text(c, "?");
        add_formatted_to_log(me->name, " starts to look suspicious.", "", "", -1, "");
    }
    return -1;
}

int nearest_visible_foe(int c, int32_t* out_tiles)
{
    if (char_at(c) == nullptr)
        return -1;
    nearest_pick pick;
    const world_point mc = char_centre(c);
    for (int i = 0; i < char_count; ++i) {
        if (i == c || !char_in_play(i) || !are_hostile(i, c))
            continue;
        const world_point oc = char_centre(i);
        if (in_combat()) {
            const int steps = combat_path_steps(c, i);
            // Fixed reach: 16 path steps in combat, or 2048 units (8 tiles of 256) when exploring.
            if (steps < 0 || steps > 16)
                continue;
        } else if (dist(mc.x, mc.y, oc.x, oc.y) > 2048) {
            continue;
        }
        if (!can_see_char(c, i))
            continue;
        pick.offer(i, fast_dist(mc.x, mc.y, oc.x, oc.y));
    }
    if (out_tiles != nullptr)
        *out_tiles = pick.best >= 0 ? pick.tiles : 0;
    return pick.best;
}

int get_nearest_char(int c, int range, int kind)
{
    if (!char_in_play(c))
        return -1;
    nearest_pick pick;
    const world_point mc = char_centre(c);
    for (int i = 0; i < char_count; ++i) {
        if (i == c || !char_in_play(i))
            continue;
        const char_record& o = chars[i];
        // kind 0 matches anyone, 1 attitude below 4, 2 attitude above 9, 3 non-hostile, 4 hostile,
        // 5 a party slot; any other kind matches no one.
        const bool fits = kind == 0 || (kind == 1 && o.attitude < 4) || (kind == 2 && o.attitude > 9) ||
                          (kind == 3 && !are_hostile(i, c)) || (kind == 4 && are_hostile(i, c)) ||
                          (kind == 5 && i < party_slot_count);
        if (!fits)
            continue;
        const world_point oc = char_centre(i);
        const int32_t d = fast_dist(mc.x, mc.y, oc.x, oc.y);
        // range is in 256-unit tiles with 64 units of slack. Sight is a straight segment test
        // against line_sight blockers instead of can_see_char.
        if (range >= 0 && d > range * 256 + 64)
            continue;
        if (segment_blocked(0, line_sight, 0, 0, mc.x, mc.y, oc.x, oc.y))
            continue;
        pick.offer(i, d);
    }
    return pick.best;
}

void make_creature_flee(int c)
{
    // Party slots and slots outside the table never flee. Neither do absent creatures, creatures
    // with walk speed below 1, or those with courage 100 and up.
    if (c < party_slot_count || c >= char_count)
        return;
    char_record& ch = chars[c];
    if (!creature_is_present(ch) || ch.walk_speed < 1 || ch.courage > 99)
        return;
    // k is the resistance: courage 40 with boost level 2 gives 70, so every fleeing roll must come
    // out above 70.
    const int32_t k = ch.courage + 15 * ch.boost_level;
    const int32_t h = ch.health, m = ch.max_health;
    bool flees = false;
    // Between a quarter and half health, two rolls must pass, the first at or below 29 and the
    // second above k. Below a quarter, one roll above k is enough. Above half health, only the
    // courage-0 rule can trigger a flight.
    if (h < m / 2 && h >= m / 4) {
        if (get_ran(1, 0, 100) <= 29 && get_ran(1, 0, 100) > k)
            flees = true;
    } else if (h < m / 4) {
        if (get_ran(1, 0, 100) > k)
            flees = true;
    }
    // A creature with courage 0 flees whenever its target is in play, whatever its health.
    if (!flees && char_in_play(ch.target) && ch.courage == 0)
        flees = true;
    if (!flees)
        return;
    add_formatted_to_log(ch.name, " flees in terror!", "", "", -1, "");
    set_char_status(c, status_fear, fear_turns, true, true);
    // Positive courage rises by 20, capped at 100; once it reaches 100, the check at the top stops
    // further fleeing.
    if (ch.courage > 0)
        ch.courage = static_cast<int16_t>(std::min(ch.courage + 20, 100));
}

bool flee_char(int c, int thing, int n, bool stay)
{
    char_record* ch = char_at(c);
    if (ch == nullptr || !char_in_play(thing))
        return false;
    const world_point me = char_centre(c), from = char_centre(thing);
    // If c stands on the thing's centre, there is no direction to flee along.
    if (me.x == from.x && me.y == from.y)
        return false;
    auto try_point = [&](world_point p) {
        // Each point is floored to a 128-unit cell corner. It must lie in the zone and be
        // reachable by a clear sight line from c, and only then is a move started.
        p.x -= p.x % 128;
        p.y -= p.y % 128;
        if (!point_in_zone_bounds(p.x, p.y) || segment_blocked(0, line_sight, 0, 0, me.x, me.y, p.x, p.y))
            return false;
        return start_creature_move_to(c, false, 2, true, -1, p.x, p.y);
    };
    // Distances go from n cells down to 1. Each distance tries the straight point, then one
    // shifted to a random side by k/4 cells (at least 1): for k = 10 that is 256 units across.
    for (int k = n; k >= 1; --k) {
        if (try_point(project_point(k * 128, 0, from.x, from.y, me.x, me.y)))
            return true;
        const int side = game_rand() % 2 == 0 ? -1 : 1;
        const int32_t across = side * std::max(k / 4, 1) * 128;
        if (try_point(project_point(k * 128, across, from.x, from.y, me.x, me.y)))
            return true;
    }
    // stay forbids the fallback of five random spots within n cells.
    if (stay)
        return false;
    const int32_t size = std::max<int32_t>(ch->pos.world_area.right - ch->pos.world_area.left, 64);
    for (int attempt = 0; attempt < 5; ++attempt) {
        world_point spot{};
        if (random_spot_near(1, std::max(n, 1), size, spot, me.x, me.y, 0, 0) &&
            start_creature_move_to(c, false, 2, true, -1, spot.x, spot.y))
            return true;
    }
    return false;
}

void fear_turn(int c)
{
    char_record* ch = char_at(c);
    if (ch == nullptr)
        return;
    int32_t tiles = 0;
    const int foe = nearest_visible_foe(c, &tiles);
    // Only a party member it sees makes it flee, trying 10, then 3, then 1 cells. If all fail and
    // the foe is under 4 tiles away, it wanders a step instead.
    if (foe >= 0 && foe < party_slot_count) {
        const bool fled = flee_char(c, foe, 10, true) || flee_char(c, foe, 3, true) || flee_char(c, foe, 1, true);
        if (!fled && tiles < 4)
            wander_step(c);
    }
    // Any creature not left moving logs the paralysis and ends its turn, including when no party
    // foe was seen.
    if (!moving(*ch)) {
        add_formatted_to_log(ch->name, " is paralyzed with fear.", "", "", -1, "");
        end_char_turn(c);
    }
}

void settle_unseen_fight(int attacker, int target)
{
    char_record* a = char_at(attacker);
    if (a == nullptr)
        return;
    // In combat the whole fight costs 9000 action points.
    if (in_combat())
        deduct_ap(attacker, 9000);
    if (!char_in_play(target))
        return;
    char_record& t = chars[target];
    const int32_t lv_a = a->level, lv_t = t.level, bonus = a->fight_bonus;
    // Example: level 5 against level 4 with bonus 0 gives chance (5-4+0+15)*5 = 80, a hit when
    // game_rand()%101 is below 80. The dice value is 0 + max(5 - 3 + 4, 5) = 6, capped at 1000.
    const int32_t chance = (lv_a - lv_t + bonus + 15) * 5;
    const bool hit = game_rand() % 101 < chance;
    const int32_t dice = bonus + std::max<int32_t>(lv_a - 3 * lv_t / 4 + 4, 5);
    int32_t damage = get_ran(static_cast<int16_t>(std::min<int32_t>(dice, 1000)), 1, 10);
    if (a->boost_level > 0)
        damage += get_ran(static_cast<int16_t>(std::min(5 * a->boost_level, 1000)), 1, 10);
    // who_shot_me and engaged are set on a miss too.
    t.who_shot_me = static_cast<int16_t>(attacker);
    t.engaged = 1;
    if (hit)
        damage_char(target, damage, 0, false);
}

bool ability_worth_using(int c, int ability, int* aim_char, world_point* aim_point)
{
    *aim_char = -1;
    *aim_point = world_point{-1, -1};
    const ability_type* a = ability_at(ability);
    char_record* ch = char_at(c);
    if (a == nullptr || ch == nullptr)
        return false;
    const int target = ch->target;
    const bool target_ok = char_in_play(target);
    // Ability type 2 is never used on a target at cell distance 1 or less.
    if (a->ab_abil_type == 2 && target_ok && cell_distance_between(c, target) <= 1)
        return false;
    const int range = a->ab_range;
    int p = 100;
    // With no target in play, the target's statuses read 0, so the status checks below pass.
    auto status_of = [&](int s) { return target_ok ? chars[target].status[s] : int16_t{0}; };
    // Each when-use case either decides at once or sets p (100 unless changed) for the roll at the
    // end.
    switch (a->ab_when_use) {
    case 0: return true;
    case 1:
        if (ch->health > ch->max_health / 2)
            return false;
        *aim_char = c;
        break;
    case 2: {
        // Each non-hostile in range below two thirds of its health counts. The first becomes the
        // aim, each later one replaces it on a roll under 40, and p is 25 per ally.
        int count = 0;
        for (int i = 0; i < char_count; ++i) {
            if (!char_in_play(i) || are_hostile(i, c) || chars[i].health >= chars[i].max_health * 2 / 3)
                continue;
            if (!target_in_range(c, i, 0, true, range))
                continue;
            if (count == 0 || get_ran(1, 0, 100) < 40)
                *aim_char = i;
            ++count;
        }
        if (count == 0)
            return false;
        p = 25 * count;
        break;
    }
    case 3: {
        // p is 25 per hostile in range; with none, p is 0 and only a roll of 0 passes.
        int count = 0;
        for (int i = 0; i < char_count; ++i)
            if (i != c && char_in_play(i) && are_hostile(i, c) && target_in_range(c, i, 1, true, range))
                ++count;
        p = 25 * count;
        break;
    }
    case 4: {
        // This needs hostile flankers round c's own cell and a nearby spot free of them to aim at.
        const world_point me = char_centre(c);
        const int foes = count_hostile_flankers(c, me.x / 128, me.y / 128);
        if (foes == 0 || !aim_at_spot_clear_of_foes(c, aim_point))
            return false;
        p = 25 * foes;
        break;
    }
    case 5:
        // The first own summon in range below half health is aimed at, with no roll.
        for (int i = 0; i < char_count; ++i) {
            const char_record& o = chars[i];
            if (i != c && char_in_play(i) && o.summon_counter > 0 && o.summon_owner == c &&
                o.health < o.max_health / 2 && target_in_range(c, i, 0, false, range)) {
                *aim_char = i;
                return true;
            }
        }
        return false;
    case 6:
        if (target_ok && cell_distance_between(c, target) < 3)
            return false;
        break;
    case 7: {
        // Each non-hostile in range that is not hasted, or is sluggish, is taken on a roll under
        // 50. The loop stops at the first one taken.
        for (int i = 0; i < char_count && *aim_char < 0; ++i) {
            if (!char_in_play(i) || are_hostile(i, c) || !target_in_range(c, i, 0, true, range))
                continue;
            if ((chars[i].status[status_hasted] <= 0 || chars[i].status[status_sluggish] > 0) && get_ran(1, 0, 100) < 50)
                *aim_char = i;
        }
        if (*aim_char < 0)
            return false;
        break;
    }
    case 8:
        if (!target_ok || !are_hostile(target, c) || charmed(chars[target]))
            return false;
        break;
    case 9: return false;
    case 10:
        // Decides with no roll: true when c has any of these four statuses.
        return ch->status[status_acid_burn] > 0 || ch->status[status_dissolving] > 0 || ch->status[status_ensnared] > 0 || ch->status[status_held] > 0;
    case 11:
        if (status_of(status_cursed) > 0 || status_of(status_blessed) > 0)
            return false;
        break;
    case 12: break;
    case 13:
        if (status_of(status_sluggish) > 0 || status_of(status_hasted) > 0)
            return false;
        break;
    case 14:
        if (status_of(status_watchful) > 0)
            return false;
        break;
    case 15:
        // Summoning is skipped while c already has a summon or is charmed or silenced.
        if (find_summon_of(c) >= 0 || ch->status[status_charmed] > 0 || ch->status[status_silenced] > 0)
            return false;
        break;
    case 16:
        if (status_of(status_fear) > 0)
            return false;
        break;
    default: break;
    }
    // Example: p 100 always passes; one wounded ally gives p 25, so 26 of the 101 results pass.
    return game_rand() % 101 <= p;
}

namespace {

// The first phase of an attack: a creature in fear flees instead; one with
// no target in play looks for a foe; two creatures fighting where the party
// sees neither settle it unseen; outside combat a creature the party can see
// starts combat, any other walks up to its target. True when the turn goes
// on as a combat turn.
bool attack_turn_in_combat(int c, char_record& ch)
{
    if (ch.status[status_fear] > 0) {
        fear_turn(c);
        return false;
    }
    if (!char_in_play(ch.target)) {
        int32_t tiles = 0;
        // Searches with no range for hostiles only. look_for_foes may return -1 while alertness
        // builds, which ends this attempt.
        ch.target = static_cast<int16_t>(look_for_foes(c, -1, 1, 0, &tiles));
        if (ch.target < 0)
            return false;
    }
    const int target = ch.target;
    // Two non-party fighters standing on tiles the party cannot see fight by a roll instead of
    // through the ability engine.
    if (c >= party_slot_count && target >= party_slot_count) {
        const char_record& t = chars[target];
        if (tile_visibility(ch.pos.cell_x, ch.pos.cell_y) == 0 && tile_visibility(t.pos.cell_x, t.pos.cell_y) == 0) {
            chars[target].engaged = 1;
            settle_unseen_fight(c, target);
            return false;
        }
    }
    if (!in_combat()) {
        // Combat starts, not by the player, when the creature's tile is visible and a party member
        // is within 2048 units.
        if (tile_visibility(ch.pos.cell_x, ch.pos.cell_y) > 0 && nearest_party_distance(c) <= 2048) {
            start_combat(false);
            return false;
        }
        // If the creature fails to move next to its target, the target is dropped and the action
        // cleared.
        if (!move_next_to_target(c, target)) {
            ch.target = -1;
            char_clear_action(c);
        }
        return false;
    }
    return true;
}

// The second phase, a combat move while the round's move is unused: a
// target out of sight is traded for a better one or approached; a creature
// that keeps its distance backs off; a plain fighter without a special
// ability ready closes in. True when the move took the turn.
bool attack_move(int c, char_record& ch, int& target, bool has_special)
{
    // A move needs at least 2000 action points and the round's move unused; points counts whole
    // thousands.
    if (ch.action_points < 2000 || ch.round_move_done != 0)
        return false;
    const bool beside_foe = next_to_a_foe(c);
    const int points = ch.action_points / 1000;
    if (!can_see_char(c, target)) {
        // An unseen target is swapped for the best aggro target within 1 cell when a foe is
        // adjacent, else within 10 cells.
        const int other = aggro_best_target(c, beside_foe ? 1 : 10);
        if (other >= 0)
            ch.target = static_cast<int16_t>(target = other);
    }
    if (!can_see_char(c, target)) {
        // Still unseen: approach within points-1, else with no limit (30000); if both fail, 30000
        // points are deducted. Either way the move takes the turn.
        if (approach_within_reach(c, target, true, points - 1, 5) || approach_within_reach(c, target, true, 30000, 5))
            return true;
        deduct_ap(c, 30000);
        return true;
    }
    // strategy % 10 of 1 keeps 4 cells away, 2 keeps 8. Example: keep 2 at 3 cells with 4 points
    // gives missing = min(5, 3) = 3, then tries 1 and 1.
    const int keep = ch.strategy % 10;
    if (keep == 1 || keep == 2) {
        const int want = 4 * keep, now = cell_distance_between(c, target);
        if (now < want) {
            const int missing = std::min(want - now, std::max(points - 1, 1));
            return flee_char(c, target, missing, true) || flee_char(c, target, std::max(missing / 2, 1), true) ||
                   flee_char(c, target, 1, true);
        }
    } else if (keep == 0 && !has_special) {
        int goal = -1;
        bool moved = false;
        if (!beside_foe) {
            goal = aggro_best_target(c, points);
            if (goal < 0) {
                int32_t tiles = 0;
                goal = look_for_foes(c, -1, 1, 0, &tiles);
            }
            moved = goal >= 0 && (approach_within_reach(c, goal, false, points - 1, 1) ||
                                  approach_within_reach(c, goal, true, points - 1, 1));
        } else {
            goal = aggro_best_target(c, 2);
            moved = goal >= 0 && cell_distance_between(c, goal) > 1 &&
                    approach_within_reach(c, goal, true, points - 1, 1);
        }
        // A successful approach makes the goal the new target.
        if (moved) {
            ch.target = static_cast<int16_t>(goal);
            return true;
        }
    }
    return false;
}

// The ability an attack uses and where it aims (no aim: the target).
struct attack_choice {
    // aim_char and aim_point at -1 mean the ability aims at the target.
    int slot = -1;
    int aim_char = -1;
    world_point aim_point{-1, -1};
};

// The third phase: a party member strikes with its basic attack; a forced
// slot is used when it holds an ability; else a ready special ability, then
// any other ready one that is worth using now (each with a 35 % chance);
// else the ranged basic attack at a distance, the melee one beside the foe.
attack_choice choose_attack(int c, const char_record& ch, int target, int forced)
{
    attack_choice choice;
    // Party members under this control always use slot 0.
    if (c < party_slot_count) {
        choice.slot = 0;
    } else if (forced >= 1 && forced < creature_ability_slot_count && get_abil_in_slot(forced, c) >= 0) {
        choice.slot = forced;
    } else {
        // Slots are scanned from the highest down, specials on the first pass and the rest on the
        // second. Slots cooling down and abilities of type 1 or below are skipped.
        for (int pass = 0; pass < 2 && choice.slot < 0; ++pass)
            for (int s = creature_ability_slot_count - 1; s >= 1 && choice.slot < 0; --s) {
                const int ab = get_abil_in_slot(s, c);
                const ability_type* a = ability_at(ab);
                if (a == nullptr || ch.cooldowns[s] != 0 || a->ab_abil_type <= 1)
                    continue;
                if (is_special(a) != (pass == 0))
                    continue;
                if (get_ran(1, 0, 100) < 35 && ability_worth_using(c, ab, &choice.aim_char, &choice.aim_point))
                    choice.slot = s;
            }
    }
    // With nothing chosen, slot 1 is used at a distance when it holds an ability, else slot 0. The
    // aims are cleared because ability_worth_using writes them even when it returns false.
    if (choice.slot < 0) {
        choice.slot = cell_distance_between(c, target) > 1 && get_abil_in_slot(1, c) >= 0 ? 1 : 0;
        choice.aim_char = -1;
        choice.aim_point = world_point{-1, -1};
    }
    return choice;
}

// The last phase: the target is refined for the chosen ability (its own aim,
// the best foe beside the creature for a melee strike, the best foe in reach
// for a special one); a target out of sight ends the turn; otherwise the
// ability engine is set up and the attack carried on, with the aggro it
// earns. A turn that did nothing costs 2000 action points.
void launch_attack(int c, char_record& ch, const attack_choice& choice, int target, int ability)
{
    const ability_type* chosen = ability_at(ability);
    // An aim chosen with the ability overrides the target.
    if (choice.aim_char >= 0) {
        target = choice.aim_char;
    } else if (abil_kind_class(ability) == 0) {
        const int adjacent = best_aggro_foe(c, 1);
        if (adjacent >= 0)
            target = adjacent;
    } else if (is_special(chosen)) {
        const int foe = best_aggro_foe(c, 10);
        if (foe >= 0)
            target = foe;
    }
    const bool at_point = choice.aim_point.x >= 0;
    if (!at_point && !can_see_char(c, target)) {
        end_char_turn(c);
        return;
    }

    // The points before the attack show afterwards whether anything happened.
    const int16_t points_before = ch.action_points;
    abil_reset();
    abil_set_user(c);
    abil_set_ability(ability);
    abil_set_ability_slot(choice.slot);
    if (at_point)
        abil_set_target_loc(choice.aim_point.x, choice.aim_point.y);
    else
        abil_set_target_char(target);
    // While abil_locked is set, do_attack returns at once.
    abil_locked = 1;
    // The previous target is restored afterwards if the ability went to a non-hostile that is
    // still the target.
    const int16_t foe = ch.target;
    if (!at_point) {
        ch.target = static_cast<int16_t>(target);
        // A hostile non-party target gets c set as its attack target.
        if (target >= party_slot_count && target != c && are_hostile(target, c))
            set_attack_target(target, c);
    }
    continue_attack(c);
    if (!are_hostile(target, c) && ch.target == target)
        ch.target = foe;
    // Every use aimed at another character, friend or foe, adds 10 aggro toward it.
    if (!at_point && target != c)
        change_aggro(c, 10, target);
    // If no animation or action started and no points were spent, 2000 points are deducted so the
    // turn does not repeat unchanged.
    if (ch.anim.kind == 0 && ch.action_kind == 0 && ch.action_points == points_before)
        deduct_ap(c, 2000);
}

} // namespace

void do_attack(int c)
{
    char_record* ch = char_at(c);
    // Returns while the ability engine is locked or c is out of play.
    if (ch == nullptr || abil_locked || !char_in_play(c))
        return;
    if (!attack_turn_in_combat(c, *ch))
        return;

    const int forced = ch->forced_ability_slot;
    // A forced slot's cooldown is cleared, so it counts as ready in the special check below.
    if (forced >= 1 && forced < creature_ability_slot_count)
        ch->cooldowns[forced] = 0;
    bool has_special = false;
    // has_special is set when any ready slot from 1 up holds a special; it keeps a plain fighter
    // from closing in during attack_move.
    for (int s = 1; s < creature_ability_slot_count && !has_special; ++s)
        has_special = ch->cooldowns[s] == 0 && is_special(ability_at(get_abil_in_slot(s, c)));
    int target = ch->target;
    // attack_move can replace target through the reference.
    if (attack_move(c, *ch, target, has_special))
        return;

    const attack_choice choice = choose_attack(c, *ch, target, forced);
    const int ability = get_abil_in_slot(choice.slot, c);
    // An empty chosen slot costs 2000 points and ends the attempt.
    if (ability_at(ability) == nullptr) {
        deduct_ap(c, 2000);
        return;
    }
    launch_attack(c, *ch, choice, target, ability);
}
