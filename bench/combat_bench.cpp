// One full AI round of 20 creatures in two warring bands on an open field
// with scattered trees: the round start (action points, fear, initiative
// order, scripts), then every turn of the order decided by do_attack, with
// walks arriving and attacks firing at once. There is no yardstick (nothing
// else plays such a round to compare with); beside it stands the part of
// each measured round that puts the field back first, so the round's own
// cost is the difference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/game_clock.h"
#include "world/blockers.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_ai.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/map_position.h"
#include "world/party.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

constexpr int fighters = 20;

void build_field()
{
    bench::init_world();
    terrain_type& tree = terrain_types[1];
    tree.tr_block_rect1_top = 64;
    tree.tr_block_rect1_left = 64;
    tree.tr_block_rect1_bottom = 192;
    tree.tr_block_rect1_right = 192;
    tree.tr_blockage_type1 = 3;
    layer_map& m = current_zone_data.layers[0];
    game_srand(7);
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 48; ++y)
            m.terrain[x][y] = game_rand() % 23 == 0 ? 1 : 0;
    m.bounds = world_rect{0, 0, 47, 47};
    kelmor::copy_string(ability_types[0].ab_name, "Melee Attack");
    ability_types[0].ab_abil_type = 0;
    ability_types[0].ab_range = 1;
    kelmor::copy_string(ability_types[1].ab_name, "Missile Shot");
    ability_types[1].ab_abil_type = 1;
    ability_types[1].ab_range = 8;
    for (int i = 0; i < fighters; ++i) {
        char_record& c = chars[8 + i];
        c.type = 1;
        kelmor::copy_string(c.name, i < 10 ? "Bandit" : "Wolf");
        const int32_t cx = 20 + (i % 10) * 2 - (i < 10 ? 0 : 1), cy = i < 10 ? 30 : 40;
        map_position_init(c.pos, cx * 128, cy * 128, 128, 128);
        c.pos.layer = 0;
        c.level = 2;
        c.health = c.max_health = 40;
        c.walk_speed = 20;
        c.attitude = static_cast<int16_t>(i < 10 ? 10 : 11);
        c.aggression = 12;
        c.courage = 100;
        c.engaged = 1;
        c.strategy = static_cast<int16_t>(i % 4 == 3 ? 1 : 0);
        c.stats[1] = static_cast<int16_t>(3 + i % 5);
        c.abilities[0].cr_abil_num = 0;
        c.abilities[1].cr_abil_num = i % 3 == 0 ? 1 : -1;
        c.anim = anim_record{};
    }
    // The party watches from the edge so the fight counts as seen.
    char_record& hero = chars[0];
    hero.type = 1;
    hero.party_state = party_state_in_party;
    hero.health = hero.max_health = 40;
    hero.attitude = 4;
    map_position_init(hero.pos, 20 * 128, 20 * 128, 128, 128);
    hero.pos.layer = 0;
    hero.bonus_aps = 9;
    rebuild_blockers(whole_map_rect);
    game_mode = game_mode_combat;
}

// What the walking and animation code does between decisions.
void finish_actions(int c)
{
    char_record& ch = chars[c];
    if (ch.anim.kind == 3) {
        abil_use();
        for (int i = 0; i < 400 && abil_running; ++i) {
            now_ms += 16;  // the 16 ms tick that carries out the nodes
            abil_carry_out();
        }
        ch.anim = anim_record{};
    }
    if (ch.action_kind >= 1 && ch.action_kind <= 10 && ch.route_points[0].x >= 0) {
        const world_point to = ch.route_points[0];
        map_position_init(ch.pos, to.x, to.y, 128, 128);
        ch.pos.layer = 0;
        deduct_ap(c, 1000);
        ch.round_move_done = 1;
        ch.action_kind = 0;
        ch.route_points[0] = world_point{-1, -1};
    }
}

void full_round()
{
    start_new_round();
    for (int entry = 0; entry < turn_order_size && turn_order[entry] != 0xFFFF; ++entry) {
        const int c = turn_order[entry];
        if (!char_in_play(c))
            continue;
        for (int step = 0; step < 12 && chars[c].action_points > 0; ++step) {
            abil_locked = 0;
            const int16_t before = chars[c].action_points;
            do_attack(c);
            finish_actions(c);
            if (chars[c].action_points == before)
                end_char_turn(c);
        }
    }
    rebuild_pass_maps(whole_map_rect);
}

void BM_FullAiRound20(benchmark::State& state)
{
    build_field();
    static char_record kept[char_count];
    std::memcpy(static_cast<void*>(kept), chars, sizeof kept);
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(chars), kept, sizeof kept);
        rebuild_pass_maps(whole_map_rect);
        game_srand(11);
        full_round();
        benchmark::DoNotOptimize(chars[8].health);
    }
}
BENCHMARK(BM_FullAiRound20)->Unit(benchmark::kMicrosecond);

// Not a yardstick: the restore that BM_FullAiRound20 does before each round
// (the character table copied back, the pass maps rebuilt), alone.
void BM_FullAiRound20_restore_part(benchmark::State& state)
{
    build_field();
    static char_record kept[char_count];
    std::memcpy(static_cast<void*>(kept), chars, sizeof kept);
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(chars), kept, sizeof kept);
        rebuild_pass_maps(whole_map_rect);
        benchmark::DoNotOptimize(chars[8].health);
    }
}
BENCHMARK(BM_FullAiRound20_restore_part)->Unit(benchmark::kMicrosecond);

} // namespace
