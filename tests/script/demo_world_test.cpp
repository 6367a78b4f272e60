// The demo world is written in two halves: the scenario data scripts define
// floors, terrains, creatures, objects and items, and the zone descriptions
// place them by number and name scripts. These tests read both as the game
// does, from the built "Kelmor Files", and check that they agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "script/dialogue.h"
#include "script/keywords.h"
#include "script/scenario_loader.h"
#include "script/text_library.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/tokenizer.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/definitions.h"
#include "world/file_names.h"
#include "world/item_description.h"
#include "world/item_instance.h"
#include "world/scenario_file.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

namespace fs = std::filesystem;
using script_test::owned_script;

// The folder every test reads from; SetUp points the engine at it and TearDown points it back at
// the plain relative name "Kelmor Files".
fs::path demo_folder()
{
    return fs::path(KELMOR_GAME_DIR) / "Kelmor Files";
}


// Builds assertion messages from log lines, each followed by a newline; an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// A definition counts as undefined only when its name is exactly "Unused"; any other name, even an
// empty one, counts as defined.
bool named(const char* name)
{
    return std::strcmp(name, "Unused") != 0;
}

bool template_named(int t)
{
    // The index is range-checked before the table is read, so a template number of -1 or one past
    // the end gives false rather than an out-of-range read.
    return t >= 0 && t < graphic_template_type_count && named(graphic_template_types[t].tmp_name);
}

// A script some part of the demo names, and who names it.
struct script_use {
    // The script_kind_* value the script must be tokenized as.
    uint16_t kind;
    // Who named the script first; only the first namer is kept, because emplace never replaces an
    // existing entry.
    std::string named_by;
};

// Each test starts from a freshly reset world with the demo's scenario data loaded and its
// scenario header read.
class DemoWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world and the message log are reset before loading, so any log line seen after the
        // load came from the load itself.
        reset_world_for_test();
        reset_message_log();
        forget_folder_listings();
        set_data_folder(demo_folder().string());
        // Cleared first, so the check that follows sees only this load's result.
        scen_data_loaded = 0;
        load_scen_data();
        ASSERT_EQ(scen_data_loaded, 1);
        // Loading the demo must log nothing; any lines are printed in the failure.
        ASSERT_TRUE(test_log::lines().empty()) << joined(test_log::lines());
        ASSERT_TRUE(read_scenario_header() == scenario_read::ok) << "the build writes " << (demo_folder() / "KeScenData.dat");
        // The demo must use at least two zones.
        ASSERT_GE(scen_header.zones_in_use, 2);
    }

    void TearDown() override
    {
        scen_data_loaded = 0;
        forget_folder_listings();
        // Restores the default relative folder, so code run after this fixture does not keep
        // reading the demo folder.
        set_data_folder("Kelmor Files");
    }

    // Every script the demo names: the zone scripts and their dialogue
    // scripts, the scripts of the placements, the default scripts of every
    // defined creature and object type, and the default creature script.
    std::map<std::string, script_use> named_scripts()
    {
        // Keyed by script name, so each script appears once and the tests visit them in name
        // order.
        std::map<std::string, script_use> out;
        // Empty names are skipped. For a repeated name the first entry stays, and the kinds must
        // match: a name used, say, as both a creature and an object script fails here.
        auto add = [&](const char* name, uint16_t kind, const std::string& who) {
            if (name[0] == 0)
                return;
            auto [it, fresh] = out.emplace(name, script_use{kind, who});
            EXPECT_EQ(it->second.kind, kind) << name << " is named by " << it->second.named_by << " and by " << who
                                              << " as scripts of different kinds";
        };
        // Added before everything else, so if a creature type also names it, the engine is
        // reported as its first namer.
        add("mobbasic", script_kind_creature, "the engine (default creature script)");
        for (int t = 0; t < creature_type_count; ++t)
            if (named(creature_types[t].cr_name))
                add(creature_types[t].cr_default_script, script_kind_creature, "creature type " + std::to_string(t));
        for (int t = 0; t < object_type_count; ++t)
            if (named(object_types[t].ob_name))
                add(object_types[t].ob_default_script, script_kind_object, "object type " + std::to_string(t));
        for (int z = 0; z < scen_header.zones_in_use; ++z) {
            // An unreadable zone is reported and skipped, and the scan goes on with the next zone.
            if (read_zone_block(z) != scenario_read::ok) {
                ADD_FAILURE() << "zone " << z;
                continue;
            }
            const std::string zone = "zone " + std::to_string(z);
            const zone_data& d = current_zone_data;
            // A zone whose script is "NullZoneSc" adds neither a zone script nor a dialogue
            // script. Otherwise the dialogue script name is the zone script name plus "dlg", e.g.
            // "town" gives "towndlg".
            if (std::strcmp(d.script_name, "NullZoneSc") != 0) {
                add(d.script_name, script_kind_zone, zone);
                add((std::string(d.script_name) + "dlg").c_str(), script_kind_dialogue, zone);
            }
            // Placements whose type is -1 are empty slots and name no script.
            for (const object_placement& o : d.objects)
                if (o.object_type != -1)
                    add(o.script_name, script_kind_object, zone + " object placement");
            for (const creature_placement& c : d.creatures)
                if (c.creature_type != -1)
                    add(c.script_name, script_kind_creature, zone + " creature placement");
        }
        return out;
    }
};

