/*
 * Tests the zone text compiler, in which parse_zone_text turns one zone description into a
 * scenario_build and scenario_file_image turns the build into the bytes of the scenario data file.
 * One test checks that those bytes match the file the build step wrote, and that the game's own
 * reader (read_scenario_header, read_zone_block) gets back each zone unchanged. Others check the
 * demo zones' contents, how each line kind fills its fields, and that each fault is reported as
 * "file:line: message". When a scripts folder is passed as the fifth argument, the parser also
 * checks placements, script names and area triggers against the world's definitions. Tests share
 * one build across calls where a case needs several files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "world/data_folder.h"
#include "tests/support/world_reset.h"
#include "world/file_names.h"
#include "world/scenario_file.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "zone_text.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, \r\n included, so the text can be compared byte for byte with the
// writer's image; a missing file gives an empty string, which then shows as a size mismatch.
std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorting fixes the order in which zone files are parsed, because directory_iterator order is
// unspecified; that keeps the build, and any "described twice" error, the same on every run.
std::vector<fs::path> demo_zone_texts()
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(KELMOR_SOURCE_DIR) / "data" / "zones"))
        if (e.path().extension() == ".txt")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Parses one zone text on its own; returns the error ("" on success).
std::string parse_error(const std::string& text)
{
    scenario_build build;
    std::string error;
    parse_zone_text(text, "t.txt", build, error);
    return error;
}

// Terrain 1 of the demo's scenario data scripts.
constexpr int demo_stone_wall = 1;

// The parser, reader and blocking checks work on global game state (scen_header,
// current_zone_data, world, the data folder), so every test starts from a reset world.
class Scenwriter : public ::testing::Test {
protected:
    void SetUp() override { reset_world_for_test(); }
    void TearDown() override
    {
        // Undoes the round-trip test's switch of the data folder to the build directory, so that
        // later tests do not read from there.
        set_data_folder("Kelmor Files");
    }
};

TEST_F(Scenwriter, DemoFileRoundTripsThroughWriterAndReader)
{
    scenario_build build;
    // Every demo file adds its own zone to the one shared build.
    for (const fs::path& p : demo_zone_texts()) {
        std::string error;
        ASSERT_TRUE(parse_zone_text(read_text(p), p.filename().string(), build, error)) << error;
    }
    // At least two zones, so that the round trip covers more than a single zone block.
    ASSERT_GE(build.zones.size(), 2u);
    std::vector<uint8_t> image = scenario_file_image(build);

    // The build wrote the same bytes beside the executable.
    fs::path built = fs::path(KELMOR_GAME_DIR) / "Kelmor Files" / "KeScenData.dat";
    std::string on_disk = read_text(built);
    // Sizes are compared first so that the memcmp below never reads past the shorter buffer.
    ASSERT_EQ(on_disk.size(), image.size()) << built;
    EXPECT_EQ(std::memcmp(on_disk.data(), image.data(), image.size()), 0);

    // And the game reads back every zone as the writer made it.
    set_data_folder((fs::path(KELMOR_GAME_DIR) / "Kelmor Files").string());
    ASSERT_TRUE(read_scenario_header() == scenario_read::ok);
    // The header comes first in the image, taking its first sizeof scen_header bytes.
    EXPECT_EQ(std::memcmp(&scen_header, image.data(), sizeof scen_header), 0);
    for (const auto& [index, zone] : build.zones) {
        // read_zone_block loads the zone into the global current_zone_data, which is then compared
        // whole with the built zone.
        ASSERT_TRUE(read_zone_block(index) == scenario_read::ok);
        EXPECT_EQ(std::memcmp(&current_zone_data, zone.get(), sizeof(zone_data)), 0) << "zone " << index;
    }
}

// Each demo zone must show at least one of each feature that play relies on: walls, water, lava,
// an exit, an area trigger, waypoint 0, a usable script name and entry points the party can stand
// on.
TEST_F(Scenwriter, DemoZonesHoldWhatPlayNeeds)
{
    scenario_build build;
    for (const fs::path& p : demo_zone_texts()) {
        std::string error;
        ASSERT_TRUE(parse_zone_text(read_text(p), p.filename().string(), build, error)) << error;
    }
    for (const auto& [index, zone] : build.zones) {
        SCOPED_TRACE("zone " + std::to_string(index));
        const zone_data& z = *zone;
        // Same limit of 12 characters that the parser enforces on script lines.
        EXPECT_LE(std::strlen(z.script_name), 12u);
        EXPECT_TRUE(is_safe_file_name(z.script_name));
        EXPECT_STRNE(build.header->zones[index].name, "Zone Name");
        const layer_map& m = z.layers[0];
        int walls = 0, water = 0, lava = 0;
        for (int x = 0; x < zone_cells; ++x)
            for (int y = 0; y < zone_cells; ++y) {
                // The comparison adds 1 for each stone-wall cell and 0 for every other cell.
                walls += m.terrain[x][y] == demo_stone_wall;
                water += (m.flags[x][y] >> cell_bit_water) & 1;
                lava += (m.flags[x][y] >> cell_bit_lava) & 1;
            }
        EXPECT_GT(walls, 0);
        EXPECT_GT(water, 0);
        EXPECT_GT(lava, 0);
        // A region whose left edge is -1 is unused, so any other value means there is at least one
        // exit.
        EXPECT_NE(m.regions[0].left, -1) << "an exit";
        EXPECT_NE(m.area_ids[0], -1) << "an area trigger";
        EXPECT_EQ(m.waypoints[0].used, 1);
        // Every entry point is a walkable cell inside the bounds.
        current_zone_data = z;
        world.current_layer = 0;
        for (const cell_point& e : z.entry_points) {
            EXPECT_FALSE(point_blocked_or_outside(e.x, e.y)) << e.x << "," << e.y;
            // Stricter than "not blocked": an entry cell must have no terrain and no flags at all.
            EXPECT_EQ(m.terrain[e.x][e.y], 0);
            EXPECT_EQ(m.flags[e.x][e.y], 0);
        }
    }
    // at() throws if the demo has no zone 3, which the test then reports as a failure.
    EXPECT_NE(build.zones.at(3)->creatures[0].creature_type, -1) << "the wild zone has foes";
}

TEST_F(Scenwriter, MapsLegendsAndPlacements)
{
    // The \r\n on the first line checks that CRLF endings are accepted. "map 10 20" puts the first
    // row at y 20, starting at x 10: '#' gives floor 59 at x 10, '~' gives floor 10 plus the water
    // flag and light 3 at x 11, the blank leaves x 12 untouched, and 'T' gives terrain 7 at x 13.
    // The row "~" then fills cell 10,21.
    const char* text =
        "# a tiny zone\r\n"
        "zone 2\n"
        "name \"Little Place\"\n"
        "script tiny\n"
        "crime_tolerance 4\n"
        "travel_icon 2 948 687 11\n"
        "zone_field 15 30\n"
        "entry 3 5 6\n"
        "layer 1\n"
        "bounds 1 2 20 30\n"
        "legend # floor 59\n"
        "legend ~ floor 10 water light 3\n"
        "legend T floor 1 terrain 7\n"
        "map 10 20\n"
        "#~ T\n"
        "~\n"
        "end\n"
        "region 1 3 4 5 6\n"
        "area 104 7 8 9 10\n"
        "area 5 1 1 1 1\n"
        "region_rect 2 9 1 2 3 4\n"
        "waypoint 7 3 4 links 1 2\n"
        "waypoint 1 5 5\n"
        "waypoint 2 6 6\n"
        "path 11 1 2 3 4\n"
        "script_point 7 9 9\n"
        "note 3 3 \"A note\"\n"
        "label 4 4 \"Hill\"\n"
        "item 20 3 4 amount 5 hidden enhancement 2\n"
        "object 2 5 6 script chest word4 -7\n"
        "creature 50 7 8 script goblin hidden_group 2 roaming_group 3 respawn_exempt 1\n";
    scenario_build build;
    std::string error;
    ASSERT_TRUE(parse_zone_text(text, "t.txt", build, error)) << error;
    const zone_data& z = *build.zones.at(2);
    EXPECT_STREQ(build.header->zones[2].name, "Little Place");
    EXPECT_STREQ(z.script_name, "tiny");
    EXPECT_EQ(z.crime_tolerance, 4);
    // The travel place in the zone table: region + 1, the image, the icon's
    // top left (here the far corner of the picture).
    const uint8_t* place = reinterpret_cast<const uint8_t*>(&build.header->zones[2]) + 32;
    // Each 16-bit coordinate is stored low byte first, so 948 is written as 948 & 0xFF followed by
    // 948 >> 8.
    const uint8_t expected_place[6] = {3, 11, 948 & 0xFF, 948 >> 8, 687 & 0xFF, 687 >> 8};
    EXPECT_EQ(std::memcmp(place, expected_place, 6), 0);
    EXPECT_EQ(build.header->zones[1].travel_region, 0) << "a zone without the line has no place of its own";
    EXPECT_EQ(z.zone_fields[15], 30);
    EXPECT_EQ(z.entry_points[3].x, 5);
    // The default of entry 0 is at x 64; a later test shows the default of entry 3 is cell 120,64.
    EXPECT_EQ(z.entry_points[0].x, 64) << "entries not given keep their defaults";
    const layer_map& m = z.layers[1];
    EXPECT_EQ(m.bounds.left, 2);
    EXPECT_EQ(m.floor[10][20], 59);
    EXPECT_EQ(m.floor[11][20], 10);
    EXPECT_EQ(m.flags[11][20], 1 << cell_bit_water);
    EXPECT_EQ(m.light[11][20], 3);
    EXPECT_EQ(m.floor[12][20], 0) << "a blank leaves the cell alone";
    EXPECT_EQ(m.terrain[13][20], 7);
    EXPECT_EQ(m.floor[10][21], 10);
    EXPECT_EQ(z.layers[0].floor[10][20], 0);
    EXPECT_EQ(m.regions[1].top, 3);
    EXPECT_EQ(m.regions[1].right, 6);
    EXPECT_EQ(m.area_ids[0], 104);
    EXPECT_EQ(m.area_rects[0].bottom, 9);
    EXPECT_EQ(m.area_ids[1], 5);
    EXPECT_EQ(m.region_ids[2], 9);
    EXPECT_EQ(m.region_rects[2].right, 4);
    EXPECT_EQ(m.waypoints[7].used, 1);
    EXPECT_EQ(m.waypoints[7].links[1], 2);
    // "links 1 2" fills links[0] and links[1], and every slot after the given links stays -1.
    EXPECT_EQ(m.waypoints[7].links[2], -1);
    EXPECT_EQ(m.paths[11].defined, 1);
    EXPECT_EQ(m.paths[11].points[1].y, 4);
    // The path's two points (1,2) and (3,4) fill points 0 and 1; unused points have x -1.
    EXPECT_EQ(m.paths[11].points[2].x, -1);
    EXPECT_EQ(m.script_points[7].x, 9);
    EXPECT_STREQ(m.note_texts[0], "A note");
    EXPECT_EQ(m.label_points[0].x, 4);
    EXPECT_EQ(z.items[0].item_type, 20);
    EXPECT_EQ(z.items[0].layer, 1);
    // Positions are in 256ths of a cell, and each kind sits at its own offset within its cell: an
    // item at 3 becomes 3*256+64 = 832, an object at 5 becomes 5*256 = 1280, and a creature at 8
    // becomes 8*256+128 = 2176.
    EXPECT_EQ(z.items[0].x, 3 * 256 + 64);
    EXPECT_EQ(z.items[0].amount, 5);
    // The "hidden" option shows up as flags value 2.
    EXPECT_EQ(z.items[0].flags, 2);
    EXPECT_EQ(z.items[0].enhancement, 2);
    // The next slot, with type -1, is unused, so only one item was placed.
    EXPECT_EQ(z.items[1].item_type, -1);
    EXPECT_EQ(z.objects[0].object_type, 2);
    EXPECT_EQ(z.objects[0].x, 5 * 256);
    EXPECT_STREQ(z.objects[0].script_name, "chest");
    EXPECT_EQ(z.objects[0].layer, 1) << "objects lie on the layer being described";
    EXPECT_EQ(z.objects[0].words[4], -7);
    EXPECT_EQ(z.creatures[0].creature_type, 50);
    EXPECT_EQ(z.creatures[0].y, 8 * 256 + 128);
    EXPECT_EQ(z.creatures[0].hidden_group, 2);
    EXPECT_EQ(z.creatures[0].roaming_group, 3);
    EXPECT_EQ(z.creatures[0].respawn_exempt, 1);
    EXPECT_EQ(z.creatures[0].word_56, 100) << "other words keep their defaults";

    std::vector<uint8_t> image = scenario_file_image(build);
    // The image holds a 4456-byte header plus one 250924-byte block for each zone up to the
    // highest one given: zone 2 means three blocks, for 4456 + 752772 = 757228 bytes.
    EXPECT_EQ(image.size(), 4456u + 3 * 250924u) << "zones 0 and 1 are written as defaults";
    uint16_t in_use;
    // The first two bytes hold the count of zone blocks; memcpy reads them without a misaligned
    // access.
    std::memcpy(&in_use, image.data(), 2);
    EXPECT_EQ(in_use, 3);
    // Zone 0 is not described, so its block at offset 4456 carries the default script name at
    // offset 181232.
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 4456 + 181232), "NullZoneSc");
}

TEST_F(Scenwriter, EveryScriptAZoneNamesMustHaveItsFile)
{
    // The process id in the name keeps parallel runs from sharing a folder.
    const fs::path root = fs::temp_directory_path() / ("kelmor_scenwriter_scripts_" + std::to_string(::getpid()));
    const fs::path scripts = root / "Scripts";
    fs::create_directories(scripts);
    // Script names are matched to files regardless of case: "town" finds Town.txt and "DOOR" finds
    // door.txt.
    std::ofstream(scripts / "Town.txt") << "beginzonescript;\n";
    std::ofstream(scripts / "door.txt") << "beginobjectscript;\n";
    // The world's definitions: the types the zones below place.
    std::ofstream(scripts / "kefloorster.txt") << "beginscenscript;\n";
    std::ofstream(scripts / "keitemschars.txt") << "beginscenscript;\nbegindefinecreature 4;\n";
    std::ofstream(scripts / "keobjsmisc.txt") << "beginscenscript;\nbegindefineobject 0;\n";
    struct {
        const char* text;
        const char* error;  // "" accepted
    } cases[] = {
        {"zone 1\nscript town\nobject 0 1 1 script DOOR\n", ""},
        {"zone 1\nscript NullZoneSc\n", ""},
        {"zone 1\nscript towne\n", "t.txt:2: script \"towne\" has no file towne.txt in "},
        {"zone 1\nscript town\nobject 0 1 1 script dor\n", "t.txt:3: script \"dor\" has no file dor.txt in "},
        {"zone 1\ncreature 4 1 1 script guard\n", "t.txt:2: script \"guard\" has no file guard.txt in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        scenario_build build;
        std::string error;
        // The parse succeeds exactly when no error is expected, and NullZoneSc is accepted without
        // a file.
        EXPECT_EQ(parse_zone_text(c.text, "t.txt", build, error, scripts.string()), c.error[0] == 0);
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error);
        if (c.error[0] != 0) {
            // A "no file" error ends with the folder that was searched.
            EXPECT_EQ(error, c.error + scripts.string());
        }
    }
    // Without a scripts folder nothing is looked up.
    EXPECT_EQ(parse_error("zone 1\nscript towne\n"), "");
    fs::remove_all(root);
}

TEST_F(Scenwriter, FaultsNameTheLine)
{
    struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"name \"x\"\n", "t.txt:1: the first line must be \"zone <number>\""},
        {"zone 100\n", "t.txt:1: 100 is outside 0..99"},
        {"zone 1\nzone 2\n", "t.txt:2: one zone per file"},
        {"zone 1\nscript thirteenchars\n", "t.txt:2: script name \"thirteenchars\" is longer than 12 characters"},
        {"zone 1\nscript ../x\n", "t.txt:2: script name \"../x\" is not a plain file name"},
        {"zone 1\n\nmap 0 0\n#\nend\n", "t.txt:4: map character '#' has no legend"},
        {"zone 1\nlegend . floor 1\nmap 126 0\n...\nend\n", "t.txt:4: map row outside the 128 x 128 cells"},
        {"zone 1\nlegend . floor 1\nmap 0 0\n.\n", "t.txt:4: map without \"end\""},
        // Rows may reach the bounds but not run past them, whichever comes first.
        {"zone 1\nbounds 0 0 3 3\nlegend . floor 1\nmap 0 0\n....\n.....\nend\n",
         "t.txt:6: map row reaches cell x 4, past the zone's bounds (right 3)"},
        {"zone 1\nlegend . floor 1\nmap 2 0\n....\nend\nbounds 0 0 9 4\n",
         "t.txt:6: map row reaches cell x 5, past the zone's bounds (right 4)"},
        {"zone 1\nlegend . floor 256\n", "t.txt:2: 256 is outside 0..255"},
        {"zone 1\nentry 4 1 1\n", "t.txt:2: 4 is outside 0..3"},
        {"zone 1\ntravel_icon 3 10 10 0\n", "t.txt:2: 3 is outside 0..2"},
        {"zone 1\ntravel_icon 0 949 10 0\n", "t.txt:2: 949 is outside 0..948"},
        {"zone 1\ntravel_icon 0 10 688 0\n", "t.txt:2: 688 is outside 0..687"},
        {"zone 1\ntravel_icon 0 10 10 12\n", "t.txt:2: 12 is outside 0..11"},
        {"zone 1\ntravel_icon 0 10 10\n", "t.txt:2: \"travel_icon\" takes 4 values"},
        {"zone 1\nitem 600 1 1\n", "t.txt:2: 600 is outside 0..599"},
        {"zone 1\ncreature 5 1 x\n", "t.txt:2: \"x\" is not a number"},
        {"zone 1\ncreature 5 1 1 script\n", "t.txt:2: option without a value"},
        {"zone 1\nobject 5 1 1 colour 3\n", "t.txt:2: unknown option \"colour\""},
        {"zone 1\nwaypoint 1 2 3 links 1 2 3 4 5 6 7 8 9\n", "t.txt:2: a waypoint has at most 8 links"},
        {"zone 1\nname \"open\n", "t.txt:2: unclosed quote"},
        {"zone 1\nbogus 1\n", "t.txt:2: unknown line \"bogus\""},
        {"# nothing\n", "t.txt: no \"zone\" line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_error(c.text), c.error) << c.text;

    std::string many = "zone 1\n";
    for (int i = 0; i < 121; ++i)
        many += "area 100 1 1 2 2\n";
    EXPECT_EQ(parse_error(many), "t.txt:122: more than 120 areas on one layer");

    scenario_build build;
    std::string error;
    // Both calls share one build, so the second file repeating zone 4 is refused, and the error
    // names that file.
    ASSERT_TRUE(parse_zone_text("zone 4\n", "a.txt", build, error));
    EXPECT_FALSE(parse_zone_text("zone 4\n", "b.txt", build, error));
    EXPECT_EQ(error, "b.txt:1: zone 4 is described twice");
}

TEST_F(Scenwriter, PlacesWhereNothingCanStandAndLinksToNothingAreRefused)
{
    // Placements, script states and types are checked against the demo's own scripts.
    const std::string demo_scripts = std::string(KELMOR_SOURCE_DIR) + "/data/Scripts";
    // A small zone of the demo's floors and terrains: a stone wall at cells
    // 1..4 of row 1 and a pond at cells 2..3 of row 2. Each case adds its
    // lines from line 15 on (or is a whole zone of its own).
    const std::string base = "zone 1\n"
                             "bounds 0 0 9 9\n"
                             "entry 0 1 0\n"
                             "entry 1 5 5\n"
                             "entry 2 6 6\n"
                             "entry 3 7 7\n"
                             "legend . floor 0\n"
                             "legend # floor 2 terrain 1\n"
                             "legend ~ floor 4 water\n"
                             "map 0 0\n"
                             "..........\n"
                             ".####.....\n"
                             "..~~......\n"
                             "end\n";
    struct zone_case {
        std::string lines;
        std::string error;  // "" accepted
    };
    // Items need only to lie inside the bounds, so the case placing them on the wall and the pond
    // is accepted, while creatures and objects need unblocked cells. An area number of 100 or more
    // runs zone state number % 100: 110 needs state 10 and 150 needs state 50. Area 50 is taken as
    // is. When a zone has several faults, all are reported, joined by newlines.
    const zone_case cases[] = {
        {"", ""},
        // The party enters on layer 0 at its entry points.
        {"entry 0 2 1\n", "t.txt:15: entry 0 at cell 2,1 is where movement is blocked (terrain 1 Stone Wall): the "
                          "party could not stand there"},
        {"entry 1 12 3\n", "t.txt:15: entry 1 at cell 12,3 lies outside the bounds of layer 0 (0,0 to 9,9): the "
                           "party could not stand there"},
        {"zone 1\nbounds 0 0 9 9\nentry 0 1 1\nentry 1 1 2\nentry 2 2 2\n",
         "t.txt:1: entry 3 is not given, and its default cell 120,64 lies outside the bounds of layer 0 (0,0 to 9,9): "
         "give every entry"},
        // Creatures and objects stand in their cells, items lie anywhere
        // inside the bounds.
        {"creature 43 2 2\n", "t.txt:15: creature 43 at cell 2,2 is where movement is blocked (water)"},
        {"creature 43 3 10\n", "t.txt:15: creature 43 at cell 3,10 lies outside the bounds of layer 0 (0,0 to 9,9)"},
        {"object 3 3 1 script sign\n",
         "t.txt:15: object 3 at cell 3,1 is where movement is blocked (terrain 1 Stone Wall)"},
        {"item 0 10 10\n", "t.txt:15: item 0 at cell 10,10 lies outside the bounds of layer 0 (0,0 to 9,9)"},
        {"item 0 2 1\nitem 0 2 2\n", ""},
        // A second layer has bounds of its own.
        {"layer 1\nbounds 0 0 3 3\ncreature 43 5 5\n",
         "t.txt:17: creature 43 at cell 5,5 lies outside the bounds of layer 1 (0,0 to 3,3)"},
        // Types the definitions do not hold.
        {"item 598 1 1\n", "t.txt:15: item type 598 is defined by none of the scenario data scripts"},
        {"object 299 1 1\n", "t.txt:15: object type 299 is defined by none of the scenario data scripts"},
        {"creature 255 1 1\n", "t.txt:15: creature type 255 is defined by none of the scenario data scripts"},
        // Waypoints link to waypoints of their own layer.
        {"waypoint 0 1 0 links 1\nwaypoint 1 5 0\n", ""},
        {"waypoint 0 1 0 links 1 7\nwaypoint 1 5 0\n", "t.txt:15: waypoint 0 links to waypoint 7, which layer 0 does "
                                                      "not have"},
        // Area triggers of 100 and more run the zone state id % 100.
        {"script town\narea 110 1 1 2 2\narea 50 3 3 4 4\n", ""},
        {"script town\narea 150 1 1 2 2\n", "t.txt:16: area 150 runs zone state 50, which town.txt does not have"},
        {"area 105 1 1 2 2\n", "t.txt:15: area 105 runs zone state 5, but the zone has no script"},
        // Every fault of the whole zone is said, in the order of the lines.
        {"creature 43 2 2\nentry 0 2 1\n",
         "t.txt:15: creature 43 at cell 2,2 is where movement is blocked (water)\n"
         "t.txt:16: entry 0 at cell 2,1 is where movement is blocked (terrain 1 Stone Wall): the party could not "
         "stand there"},
    };
    for (const zone_case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Cases that begin with "zone" are whole zones on their own; every other case is appended
        // to the base zone.
        const std::string text = c.lines.rfind("zone", 0) == 0 ? c.lines : base + c.lines;
        scenario_build build;
        std::string error;
        EXPECT_EQ(parse_zone_text(text, "t.txt", build, error, demo_scripts), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// Definitions are checked before any zone line: a scripts folder with another name is refused
// outright, and the misspelled key it_nmae keeps keitemschars.txt from reading, so the parse fails
// and the error includes the reader's own message.
TEST_F(Scenwriter, TheWorldsDefinitionsMustReadWhole)
{
    const fs::path root = fs::temp_directory_path() / ("kelmor_scenwriter_defs_" + std::to_string(::getpid()));
    fs::create_directories(root / "Scripts");
    fs::create_directories(root / "Other");
    std::ofstream(root / "Scripts" / "kefloorster.txt") << "beginscenscript;\n";
    std::ofstream(root / "Scripts" / "keitemschars.txt")
        << "beginscenscript;\nbegindefineitem 3;\n  it_nmae = \"X\";\n";
    std::ofstream(root / "Scripts" / "keobjsmisc.txt") << "beginscenscript;\n";
    const std::string zone = "zone 1\n";
    struct folder_case {
        fs::path folder;
        std::string error;
    };
    const folder_case cases[] = {
        {root / "Other", (root / "Other").string() + ": the scripts folder must be named Scripts (the game reads "
                                                    "them from there)"},
        {root / "Scripts", "the scenario data scripts in " + (root / "Scripts").string() +
                               " do not read whole: keitemschars.txt script failure: Invalid identifier it_nmae in "
                               "line 3. keitemschars.txt: none of its definitions were read."},
    };
    for (const folder_case& c : cases) {
        SCOPED_TRACE(c.folder);
        scenario_build build;
        std::string error;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse_zone_text(zone, "t.txt", build, error, c.folder.string()));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, c.error);
    }
    fs::remove_all(root);
}

// EXPECT rather than ASSERT, so that every failing demo file is reported in one run, not just the
// first.
TEST_F(Scenwriter, TheDemoZonesPassEveryCheckOfTheWorld)
{
    const std::string demo_scripts = std::string(KELMOR_SOURCE_DIR) + "/data/Scripts";
    scenario_build build;
    for (const fs::path& p : demo_zone_texts()) {
        std::string error;
        EXPECT_TRUE(parse_zone_text(read_text(p), p.filename().string(), build, error, demo_scripts)) << error;
    }
}

} // namespace
