// A fight's world stepped by hand, so that a test plays it quickly: the
// projectile tick, and one 32 ms world pass in which an attack or cast
// animation fires its ability at once and the ability's nodes run on their
// 16 ms tick before each character's action goes on.
#pragma once

#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/anim_record.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/game_clock.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/projectiles.h"

namespace fight_steps {

// The 16 ms projectile tick: every missile in flight moves one step.
inline void fly_projectiles()
{
    for (int i = 0; i < projectile_count; ++i)
        if (projectiles[i].type >= 0)
            move_projectile(i);
}

// One pass of the world between decisions.
inline void world_pass()
{
    now_ms += 32;
    fly_projectiles();
    fly_projectiles();
    update_creature_motion();
    for (int c = 0; c < char_count; ++c) {
        if (!char_in_play(c))
            continue;
        char_record& ch = chars[c];
        if (ch.anim.kind == 3 || ch.anim.kind == 4 || ch.anim.kind == 7) {
            abil_use();
            for (int i = 0; i < 400 && abil_running; ++i) {
                now_ms += 16;
                fly_projectiles();
                abil_carry_out();
            }
            set_anim_idle(ch.anim);
            ch.action_kind = 0;
        }
    }
    for (int c = 0; c < char_count; ++c)
        if (char_in_play(c))
            run_creature_action(c);
    compute_party_view();
}

} // namespace fight_steps