TEST_F(DemoWorld, EveryNumberAZoneUsesIsDefined)
{
    for (int z = 0; z < scen_header.zones_in_use; ++z) {
        SCOPED_TRACE("zone " + std::to_string(z));
        ASSERT_TRUE(read_zone_block(z) == scenario_read::ok);
        const zone_data& d = current_zone_data;

        // Cells: one report per undefined number, with the first cell using it.
        for (int layer = 0; layer < 2; ++layer) {
            const layer_map& m = d.layers[layer];
            // Per layer, each undefined number is reported once, at the first cell that uses it in
            // x-then-y order.
            std::set<int> bad_floors, bad_terrains;
            for (int x = 0; x < zone_cells; ++x)
                for (int y = 0; y < zone_cells; ++y) {
                    int f = m.floor[x][y], t = m.terrain[x][y];
                    if (!named(floor_types[f].fl_name) && bad_floors.insert(f).second)
                        ADD_FAILURE() << "layer " << layer << " cell " << x << "," << y << ": floor " << f;
                    if (!named(terrain_types[t].tr_name) && bad_terrains.insert(t).second)
                        ADD_FAILURE() << "layer " << layer << " cell " << x << "," << y << ": terrain " << t;
                }
        }

        // Item, object and creature placements with type -1 are empty. For any other placement an
        // out-of-range number stops the test before the table is indexed.
        for (const item_placement& p : d.items) {
            if (p.item_type == -1)
                continue;
            ASSERT_TRUE(p.item_type >= 0 && p.item_type < item_type_count) << p.item_type;
            const item_type& it = item_types[p.item_type];
            EXPECT_TRUE(named(it.it_name)) << "item " << p.item_type;
            EXPECT_TRUE(template_named(it.it_graphic_template)) << "item " << p.item_type;
        }
        for (const object_placement& p : d.objects) {
            if (p.object_type == -1)
                continue;
            ASSERT_TRUE(p.object_type >= 0 && p.object_type < object_type_count) << p.object_type;
            const object_type& ot = object_types[p.object_type];
            EXPECT_TRUE(named(ot.ob_name)) << "object " << p.object_type;
            EXPECT_TRUE(template_named(ot.ob_graphic_template)) << "object " << p.object_type;
        }
        for (const creature_placement& p : d.creatures) {
            if (p.creature_type == -1)
                continue;
            ASSERT_TRUE(p.creature_type >= 0 && p.creature_type < creature_type_count) << p.creature_type;
            const creature_type& ct = creature_types[p.creature_type];
            EXPECT_TRUE(named(ct.cr_name)) << "creature " << p.creature_type;
            EXPECT_TRUE(template_named(ct.cr_graphic_template)) << "creature " << p.creature_type;
            // A negative start item means none; a non-negative one must be below item_type_count
            // and defined.
            for (int16_t item : ct.cr_start_item)
                EXPECT_TRUE(item < 0 || (item < item_type_count && named(item_types[item].it_name)))
                << "creature " << p.creature_type << " starts with item " << item;
        }
    }
}

// Whether neither the floor nor the terrain of a cell blocks walking.
bool cell_open(const layer_map& m, int x, int y)
{
    // A cell off the map is never open.
    if (x < 0 || y < 0 || x >= zone_cells || y >= zone_cells)
        return false;
    // Only the first blockage field of the floor and of the terrain is consulted; both must be
    // zero.
    return floor_types[m.floor[x][y]].fl_blockage_type1 == 0 && terrain_types[m.terrain[x][y]].tr_blockage_type1 == 0;
}

