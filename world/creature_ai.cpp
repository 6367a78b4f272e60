#include "world/creature_ai.h"

#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/geometry.h"
#include "world/party.h"

// Not built yet: the sight line between the rectangles' centres and the
// tie rules of character searches. Until then the first nearest of the kind
// by fast_dist, without the sight test.
int get_nearest_char(int c, int range, int kind)
{
    if (!char_in_play(c))
        return -1;
    const char_record& me = chars[c];
    int best = -1;
    int32_t best_d = 0;
    for (int i = 0; i < char_count; ++i) {
        if (i == c || !char_in_play(i))
            continue;
        const char_record& o = chars[i];
        bool fits = kind == 0 || (kind == 1 && o.attitude < 4) || (kind == 2 && o.attitude > 9) ||
                    (kind == 3 && !are_hostile(i, c)) || (kind == 4 && are_hostile(i, c)) ||
                    (kind == 5 && i < party_slot_count);
        if (!fits)
            continue;
        int32_t d = fast_dist(me.pos.x, me.pos.y, o.pos.x, o.pos.y);
        if (range >= 0 && d > range * 256 + 64)
            continue;
        if (best < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

// Not built yet: one decision of a computer-controlled creature.
void do_attack(int)
{
}

// Not built yet: the nearest visible character of a side, and alertness.
int look_for_foes(int, int, int, bool, int32_t*)
{
    return -1;
}

// Not built yet: a move away from a thing.
bool flee_char(int, int, int, bool)
{
    return false;
}
