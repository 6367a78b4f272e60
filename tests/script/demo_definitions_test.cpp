// The demo's definitions as the loader builds them from the scenario data
// scripts, where each block starts as a copy of the one before it of its
// kind (abilities with their nodes reset): a block inserted between two
// others changes what the later one inherits. The built definitions are
// listed field by field (every field that differs from its default) and
// compared with the listing kept beside this test, so any change of a built
// definition shows, in review, as a change of that listing:
// KELMOR_WRITE_DEMO_DEFINITIONS=1 writes the listing anew. Beside it, what
// the built definitions must hold whatever the listing says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script/scen_keywords.h"
#include "script/scenario_loader.h"
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/definitions.h"
#include "world/zone_entry.h"

namespace {

// The listing lives in the source tree beside this test, so writing it anew changes that file, not
// a build copy.
const std::string listing_path = std::string(KELMOR_SOURCE_DIR) + "/tests/script/demo_definitions.txt";

// One record's fields that differ from its default, one line each:
// "<kind> <number> <field>[<element>] = <value>".
class lister {
public:
    // The output vector is held by reference, so every line goes into the caller's vector.
    lister(std::vector<std::string>& out, const char* kind, int number) : out_(out), kind_(kind), number_(number) {}

    template <typename V>
    void value(const char* field, V built, V fresh, int element = -1)
    {
        // A field equal to its default gives no line, so the listing holds only what the data set.
        if (built == fresh)
            return;
        std::ostringstream line;
        line << kind_ << " " << number_ << " " << field;
        // An element of -1 marks a single field; arrays and rows pass their index, giving for
        // example cr_size[1].
        if (element >= 0)
            line << "[" << element << "]";
        // Values are printed as long so that char-sized fields show as numbers, not as characters.
        line << " = " << static_cast<long>(built);
        out_.push_back(line.str());
    }
    void text(const char* field, const char* built, const char* fresh)
    {
        // Names are compared by content and quoted in the line.
        if (std::strcmp(built, fresh) != 0)
            out_.push_back(std::string(kind_) + " " + std::to_string(number_) + " " + field + " = \"" + built + "\"");
    }
    template <typename V, std::size_t N>
    void array(const char* field, const V (&built)[N], const V (&fresh)[N])
    {
        // Each element is compared with the same element of the default.
        for (std::size_t i = 0; i < N; ++i)
            value(field, built[i], fresh[i], static_cast<int>(i));
    }
    template <typename S, typename M, std::size_t N>
    void rows(const char* field, const S (&built)[N], const S (&fresh)[N], M S::*m)
    {
        // Picks member m of every struct in the array and gives one line per element that differs,
        // for example ab_node_type[2] = 5.
        for (std::size_t i = 0; i < N; ++i)
            value(field, built[i].*m, fresh[i].*m, static_cast<int>(i));
    }

private:
    std::vector<std::string>& out_;
    const char* kind_;
    int number_;
};

// Lists one field of t against the same field of d, under the field's own name.
#define KELMOR_LIST_MEMBER(name, row) l.value(#name, t.name, d.name);

// t is the built record and d the default; name fields are strings and go through text, and the
// rest through the value list, the arrays and the ability slots.
void list_creature(lister& l, const creature_type& t, const creature_type& d)
{
    l.text("cr_name", t.cr_name, d.cr_name);
    l.text("cr_default_script", t.cr_default_script, d.cr_default_script);
    KELMOR_CREATURE_VALUE_FIELDS(KELMOR_LIST_MEMBER)
    l.array("cr_size", t.cr_size, d.cr_size);
    l.array("cr_statistic", t.cr_statistic, d.cr_statistic);
    l.array("cr_resistances", t.cr_resistances, d.cr_resistances);
    l.array("cr_start_item", t.cr_start_item, d.cr_start_item);
    l.array("cr_start_item_chance", t.cr_start_item_chance, d.cr_start_item_chance);
    l.rows("cr_abil_num", t.cr_abilities, d.cr_abilities, &creature_ability_slot::cr_abil_num);
    l.rows("cr_abil_level", t.cr_abilities, d.cr_abilities, &creature_ability_slot::cr_abil_level);
    l.rows("cr_abil_casting_sound", t.cr_abilities, d.cr_abilities, &creature_ability_slot::cr_abil_casting_sound);
    l.rows("cr_abil_pose_for_casting", t.cr_abilities, d.cr_abilities,
           &creature_ability_slot::cr_abil_pose_for_casting);
    l.rows("cr_abil_time_per_step", t.cr_abilities, d.cr_abilities, &creature_ability_slot::cr_abil_time_per_step);
    l.rows("cr_abil_step_of_launch", t.cr_abilities, d.cr_abilities, &creature_ability_slot::cr_abil_step_of_launch);
    l.rows("cr_abil_anim_in_reverse", t.cr_abilities, d.cr_abilities,
           &creature_ability_slot::cr_abil_anim_in_reverse);
}

void list_floor(lister& l, const floor_type& t, const floor_type& d)
{
    l.text("fl_name", t.fl_name, d.fl_name);
    KELMOR_FLOOR_VALUE_FIELDS(KELMOR_LIST_MEMBER)
}

void list_terrain(lister& l, const terrain_type& t, const terrain_type& d)
{
    l.text("tr_name", t.tr_name, d.tr_name);
    KELMOR_TERRAIN_VALUE_FIELDS(KELMOR_LIST_MEMBER)
}

void list_item(lister& l, const item_type& t, const item_type& d)
{
    l.text("it_name", t.it_name, d.it_name);
    KELMOR_ITEM_VALUE_FIELDS(KELMOR_LIST_MEMBER)
    l.array("it_stats_to_affect", t.it_stats_to_affect, d.it_stats_to_affect);
    l.array("it_stats_addition", t.it_stats_addition, d.it_stats_addition);
}

void list_object(lister& l, const object_type& t, const object_type& d)
{
    l.text("ob_name", t.ob_name, d.ob_name);
    l.text("ob_default_script", t.ob_default_script, d.ob_default_script);
    KELMOR_OBJECT_VALUE_FIELDS(KELMOR_LIST_MEMBER)
    l.value("ob_width", t.ob_width, d.ob_width);
    l.value("ob_height", t.ob_height, d.ob_height);
}

void list_ability(lister& l, const ability_type& t, const ability_type& d)
{
    l.text("ab_name", t.ab_name, d.ab_name);
    KELMOR_ABILITY_VALUE_FIELDS(KELMOR_LIST_MEMBER)
    l.rows("ab_node_type", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_type);
    l.rows("ab_node_effect_type", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_effect_type);
    l.rows("ab_node_base_amount", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_base_amount);
    l.rows("ab_node_amount_per_level", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_amount_per_level);
    l.rows("ab_node_percent_per_level", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_percent_per_level);
    l.rows("ab_node_min_training", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_min_training);
    l.rows("ab_node_max_training", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_max_training);
    l.rows("ab_node_require_hit", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_require_hit);
    l.rows("ab_node_hold_abil", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_hold_abil);
    l.rows("ab_node_effect_range", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_effect_range);
    l.rows("ab_node_probability", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_probability);
    l.rows("ab_node_prob_per_train_level", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_prob_per_train_level);
    l.rows("ab_node_force_if_last_node", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_force_if_last_node);
    l.rows("ab_node_sound", t.ab_nodes, d.ab_nodes, &ability_node::ab_node_sound);
}

void list_sfx(lister& l, const sfx_type& t, const sfx_type& d)
{
    l.text("sfx_name", t.sfx_name, d.sfx_name);
    KELMOR_SFX_VALUE_FIELDS(KELMOR_LIST_MEMBER)
}

void list_projectile(lister& l, const projectile_type& t, const projectile_type& d)
{
    l.text("proj_name", t.proj_name, d.proj_name);
    KELMOR_PROJECTILE_VALUE_FIELDS(KELMOR_LIST_MEMBER)
}

void list_template(lister& l, const graphic_template_type& t, const graphic_template_type& d)
{
    l.text("tmp_name", t.tmp_name, d.tmp_name);
    KELMOR_TEMPLATE_VALUE_FIELDS(KELMOR_LIST_MEMBER)
    l.array("tmp_num_icons", t.tmp_num_icons, d.tmp_num_icons);
}

#undef KELMOR_LIST_MEMBER

// One default record is built with init, and every table entry, numbered from 0, is compared with
// it; N is taken from the array's own length.
template <typename T, int N, typename Init, typename List>
void list_table(std::vector<std::string>& out, const char* kind, const T (&table)[N], Init init, List list)
{
    T fresh;
    init(fresh);
    for (int n = 0; n < N; ++n) {
        lister l(out, kind, n);
        list(l, table[n], fresh);
    }
}

// Every built definition, field by field, and the shops' stock.
std::vector<std::string> built_listing()
{
    std::vector<std::string> out;
    list_table(out, "template", graphic_template_types, graphic_template_type_init, list_template);
    list_table(out, "creature", creature_types, creature_type_init, list_creature);
    list_table(out, "floor", floor_types, floor_type_init, list_floor);
    list_table(out, "terrain", terrain_types, terrain_type_init, list_terrain);
    list_table(out, "item", item_types, item_type_init, list_item);
    list_table(out, "object", object_types, object_type_init, list_object);
    list_table(out, "ability", ability_types, ability_type_init, list_ability);
    list_table(out, "sfx", sfx_types, sfx_type_init, list_sfx);
    list_table(out, "projectile", projectile_types, projectile_type_init, list_projectile);
    // Shops 0..99 are walked; an entry of -1 is empty and gives no line.
    for (int shop = 0; shop < 100; ++shop)
        for (int k = 0; k < shop_definition_entries; ++k)
            if (shop_definitions[shop][k] != -1)
                out.push_back("shop " + std::to_string(shop) + " shop_item[" + std::to_string(k) +
                              "] = " + std::to_string(shop_definitions[shop][k]));
    return out;
}

std::vector<std::string> stored_listing()
{
    // A missing file reads as no lines, which the test then refuses.
    std::ifstream in(listing_path);
    std::vector<std::string> out;
    std::string line;
    // Blank lines and lines starting with # are skipped, so the header the writer puts first is
    // not read back as data.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            out.push_back(line);
    return out;
}

class DemoDefinitions : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        // Cleared before and after each test, so no test sees another test's load state.
        scen_data_loaded = 0;
        ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
        // Any log line from loading fails the setup, so an error in the scenario data scripts
        // stops every test here.
        ASSERT_TRUE(test_log::lines().empty()) << "the scenario data scripts read cleanly";
    }
    void TearDown() override
    {
        scen_data_loaded = 0;
        reset_world_for_test();
    }
};