TEST_F(DemoWorld, PartyCreaturesAndItemsStandOnOpenCells)
{
    for (int z = 0; z < scen_header.zones_in_use; ++z) {
        SCOPED_TRACE("zone " + std::to_string(z));
        ASSERT_TRUE(read_zone_block(z) == scenario_read::ok);
        const zone_data& d = current_zone_data;
        // Entry points are checked against layer 0 only.
        for (const cell_point& e : d.entry_points)
            EXPECT_TRUE(cell_open(d.layers[0], e.x, e.y)) << "entry point " << e.x << "," << e.y;
        for (int layer = 0; layer < 2; ++layer) {
            for (const waypoint& w : d.layers[layer].waypoints) {
                // Waypoint slots that are not in use are ignored.
                EXPECT_TRUE(!w.used || cell_open(d.layers[layer], w.x, w.y)) << "waypoint " << w.x << "," << w.y;
            }
        }
        for (const creature_placement& p : d.creatures) {
            if (p.creature_type == -1)
                continue;
            // Placement positions are in 256ths of a cell, so x = 1300 is cell 5. A layer other
            // than 0 or 1 fails through the p.layer < 2 test before any cell is looked at.
            EXPECT_TRUE(p.layer < 2 && cell_open(d.layers[p.layer & 1], p.x / 256, p.y / 256))
                << "creature " << p.creature_type << " at " << p.x / 256 << "," << p.y / 256;
        }
        for (const item_placement& p : d.items) {
            if (p.item_type == -1)
                continue;
            EXPECT_TRUE(p.layer < 2 && cell_open(d.layers[p.layer & 1], p.x / 256, p.y / 256))
                << "item " << p.item_type << " at " << p.x / 256 << "," << p.y / 256;
        }
    }
}

TEST_F(DemoWorld, ZoneScriptNamesFitTheirLimit)
{
    for (int z = 0; z < scen_header.zones_in_use; ++z) {
        ASSERT_TRUE(read_zone_block(z) == scenario_read::ok);
        // "%sdlg.txt" of the name must fit a script name (19 characters).
        EXPECT_LE(std::strlen(current_zone_data.script_name), 12u) << "zone " << z;
        EXPECT_TRUE(is_safe_file_name(current_zone_data.script_name)) << "zone " << z;
    }
}

// The first two tokens of each kind of script.
int16_t header_of(uint16_t kind)
{
    // Returns the block-definer row a script of the given kind must open with, or -1 for any other
    // kind.
    switch (kind) {
    case script_kind_dialogue: return bd_begintalkscript;
    case script_kind_creature: return bd_begincreaturescript;
    case script_kind_object: return bd_beginobjectscript;
    case script_kind_zone: return bd_beginzonescript;
    default: return -1;
    }
}

// The states of a zone, creature or object script, as the engine finds them:
// "body ;" and then "beginstate N ;" blocks, each closed by "break ;" with
// its brackets balanced. Problems are reported as test failures.
std::set<int> check_states(const script_object& s)
{
    auto is = [&](int32_t i, uint8_t type) { return token_is(s, i, type); };
    auto is_bd = [&](int32_t i, int16_t row) {
        return token_is_value(s, i, token_block_definer, static_cast<uint16_t>(row));
    };
    std::set<int> states;
    // The first "body" token marks the end of the script's preamble; the scan stops as soon as it
    // is found.
    int32_t body = -1;
    for (int32_t i = 0; i < s.token_count && body < 0; ++i)
        if (is_bd(i, bd_body))
            body = i;
    if (body < 0 || !is(body + 1, token_semicolon)) {
        ADD_FAILURE() << "no \"body;\"";
        return states;
    }
    // Each pass consumes one state block, running from its "beginstate" up to the next
    // "beginstate" or the end of the script. A block that does not open with "beginstate N ;" ends
    // the whole scan with a single failure.
    for (int32_t i = body + 2; i < s.token_count;) {
        int line = s.tokens[i].line;
        if (!is_bd(i, bd_beginstate) || !is(i + 1, token_number) || !is(i + 2, token_semicolon)) {
            ADD_FAILURE() << "line " << line << ": expected \"beginstate N;\"";
            return states;
        }
        // Read as a signed 16-bit value, so a stored 65535 comes back as state -1.
        int n = static_cast<int16_t>(s.tokens[i + 1].value);
        EXPECT_TRUE(states.insert(n).second) << "state " << n << " twice";
        int32_t end = i + 3;
        while (end < s.token_count && !is_bd(end, bd_beginstate))
            ++end;
        // The shortest valid block, "beginstate N ; break ;", has 5 tokens. Requiring at least 5
        // keeps the closing "break ;" after the header rather than overlapping it.
        EXPECT_TRUE(end - i >= 5 && is_bd(end - 2, bd_break) && is(end - 1, token_semicolon))
            << "line " << line << ": state " << n << " does not end with \"break;\"";
        int parens = 0, braces = 0;
        // Each token adds +1, -1 or 0 to a running count. A count that drops below zero at any
        // token means a closer with nothing open, and both counts must be zero at the block's end.
        for (int32_t k = i + 3; k < end; ++k) {
            parens += is(k, token_open_paren) - is(k, token_close_paren);
            braces += is(k, token_open_brace) - is(k, token_close_brace);
            EXPECT_TRUE(parens >= 0 && braces >= 0) << "line " << s.tokens[k].line << ": closes what is not open";
        }
        EXPECT_EQ(parens, 0) << "state " << n << ": unbalanced parentheses";
        EXPECT_EQ(braces, 0) << "state " << n << ": unbalanced braces";
        // The next block starts at the "beginstate" that ended this one.
        i = end;
    }
    return states;
}

