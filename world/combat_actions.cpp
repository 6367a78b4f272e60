#include "world/combat_actions.h"

#include "world/char_queries.h"
#include "world/characters.h"
#include "world/geometry.h"
#include "world/party.h"

// Not built yet: the full test with fear, charm, the dying state and the
// summons of party members. Until then the party members in use.
bool char_under_player_control(int c)
{
    return c >= 0 && c < party_slot_count && creature_is_active(chars[c]);
}

static bool charmed(const char_record& c) { return c.status[13] > 0; }

// Not built yet: the full side test of the combat rules. Until then the sides
// by attitude, with charm swapping a side and zone objects always foes.
bool are_hostile(int b, int a)
{
    const char_record* ca = char_at(a);
    if (ca == nullptr || ca->attitude == 4 || b == -1)
        return false;
    if (b >= 1000 && b < 1600)
        return true;
    const char_record* cb = char_at(b);
    if (cb == nullptr || cb->attitude == 4)
        return false;
    if (!charmed(*ca) && !charmed(*cb) && ca->attitude >= 10 && cb->attitude >= 10)
        return ca->attitude != cb->attitude;
    bool friendly_a = (ca->attitude < 10) != charmed(*ca);
    bool friendly_b = (cb->attitude < 10) != charmed(*cb);
    return friendly_a != friendly_b;
}

// Not built yet: in combat the range is the path distance (2 x range
// steps). Until then the straight distance is used in both modes.
bool target_in_range(int c, int target, int side, bool need_sight, int range)
{
    if (!char_in_play(target) || !char_in_play(c))
        return false;
    const char_record& t = chars[target];
    if (range >= 0 && dist(chars[c].pos.x, chars[c].pos.y, t.pos.x, t.pos.y) > range * 256)
        return false;
    bool hostile = are_hostile(target, c);
    if (side == 1 && !hostile)
        return false;
    if (side == 2 && hostile != charmed(t))
        return false;
    return !need_sight || can_see_char(c, target);
}

// Not built yet: fills free projectile records with missiles of the running
// ability from the character toward the point.
void launch_missiles(int, int, int, int, int32_t, int32_t) {}

// Not built yet: a free spot next to the target, faced, and a move there.
bool move_next_to_target(int, int)
{
    return false;
}

int attitude_class(int c)
{
    const char_record* r = char_at(c);
    if (r == nullptr)
        return 2;
    if (r->attitude < 4)
        return 0;
    if (r->attitude >= 10 && creature_is_present(*r) && r->status[13] > 0)
        return 0;
    return r->attitude == 4 ? 1 : 2;
}

// Not built yet: the next attack step toward the target, or the attack itself
// once in reach.
void continue_attack(int) {}

// Not built yet: within 64 units, the object's script runs state 100, else
// the inventory opens on the spot.
void arrive_at_object(int, int) {}

// Not built yet: walks toward the target until in reach, then talks or uses
// the ability.
void approach_target_for_action(int, int, int) {}

// Not built yet: the character's reaction to meeting a foe. Until then none.
int char_reaction(int) { return 0; }
