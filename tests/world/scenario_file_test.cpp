#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "world/data_folder.h"
#include "tests/support/world_reset.h"
#include "world/message_log.h"
#include "world/scenario_file.h"
#include "world/zone_data.h"

namespace {

namespace fs = std::filesystem;

// A scenario data file written byte by byte into a folder of its own, with
// each zone block marked so a read from the wrong offset shows.
class ScenarioFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
        // Tests run in parallel processes: each gets a folder of its own.
        folder_ = fs::path(::testing::TempDir()) /
                  ("kelmor_scenario_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        set_data_folder(folder_.string());
    }

    void TearDown() override
    {
        set_data_folder("Kelmor Files");
        fs::remove_all(folder_);
    }

    // Header with `zones` in use, then `blocks` zone blocks; block z holds
    // z + 1 in its respawn word and "Zone<z>" as its script name. The file is
    // cut to `size` bytes when given.
    void write_file(int zones, int blocks, std::size_t size = SIZE_MAX)
    {
        auto h = std::make_unique<scenario_header>();
        reset_scenario_header(*h);
        h->zones_in_use = static_cast<uint16_t>(zones);
        std::vector<uint8_t> bytes(sizeof *h);
        std::memcpy(bytes.data(), h.get(), sizeof *h);
        auto z = std::make_unique<zone_data>();
        for (int i = 0; i < blocks; ++i) {
            construct_zone_data(*z);
            z->respawn_chance = static_cast<uint16_t>(i + 1);
            KELMOR_FORMAT(z->script_name, "Zone%d", i);
            const uint8_t* p = reinterpret_cast<const uint8_t*>(z.get());
            bytes.insert(bytes.end(), p, p + sizeof *z);
        }
        if (size < bytes.size())
            bytes.resize(size);
        std::ofstream f(folder_ / "KeScenData.dat", std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Overwrites bytes of the file at an offset.
    void patch(std::size_t offset, const void* data, std::size_t n)
    {
        std::fstream f(folder_ / "KeScenData.dat", std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    }

    fs::path folder_;
};

TEST_F(ScenarioFile, ZoneBlocksLieAfterTheHeader)
{
    EXPECT_EQ(zone_block_offset(0), 4456);
    EXPECT_EQ(zone_block_offset(3), 757228);
    EXPECT_EQ(zone_block_offset(99), 4456 + 99LL * 250924);
}

TEST_F(ScenarioFile, ReadsTheHeaderAndAnyZoneInUse)
{
    write_file(5, 5);
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    EXPECT_EQ(scen_header.zones_in_use, 5);
    for (int z : {3, 0, 4}) {
        ASSERT_EQ(read_zone_block(z), scenario_read::ok);
        EXPECT_EQ(current_zone_data.respawn_chance, z + 1);
        EXPECT_EQ(std::string(current_zone_data.script_name), "Zone" + std::to_string(z));
    }
    EXPECT_EQ(log_next_line, 0);
}

TEST_F(ScenarioFile, ZonesOutsideTheTableAreRefused)
{
    write_file(3, 3);
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    ASSERT_EQ(read_zone_block(1), scenario_read::ok);
    for (int z : {-1, 3, 99, 100, 65535}) {
        EXPECT_EQ(read_zone_block(z), scenario_read::out_of_range) << z;
        EXPECT_EQ(current_zone_data.respawn_chance, 2) << "the zone in play is kept";
    }
    EXPECT_EQ(log_next_line, 5);
    std::string line = log_lines[0];
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(line, "Error: Zone out of range.");
}

TEST_F(ScenarioFile, MissingOrShortFileIsToldApartAndChangesNothing)
{
    EXPECT_EQ(read_scenario_header(), scenario_read::missing);
    EXPECT_EQ(scen_header.zones_in_use, 1) << "the table is left as it was";

    // A header cut short.
    write_file(2, 0, 4455);
    EXPECT_EQ(read_scenario_header(), scenario_read::too_short);
    EXPECT_EQ(scen_header.zones_in_use, 1);

    // The table says two zones but the second block is one byte short.
    write_file(2, 2, 4456 + 2 * 250924 - 1);
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    ASSERT_EQ(read_zone_block(0), scenario_read::ok);
    EXPECT_EQ(read_zone_block(1), scenario_read::too_short);
    EXPECT_EQ(current_zone_data.respawn_chance, 1) << "a short read changes nothing";
    EXPECT_EQ(log_next_line, 0) << "the world reports nothing itself";
}

TEST_F(ScenarioFile, TextsAreForcedToEndInsideTheirFields)
{
    write_file(1, 1);
    std::vector<char> x(300, 'x');
    patch(4, x.data(), 32);                                   // zone 0's name
    patch(4456 + 181232, x.data(), 16);                       // zone script
    patch(4456 + 193248 + 16, x.data(), 16);                  // object 0's script
    patch(4456 + 231648 + 96 + 16, x.data(), 16);             // creature 1's script
    patch(4456 + 87556, x.data(), 256);                       // layer 0 note 0
    patch(4456 + 90616 + 90196 + 40, x.data(), 40);           // layer 1 label 1
    uint16_t too_many = 500;
    patch(0, &too_many, 2);
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    EXPECT_EQ(std::strlen(scen_header.zones[0].name), 31u);
    EXPECT_EQ(scen_header.zones_in_use, 100);
    ASSERT_EQ(read_zone_block(0), scenario_read::ok);
    EXPECT_EQ(std::strlen(current_zone_data.script_name), 15u);
    EXPECT_EQ(std::strlen(current_zone_data.objects[0].script_name), 15u);
    EXPECT_EQ(std::strlen(current_zone_data.creatures[1].script_name), 15u);
    EXPECT_EQ(std::strlen(current_zone_data.layers[0].note_texts[0]), 255u);
    EXPECT_EQ(std::strlen(current_zone_data.layers[1].label_texts[1]), 39u);
}

TEST_F(ScenarioFile, ScriptNamesThatLeaveTheFolderAreDropped)
{
    write_file(1, 1);
    struct {
        std::size_t offset;
        const char* name;
    } names[] = {
        {4456 + 181232, "../etc/passwd"},
        {4456 + 193248 + 16, "a/b"},
        {4456 + 193248 + 64 + 16, "door"},
        {4456 + 231648 + 16, "..\\x"},
        {4456 + 231648 + 96 + 16, "wolf"},
    };
    for (const auto& n : names) {
        char field[16] = {};
        std::strncpy(field, n.name, 15);
        patch(n.offset, field, 16);
    }
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    ASSERT_EQ(read_zone_block(0), scenario_read::ok);
    EXPECT_STREQ(current_zone_data.script_name, "NullZoneSc");
    EXPECT_STREQ(current_zone_data.objects[0].script_name, "");
    EXPECT_STREQ(current_zone_data.objects[1].script_name, "door");
    EXPECT_STREQ(current_zone_data.creatures[0].script_name, "");
    EXPECT_STREQ(current_zone_data.creatures[1].script_name, "wolf");
}

// A zone's own travel-map place (zone entry bytes 32..37) is kept when the
// map can show it and dropped, all six bytes, when it cannot; the entry spot
// beside it and every other zone are left alone.
TEST_F(ScenarioFile, TravelPlacesTheMapCannotShowAreDropped)
{
    struct Case {
        uint8_t region;  // byte 32: region + 1
        uint8_t image;
        uint16_t x, y;
        bool kept;
    } cases[] = {
        {0, 0, 0, 0, true},          // none: today's zone table
        {1, 2, 630, 310, true},      // region 0
        {3, 11, 948, 687, true},     // region 2, the last image, the icon at the far corner
        {2, 0, 0, 0, true},          // the near corner
        {4, 0, 100, 100, false},     // region 3
        {255, 0, 100, 100, false},
        {1, 12, 100, 100, false},    // past the sheet's icons
        {1, 0, 949, 100, false},     // the icon's right edge past the picture
        {1, 0, 100, 688, false},     // its bottom edge
        {1, 0, 65535, 65535, false},
    };
    const int count = static_cast<int>(std::size(cases));
    write_file(count, 0);
    for (int z = 0; z < count; ++z) {
        const Case& c = cases[z];
        const std::size_t entry = 4 + 44 * static_cast<std::size_t>(z);
        const uint8_t bytes[12] = {c.region,
                                   c.image,
                                   static_cast<uint8_t>(c.x),
                                   static_cast<uint8_t>(c.x >> 8),
                                   static_cast<uint8_t>(c.y),
                                   static_cast<uint8_t>(c.y >> 8),
                                   0,
                                   0,
                                   0,
                                   0,
                                   3,
                                   0};
        patch(entry + 32, bytes, sizeof bytes);
    }
    ASSERT_EQ(read_scenario_header(), scenario_read::ok);
    for (int z = 0; z < count; ++z) {
        const Case& c = cases[z];
        const zone_info& info = scen_header.zones[z];
        SCOPED_TRACE("case " + std::to_string(z));
        EXPECT_EQ(travel_place_valid(info), true) << "what the reader leaves is always usable";
        EXPECT_EQ(info.travel_region, c.kept ? c.region : 0);
        EXPECT_EQ(info.travel_image, c.kept ? c.image : 0);
        EXPECT_EQ(info.travel_x, c.kept ? c.x : 0);
        EXPECT_EQ(info.travel_y, c.kept ? c.y : 0);
        EXPECT_EQ(info.travel_entry, 3) << "the entry spot is not part of the place";
        EXPECT_STREQ(info.name, "Zone Name");
    }
    EXPECT_EQ(scen_header.zones[count].travel_region, 0);
    EXPECT_EQ(log_next_line, 0);
}

} // namespace