TEST_F(DemoWorld, EveryNamedScriptExistsAndReadsCleanly)
{
    std::map<std::string, script_use> scripts = named_scripts();
    ASSERT_GE(scripts.size(), 4u);
    for (const auto& [name, use] : scripts) {
        SCOPED_TRACE(name + " (named by " + use.named_by + ")");
        std::string file = name + ".txt";
        EXPECT_TRUE(is_safe_file_name(name.c_str()));
        // Names are held to 19 characters including ".txt", so a script name can be at most 15
        // characters.
        ASSERT_LE(file.size(), 19u);

        reset_message_log();
        owned_script s;
        // Tokenizing must succeed and log nothing, and the tokenizer's own failure flag must stay
        // clear.
        ASSERT_TRUE(tokenize_script(*s, file.c_str(), use.kind)) << joined(test_log::lines());
        EXPECT_TRUE(test_log::lines().empty()) << joined(test_log::lines());
        EXPECT_EQ(s->failed, 0);

        // The first two tokens must be the kind's header and a semicolon.
        ASSERT_TRUE(token_is_value(*s, 0, token_block_definer, static_cast<uint16_t>(header_of(use.kind))))
            << "wrong header";
        ASSERT_TRUE(token_is(*s, 1, token_semicolon));
        // Dialogue scripts are not split into states, so the checks stop here for them.
        if (use.kind == script_kind_dialogue)
            continue;
        std::set<int> states = check_states(*s);
        // States 0 and 2 are required; the next test expects a script to have moved on to state 2
        // or later once state 0 has run.
        EXPECT_TRUE(states.count(0)) << "no state 0";
        EXPECT_TRUE(states.count(2)) << "no state 2";
    }
}

TEST_F(DemoWorld, EveryScriptRunsItsFirstStateCleanly)
{
    // Each script is created as the game creates it at zone entry: its
    // state 0 runs at once and it moves on to a later state.
    constexpr int slot = 20;
    constexpr int object = 3;
    // A character is placed in slot 0 before any script is created; creature scripts get their own
    // character in slot 20 at the same spot.
    script_test::place_char(0, "", 5000, 5000);
    for (const auto& [name, use] : named_scripts()) {
        if (use.kind == script_kind_dialogue)
            continue;
        SCOPED_TRACE(name + " (named by " + use.named_by + ")");
        reset_message_log();
        if (use.kind == script_kind_zone) {
            // Reset to 0 before creation, so a state of 2 or more afterwards shows the script
            // moved on from state 0.
            world.zone_script_state = 0;
            create_zone_ai(name.c_str());
            ASSERT_NE(zone_script, nullptr);
            EXPECT_FALSE(zone_script->failed);
            EXPECT_GE(world.zone_script_state, 2);
        } else if (use.kind == script_kind_creature) {
            script_test::place_char(slot, name.c_str(), 5000, 5000);
            create_creature_ai(slot);
            ASSERT_NE(creature_scripts[slot], nullptr);
            EXPECT_FALSE(creature_scripts[slot]->failed);
            EXPECT_GE(chars[slot].script_state, 2);
        } else {
            // The object slot gets type 0 and the script name as its name before its script is
            // created.
            zone_objects[object].type = 0;
            kelmor::copy_string(zone_objects[object].name, name);
            create_object_ai(object);
            ASSERT_NE(object_scripts[object], nullptr);
            EXPECT_FALSE(object_scripts[object]->failed);
            EXPECT_GE(zone_objects[object].script_state, 2);
        }
        EXPECT_TRUE(test_log::lines().empty()) << joined(test_log::lines());
        // All scripts are freed after each one, so each script is created with no earlier script
        // still present.
        free_all_scripts();
    }
}

} // namespace

