// Whatever a script does, the game it leaves can be saved and loaded: on the
// demo town, rounds of random built-in procedure calls with random arguments
// (from the zone script, a creature's script or an object's script, as each
// round draws), then the files a save would write, which the load must take.
// The draws come from fixed seeds, so a failure is repeatable; the calls of
// the failing round are listed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "script/builtins.h"
#include "script/keywords.h"
#include "script/script_instances.h"
#include "shell/saved_games.h"
#include "tests/support/demo_play.h"
#include "ui/title_screen.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/zone_objects.h"

namespace {

// Numbers that sit on the edges of the tables scripts index (slots, groups,
// quests, zones, flags, items, coins), and a few plain ones.
constexpr int16_t save_prop_edges[] = {-32768, -2,  -1,  0,   1,   2,    3,    7,    8,     9,     20,    39,
                                       40,     59,  60,  79,  80,  99,   100,  109,  110,   199,   200,   229,
                                       230,    299, 300, 599, 600, 999,  1000, 1005, 1039,  1040,  9999,  10000,
                                       30000,  32000, 32767};

class ScriptSaveProperty : public demo_play::fixture {
protected:
    std::mt19937 draw_;

    int pick(int n) { return static_cast<int>(draw_() % static_cast<uint32_t>(n)); }

    int16_t number()
    {
        if (pick(3) == 0)
            return static_cast<int16_t>(draw_());
        return save_prop_edges[pick(static_cast<int>(std::size(save_prop_edges)))];
    }

    // One call with arguments of the row's kinds; `said` gets it written out.
    procedure_args arguments(int row, std::string& said)
    {
        procedure_args args;
        clear_procedure_args(args);
        const char* letters = procedure_arg_letters(row);
        said = keyword_at(procedure_table, row);
        said += "(";
        for (int i = 0; letters[i] != 0 && i < procedure_arg_count; ++i) {
            if (i > 0)
                said += ", ";
            switch (letters[i]) {
            case 'N':
                args.kinds[i] = proc_arg_number;
                args.values[i] = static_cast<uint16_t>(number());
                said += std::to_string(static_cast<int16_t>(args.values[i]));
                break;
            case 'L':
                args.kinds[i] = proc_arg_location;
                args.locs[i] = script_location{number(), number()};
                said += "[" + std::to_string(args.locs[i].x) + " " + std::to_string(args.locs[i].y) + "]";
                break;
            default:
                args.kinds[i] = pick(2) == 0 ? proc_arg_literal : proc_arg_string_var;
                args.values[i] = static_cast<uint16_t>(pick(4));
                said += "str" + std::to_string(args.values[i]);
                break;
            }
        }
        said += ")";
        return args;
    }

    // The script a round's calls come from: the zone's, a present
    // creature's or an object's.
    script_object* some_script()
    {
        std::vector<script_object*> scripts;
        if (zone_script != nullptr)
            scripts.push_back(zone_script);
        for (int s = 0; s < char_count; ++s)
            if (creature_scripts[s] != nullptr && creature_is_present(chars[s]))
                scripts.push_back(creature_scripts[s]);
        for (script_object* o : object_scripts)
            if (o != nullptr)
                scripts.push_back(o);
        return scripts.empty() ? nullptr : scripts[static_cast<std::size_t>(pick(static_cast<int>(scripts.size())))];
    }
};

TEST_F(ScriptSaveProperty, WhatRandomProcedureCallsLeaveLoadsAgain)
{
    start_play(false);
    ASSERT_NE(some_script(), nullptr) << "the town has no scripts";
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        draw_.seed(seed);
        std::vector<std::string> calls;
        for (int k = 0; k < 25; ++k) {
            script_object* script = some_script();
            if (script == nullptr)
                break;
            const int row = pick(procedure_rows);
            std::string said;
            const procedure_args args = arguments(row, said);
            calls.push_back(std::string(script->name) + ": " + said);
            run_script_procedure(*script, row, 1, args);
        }
        fill_save_header();
        const slot_images images = make_slot_images();
        std::string why;
        std::string listed;
        for (const std::string& c : calls)
            listed += "\n  " + c;
        ASSERT_TRUE(load_slot_images(images, why)) << "seed " << seed << ": " << why << listed;
    }
}

} // namespace
