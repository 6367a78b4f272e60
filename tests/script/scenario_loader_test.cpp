/*
 * Checks the scenario data loader, from fixture files through to the definition tables it fills.
 * ScenarioLoaderTest rebuilds the tables, points the loader at the fixtures and clears the message
 * log before each test, and its parse helper tokenizes one fixture as scenario data and parses it.
 * The tests cover a well-formed file with inheritance, import and clamped values, one case for
 * each error the parser logs, and writes made before an error or refused by the setters. They also
 * load the demo scenario, slip one error into copies of its files to see what is reported as lost,
 * and check the file and line each definition recalls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/log_reader.h"
#include "script/keywords.h"
#include "script/scenario_loader.h"
#include "script/scenario_setters.h"
#include "script/scen_keywords.h"
#include "script/tokenizer.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/definitions.h"

using script_test::owned_script;

namespace {

class ScenarioLoaderTest : public ::testing::Test {
protected:
    // The tables are rebuilt before the fixtures are chosen and the log is cleared. Records the
    // tests expect to read "Unused" therefore hold no writes from an earlier test, and the last
    // log line can come only from this test.
    void SetUp() override
    {
        construct_definition_tables_1();
        construct_definition_tables_2();
        script_test::use_fixtures();
        reset_message_log();
    }

    // Tokenizes and parses one fixture; gives the parse result.
    bool parse(const char* file)
    {
        owned_script s;
        // A tokenizer failure is reported, but the parse still runs, so its result is what the
        // caller sees.
        EXPECT_TRUE(tokenize_script(*s, file, script_kind_scen_data)) << file;
        return parse_scen_data(*s);
    }
};

} // namespace

TEST_F(ScenarioLoaderTest, EveryBlockKindIsFilledWithInheritanceImportAndClamps)
{
    // Everything below reads what this parse wrote, so a failed parse stops the test here.
    ASSERT_TRUE(parse("sc_good.txt"));
    // An empty last line means the parse logged nothing.
    EXPECT_EQ(test_log::last_line(), "");

    const creature_type& wolf = creature_types[4];
    EXPECT_STREQ(wolf.cr_name, "Grey Wolf");
    // A longer default script name is kept to its first 15 characters, and the length check shows
    // it is terminated right after them.
    EXPECT_STREQ(wolf.cr_default_script, "wolfscriptlonge");  // first 15 characters
    EXPECT_EQ(std::strlen(wolf.cr_default_script), 15u);
    EXPECT_EQ(wolf.cr_base_health, 30);
    // A size is not stored as written: 100 becomes 64 here, and further down 300 becomes 256 and
    // 191 becomes 128.
    EXPECT_EQ(wolf.cr_size[0], 64);  // 100 -> 64
    EXPECT_EQ(wolf.cr_size[1], 64);
    EXPECT_EQ(wolf.cr_statistic[2], 7);
    // Slot 39 is the highest ability slot the setters take, since slot 40 is refused in a later
    // test.
    EXPECT_EQ(wolf.cr_abilities[39].cr_abil_num, 12);
    EXPECT_EQ(wolf.cr_abilities[39].cr_abil_level, 3);
    // Resistance 9 and start item 0 lie inside their arrays of 10, whose index 10 is refused
    // later.
    EXPECT_EQ(wolf.cr_resistances[9], 50);
    EXPECT_EQ(wolf.cr_start_item[0], 80);
    EXPECT_EQ(wolf.cr_summonable, 1);

    // Creature 5 only names itself and sets its size: the rest is creature 4's.
    const creature_type& dire = creature_types[5];
    // The name is creature 5's own, while health and statistics come from creature 4.
    EXPECT_STREQ(dire.cr_name, "Dire Wolf");
    EXPECT_EQ(dire.cr_base_health, 30);
    EXPECT_EQ(dire.cr_statistic[2], 7);
    EXPECT_EQ(dire.cr_size[0], 256);  // 300 -> 256
    // Creature 6 inherits in turn from creature 5, taking its name and writing its own size.
    EXPECT_EQ(creature_types[6].cr_size[0], 128);  // 191 -> 128
    EXPECT_STREQ(creature_types[6].cr_name, "Dire Wolf");
    // import copies the whole record, name included.
    EXPECT_STREQ(creature_types[7].cr_name, "Grey Wolf");
    EXPECT_EQ(creature_types[7].cr_size[0], 64);
    // A creature no block defines keeps the name the tables start with.
    EXPECT_STREQ(creature_types[8].cr_name, "Unused");

    // The written floor name is stored cut short, as "Twenty chara".
    EXPECT_STREQ(floor_types[2].fl_name, "Twenty chara");
    EXPECT_EQ(floor_types[2].fl_block_rect1_top, -64);
    EXPECT_EQ(floor_types[2].fl_block_rect2_right, 32000);
    EXPECT_STREQ(terrain_types[7].tr_name, "Rock");
    EXPECT_EQ(terrain_types[7].tr_block_rect1_left, -100);
    EXPECT_EQ(terrain_types[7].tr_light_radius, 3);

    // Item 599 is the last item number taken, since 600 is refused.
    EXPECT_STREQ(item_types[599].it_name, "Last Item");
    EXPECT_EQ(item_types[599].it_stats_to_affect[3], 2);
    EXPECT_EQ(item_types[599].it_stats_addition[3], -1);
    EXPECT_EQ(item_types[599].it_value, 40);

    // Object 299 is the last object number taken, and 300 is refused.
    const object_type& brazier = object_types[299];
    EXPECT_STREQ(brazier.ob_name, "Brazier");
    EXPECT_STREQ(brazier.ob_default_script, "brazier");
    EXPECT_EQ(brazier.ob_width, 64);
    EXPECT_EQ(brazier.ob_height, 256);
    EXPECT_EQ(brazier.ob_in_space_offset_x, -30);
    EXPECT_EQ(brazier.ob_part_of_terrain, 1);

    // An ability inherits its predecessor's fields but not its nodes.
    ability_node fresh_node;
    // A node set up by ability_node_init is the baseline: the byte-for-byte compares below show
    // that ability 11's first and last nodes (12 is refused) hold nothing of ability 10's.
    ability_node_init(fresh_node);
    EXPECT_EQ(ability_types[10].ab_nodes[0].ab_node_type, 1);
    EXPECT_EQ(ability_types[10].ab_nodes[11].ab_node_base_amount, 9);
    EXPECT_STREQ(ability_types[11].ab_name, "Strike Two");
    EXPECT_EQ(ability_types[11].ab_range, 2);
    EXPECT_EQ(std::memcmp(&ability_types[11].ab_nodes[0], &fresh_node, sizeof(fresh_node)), 0);
    EXPECT_EQ(std::memcmp(&ability_types[11].ab_nodes[11], &fresh_node, sizeof(fresh_node)), 0);

    EXPECT_STREQ(sfx_types[3].sfx_name, "Sparkles");
    EXPECT_EQ(sfx_types[3].sfx_ms_per_step, 50);
    EXPECT_STREQ(projectile_types[8].proj_name, "Arrow");
    EXPECT_EQ(projectile_types[8].proj_speed, 12);

    // Templates start fresh.
    EXPECT_STREQ(graphic_template_types[20].tmp_name, "WolfSheetLo");
    EXPECT_EQ(graphic_template_types[20].tmp_num_icons[9], 4);
    EXPECT_EQ(graphic_template_types[20].tmp_icon_width, 96);
    // Template 21 is compared with a template straight from graphic_template_type_init, to show it
    // took nothing from template 20.
    graphic_template_type fresh_template;
    graphic_template_type_init(fresh_template);
    EXPECT_STREQ(graphic_template_types[21].tmp_name, "Other");
    EXPECT_EQ(graphic_template_types[21].tmp_icon_width, fresh_template.tmp_icon_width);
}

TEST_F(ScenarioLoaderTest, EveryErrorIsLoggedWithTheFileAndLineAndEndsTheParse)
{
    struct error_case {
        const char* file;
        const char* logged;
    };
    // Each fixture is wrong in one way, and its entry is the exact line it must log last. An empty
    // or foreign file is logged with "Error:", while a file that passes the header gets "Scenario
    // script error:" and a line number.
    const error_case cases[] = {
        {"tok_empty.txt", "tok_empty.txt Error: Tried to parse invalid scenario data file."},
        {"sc_bad_header.txt", "sc_bad_header.txt Error: Scenario data file bad header."},
        {"sc_extra_hdr.txt", "sc_extra_hdr.txt Scenario script error: Extra beginscenscript in line 4."},
        {"sc_no_number.txt", "sc_no_number.txt Scenario script error: Missing number in line 3."},
        {"sc_item_600.txt", "sc_item_600.txt Scenario script error: Value out of range in line 3."},
        {"sc_object_300.txt", "sc_object_300.txt Scenario script error: Value out of range in line 2."},
        {"sc_improper_bd.txt", "sc_improper_bd.txt Scenario script error: Improper block definer in line 3."},
        {"sc_unexp_var.txt", "sc_unexp_var.txt Scenario script error: Unexpected variable definer in line 2."},
        {"sc_missing_eq.txt", "sc_missing_eq.txt Scenario script error: Missing = in line 3."},
        {"sc_missing_val.txt", "sc_missing_val.txt Scenario script error: Missing value in line 3."},
        {"sc_import_data.txt", "sc_import_data.txt Scenario script error: Out of place import command in line 3."},
        {"sc_import_300.txt", "sc_import_300.txt Scenario script error: Value out of range in line 3."},
        {"sc_var_in_data.txt", "sc_var_in_data.txt Scenario script error: Out of place variable definer in line 3."},
        {"sc_assign.txt", "sc_assign.txt Scenario script error: Assignment error in line 4."},
        {"sc_assign_other.txt", "sc_assign_other.txt Scenario script error: Assignment error in line 3."},
        {"sc_unexp_array.txt", "sc_unexp_array.txt Scenario script error: Unexpected array definer in line 2."},
        {"sc_no_member.txt", "sc_no_member.txt Scenario script error: Missing array member in line 3."},
        {"sc_array_eq.txt", "sc_array_eq.txt Scenario script error: Missing = in line 3."},
        {"sc_array_val.txt", "sc_array_val.txt Scenario script error: Missing value in line 3."},
        {"sc_array_place.txt", "sc_array_place.txt Scenario script error: Out of place array definer in line 3."},
        {"sc_array_tmp.txt", "sc_array_tmp.txt Scenario script error: Out of place array definer in line 4."},
        {"sc_array_index.txt", "sc_array_index.txt Scenario script error: Array assignment error in line 4."},
        {"sc_array_neg.txt", "sc_array_neg.txt Scenario script error: Array assignment error in line 3."},
        {"sc_array_code.txt", "sc_array_code.txt Scenario script error: Array assignment error in line 3."},
        {"sc_unexp_str.txt", "sc_unexp_str.txt Scenario script error: Unexpected string definer in line 2."},
        {"sc_str_eq.txt", "sc_str_eq.txt Scenario script error: Missing = in line 3."},
        {"sc_no_string.txt", "sc_no_string.txt Scenario script error: Missing string in line 3."},
        {"sc_str_assign.txt", "sc_str_assign.txt Scenario script error: String assignment error in line 3."},
        {"sc_str_place.txt", "sc_str_place.txt Scenario script error: Out of place string in line 3."},
        {"sc_improper.txt", "sc_improper.txt Scenario script error: Improper command in line 3."},
        // A missing ";" is said at the line of the statement that lacks it.
        {"sc_semicolon.txt", "sc_semicolon.txt Scenario script error: Missing semicolon in line 3."},
        {"sc_block_semi.txt", "sc_block_semi.txt Scenario script error: Missing semicolon in line 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The log is cleared for each case, so the last line belongs to this file.
        reset_message_log();
        owned_script s;
        // The tokenizer's result is not checked, so every fixture reaches the parser, whose
        // refusal and log line are what the case tests.
        tokenize_script(*s, c.file, script_kind_scen_data);
        EXPECT_FALSE(parse_scen_data(*s));
        // Log lines are cut to 79 characters.
        std::string expected = std::string(c.logged).substr(0, 79);
        while (expected.back() == ' ')
            expected.pop_back();
        EXPECT_EQ(test_log::last_line(), expected);
    }
}

TEST_F(ScenarioLoaderTest, WritesBeforeAnErrorStayAndRefusedWritesTouchNothing)
{
    creature_type before;
    // A byte copy of creature 1's record, taken before the failing parse. Only its cr_statistic[0]
    // is compared with creature 2 below, so that value must match between the two records.
    std::memcpy(static_cast<void*>(&before), &creature_types[1], sizeof(before));
    EXPECT_FALSE(parse("sc_array_index.txt"));
    // The parse stops at the error but keeps what the statement before it stored.
    EXPECT_EQ(creature_types[1].cr_statistic[99], 7);   // the statement before the error
    // Creature 2 must keep its statistic, which a write at or after the error would have changed.
    EXPECT_EQ(creature_types[2].cr_statistic[0], before.cr_statistic[0]);

    EXPECT_FALSE(parse("sc_assign.txt"));
    // The name set before the assignment error in the other fixture is kept.
    EXPECT_STREQ(floor_types[3].fl_name, "Kept");

    // The setters refuse foreign codes and numbers or elements outside their tables.
    struct refusal {
        const char* what;
        // Holds the setter's return value. The calls run as the array is built, so a call that
        // wrongly succeeds has already written to the tables by the time the loop checks it.
        bool accepted;
    };
    // Each setter is refused a field code of another block kind, an out-of-range definition number
    // or element, and writes for the scenario block, which has no table.
    const refusal cases[] = {
        {"floor setter with a terrain code", set_definition_value(bd_begindefinefloor, 1, sf_tr_first_icon, 1)},
        {"floor setter with fl_is_set", set_definition_value(bd_begindefinefloor, 1, sf_fl_is_set, 1)},
        {"terrain setter with a floor code", set_definition_value(bd_begindefineterrain, 1, sf_fl_editor_icon, 1)},
        {"object setter with an ability code", set_definition_value(bd_begindefineobject, 1, sf_ab_range, 1)},
        {"ability setter with an object code", set_definition_value(bd_begindefineability, 1, sf_ob_width, 1)},
        {"creature number 256", set_definition_value(bd_begindefinecreature, 1, sf_cr_base_health, 256)},
        {"creature number -1", set_definition_value(bd_begindefinecreature, 1, sf_cr_base_health, -1)},
        {"item number 600", set_definition_value(bd_begindefineitem, 1, sf_it_value, 600)},
        {"item element 4", set_definition_element(bd_begindefineitem, 1, af_it_stats_addition, 1, 4)},
        {"ability node 12", set_definition_element(bd_begindefineability, 1, af_ab_node_type, 1, 12)},
        {"ability node -1", set_definition_element(bd_begindefineability, 1, af_ab_node_type, 1, -1)},
        {"template animation 10", set_definition_element(bd_begindefinetemplate, 1, af_tmp_num_icons, 1, 10)},
        {"creature ability slot 40", set_definition_element(bd_begindefinecreature, 1, af_cr_abil_num, 1, 40)},
        {"creature resistance 10", set_definition_element(bd_begindefinecreature, 1, af_cr_resistances, 1, 10)},
        {"creature start item 10", set_definition_element(bd_begindefinecreature, 1, af_cr_start_item, 1, 10)},
        {"floor name on a terrain", set_definition_text(bd_begindefineterrain, "x", strf_fl_name, 1)},
        {"the scenario block, which fills no table",
         set_definition_value(bd_begindefinescendata, 1, sf_cr_base_health, 1)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.accepted) << c.what;
    // The same setters do accept a code of their own kind, so the refusals above come from the
    // code, number or element and not from the setter itself.
    EXPECT_TRUE(set_definition_value(bd_begindefineability, 7, sf_ab_range, 255));
    EXPECT_TRUE(set_definition_value(bd_begindefinetemplate, 7, sf_tmp_icon_width, 399));
}

TEST_F(ScenarioLoaderTest, ALiteralSlotWithoutTextEndsTheParse)
{
    owned_script s;
    ASSERT_TRUE(tokenize_script(*s, "sc_good.txt", script_kind_scen_data));
    // The first literal slot is freed and left null, so the parse meets a slot without text.
    delete[] s->string_literals[0];
    s->string_literals[0] = nullptr;
    EXPECT_FALSE(parse_scen_data(*s));
    // The parse logs this line and stops before creature 4 is given its name.
    EXPECT_EQ(test_log::last_line(), "Internal string error 1");
    EXPECT_STREQ(creature_types[4].cr_name, "Unused");
}

TEST_F(ScenarioLoaderTest, TheDemoScenarioLoadsOnceWithoutErrors)
{
    // Folder listings read earlier are dropped before the loader is pointed at the demo data.
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_SOURCE_DIR) + "/data");
    // The flag is cleared so this call reads the files. It is cleared again at the end, so later
    // loads are not skipped.
    scen_data_loaded = 0;
    load_scen_data();
    EXPECT_EQ(scen_data_loaded, 1);
    EXPECT_EQ(test_log::last_line(), "");

    // The four classes and the four companions.
    for (int type : {1, 6, 11, 16, 2, 7, 12, 17}) {
        SCOPED_TRACE(type);
        EXPECT_STRNE(creature_types[type].cr_name, "Unused");
        EXPECT_GE(creature_types[type].cr_graphic_template, 0);
        EXPECT_STRNE(graphic_template_types[creature_types[type].cr_graphic_template].tmp_name, "Unused");
    }
    // The starting items, and the forge object type.
    for (int item : {80, 110, 35, 197, 45, 39})
        EXPECT_STRNE(item_types[item].it_name, "Unused") << item;
    EXPECT_STRNE(object_types[27].ob_name, "Unused");

    // A few records read back field by field.
    struct field_case {
        const char* what;
        // long long holds any of the numeric fields compared, whatever their own types.
        long long got, want;
    };
    const field_case fields[] = {
        {"class 1 strength", creature_types[1].cr_statistic[0], 4},
        {"class 1 melee ability", creature_types[1].cr_abilities[0].cr_abil_num, 0},
        {"class 6 inherits its melee ability", creature_types[6].cr_abilities[0].cr_abil_num, 0},
        {"companion 17 spell", creature_types[17].cr_abilities[2].cr_abil_num, 3},
        {"dire wolf inherits its pelt", creature_types[31].cr_start_item[0], 4},
        {"dire wolf size", creature_types[31].cr_size[0], 192},
        {"wolf attitude", creature_types[30].cr_default_attitude, 10},
        {"townsperson attitude", creature_types[40].cr_default_attitude, 2},
        {"ring charges", item_types[150].it_charges, 5},
        {"ring ability", item_types[150].it_ability, 3},
        {"coins variety", item_types[0].it_variety, 14},
        {"bow variety", item_types[45].it_variety, 19},
        {"firebolt damage kind", ability_types[3].ab_nodes[2].ab_node_effect_type, 2},
        {"wolves inherit no spells", creature_types[30].cr_abilities[3].cr_abil_num, -1},
        {"leap strike is no summons", ability_types[7].ab_when_use, 0},
        {"forge width", object_types[27].ob_width, 128},
        {"forge offset", object_types[27].ob_in_space_offset_x, -32},
        {"firebolt missile keeps the arrow's height", projectile_types[1].proj_start_height, 50},
        {"pond blocks", floor_types[4].fl_block_rect1_bottom, 256},
        {"torch light", terrain_types[74].tr_light_radius, 4},
        {"wolf template cells", graphic_template_types[14].tmp_icon_width, 126},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.got, f.want) << f.what;
    EXPECT_STREQ(creature_types[2].cr_name, "Brannoc Hale");
    EXPECT_STREQ(creature_types[1].cr_default_script, "");
    EXPECT_STREQ(creature_types[30].cr_default_script, "mobbasic");
    EXPECT_STREQ(item_types[197].it_name, "Plain Trousers");
    EXPECT_STREQ(object_types[2].ob_default_script, "chest");
    EXPECT_STREQ(sfx_types[1].sfx_name, "Sparks");

    // Once per run: a second call reads nothing.
    creature_types[1].cr_base_health = -5;
    load_scen_data();
    EXPECT_EQ(creature_types[1].cr_base_health, -5);
    scen_data_loaded = 0;
}

namespace {

std::string read_demo_script(const std::string& name)
{
    std::ifstream in(std::string(KELMOR_SOURCE_DIR) + "/data/Scripts/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The line (from 1) on which `text` first stands in a script's text.
int line_of(const std::string& script, const std::string& text)
{
    const std::size_t at = script.find(text);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(script.begin(), script.begin() + at, '\n'));
}

} // namespace

TEST_F(ScenarioLoaderTest, AFileStoppedByAnErrorSaysWhatWasNotRead)
{
    // The demo's three files, one with a slip of the author's.
    struct slip_case {
        const char* file;
        const char* written;
        const char* slip;
        const char* error;  // with %d for the slip's line
        const char* cost;
        int16_t lost_block;  // a definition after the slip, never read
        int lost;
        int16_t kept_block;  // one before it (or in another file), read
        int kept;
    };
    // A misspelt field name fails the tokenizer, so no definition in that file is read. A missing
    // semicolon fails the parse, which keeps the definitions before it.
    const slip_case cases[] = {
        // A word the language does not know stops the file before any of it
        // is read: the classes and townsfolk are lost with the items.
        {"keitemschars.txt", "it_name = \"Plain Trousers\";", "it_nmae = \"Plain Trousers\";",
         "keitemschars.txt script failure: Invalid identifier it_nmae in line %d.",
         "keitemschars.txt: none of its definitions were read.", bd_begindefinecreature, 1, bd_begindefinefloor, 2},
        // An error of the parse keeps what stood before it.
        {"keobjsmisc.txt", "ab_range = 8;", "ab_range = 8",
         "keobjsmisc.txt Scenario script error: Missing semicolon in line %d.",
         "keobjsmisc.txt: its definitions from line %d on were not read.", bd_begindefineobject, 2,
         bd_begindefineability, 0},
    };
    for (const slip_case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from a reset world and its own scratch folder of copied files, so the
        // first case's losses do not carry into the second.
        reset_world_for_test();
        script_test::scratch_folder folder;
        std::string slipped;
        // Each scenario data file is copied unchanged except the one under test. The copy with the
        // slip is kept so its line can be found.
        for (const char* name : scen_data_files) {
            std::string text = read_demo_script(name);
            if (std::string(name) == c.file) {
                // Stops the case if the demo file no longer holds the text to replace.
                ASSERT_NE(text.find(c.written), std::string::npos);
                text.replace(text.find(c.written), std::strlen(c.written), c.slip);
                slipped = text;
            }
            folder.write(name, text);
        }
        // The slip's line fills the %d of both messages. The cost text for the tokenizer case has
        // no %d, so the line is not used there.
        const int line = line_of(slipped, c.slip);
        char error[160], cost[160];
        std::snprintf(error, sizeof error, c.error, line);
        std::snprintf(cost, sizeof cost, c.cost, line);

        ::testing::internal::CaptureStderr();
        load_scen_data();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The flag is set even though a file failed.
        EXPECT_EQ(scen_data_loaded, 1);
        // The cost follows the error in the log and on the terminal, and both
        // wait for the notice the game shows once play begins.
        const std::vector<std::string> logged = test_log::lines();
        // The error is looked for cut to 79 characters, as the log stores it. The cost is searched
        // for only from the error onward, so it must come after it.
        const auto at = std::find(logged.begin(), logged.end(), std::string(error).substr(0, 79));
        ASSERT_NE(at, logged.end()) << said;
        EXPECT_NE(std::find(at, logged.end(), cost), logged.end());
        // On the terminal both messages appear whole, each with its prefix and a newline.
        EXPECT_NE(said.find(std::string("Kelmor: script error: ") + error + "\n"), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("Kelmor: script error: ") + cost + "\n"), std::string::npos) << said;
        // The notice kept for later holds the error and the cost joined by "|".
        EXPECT_EQ(std::string(scen_data_problem), std::string(error) + "|" + cost);
        // A missing origin means the definition after the slip was never read, while the one
        // before it, or in another file, was.
        EXPECT_EQ(find_definition_origin(c.lost_block, c.lost), nullptr);
        EXPECT_NE(find_definition_origin(c.kept_block, c.kept), nullptr);
    }

    // Read whole, the files leave nothing to show.
    reset_world_for_test();
    // After the cases the untouched demo files are loaded again, and this time no problem notice
    // may be left.
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_SOURCE_DIR) + "/data");
    load_scen_data();
    EXPECT_STREQ(scen_data_problem, "");
}

TEST_F(ScenarioLoaderTest, DefinitionsKnowTheFileAndLineTheyWereWrittenOn)
{
    reset_world_for_test();
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_SOURCE_DIR) + "/data");
    load_scen_data();
    // Definition lines are found in the demo files themselves, so the expected references follow
    // any change to those files.
    const int blademaster = line_of(read_demo_script("keitemschars.txt"), "begindefinecreature 1;");
    const int chest = line_of(read_demo_script("keobjsmisc.txt"), "begindefineobject 2;");
    struct reference_case {
        int16_t block;
        int number;
        std::string said;
    };
    // An undefined number, even one past the item table such as 600, gives the "no scenario data
    // script defines" wording instead of a name and line.
    const reference_case cases[] = {
        {bd_begindefinecreature, 1,
         "creature type 1 (Blademaster, keitemschars.txt line " + std::to_string(blademaster) + ")"},
        {bd_begindefineobject, 2, "object type 2 (Chest, keobjsmisc.txt line " + std::to_string(chest) + ")"},
        {bd_begindefinecreature, 255, "creature type 255, which no scenario data script defines"},
        {bd_begindefineitem, 600, "item type 600, which no scenario data script defines"},
    };
    for (const reference_case& c : cases)
        EXPECT_EQ(definition_reference(c.block, c.number), c.said);
}