namespace {

bool ability_has_node(const ability_type& a, int low, int high)
{
    // The node-type range is inclusive at both ends.
    for (const ability_node& n : a.ab_nodes)
        if (n.ab_node_type >= low && n.ab_node_type <= high)
            return true;
    return false;
}

TEST_F(DemoWorld, AbilitiesCoverEveryNodeGroupAndAreUsed)
{
    struct group {
        const char* what;
        int low, high;
    };
    // Each group is an inclusive range of node-type numbers together with the label used in the
    // failure message.
    const group groups[] = {{"a melee strike", 0, 0},   {"a missile", 6, 7},   {"an area burst", 100, 108},
                            {"a heal", 20, 20},         {"a summons", 162, 164}, {"a leap", 4, 4},
                            {"a status", 1, 1},         {"a wait", 165, 165}};
    for (const group& g : groups) {
        bool found = false;
        for (const ability_type& a : ability_types)
            found = found || (named(a.ab_name) && ability_has_node(a, g.low, g.high));
        EXPECT_TRUE(found) << "no demo ability has " << g.what;
    }

    // Every ability a creature names is defined, and every defined one is
    // named by some creature or item.
    std::set<int> used;
    for (int t = 0; t < creature_type_count; ++t) {
        if (!named(creature_types[t].cr_name))
            continue;
        for (const creature_ability_slot& s : creature_types[t].cr_abilities) {
            // A negative ability number marks an empty slot.
            if (s.cr_abil_num < 0)
                continue;
            // An out-of-range number stops the test before the ability table is indexed.
            ASSERT_LT(s.cr_abil_num, ability_type_count);
            EXPECT_TRUE(named(ability_types[s.cr_abil_num].ab_name)) << "creature " << t << " ability " << s.cr_abil_num;
            used.insert(s.cr_abil_num);
        }
    }
    // Items use abilities too: the draughts and the scroll.
    for (const item_type& item : item_types)
        if (named(item.it_name) && item.it_ability >= 0 && item.it_ability < ability_type_count)
            used.insert(item.it_ability);
    // Each defined ability must appear in the set gathered from the creatures and items; items
    // whose ability number is out of range add nothing to it.
    for (int a = 0; a < ability_type_count; ++a)
        if (named(ability_types[a].ab_name)) {
            EXPECT_TRUE(used.count(a)) << "ability " << a << " is used by nobody";
        }
}

// Whoever starts a new game holds the special items the game gives a fresh
// world: each is something the demo's story gave the party, named in the
// story's pages (a leading "The" aside).
TEST_F(DemoWorld, TheSpecialItemsANewPartyHoldsAreTheStorys)
{
    std::string story;
    // All plot strings are joined with newlines and lowercased, so a name matches the story
    // whatever its case.
    for (int n = 0; n < text_library_string_count; ++n) {
        char line[text_string_buffer_size];
        get_text_string(n, text_lib_plot, line);
        story += std::string(line) + "\n";
    }
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return t;
    };
    story = lower(story);
    int held = 0;
    // A nonzero entry means the fresh world holds that special item.
    for (int n = 0; n < special_item_count; ++n) {
        if (world.special_items[n] == 0)
            continue;
        ++held;
        char name[text_string_buffer_size];
        get_text_string(n, text_lib_special_items, name);
        std::string told = lower(name);
        // This is a prefix test, so "The Iron Key" is searched for as "iron key".
        if (told.rfind("the ", 0) == 0)
            told.erase(0, 4);
        // This check matters because find of an empty string returns 0, so an empty name, or one
        // that was only "The ", would otherwise pass the search below.
        EXPECT_FALSE(told.empty()) << "special item " << n << " has no name";
        EXPECT_NE(story.find(told), std::string::npos) << "special item " << n << ", \"" << name
                                                        << "\", is held from the start but the story never gives it";
    }
    EXPECT_GT(held, 0) << "a fresh world holds the game's first special item";
}

