// Shop blocks of the scenario data scripts: each fills one shop's definition
// entries, which init_shop_stocks turns into the shop's first stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "script/scenario_loader.h"
#include "script/tokenizer.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "world/definitions.h"
#include "world/message_log.h"
#include "world/rules_reset.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

using script_test::owned_script;

namespace {

class ShopDefinitionBlocks : public ::testing::Test {
protected:
    // Rules are reset before and after each test, so shop definitions and item or creature types
    // never carry over between tests.
    void SetUp() override { reset_rules(); }
    void TearDown() override { reset_rules(); }

    // Writes the text as "shops.txt" and parses it; gives the parse result.
    bool parse_text(const std::string& text)
    {
        folder_.write("shops.txt", text);
        owned_script s;
        EXPECT_TRUE(tokenize_script(*s, "shops.txt", script_kind_scen_data));
        return parse_scen_data(*s);
    }

    // Constructed with each test, this points the data folder at a fresh scratch folder that
    // parse_text writes into.
    script_test::scratch_folder folder_;
};

bool shop_is_undefined(int shop)
{
    // A shop counts as undefined only when all of its entries hold -1, the empty marker.
    return std::all_of(std::begin(shop_definitions[shop]), std::end(shop_definitions[shop]),
                       [](int16_t e) { return e == -1; });
}

} // namespace

TEST_F(ShopDefinitionBlocks, FillTheirShopWithoutCopyingThePreviousOne)
{
    ASSERT_TRUE(parse_text("beginscenscript;\n"
                           "begindefineshop 0;\n"
                           "  shop_item 0 = 160;\n"
                           "  shop_item 1 = 3080;\n"
                           "  shop_item 3 = 26599;\n"
                           "  shop_item 24 = 599;\n"
                           "begindefineshop 99;\n"
                           "  shop_item 3 = 45;\n"
                           "  shop_item 4 = 26599;\n"
                           "begindefineshop 7;\n"
                           "  import = 0;\n"
                           "  shop_item 1 = -1;\n"
                           "begindefineitem 5;\n"
                           "  it_value = 3;\n"));
    EXPECT_EQ(test_log::last_line(), "");
    EXPECT_EQ(shop_definitions[0][0], 160);
    EXPECT_EQ(shop_definitions[0][1], 3080);
    // Entry 2 was never named, so it stays -1 even though the entries around it are set.
    EXPECT_EQ(shop_definitions[0][2], -1);
    EXPECT_EQ(shop_definitions[0][24], 599);
    // Shop 99 starts empty, not as a copy of shop 0.
    EXPECT_EQ(shop_definitions[99][0], -1);
    EXPECT_EQ(shop_definitions[99][24], -1);
    EXPECT_EQ(shop_definitions[99][3], 45);
    EXPECT_EQ(shop_definitions[99][4], 26599) << "26 copies, the most an entry can give";
    // import copies a shop, whose entries can then be changed.
    EXPECT_EQ(shop_definitions[7][0], 160);
    // The import of shop 0 copied entry 0 and entry 24 into shop 7, and the later shop_item 1 = -1
    // then cleared only entry 1.
    EXPECT_EQ(shop_definitions[7][1], -1);
    EXPECT_EQ(shop_definitions[7][24], 599);
    EXPECT_TRUE(shop_is_undefined(1));
    EXPECT_EQ(item_types[5].it_value, 3) << "blocks after a shop are read";

    // The stock values are derived from the entries: 160 becomes 28160, 3080 becomes 2080 and
    // 26599 becomes 25599, which is one thousand less than the entry in the last two cases.
    init_shop_stocks();
    EXPECT_EQ(world.shop_stock[0][0], 28160) << "unlimited";
    EXPECT_EQ(world.shop_stock[0][1], 2080) << "three iron swords";
    EXPECT_EQ(world.shop_stock[0][3], 25599) << "26 copies: a stock that runs out";
    EXPECT_EQ(world.shop_stock[7][0], 28160);
    // Shop 99 has entry 3 set but entry 0 empty, so init_shop_stocks gives it no stock at all.
    EXPECT_EQ(world.shop_stock[99][3], -1) << "a shop whose entry 0 is empty has no definition";
    EXPECT_EQ(world.shop_stock[1][0], -1);
}

// A second block for a shop, later in the file or in a later file, goes on
// from what the shop holds: it changes only the entries it names.
TEST_F(ShopDefinitionBlocks, ASecondBlockForAShopChangesOnlyTheEntriesItNames)
{
    ASSERT_TRUE(parse_text("beginscenscript;\n"
                           "begindefineshop 0;\n"
                           "  shop_item 0 = 160;\n"
                           "  shop_item 1 = 3080;\n"
                           "begindefineshop 5;\n"
                           "  shop_item 0 = 45;\n"
                           "begindefineshop 0;\n"
                           "  shop_item 1 = 1045;\n"
                           "  shop_item 2 = 80;\n"));
    // A second parse with no reset in between shows that blocks from a later file also build on
    // what shop 0 already holds.
    ASSERT_TRUE(parse_text("beginscenscript;\n"
                           "begindefineshop 0;\n"
                           "  shop_item 2 = -1;\n"
                           "  shop_item 3 = 46;\n"));
    // Traced: entry 1 went from 3080 to 1045, entry 2 was set to 80 and then back to -1, and entry
    // 3 was added by the second file.
    const int16_t expected[] = {160, 1045, -1, 46, -1};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i)
        EXPECT_EQ(shop_definitions[0][i], expected[i]) << "entry " << i;
    EXPECT_EQ(shop_definitions[5][0], 45);
    EXPECT_EQ(shop_definitions[5][1], -1) << "not a copy of shop 0";
}