TEST_F(DemoDefinitions, TheBuiltDefinitionsAreTheListedOnes)
{
    // The built lines are worked out before either branch, so writing and comparing use the same
    // lines.
    const std::vector<std::string> built = built_listing();
    // With the variable set, the listing is written from the build and the test is skipped rather
    // than compared.
    if (std::getenv("KELMOR_WRITE_DEMO_DEFINITIONS") != nullptr) {
        std::ofstream out(listing_path, std::ios::binary);
        // The header lines start with #, which stored_listing skips.
        out << "# The demo's definitions as the loader builds them: every field that\n"
               "# differs from its default. Written by demo_definitions_test.cpp\n"
               "# (KELMOR_WRITE_DEMO_DEFINITIONS=1); review its changes with the data's.\n";
        for (const std::string& line : built)
            out << line << "\n";
        GTEST_SKIP() << listing_path << " written anew";
    }
    const std::vector<std::string> stored = stored_listing();
    // An empty listing means the file is missing or holds only header lines.
    ASSERT_FALSE(stored.empty()) << listing_path;
    // Lines are compared as sets, so their order and any repeats do not count; every difference is
    // named together with its side.
    const std::set<std::string> built_set(built.begin(), built.end()), stored_set(stored.begin(), stored.end());
    std::string changes;
    for (const std::string& line : stored)
        if (built_set.count(line) == 0)
            changes += "\n  listed, not built: " + line;
    for (const std::string& line : built)
        if (stored_set.count(line) == 0)
            changes += "\n  built, not listed: " + line;
    EXPECT_EQ(changes, "") << "a built definition changed; if it is meant, KELMOR_WRITE_DEMO_DEFINITIONS=1 "
                              "writes the listing anew";
}