// Glowing ground that burns whoever steps in is no surprise: in every zone
// whose map has labels, each patch of lava has a label beside it (within two
// cells of one of its cells) that says what it is.
TEST_F(DemoWorld, EveryLavaPatchIsNamedOnTheZoneMap)
{
    int patches = 0;
    for (int z = 0; z < scen_header.zones_in_use; ++z) {
        if (read_zone_block(z) != scenario_read::ok)
            continue;
        for (int l = 0; l < 2; ++l) {
            const layer_map& m = current_zone_data.layers[l];
            std::vector<cell_point> labels;
            // Label slots with a negative x or empty text are not counted.
            for (int i = 0; i < map_label_count; ++i)
                if (m.label_points[i].x >= 0 && m.label_texts[i][0] != 0)
                    labels.push_back(m.label_points[i]);
            // Layers with no labels are skipped entirely, and their lava does not count toward the
            // total.
            if (labels.empty())
                continue;
            std::vector<std::vector<bool>> seen(zone_cells, std::vector<bool>(zone_cells, false));
            // Checks the bounds first, then tests the cell_bit_lava bit of the cell's flags.
            auto lava = [&m](int x, int y) {
                return x >= 0 && y >= 0 && x < zone_cells && y < zone_cells && ((m.flags[x][y] >> cell_bit_lava) & 1) != 0;
            };
            for (int x = 0; x < zone_cells; ++x)
                for (int y = 0; y < zone_cells; ++y) {
                    if (!lava(x, y) || seen[x][y])
                        continue;
                    // The patch: the lava cells joined to this one.
                    ++patches;
                    bool named_beside = false;
                    // A depth-first flood fill over all eight neighbours, diagonals included.
                    // Cells are marked seen when pushed, so none is pushed twice and no patch is
                    // counted twice.
                    std::vector<cell_point> open{{x, y}};
                    seen[x][y] = true;
                    while (!open.empty()) {
                        const cell_point c = open.back();
                        open.pop_back();
                        for (const cell_point& p : labels)
                            named_beside = named_beside || (std::abs(p.x - c.x) <= 2 && std::abs(p.y - c.y) <= 2);
                        for (int dx = -1; dx <= 1; ++dx)
                            for (int dy = -1; dy <= 1; ++dy)
                                if (lava(c.x + dx, c.y + dy) && !seen[c.x + dx][c.y + dy]) {
                                    seen[c.x + dx][c.y + dy] = true;
                                    open.push_back(cell_point{c.x + dx, c.y + dy});
                                }
                    }
                    // A patch is reported once, at its first cell in x-then-y scan order.
                    EXPECT_TRUE(named_beside) << scen_header.zones[z].name << ": the lava at " << x << "," << y
                                              << " has no label beside it";
                }
        }
    }
    // Across all labelled layers, at least one lava patch must have been found.
    EXPECT_GT(patches, 0);
}

// The demo's weapons read as the basic attack struck with them: the sword's
// melee blow and the bow's missile shot alike.
TEST_F(DemoWorld, EveryWeaponDescribesItsBasicAttack)
{
    // A live character with id 0 is placed in slot 0 before any description is built.
    test_chars::place_live_char(0).char_id = 0;
    int weapons = 0;
    for (int t = 0; t < item_type_count; ++t) {
        const item_type& it = item_types[t];
        // Only items of these three variety numbers count as weapons.
        const bool weapon = it.it_variety == 3 || it.it_variety == 18 || it.it_variety == 19;
        // A weapon with no ability has no basic attack to describe and is skipped.
        if (!named(it.it_name) || !weapon || it.it_ability < 0)
            continue;
        SCOPED_TRACE(it.it_name);
        ++weapons;
        item_instance item;
        // Only the type is set on a freshly initialized instance, so the description comes from
        // the type's data.
        init_item_instance(item);
        item.type = static_cast<int16_t>(t);
        item_description d;
        item_description_lines(item, 0, d);
        const std::string wanted = std::string("Basic Attack: ") + ability_types[it.it_ability].ab_name;
        // One of the d.count lines must match the wanted text exactly.
        EXPECT_NE(std::find(d.lines, d.lines + d.count, wanted), d.lines + d.count) << wanted;
    }
    EXPECT_GE(weapons, 2) << "a sword and a bow at least";
}

} // namespace