TEST_F(ShopDefinitionBlocks, EveryBadStatementIsLoggedWithItsLineAndWritesNothing)
{
    struct shop_error_case {
        const char* what;
        const char* body;  // after "beginscenscript;" on line 1
        const char* logged;
    };
    const shop_error_case cases[] = {
        {"shop 100", "begindefineshop 100;", "Value out of range in line 2."},
        {"shop -1", "begindefineshop -1;", "Value out of range in line 2."},
        {"no shop number", "begindefineshop;", "Missing number in line 2."},
        {"entry 25", "begindefineshop 1;\nshop_item 25 = 80;", "Array assignment error in line 3."},
        {"entry -1", "begindefineshop 1;\nshop_item -1 = 80;", "Array assignment error in line 3."},
        {"value -2", "begindefineshop 1;\nshop_item 0 =\n-2;", "Value out of range in line 4."},
        {"item type 600", "begindefineshop 1;\nshop_item 0 = 600;", "Value out of range in line 3."},
        {"item type 999, unlimited", "begindefineshop 1;\nshop_item 0 = 999;", "Value out of range in line 3."},
        {"item type 600, limited", "begindefineshop 1;\nshop_item 0 = 2600;", "Value out of range in line 3."},
        // 27 copies or more would be a stock that never runs out.
        {"27 copies", "begindefineshop 1;\nshop_item 0 = 27000;", "Value out of range in line 3."},
        {"32 copies of item 599", "begindefineshop 1;\nshop_item 0 = 32599;", "Value out of range in line 3."},
        {"a value past 16 bits", "begindefineshop 1;\nshop_item 0 = 40000;", "Value out of range in line 3."},
        {"outside any block", "shop_item 0 = 80;", "Unexpected array definer in line 2."},
        {"in a floor block", "begindefinefloor 1;\nshop_item 0 = 80;", "Out of place array definer in line 3."},
        {"in a creature block", "begindefinecreature 1;\nshop_item 0 = 80;", "Array assignment error in line 3."},
        {"in an item block", "begindefineitem 1;\nshop_item 0 = 80;", "Array assignment error in line 3."},
        {"another array field", "begindefineshop 1;\ncr_statistic 0 = 5;", "Out of place array definer in line 3."},
        {"a value field", "begindefineshop 1;\nit_value = 5;", "Assignment error in line 3."},
        {"a name", "begindefineshop 1;\nit_name = \"Shop\";", "Out of place string in line 3."},
        {"import of shop 100", "begindefineshop 1;\nimport = 100;", "Value out of range in line 3."},
    };
    const int16_t strength_before = creature_types[1].cr_statistic[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_message_log();
        // Shop definitions are cleared before each case, so shop 1 being undefined afterwards
        // proves that the failed statement wrote nothing.
        clear_shop_definitions();
        EXPECT_FALSE(parse_text(std::string("beginscenscript;\n") + c.body + "\n"));
        EXPECT_EQ(test_log::last_line(), std::string("shops.txt Scenario script error: ") + c.logged);
        EXPECT_TRUE(shop_is_undefined(1));
        // The creature strength check catches a stray write made through a shop_item inside a
        // creature block.
        EXPECT_EQ(creature_types[1].cr_statistic[0], strength_before);
    }
}

// The demo's scenario data scripts stock the town's shop, and a second read
// of the scripts keeps no shop that the files do not define.
TEST_F(ShopDefinitionBlocks, TheDemoDefinesTheTownShopAndAReadStartsWithoutShops)
{
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_SOURCE_DIR) + "/data");
    // This stale entry must vanish, because a full load starts from no shops.
    shop_definitions[7][0] = 80;  // left from an earlier scenario
    load_scen_data();
    ASSERT_EQ(scen_data_loaded, 1);
    EXPECT_EQ(test_log::last_line(), "");
    EXPECT_TRUE(shop_is_undefined(7));

    const int16_t expected[] = {160, 46, 3080, 1045, 164};
    for (int i = 0; i < shop_definition_entries; ++i) {
        SCOPED_TRACE(i);
        if (i >= static_cast<int>(std::size(expected))) {
            EXPECT_EQ(shop_definitions[0][i], -1);
            continue;
        }
        EXPECT_EQ(shop_definitions[0][i], expected[i]);
        // Traced: an entry below 1000 is the type itself, and otherwise one thousand is taken off
        // and the remainder mod 1000 is the type, so 3080 gives 80 and 1045 gives 45.
        const int type = expected[i] < 1000 ? expected[i] : (expected[i] - 1000) % 1000;
        EXPECT_STRNE(item_types[type].it_name, "Unused");
    }
}
