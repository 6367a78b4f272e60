/*
 * Checks the definition tables after each reset: every record is named "Unused" and holds its
 * per-table defaults, and table lookups refuse indices out of range. The fixture resets the world
 * before each test, so every test starts from freshly constructed tables. Two free functions are
 * pinned with worked values: clamp_definition_size, and ability_node_init, which is checked at the
 * byte level. One test edits a creature record and then reruns construct_definition_tables_1 to
 * show that it overwrites existing records rather than only filling empty ones.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/world_reset.h"
#include "world/definitions.h"

namespace {

class DefinitionsTest : public ::testing::Test {
protected:
    // The reset runs before each test so that edits made by an earlier test, such as the creature
    // record changed below, never reach the next one.
    void SetUp() override { reset_world_for_test(); }
};

TEST_F(DefinitionsTest, EveryRecordOfEveryTableIsUnusedAfterConstruction)
{
    // Each entry pairs a table's name and count with a captureless lambda. The lambda converts to
    // the plain function pointer held in name_of.
    struct table_check {
        const char* table;
        int count;
        const char* (*name_of)(int);
    };
    const table_check checks[] = {
        {"graphic_template_types", graphic_template_type_count, [](int i) -> const char* { return graphic_template_types[i].tmp_name; }},
        {"creature_types", creature_type_count, [](int i) -> const char* { return creature_types[i].cr_name; }},
        {"floor_types", floor_type_count, [](int i) -> const char* { return floor_types[i].fl_name; }},
        {"terrain_types", terrain_type_count, [](int i) -> const char* { return terrain_types[i].tr_name; }},
        {"item_types", item_type_count, [](int i) -> const char* { return item_types[i].it_name; }},
        {"object_types", object_type_count, [](int i) -> const char* { return object_types[i].ob_name; }},
        {"ability_types", ability_type_count, [](int i) -> const char* { return ability_types[i].ab_name; }},
        {"sfx_types", sfx_type_count, [](int i) -> const char* { return sfx_types[i].sfx_name; }},
        {"projectile_types", projectile_type_count, [](int i) -> const char* { return projectile_types[i].proj_name; }},
    };
    for (const auto& check : checks) {
        // ASSERT stops at the first record that is not "Unused", so a broken table reports one
        // failure rather than hundreds.
        for (int i = 0; i < check.count; ++i)
            ASSERT_STREQ(check.name_of(i), "Unused") << check.table << " " << i;
    }
}

TEST_F(DefinitionsTest, UndefinedCreatureHasItsDefaults)
{
    // Record 17 is edited first so that the rerun of construct_definition_tables_1 is seen
    // restoring both the name and stat 50.
    std::strcpy(creature_types[17].cr_name, "Changed");
    creature_types[17].cr_statistic[50] = 9;
    construct_definition_tables_1();

    const creature_type& t = creature_types[17];
    EXPECT_STREQ(t.cr_name, "Unused");
    EXPECT_STREQ(t.cr_default_script, "mobbasic");
    EXPECT_EQ(t.cr_base_level, 1);
    EXPECT_EQ(t.cr_base_health, 1);
    EXPECT_EQ(t.cr_base_vitality, 1);
    EXPECT_EQ(t.cr_regen_rate, 1);
    EXPECT_EQ(t.cr_walk_speed, 26);
    EXPECT_EQ(t.cr_size[0], 128);
    EXPECT_EQ(t.cr_size[1], 128);
    EXPECT_EQ(t.cr_alt_missile_template, -1);
    EXPECT_EQ(t.cr_default_attitude, 2);
    EXPECT_EQ(t.cr_default_courage, 100);
    EXPECT_EQ(t.cr_default_aggression, 12);
    EXPECT_EQ(t.cr_sound_when_slain, 42);
    EXPECT_EQ(t.cr_effect_when_slain, -1);
    EXPECT_EQ(t.cr_multiple_facings, 1);
    EXPECT_EQ(t.cr_scaling, 100);
    EXPECT_EQ(t.cr_summonable, 0);
    // The first four stats default to 1 and every other stat defaults to 0.
    for (int i = 0; i < creature_stat_count; ++i)
        EXPECT_EQ(t.cr_statistic[i], i < 4 ? 1 : 0) << "stat " << i;
    for (int i = 0; i < resistance_count; ++i)
        EXPECT_EQ(t.cr_resistances[i], 0);
    for (const auto& slot : t.cr_abilities) {
        EXPECT_EQ(slot.cr_abil_num, -1);
        EXPECT_EQ(slot.cr_abil_level, 0);
        EXPECT_EQ(slot.cr_abil_casting_sound, -1);
        EXPECT_EQ(slot.cr_abil_pose_for_casting, 2);
        EXPECT_EQ(slot.cr_abil_time_per_step, 1);
        EXPECT_EQ(slot.cr_abil_step_of_launch, 9);
        EXPECT_EQ(slot.cr_abil_anim_in_reverse, 1);
    }
    for (int i = 0; i < creature_start_item_count; ++i) {
        EXPECT_EQ(t.cr_start_item[i], -1);
        EXPECT_EQ(t.cr_start_item_chance[i], 100);
    }
}

TEST_F(DefinitionsTest, FreshAbilityNodesAreUnusedWithFullProbability)
{
    ability_node node;
    // Filling the node with 0x5a makes any field that ability_node_init skips show up as 0x5a5a
    // instead of matching by chance.
    std::memset(&node, 0x5a, sizeof node);
    ability_node_init(node);
    // The comparison reads the node's first 28 bytes as 14 int16_t values in field order. Field
    // 10, at 100, is the full probability named in the test.
    const int16_t expected[14] = {-1, 0, 0, 0, 0, -1, -1, 0, 0, -1, 100, 0, 0, -1};
    EXPECT_EQ(std::memcmp(&node, expected, sizeof expected), 0);

    const ability_type& a = ability_types[255];
    EXPECT_EQ(a.ab_abil_type, -1);
    EXPECT_EQ(a.ab_skill_ability_linked_to, -1);
    EXPECT_EQ(a.ab_attack_type, -1);
    EXPECT_EQ(a.ab_range, 5);
    EXPECT_EQ(a.ab_ability_sound, -1);
    for (const auto& n : a.ab_nodes) {
        EXPECT_EQ(n.ab_node_type, -1);
        EXPECT_EQ(n.ab_node_probability, 100);
    }
}

TEST_F(DefinitionsTest, OtherRecordsHaveTheirDefaults)
{
    // 599 is the last item index, because item_type_at(600) is refused below. Object 299 and
    // graphic template 399 are likewise the last records of their tables.
    const item_type& it = item_types[599];
    EXPECT_EQ(it.it_which_icon_inven, 1);
    EXPECT_EQ(it.it_which_icon_ground, 0);
    EXPECT_EQ(it.it_weight, 1);
    EXPECT_EQ(it.it_level, 1);
    EXPECT_EQ(it.it_ability, -1);
    EXPECT_EQ(it.it_extra_description, -1);
    for (int i = 0; i < item_stat_bonus_count; ++i) {
        EXPECT_EQ(it.it_stats_to_affect[i], -1);
        EXPECT_EQ(it.it_stats_addition[i], 1);
    }

    const projectile_type& p = projectile_types[0];
    EXPECT_EQ(p.proj_missile_nimbus_num, 8);
    EXPECT_EQ(p.proj_missile_nimbus_range, 4);
    EXPECT_EQ(p.proj_speed, 100);
    EXPECT_EQ(p.proj_translucence, 100);
    EXPECT_EQ(p.proj_glowing_nimbus, -1);
    EXPECT_EQ(p.proj_missile_nimbus, -1);
    EXPECT_EQ(p.proj_particle_shedded, -1);
    EXPECT_EQ(p.proj_impact_sound, -1);

    const sfx_type& s = sfx_types[0];
    EXPECT_EQ(s.sfx_ms_per_step, 100);
    EXPECT_EQ(s.sfx_amount_of_effect, 1);
    EXPECT_EQ(s.sfx_particle_type, -1);
    EXPECT_EQ(s.sfx_sfx_sound, -1);
    EXPECT_EQ(s.sfx_step_special_thing_on, -1);

    const object_type& o = object_types[299];
    EXPECT_STREQ(o.ob_default_script, "");
    EXPECT_EQ(o.ob_width, 64);
    EXPECT_EQ(o.ob_height, 64);
    EXPECT_EQ(o.ob_num_anim_steps, 1);
    EXPECT_EQ(o.ob_which_icon_destroyed, 1);
    EXPECT_EQ(o.ob_num_anim_steps_destroyed, 1);
    EXPECT_EQ(o.ob_block_move_when_destroyed, 1);
    EXPECT_EQ(o.ob_start_health, 10000);
    EXPECT_EQ(o.ob_sound_when_slain, -1);
    EXPECT_EQ(o.ob_glow_type, -1);
    EXPECT_EQ(o.ob_glow_trans, 50);

    const floor_type& f = floor_types[3];
    EXPECT_EQ(f.fl_blockage_type1, 1);
    EXPECT_EQ(f.fl_blockage_type2, 1);
    EXPECT_EQ(f.fl_block_rect1_top, 0);

    const terrain_type& tr = terrain_types[3];
    EXPECT_EQ(tr.tr_first_icon, -1);
    EXPECT_EQ(tr.tr_second_icon, -1);
    EXPECT_EQ(tr.tr_blockage_type1, 1);
    EXPECT_EQ(tr.tr_blockage_type2, 1);

    const graphic_template_type& g = graphic_template_types[399];
    EXPECT_EQ(g.tmp_icon_width, 0);
    for (int i = 0; i < template_animation_count; ++i)
        EXPECT_EQ(g.tmp_num_icons[i], 0);
}

// The size is truncated toward zero to a multiple of 64 and then held within 64..256. For example,
// 200 / 64 = 3 gives 192, 191 gives 128, 30 truncates to 0 and becomes 64, -100 truncates to -64
// and becomes 64, and 300 becomes 256.
TEST(DefinitionSizeTest, RoundsTowardZeroThenKeepsWithin64To256)
{
    const struct {
        int32_t given;
        int16_t stored;
    } cases[] = {
        {200, 192}, {30, 64}, {400, 256}, {100, 64}, {300, 256}, {191, 128}, {128, 128},
        {64, 64},   {256, 256}, {257, 256}, {0, 64},  {-1, 64},  {-100, 64}, {-32768, 64},
        {32767, 256},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clamp_definition_size(c.given), c.stored) << "given " << c.given;
}

// Each lookup returns the record's address for 0 through count - 1 and nullptr for any other
// index. This sets the counts at 256 creature types, 600 item types, 300 object types and 400
// graphic template types.
TEST(DefinitionLookupTest, IndicesOutsideATableAreRefusedAtBothEnds)
{
    EXPECT_EQ(creature_type_at(-1), nullptr);
    EXPECT_EQ(creature_type_at(0), &creature_types[0]);
    EXPECT_EQ(creature_type_at(255), &creature_types[255]);
    EXPECT_EQ(creature_type_at(256), nullptr);
    EXPECT_EQ(item_type_at(599), &item_types[599]);
    EXPECT_EQ(item_type_at(600), nullptr);
    EXPECT_EQ(item_type_at(-1), nullptr);
    EXPECT_EQ(object_type_at(299), &object_types[299]);
    EXPECT_EQ(object_type_at(300), nullptr);
    EXPECT_EQ(graphic_template_type_at(399), &graphic_template_types[399]);
    EXPECT_EQ(graphic_template_type_at(400), nullptr);
    EXPECT_EQ(ability_type_at(-32768), nullptr);
    EXPECT_EQ(sfx_type_at(256), nullptr);
    EXPECT_EQ(projectile_type_at(256), nullptr);
    EXPECT_EQ(floor_type_at(-1), nullptr);
    EXPECT_EQ(terrain_type_at(256), nullptr);
}

} // namespace