namespace {

// A present character of a demo creature type with full pools, its
// rectangle 128 x 128 at (x, y).
char_record& demo_char(int slot, int type, int16_t attitude, int32_t x, int32_t y)
{
    // The rectangle is given as y, x, y + 128, x + 128, so a character at 2048,2048 spans 2048 to
    // 2176 on both axes.
    char_record& c = test_chars::place_live_char(slot, static_cast<int16_t>(type), x, y);
    kelmor::copy_string(c.name, creature_types[type].cr_name);
    // Copied after placement, so the character carries its creature type's abilities.
    copy_creature_type_abilities(c);
    c.level = 2;
    c.health = c.max_health = 60;
    c.vitality = c.max_vitality = 40;
    c.attitude = attitude;
    c.walk_speed = 26;
    c.action_points = 20000;
    c.pos.world_area = world_rect{y, x, y + 128, x + 128};
    return c;
}

TEST_F(DemoWorld, EveryDemoAbilityRunsToItsEndUnlocked)
{
    // Layer 0 is given bounds of 0 to 64 and made current, and combat mode is set before any
    // ability runs.
    current_zone_data.layers[0].bounds = world_rect{0, 0, 64, 64};
    world.current_layer = 0;
    game_mode = game_mode_combat;
    for (int a = 0; a < ability_type_count; ++a) {
        if (!named(ability_types[a].ab_name))
            continue;
        SCOPED_TRACE(ability_types[a].ab_name);
        // All slots are cleared for every ability, so characters left over from an earlier ability
        // do not carry into the next.
        for (int c = 0; c < char_count; ++c)
            chars[c].type = -1;
        // Slots 0 and 1 share attitude 1 and stand 256 apart on y; slot 20 has attitude 10 and
        // stands 384 away on x.
        demo_char(0, 16, 1, 2048, 2048).char_id = 2;
        demo_char(1, 11, 1, 2048, 2048 + 256).char_id = 3;
        demo_char(20, 32, 10, 2048 + 384, 2048);
        abil_reset();
        abil_set_user(0);
        abil_set_ability(a);
        abil_set_ability_slot(2);
        const int16_t kind = ability_types[a].ab_abil_type;
        // Abilities of type 10 or above, other than 23, target slot 1; all others target slot 20.
        abil_set_target_char(kind >= 10 && kind != 23 ? 1 : 20);
        // Seeded per ability, so each ability's run is repeatable and independent of the order of
        // the loop.
        game_srand(static_cast<uint32_t>(a + 1));
        now_ms = 50000;
        abil_use();
        // At most 1000 ticks of 16 ms, or 16 seconds of game time, each with three carry-out
        // steps; the loop stops as soon as abil_running is zero.
        for (int tick = 0; tick < 1000 && abil_running != 0; ++tick) {
            now_ms += 16;
            for (int i = 0; i < 3; ++i)
                abil_carry_out();
        }
        // When the time runs out, the ability must have finished and left no lock.
        EXPECT_EQ(abil_running, 0);
        EXPECT_EQ(abil_locked, 0);
        for (const std::string& line : test_log::lines())
            EXPECT_EQ(line.find("DEBUG ERROR"), std::string::npos) << line;
    }
}

} // namespace

namespace {

// A log line that reports a script error.
bool is_script_error(const std::string& line)
{
    // Any line containing "Error" or "error" counts, whatever part of the engine logged it.
    return line.find("Error") != std::string::npos || line.find("error") != std::string::npos;
}

std::string errors_in_log()
{
    // Empty when nothing matched, so comparing the result with "" prints the offending lines on
    // failure.
    std::string out;
    for (const std::string& l : test_log::lines())
        if (is_script_error(l))
            out += l + "\n";
    return out;
}

} // namespace

TEST_F(DemoWorld, EveryStateOfEveryScriptRunsWithoutAScriptError)
{
    // A prepared world: the main character and a companion in the party,
    // the script's owner beside them, a few coins.
    constexpr int slot = 20;
    constexpr int object = 3;
    for (const auto& [name, use] : named_scripts()) {
        if (use.kind == script_kind_dialogue)
            continue;
        std::set<int> states;
        {
            owned_script s;
            ASSERT_TRUE(tokenize_script(*s, (name + ".txt").c_str(), use.kind));
            states = check_states(*s);
        }
        for (int state : states) {
            SCOPED_TRACE(name + " state " + std::to_string(state));
            // Each state runs in a world freshly reset and reloaded from the demo folder with zone
            // 0 read, so no state sees what an earlier state did. These results were already
            // checked in SetUp.
            reset_world_for_test();
            forget_folder_listings();
            set_data_folder(demo_folder().string());
            scen_data_loaded = 0;
            load_scen_data();
            read_scenario_header();
            read_zone_block(0);
            reset_message_log();
            script_test::place_char(0, "", 5000, 5000);
            script_test::place_char(4, "", 5300, 5000);
            world.coins = 50;
            bool ran = false;
            if (use.kind == script_kind_zone) {
                create_zone_ai(name.c_str());
                // State 0 runs during creation, so only the other states are run explicitly, and
                // each must report that it ran.
                ran = state == 0 || run_zone_script_state(static_cast<int16_t>(state));
            } else if (use.kind == script_kind_creature) {
                script_test::place_char(slot, name.c_str(), 5600, 5000);
                // The owner's attitude is set to 4 before its script is created.
                chars[slot].attitude = 4;
                create_creature_ai(slot);
                ran = state == 0 || run_char_script_state(slot, static_cast<int16_t>(state));
            } else {
                zone_objects[object].type = 0;
                kelmor::copy_string(zone_objects[object].name, name);
                create_object_ai(object);
                ran = state == 0 || run_object_script_state(object, static_cast<int16_t>(state));
            }
            EXPECT_TRUE(ran);
            EXPECT_EQ(errors_in_log(), "");
            free_all_scripts();
        }
    }
}