// Every ability an item, a creature type or a class names runs: its first
// node is in use, and no node in use follows one that is not (the engine
// stops at the first node not in use).
TEST_F(DemoDefinitions, EveryNamedAbilityHasItsNodesInUse)
{
    // Collects the abilities in use: those an item names and those in any creature's slots,
    // skipping records named Unused and numbers below 0.
    std::set<int> named;
    for (const item_type& t : item_types)
        if (std::strcmp(t.it_name, "Unused") != 0 && t.it_ability >= 0)
            named.insert(t.it_ability);
    for (const creature_type& t : creature_types)
        if (std::strcmp(t.cr_name, "Unused") != 0)
            for (const creature_ability_slot& s : t.cr_abilities)
                if (s.cr_abil_num >= 0)
                    named.insert(s.cr_abil_num);
    ASSERT_FALSE(named.empty());
    for (int a : named) {
        // An ability number past the table stops the test before the ability is read.
        ASSERT_LT(a, ability_type_count);
        const ability_type& t = ability_types[a];
        SCOPED_TRACE(std::to_string(a) + " " + t.ab_name);
        EXPECT_GE(t.ab_nodes[0].ab_node_type, 0) << "its first node is in use";
        // ended turns true at the first node not in use and stays so; node types 2, 5, -1, -1
        // pass, while 2, -1, 4 fail at node 2.
        bool ended = false;
        for (int n = 0; n < ability_node_count; ++n) {
            const bool used = t.ab_nodes[n].ab_node_type >= 0;
            EXPECT_FALSE(ended && used) << "node " << n << " follows a node not in use";
            ended = ended || !used;
        }
    }
}

} // namespace
