// The demo world as the game loads it, on a test clock: the scenario data
// scripts and file of the built "Kelmor Files", a main character in party
// slot 0, and a clock that moves only when the test moves it (busy waits
// move it one millisecond a pass). Playing it: frames of the world, and the
// party walking where the player clicks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "script/scenario_loader.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/blockers.h"
#include "world/floor_items.h"
#include "world/combat_rounds.h"
#include "world/characters.h"
#include "world/creature_moves.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace demo_world {

inline uint32_t test_now = 0;

// The built demo world's scenario data scripts and scenario file read from
// its "Kelmor Files", as start-up reads them.
inline void load_data()
{
    forget_folder_listings();
    set_data_folder(KELMOR_GAME_DIR "/Kelmor Files");
    load_scen_data();
    ASSERT_EQ(scen_data_loaded, 1);
    ASSERT_TRUE(read_scenario_header() == scenario_read::ok);
}

// The main character of a new game, made from the creature type (its class)
// as every character made from a type: in party slot 0, its type's
// abilities copied, empty-handed.
inline char_record& make_main_character(int16_t creature_type)
{
    char_record& c = test_chars::place_live_char(0, creature_type);
    load_creature_from_type(true, c);
    copy_creature_type_abilities(c);
    c.party_state = party_state_in_party;
    c.char_id = 0;
    return c;
}

// The test clock while it runs: the world's clock reads test_now, from
// 1000, and each pass of a busy wait moves it one millisecond.
class test_clock {
public:
    void start()
    {
        stop();
        test_now = 1000;
        clock_.emplace([] { return test_now; });
        wait_.emplace([] { ++test_now; });
    }
    void stop()
    {
        wait_.reset();
        clock_.reset();
    }

private:
    std::optional<scoped_clock_source> clock_;
    std::optional<scoped_busy_wait_pass> wait_;
};

class fixture : public ::testing::Test {
protected:
    void SetUp() override { new_world(); }

    // The world as start-up leaves it before a new game (again, for a second
    // run in one test): the data loaded, the main character made, the clock
    // at 1000.
    void new_world()
    {
        reset_world_for_test();  // which puts the system clock back
        clock_.start();
        load_with_main_character();
    }

public:
    // The built demo world's data loaded and the main character made: a
    // fighter of creature type 1 in party slot 0, with its type's abilities
    // as every character made from a type, an iron sword in hand.
    static void load_with_main_character()
    {
        ASSERT_NO_FATAL_FAILURE(load_data());
        char_record& c = make_main_character(1);
        c.items[item_slot_melee].type = 80;
        c.items[item_slot_melee].amount = 1;
    }

protected:

    void TearDown() override
    {
        clock_.stop();
        reset_world_for_test();
    }

    test_clock clock_;
};

// Frames of 5 ms as the frame loop runs them: the world moves only while no
// modal window is up (ui_mode below 8), in combat with the combat control
// after it. Stops early when `done` says so.
template <typename Done>
void frames_for(uint32_t ms, Done done)
{
    const uint32_t start = test_now;
    for (uint32_t t = start; t - start < ms && !done(); t += 5) {
        test_now = t;
        read_frame_clock();
        if (ui_mode < ui_mode_world_stopped && exploring_or_combat()) {
            update_world_time();
            if (game_mode == game_mode_combat)
                combat_tick();
        }
    }
}

inline void frames_for(uint32_t ms)
{
    frames_for(ms, [] { return false; });
}

// A click on the middle of the cell: the party walks there, until it stops,
// a question (ui_mode 20) stops the world or a fight begins.
inline void walk_to(int cell_x, int cell_y)
{
    order_move_to(cell_x * 256 + 128, cell_y * 256 + 128);
    ASSERT_NE(chars[0].action_kind, 0) << "the party set off for " << cell_x << "," << cell_y << ": " << notice_text;
    frames_for(60000, [] { return chars[0].action_kind == 0 || ui_mode == ui_mode_confirm || game_mode == game_mode_combat; });
}

// A far cell, as the player reaches it: click after click on the explored
// open cell nearest to it within a short walk (the plain search goes no
// further than 35 of its 64-unit cells), until the party leader stands there,
// a question stops the world or a fight begins.
inline void walk_far_towards(int cell_x, int cell_y)
{
    for (int hop = 0; hop < 20 && ui_mode != ui_mode_confirm; ++hop) {
        const int at_x = chars[0].pos.x / 256, at_y = chars[0].pos.y / 256;
        if (at_x == cell_x && at_y == cell_y)
            return;
        int best_x = -1, best_y = -1, best = 1 << 30;
        for (int x = 0; x < zone_cells; ++x)
            for (int y = 0; y < zone_cells; ++y) {
                const int d = std::max(std::abs(x - cell_x), std::abs(y - cell_y));
                const int32_t px = x * 256 + 128, py = y * 256 + 128;
                if (d < best && max_axis_distance(x, y, at_x, at_y) <= 8 && tile_explored(x, y) > 0 &&
                    rect_is_clear(nullptr, 0, world_rect{py - 64, px - 64, py + 64, px + 64})) {
                    best = d;
                    best_x = x;
                    best_y = y;
                }
            }
        ASSERT_GE(best_x, 0);
        walk_to(best_x, best_y);
        if (game_mode == game_mode_combat || (chars[0].pos.x / 256 == at_x && chars[0].pos.y / 256 == at_y))
            return;
    }
}

// The same walk where a fight on the way fails it.
inline void walk_far_to(int cell_x, int cell_y)
{
    walk_far_towards(cell_x, cell_y);
    if (ui_mode == ui_mode_confirm)
        return;
    ASSERT_NE(game_mode, game_mode_combat) << "a fight stopped the walk";
    ASSERT_EQ(chars[0].pos.x / 256, cell_x) << "got no further";
    ASSERT_EQ(chars[0].pos.y / 256, cell_y) << "got no further";
}

// The exit cell of the layer in play nearest to the party leader, over
// every exit region the layer has (an unused one is all zero).
inline cell_point exit_cell()
{
    const int at_x = chars[0].pos.x / 256, at_y = chars[0].pos.y / 256;
    cell_point best{-1, -1};
    int best_distance = 1 << 30;
    for (const world_rect& e : current_zone_data.layers[world.current_layer & 1].regions) {
        if (e.right < e.left || e.bottom < e.top || (e.left == 0 && e.right == 0 && e.top == 0 && e.bottom == 0))
            continue;
        const cell_point c{std::clamp(at_x, e.left, e.right), std::clamp(at_y, e.top, e.bottom)};
        const int d = max_axis_distance(c.x, c.y, at_x, at_y);
        if (d < best_distance) {
            best_distance = d;
            best = c;
        }
    }
    return best;
}

// Leaves 40 coins in floor slot 17 at town cell (30, 18); answers how many
// floor items lie in the zone afterwards.
inline int leave_coin_on_town_floor()
{
    item_instance coin{};
    init_item_instance(coin);
    coin.type = 0;
    coin.amount = 40;
    coin.pos.x = 30 * 256;
    coin.pos.y = 18 * 256;
    floor_items[17] = coin;
    int lying = 0;
    for (const item_instance& item : floor_items)
        lying += item.type >= 0 ? 1 : 0;
    return lying;
}

} // namespace demo_world