// A bubble over a character holds fewer than sfx_bubble_text_size
// characters; a longer text is refused and the notice "Floating text too
// long." shows in its place. Every text the demo's scripts float over a
// character fits.
TEST_F(DemoWorld, EveryTextBubbleFitsItsBubble)
{
    // Both procedure numbers must be found, or the scan below could match nothing.
    const int16_t bubble_procedures[] = {find_procedure("create_text_bubble", 18),
                                         find_procedure("give_char_text_bubble", 21)};
    ASSERT_GE(bubble_procedures[0], 0);
    ASSERT_GE(bubble_procedures[1], 0);
    int texts = 0;
    for (const auto& [name, use] : named_scripts()) {
        owned_script s;
        ASSERT_TRUE(tokenize_script(*s, (name + ".txt").c_str(), use.kind)) << name;
        for (int32_t i = 0; i < s->token_count; ++i) {
            if (!token_is_value(*s, i, token_procedure, static_cast<uint16_t>(bubble_procedures[0])) &&
                !token_is_value(*s, i, token_procedure, static_cast<uint16_t>(bubble_procedures[1])))
                continue;
            // Every string literal up to the call's closing semicolon counts, whatever argument it
            // fills.
            for (int32_t j = i + 1; j < s->token_count && s->tokens[j].type != token_semicolon; ++j) {
                // A literal index of script_literal_count or more is skipped rather than read.
                if (s->tokens[j].type != token_string_literal || s->tokens[j].value >= script_literal_count)
                    continue;
                const char* text = s->string_literals[s->tokens[j].value];
                ASSERT_NE(text, nullptr);
                ++texts;
                // The limit is strict: a text of exactly sfx_bubble_text_size characters fails.
                EXPECT_LT(std::strlen(text), static_cast<std::size_t>(sfx_bubble_text_size))
                    << name << ".txt line " << s->tokens[j].line << ": \"" << text << "\"";
            }
        }
    }
    // At least two bubble texts must be found, or the scan proves nothing.
    EXPECT_GE(texts, 2) << "the town crier's call and the bandit chief's";
}

// A picked answer shows its node, and the node stays on the screen under
// any window its code opens (a shop, say) and after that window closes: a
// node offered as an answer says something, or the conversation is left
// blank with a lone answer under nothing.
TEST_F(DemoWorld, EveryAnswerSaysSomething)
{
    std::string silent;
    int answers = 0;
    for (const auto& [name, use] : named_scripts()) {
        if (use.kind != script_kind_zone)
            continue;
        // Each zone's dialogue is loaded by its zone script name, and all scripts are freed again
        // before the next zone.
        load_zone_dialogue(name.c_str());
        ASSERT_NE(zone_dialogue_script, nullptr) << name;
        for (int n = 0; n < dialogue_node_count; ++n) {
            const dialogue_node* d = dialogue_nodes[n];
            // Only nodes with a question of 0 or more are answers.
            if (d == nullptr || d->question < 0)
                continue;
            ++answers;
            // A text entry below zero means none, so a node whose entries are all negative shows
            // nothing.
            if (std::all_of(std::begin(d->text), std::end(d->text), [](int16_t t) { return t < 0; }))
                silent += " " + name + " node " + std::to_string(n);
        }
        free_all_scripts();
    }
    EXPECT_GT(answers, 0);
    EXPECT_EQ(silent, "");
}

TEST_F(DemoWorld, EveryDialogueNodeRunsWithoutAScriptError)
{
    int nodes = 0;
    for (const auto& [name, use] : named_scripts()) {
        if (use.kind != script_kind_zone)
            continue;
        SCOPED_TRACE(name);
        reset_message_log();
        // A party member to talk with, who takes what a reward gives.
        script_test::place_char(0, "", 5000, 5000);
        load_zone_dialogue(name.c_str());
        ASSERT_NE(zone_dialogue_script, nullptr);
        for (int n = 0; n < dialogue_node_count; ++n) {
            if (dialogue_nodes[n] == nullptr)
                continue;
            ++nodes;
            // Every non-null node is shown in index order in the same world, so each node runs
            // with whatever the nodes before it changed.
            show_dialogue_node(n);
        }
        // Each zone's log is checked after all of that zone's nodes have been shown.
        EXPECT_EQ(errors_in_log(), "");
        free_all_scripts();
    }
    EXPECT_GT(nodes, 0);
}
