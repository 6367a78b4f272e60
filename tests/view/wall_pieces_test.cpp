// Wall pieces of the draw list: which template a wall terrain takes from the
// layer's two wall styles, and the demo zones' walls and trees on the
// templates the demo world defines.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/demo_world.h"
#include "tests/support/world_reset.h"
#include "view/layer_styles.h"
#include "view/wall_pieces.h"
#include "world/definitions.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

class WallPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world_for_test(); }
    void TearDown() override { reset_world_for_test(); }
};

TEST_F(WallPiecesTest, WallTerrainsTakeTheTemplatesOfTheLayersWallStylesNotItsEdgeStyles)
{
    layer_map& m = current_zone_data.layers[0];
    world.current_layer = 0;
    // The edge styles keep their reset values (2, 1, ...), which as wall
    // styles would name templates 148 and 136.
    ASSERT_EQ(m.terrain_drawing[0], 2);
    m.drawing_words[1] = 3;  // wall style one: 134 and 135
    m.drawing_words[2] = 7;  // wall style two: 146 and 147
    struct row {
        int terrain, want;
    } const rows[] = {
        {1, 134},  {11, 134}, {15, 134}, {16, 135}, {21, 135}, {22, 134}, {29, 134}, {30, 135},
        {35, 135}, {36, 146}, {50, 146}, {51, 147}, {56, 147}, {57, 146}, {65, 147}, {70, 147},
    };
    for (const row& r : rows)
        EXPECT_EQ(wall_piece_template(r.terrain), r.want) << "terrain " << r.terrain;

    // A terrain above 70 keeps its own template; none for 0.
    terrain_types[71].tr_graphic_template = 2;
    EXPECT_EQ(wall_piece_template(71), 2);
    EXPECT_EQ(wall_piece_template(0), -1);

    // A style outside the table names no template, so nothing is drawn.
    m.drawing_words[1] = 11;
    EXPECT_EQ(wall_piece_template(1), -1);
    EXPECT_EQ(wall_template(m, 0), -1);
}

using DemoWallPiecesTest = demo_world::fixture;

TEST_F(DemoWallPiecesTest, DemoWallsDrawFromDefinedWallTemplatesAndTreesFromTheirOwn)
{
    int walls = 0, trees = 0;
    ASSERT_GE(scen_header.zones_in_use, 3);
    for (int zone = 0; zone < scen_header.zones_in_use; ++zone) {
        ASSERT_TRUE(read_zone_block(zone) == scenario_read::ok) << "zone " << zone;
        for (int layer = 0; layer < 2; ++layer) {
            world.current_layer = static_cast<int16_t>(layer);
            const layer_map& m = current_zone_data.layers[layer];
            std::set<int> terrains;
            for (int x = 0; x < zone_cells; ++x)
                for (int y = 0; y < zone_cells; ++y)
                    if (m.terrain[x][y] > 0)
                        terrains.insert(m.terrain[x][y]);
            for (int t : terrains) {
                SCOPED_TRACE(testing::Message() << "zone " << zone << " layer " << layer << " terrain " << t);
                const int graphic_template = wall_piece_template(t);
                ASSERT_GE(graphic_template, 0);
                const graphic_template_type& g = graphic_template_types[graphic_template];
                EXPECT_GT(g.tmp_icon_width, 0) << "template " << graphic_template << " is defined";
                if (t <= 70) {
                    ++walls;
                    EXPECT_EQ(graphic_template, wall_template(m, 0)) << "walls 1..35 take wall style one";
                } else {
                    ++trees;
                    EXPECT_EQ(graphic_template, terrain_types[t].tr_graphic_template);
                }
            }
        }
    }
    EXPECT_GE(walls, 3) << "walls in every walled zone";
    EXPECT_GE(trees, 3) << "trees in the town, the wilds and the ruins";
}

TEST_F(DemoWallPiecesTest, DemoTreesRocksAndTorchesAreNotWallNumbers)
{
    for (const char* name : {"Oak Tree", "Boulder", "Bramble", "Wall Torch"}) {
        int found = -1;
        for (int t = 0; t < terrain_type_count && found < 0; ++t)
            if (std::string(terrain_types[t].tr_name) == name)
                found = t;
        EXPECT_GT(found, 70) << name;
    }
}

} // namespace
