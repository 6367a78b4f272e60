// Numbered pictures, the guarded loads and the sheet library, loading real
// files into pictures on SDL's software renderer.
#include "tests/view/view_fixture.h"

#include "tests/support/log_reader.h"
#include "view/layer_styles.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/message_log.h"
#include "world/data_faults.h"
#include "world/data_folder.h"
#include "world/world_state.h"
#include "script/scenario_loader.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using GraphicsFilesTest = ViewWindowTest;

TEST(GraphicFileNames, FolderByNumberAndSheetNumbers)
{
    struct Case {
        int n;
        const char* ext;
        const char* name;
    };
    // Pictures below 1000 are in the core folder, 1000 to 2499 in folder A and 2500 up in folder
    // B. The name is the folder, G, the number and the extension as given.
    const Case cases[] = {
        {0, ".bmp", "Kelmor Files/Graphics Core/G0.bmp"},      {999, ".png", "Kelmor Files/Graphics Core/G999.png"},
        {1000, ".png", "Kelmor Files/Graphics A/G1000.png"},   {2499, ".jpg", "Kelmor Files/Graphics A/G2499.jpg"},
        {2500, ".png", "Kelmor Files/Graphics B/G2500.png"},   {5490, ".png", "Kelmor Files/Graphics B/G5490.png"},
    };
    for (const Case& c : cases) {
        char name[128];
        ASSERT_TRUE(graphic_file_name(c.n, c.ext, name, sizeof name));
        EXPECT_STREQ(name, c.name);
    }
    // The three cases fit 1000 + 10 × template + sheet, for example 1000 + 1490 + 3 = 2493.
    EXPECT_EQ(sheet_picture_number(149, 3), 2493);
    EXPECT_EQ(sheet_picture_number(150, 0), 2500);
    EXPECT_EQ(sheet_picture_number(50, 0), 1500);
    char tiny[8];
    // A buffer of 8 bytes cannot hold the name, and the call reports this by returning false.
    EXPECT_FALSE(graphic_file_name(1000, ".png", tiny, sizeof tiny));
}

TEST_F(GraphicsFilesTest, ExtensionsAreTriedBmpThenPngThenJpg)
{
    WritePicture(5, ".png", 4, 4, {255, 0, 0, 255});
    WritePicture(5, ".jpg", 8, 8, {0, 0, 255, 255});
    KGraphic* slot = nullptr;
    ASSERT_TRUE(load_graphic_file(slot, 5));
    int16_t w = 0, h = 0;
    graphic_size(slot, w, h);
    EXPECT_EQ(w, 4) << "the png is loaded, not the jpg";
    free_graphic(slot);

    // Once a bmp is written it wins over the png, as its 6 × 2 size shows.
    WritePicture(5, ".bmp", 6, 2, {0, 255, 0, 255});
    ASSERT_TRUE(load_graphic_file(slot, 5));
    graphic_size(slot, w, h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 2);
    free_graphic(slot);

    // A null picture reports a size of 0 × 0 instead of failing.
    graphic_size(nullptr, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(GraphicsFilesTest, LoadFileRefusesFilledSlotsAndMissingOrBrokenFiles)
{
    KGraphic* slot = nullptr;
    // There is no file yet, so the load fails and leaves the slot null.
    EXPECT_FALSE(load_graphic_file(slot, 6));
    EXPECT_EQ(slot, nullptr);
    // A file by the right name that is not a picture.
    ASSERT_TRUE(test_pictures::write_file((dir / "Kelmor Files/Graphics Core/G6.png").string(), {1, 2, 3, 4}));
    EXPECT_FALSE(load_graphic_file(slot, 6));
    EXPECT_EQ(slot, nullptr);

    WritePicture(7, ".png", 2, 2, {9, 9, 9, 255});
    ASSERT_TRUE(load_graphic_file(slot, 7));
    KGraphic* held = slot;
    // A slot that already holds a picture is refused and keeps pointing at the one it held.
    EXPECT_FALSE(load_graphic_file(slot, 7));
    EXPECT_EQ(slot, held);
    free_graphic(slot);
}

// Black is see-through in the glow and font pictures, white in all others.
TEST_F(GraphicsFilesTest, TransparentColourByPicture)
{
    using test_pictures::Rgba;
    // Each 2 × 2 picture has black and white in both rows, written with three channels so every
    // pixel is opaque. Which colour vanishes depends only on the picture number.
    const std::vector<Rgba> pixels = {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    for (int n : {135, 290, 133}) {
        char name[128];
        ASSERT_TRUE(graphic_file_name(n, ".png", name, sizeof name));
        ASSERT_TRUE(test_pictures::write_file((dir / name).string(),
                                              test_pictures::encode(test_pictures::Kind::Png, 2, 2, pixels, 3)));
    }
    KGraphic* glow = nullptr;
    KGraphic* font = nullptr;
    KGraphic* sheet = nullptr;
    ASSERT_TRUE(load_graphic_file(glow, 135));
    ASSERT_TRUE(load_graphic_file(font, 290));
    ASSERT_TRUE(load_graphic_file(sheet, 133));
    // Green shows through wherever a colour is keyed out. The three pictures are drawn side by
    // side at x 0, 10 and 20.
    Clear(0.0f, 1.0f, 0.0f);
    const rect source{0, 0, 2, 2};
    draw_graphic(glow, 1, 0, 0, source, rect{0, 0, 2, 2});
    draw_graphic(font, 1, 0, 0, source, rect{0, 10, 2, 12});
    draw_graphic(sheet, 1, 0, 0, source, rect{0, 20, 2, 22});
    EXPECT_EQ(Pixel(0, 0), 0x00FF00u) << "black keyed out of 135";
    EXPECT_EQ(Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(10, 0), 0x00FF00u) << "black keyed out of 290";
    EXPECT_EQ(Pixel(20, 0), 0x000000u);
    EXPECT_EQ(Pixel(21, 0), 0x00FF00u) << "white keyed out of 133";
    free_graphic(glow);
    free_graphic(font);
    free_graphic(sheet);
}

TEST_F(GraphicsFilesTest, GuardedLoadLogsDuplicatesAndBalancesFailures)
{
    WritePicture(8, ".png", 2, 2, {1, 2, 3, 255});
    KGraphic* slot = nullptr;
    ASSERT_TRUE(load_graphic(slot, 8));
    KGraphic* held = slot;
    // A second guarded load into the filled slot is refused and logged with the picture's number.
    // A negative number is logged without one.
    EXPECT_FALSE(load_graphic(slot, 8));
    EXPECT_EQ(slot, held);
    EXPECT_EQ(test_log::last_line(), "Error: Loading duplicate pict, graphic 8");
    EXPECT_FALSE(load_graphic(slot, -3));
    EXPECT_EQ(test_log::last_line(), "Error: Loading duplicate pict, graphic");
    free_graphic(slot);

    KGraphic* missing = nullptr;
    // Pictures 9 and 10 have no files, so each adds one to the failure count.
    EXPECT_FALSE(load_graphic(missing, 9));
    EXPECT_FALSE(load_graphic(missing, 10));
    EXPECT_EQ(graphic_load_failures, 2);
    ASSERT_TRUE(load_graphic(slot, 8));
    EXPECT_EQ(graphic_load_failures, 1) << "a success takes one failure back";
    free_graphic(slot);
    EXPECT_EQ(quit_flag, 0);

    // Too many failures end the game (as the start-up wires it), naming the
    // picture it could not load in one line; later refusals say nothing more.
    set_picture_failure_handler(quit_for_picture_failures);
    // With the count already at the limit, even picture 8, whose file exists, is refused. The
    // handler sets both quit flags and writes one line naming the picture and its files, and the
    // refusal of 12 after it adds nothing.
    graphic_load_failures = graphic_failure_limit;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(load_graphic(slot, 8));
    EXPECT_FALSE(load_graphic(slot, 12));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(quit_failed, 1);
    EXPECT_NE(said.find("picture 8"), std::string::npos) << said;
    EXPECT_NE(said.find("Graphics Core/G8.*"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    reset_frame_loop();
}

// A picture with no file that a screen asks for on every frame fails once:
// it is not counted again, so it can never reach the ten-failure quit.
TEST_F(GraphicsFilesTest, AMissingPictureAskedForEveryFrameNeverQuits)
{
    // Thirty frames each try picture 9 through a guarded load and picture 12 through the cached
    // drawer. Each picture counts once, so the total stays 2.
    for (int frame = 0; frame < 3 * graphic_failure_limit; ++frame) {
        KGraphic* missing = nullptr;
        EXPECT_FALSE(load_graphic(missing, 9));
        draw_cached_picture(12, 0, 0, 1.0f);
    }
    EXPECT_EQ(graphic_load_failures, 2) << "one failure for each picture";
    EXPECT_EQ(quit_flag, 0);
    WritePicture(8, ".png", 2, 2, {1, 2, 3, 255});
    KGraphic* slot = nullptr;
    EXPECT_TRUE(load_graphic(slot, 8)) << "other pictures still load";
    free_graphic(slot);
}

// A failed first load drops the zone's sheets (freeing memory) but keeps
// the permanent ones.
TEST_F(GraphicsFilesTest, FailedLoadDropsZoneSheetsOnly)
{
    // The five permanent templates go in slots 0 to 4, and template 3's sheet lands in slot 5, as
    // the counts below show.
    for (int t = first_permanent_template; t < first_permanent_template + permanent_sheet_count; ++t)
        WriteSheet(t, 0);
    WriteSheet(3, 0);
    graphic_template_types[3].tmp_icon_width = 20;
    graphic_template_types[3].tmp_icon_height = 30;
    ASSERT_TRUE(reload_zone_sheets(false, false));
    ASSERT_EQ(num_sheets_in_library, 5);
    ASSERT_EQ(get_sheet(sheet_key{3, 0, 0}), 5);
    KGraphic* missing = nullptr;
    // Picture 11 has no file. The failed load empties slot 5 and brings the count back to 5, while
    // slots 0 to 4 keep their pictures.
    EXPECT_FALSE(load_graphic(missing, 11));
    EXPECT_EQ(num_sheets_in_library, 5);
    EXPECT_EQ(sheet_graphics[5], nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(sheet_graphics[i], nullptr);
}

// Each test starts with a library holding only the permanent sheets, loaded from files written to
// the test folder.
class SheetLibraryTest : public ViewWindowTest {
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        for (int t = first_permanent_template; t < first_permanent_template + permanent_sheet_count; ++t)
            WriteSheet(t, 0);
        ASSERT_TRUE(reload_zone_sheets(false, false));
        ASSERT_EQ(num_sheets_in_library, permanent_sheet_count);
    }
    // Every slot below the count is filled and none above it.
    void ExpectNoHoles()
    {
        // The library is packed: a slot holds a picture exactly when its index is below the count.
        for (int i = 0; i < sheet_library_size; ++i)
            EXPECT_EQ(sheet_graphics[i] != nullptr, i < num_sheets_in_library) << "slot " << i;
    }
};

TEST_F(SheetLibraryTest, PermanentSheetsFillSlotsZeroToFour)
{
    for (int i = 0; i < permanent_sheet_count; ++i) {
        EXPECT_EQ(sheet_keys[i].graphic_template, first_permanent_template + i);
        EXPECT_EQ(sheet_keys[i].sheet, 0);
        EXPECT_EQ(sheet_icon_width[i], 36);
        EXPECT_EQ(sheet_icon_height[i], 36);
    }
    ExpectNoHoles();
}

TEST_F(SheetLibraryTest, GetSheetLoadsOnceWithTheTemplateSizeAndMarksIt)
{
    WriteSheet(3, 2);
    graphic_template_types[3].tmp_icon_width = 20;
    graphic_template_types[3].tmp_icon_height = 30;
    // get_sheet takes the icon size from the template (20 × 30 here), puts the sheet in the next
    // free slot and marks it in use.
    const int16_t slot = get_sheet(sheet_key{3, 2, 0});
    ASSERT_EQ(slot, 5);
    EXPECT_EQ(num_sheets_in_library, 6);
    EXPECT_EQ(sheet_icon_width[5], 20);
    EXPECT_EQ(sheet_icon_height[5], 30);
    EXPECT_EQ(sheet_in_use[5], 1);
    EXPECT_EQ(get_sheet(sheet_key{3, 2, 0}), 5) << "found, not loaded again";
    EXPECT_EQ(num_sheets_in_library, 6);

    sheet_key with_variant{3, 2, 77};
    // find_sheet matches on template and sheet alone, and writes 0 back into the key's variant.
    EXPECT_EQ(find_sheet(with_variant), 5);
    EXPECT_EQ(with_variant.variant, 0u);
    sheet_key other_sheet{3, 1, 0};
    // Template 3's sheet 1 was never loaded, so it is not found.
    EXPECT_EQ(find_sheet(other_sheet), -1);
}

TEST_F(SheetLibraryTest, LoadSheetLeavesAFreshSlotUnmarkedAndRefusesBadKeys)
{
    WriteSheet(4, 0);
    // Unlike get_sheet, load_sheet takes the size from its arguments and leaves the new slot
    // unmarked.
    ASSERT_TRUE(load_sheet(10, 12, sheet_key{4, 0, 0}));
    EXPECT_EQ(sheet_in_use[5], 0);
    EXPECT_TRUE(load_sheet(10, 12, sheet_key{4, 0, 0})) << "already there";
    EXPECT_EQ(num_sheets_in_library, 6);
    // A template or sheet of 0xFFFF is refused, as is a sheet with no file, and none of them takes
    // a slot.
    EXPECT_FALSE(load_sheet(10, 12, sheet_key{static_cast<uint16_t>(-1), 0, 0}));
    EXPECT_FALSE(load_sheet(10, 12, sheet_key{4, static_cast<uint16_t>(-1), 0}));
    EXPECT_FALSE(load_sheet(10, 12, sheet_key{4, 3, 0})) << "no such file";
    EXPECT_EQ(num_sheets_in_library, 6);
    ExpectNoHoles();

    // A negative count is refused with a logged error. The count is put back to its true value
    // afterwards.
    num_sheets_in_library = -1;
    EXPECT_FALSE(load_sheet(10, 12, sheet_key{4, 1, 0}));
    EXPECT_EQ(test_log::last_line(), "Error: Corrupt value of num_sheets_in_library!");
    num_sheets_in_library = 6;
}

TEST_F(SheetLibraryTest, MissingSheetReloadsTheZoneOnceAndKeepsPermanentSheets)
{
    WriteSheet(3, 0);
    ASSERT_EQ(get_sheet(sheet_key{3, 0, 0}), 5);
    // Asking for a sheet with no file returns -1 and drops every zone sheet, here template 3's in
    // slot 5, leaving only the permanent five.
    EXPECT_EQ(get_sheet(sheet_key{6, 0, 0}), -1);
    EXPECT_EQ(num_sheets_in_library, 5) << "the zone's sheets were dropped";
    for (int i = 0; i < permanent_sheet_count; ++i)
        EXPECT_EQ(sheet_keys[i].graphic_template, first_permanent_template + i);
    ExpectNoHoles();
}

// A sheet with no file costs one reload of the library, the first time it is
// asked for; after that the sheets loaded since stay, however often a
// drawer asks for the missing one.
TEST_F(SheetLibraryTest, AMissingSheetReloadsTheLibraryOnlyOnce)
{
    WriteSheet(3, 0);
    // The first request for the missing sheet costs the reload. Template 3 is then loaded again
    // into slot 5 and stays there through twenty more requests for sheet 6.
    EXPECT_EQ(get_sheet(sheet_key{6, 0, 0}), -1);
    ASSERT_EQ(get_sheet(sheet_key{3, 0, 0}), 5);
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(get_sheet(sheet_key{6, 0, 0}), -1);
        EXPECT_EQ(get_sheet(sheet_key{3, 0, 0}), 5) << "frame " << frame;
    }
    EXPECT_EQ(num_sheets_in_library, 6);
    EXPECT_EQ(quit_flag, 0);
    ExpectNoHoles();
}

// A purge moves the last sheet into each hole; the sheet moved in is not
// examined again in that pass, so it survives until the next one.
TEST_F(SheetLibraryTest, PurgeDropsUnmarkedSheetsWithoutHoles)
{
    game_mode = game_mode_exploring;
    // Templates 0 to 5 fill slots 5 to 10, all unmarked because load_sheet leaves them so.
    for (int t = 0; t < 6; ++t) {
        WriteSheet(t, 0);
        ASSERT_TRUE(load_sheet(8, 8, sheet_key{static_cast<uint16_t>(t), 0, 0}));
    }
    ASSERT_EQ(num_sheets_in_library, 11);
    // Templates 1 and 4 were looked up since the last purge.
    sheet_key one{1, 0, 0}, four{4, 0, 0};
    find_sheet(one);
    find_sheet(four);
    // Trace: slot 5 (template 0) is dropped and 5 moves in from slot 10; slot 6 (1) stays; slot 7
    // (2) is dropped and 4 moves in from slot 9; slot 8 (3) is now last and is simply dropped.
    // This leaves 5, 1 and 4 in slots 5 to 7.
    purge_unused_sheets();
    ExpectNoHoles();
    ASSERT_EQ(num_sheets_in_library, 8);
    const int kept[3] = {5, 1, 4};  // 5 moved into the first hole
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sheet_keys[5 + i].graphic_template, kept[i]);
    for (int i = 0; i < permanent_sheet_count; ++i)
        EXPECT_EQ(sheet_keys[i].graphic_template, first_permanent_template + i);
    for (int i = 0; i < num_sheets_in_library; ++i)
        EXPECT_EQ(sheet_in_use[i], 0) << "marks are cleared";
    // Found again since: 1 and 4 survive the next purge; 5 does not.
    EXPECT_GE(find_sheet(one), 5);
    EXPECT_GE(find_sheet(four), 5);
    // Only 1 and 4 were marked, so 5 goes, leaving 7. Later passes drop 4 and then 1, one per
    // pass, since the sheet moved into a hole is spared until the next pass.
    purge_unused_sheets();
    EXPECT_EQ(num_sheets_in_library, 7);
    ExpectNoHoles();
    for (int pass = 0; pass < 3; ++pass)
        purge_unused_sheets();
    EXPECT_EQ(num_sheets_in_library, 5) << "nothing found: only the permanent sheets stay";
    ExpectNoHoles();

    // On the title screen the purge does nothing, so the unmarked sheet stays.
    game_mode = game_mode_title;
    ASSERT_TRUE(load_sheet(8, 8, sheet_key{2, 0, 0}));
    purge_unused_sheets();
    EXPECT_EQ(num_sheets_in_library, 6) << "no purge on the title screen";
}

TEST_F(SheetLibraryTest, PurgeKeepsTheSheetsOfCharactersInPlay)
{
    game_mode = game_mode_exploring;
    WriteSheet(7, 0);
    WriteSheet(7, 1);
    WriteSheet(8, 0);
    creature_types[20].cr_graphic_template = 7;
    chars[12].type = 20;
    chars[12].pos.layer = world.current_layer;
    // All three sheets are found, so the first purge keeps them. The second purge keeps only
    // template 7's sheets, used by the creature in slot 12 on the current layer, and drops
    // template 8's.
    sheet_key keys[3] = {{7, 0, 0}, {7, 1, 0}, {8, 0, 0}};
    for (sheet_key& key : keys) {
        ASSERT_TRUE(load_sheet(8, 8, key));
        find_sheet(key);
    }
    purge_unused_sheets();
    ASSERT_EQ(num_sheets_in_library, 8);
    purge_unused_sheets();
    EXPECT_EQ(num_sheets_in_library, 7) << "the creature's two sheets stay marked";
    EXPECT_EQ(find_sheet(keys[2]), -1);
    EXPECT_GE(find_sheet(keys[0]), 5);
    EXPECT_GE(find_sheet(keys[1]), 5);

    // Once moved to the other layer, the creature no longer keeps its sheets, and the purges
    // return the library to the permanent five.
    chars[12].pos.layer = static_cast<uint16_t>(1 - world.current_layer);
    for (int pass = 0; pass < 3; ++pass)
        purge_unused_sheets();
    EXPECT_EQ(num_sheets_in_library, 5) << "not on the layer in play";
}

TEST_F(SheetLibraryTest, FullLibraryPurgesAndThenRefuses)
{
    game_mode = game_mode_exploring;
    // Every free slot is filled and marked by hand, since load_sheet leaves its slots unmarked.
    for (int t = 0; t < sheet_library_size - permanent_sheet_count; ++t) {
        WriteSheet(100 + t, 0, 2, 2);
        ASSERT_TRUE(load_sheet(2, 2, sheet_key{static_cast<uint16_t>(100 + t), 0, 0}));
        sheet_in_use[num_sheets_in_library - 1] = 1;
    }
    ASSERT_EQ(num_sheets_in_library, sheet_library_size);
    WriteSheet(99, 0, 2, 2);
    EXPECT_FALSE(load_sheet(2, 2, sheet_key{99, 0, 0})) << "every sheet was in use: the purge freed none";
    EXPECT_EQ(test_log::last_line(), "Error: Too many graphics in memory. Failed to load.");
    // The purge cleared the marks, so the next one frees room.
    EXPECT_TRUE(load_sheet(2, 2, sheet_key{99, 0, 0}));
    EXPECT_LT(num_sheets_in_library, sheet_library_size);
    sheet_key loaded{99, 0, 0};
    EXPECT_EQ(find_sheet(loaded), num_sheets_in_library - 1);
    ExpectNoHoles();
}

TEST_F(SheetLibraryTest, ReloadLoadsTheSheetsOfCharactersOnTheLayer)
{
    game_mode = game_mode_exploring;
    WriteSheet(7, 0);
    WriteSheet(7, 1);
    creature_types[20].cr_graphic_template = 7;
    graphic_template_types[7].tmp_icon_width = 8;
    graphic_template_types[7].tmp_icon_height = 8;
    chars[12].type = 20;
    chars[12].pos.layer = world.current_layer;
    // With both flags set, the reload loads the sheets of characters on the current layer.
    // Template 7's sheets 0 and 1 come in, while the sheet 2 it also asks for has no file; that
    // sets the notice, yet the call still returns true.
    ASSERT_TRUE(reload_zone_sheets(true, true));
    sheet_key zero{7, 0, 0}, one{7, 1, 0};
    EXPECT_GE(find_sheet(zero), 5);
    EXPECT_GE(find_sheet(one), 5);
    EXPECT_STREQ(notice_text, "Error 5: A Graphic (Template 7, Sheet 2) Couldn't Be Loaded.");
    ExpectNoHoles();
}

TEST_F(SheetLibraryTest, ASheetThatCannotBeHadNamesTheCreatureTypeThatAskedOnce)
{
    // Template 7 has sheets 0 and 1 but no sheet 2.
    game_mode = game_mode_exploring;
    WriteSheet(7, 0);
    WriteSheet(7, 1);
    graphic_template_types[7].tmp_icon_width = 8;
    graphic_template_types[7].tmp_icon_height = 8;
    struct asker_case {
        int16_t type;
        int defined_on_line;  // of keitemschars.txt; 0: defined nowhere
        const char* asked;
    };
    const asker_case cases[] = {
        {20, 0, "  Asked for by creature type 20, which no scenario data script defines."},
        {21, 77, "  Asked for by creature type 21 (Marsh Troll, keitemschars.txt line 77)."},
    };
    for (const asker_case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case starts from cleared fault memory and an empty log. The creature's origin line
        // decides the wording: 0 says no script defines it, while 77 names the creature and the
        // line.
        forget_said_faults();
        reset_message_log();
        creature_types[c.type].cr_graphic_template = 7;
        std::strcpy(creature_types[c.type].cr_name, "Marsh Troll");
        definition_origins[bd_begindefinecreature][c.type] = definition_origin{1, 0, c.defined_on_line};
        chars[12].type = c.type;
        chars[12].pos.layer = world.current_layer;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(reload_zone_sheets(true, true));
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string notice = "Error 5: A Graphic (Template 7, Sheet 2) Couldn't Be Loaded.";
        EXPECT_EQ(notice_text, notice);
        EXPECT_EQ(test_log::lines(), (std::vector<std::string>{notice, c.asked}));
        // Standard error gets the notice and the asker on one prefixed line, with the asker's two
        // leading spaces dropped.
        EXPECT_EQ(said, "Kelmor: script error: " + notice + " " + std::string(c.asked).substr(2) + "\n");
        // The next zone entry shows the notice again but says nothing more.
        ::testing::internal::CaptureStderr();
        // The same fault seen again only refreshes the notice, adding no log line and nothing on
        // standard error.
        ASSERT_TRUE(reload_zone_sheets(true, true));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(test_log::lines().size(), 2u);
    }
}

// Every picture the demo world names is drawn by the build and loads.
TEST_F(GraphicsFilesTest, EveryDemoPictureExistsAndLoads)
{
    // Files are read from the game's own folder here, not from the test folder.
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    ASSERT_TRUE(load_interface_pictures());
    for (KGraphic* slot : {ui_graphic_132, ui_graphic_136, ui_graphic_133, ui_graphic_134, ui_graphic_300,
                           ui_graphic_301, ui_graphic_128, ui_graphic_135, ui_graphic_137})
        EXPECT_NE(slot, nullptr);
    load_font_picture();
    EXPECT_NE(font_graphic, nullptr);
    int16_t w = 0, h = 0;
    graphic_size(ui_graphic_133, w, h);
    EXPECT_GE(w, 504) << "the panel and cut-away pieces lie inside";
    EXPECT_GE(h, 508);
    graphic_size(ui_graphic_136, w, h);
    EXPECT_GE(w, 37 * 10 + 1);
    EXPECT_GE(h, 38);
    graphic_size(ui_graphic_128, w, h);
    EXPECT_GE(w, 909 + 2 * 119);
    EXPECT_GE(h, 909 + 2 * 81);
    EXPECT_EQ(graphic_load_failures, 0);
    // The permanent sheets also load from the real files, and nothing else is left in the library.
    EXPECT_TRUE(reload_zone_sheets(false, false));
    EXPECT_EQ(num_sheets_in_library, permanent_sheet_count);
}

// Every template of the demo's scenario data, walked whole: each sheet it
// names is there, loads through the sheet library, and is big enough for
// its frames. A creature template names sheets 0 to 8 (the world may run
// any pose), laid out as the creature drawer reads them; any other template
// names sheet 0 when all its icons are on one sheet, else each sheet with
// icons. The templates creatures are drawn with in every mode are creature
// templates.
TEST_F(GraphicsFilesTest, EveryTemplateOfTheDemoHasEverySheetItNames)
{
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    // The scenario data is read from the full path, then the folder is set back to the relative
    // name used elsewhere.
    set_data_folder((std::filesystem::path(KELMOR_GAME_DIR) / "Kelmor Files").string());
    load_scen_data();
    set_data_folder("Kelmor Files");
    std::set<int> creature_templates;
    for (const creature_type& c : creature_types) {
        if (c.cr_name[0] == 0 || std::strcmp(c.cr_name, "Unused") == 0)
            continue;
        // A creature's alternate missile template counts as a creature template too; a negative
        // number means none.
        for (int t : {int(c.cr_graphic_template), int(c.cr_alt_missile_template)})
            if (t >= 0)
                creature_templates.insert(t);
    }
    ASSERT_TRUE(creature_templates.count(18)) << "the bandit archer's bow";
    int sheets = 0;
    for (int number = 0; number < graphic_template_type_count; ++number) {
        const graphic_template_type& t = graphic_template_types[number];
        if (t.tmp_name[0] == 0 || t.tmp_icon_width <= 0 || t.tmp_icon_height <= 0)
            continue;
        const bool creature = creature_templates.count(number) != 0;
        for (int sheet = 0; sheet <= 8; ++sheet) {
            const int frames = t.tmp_num_icons[sheet];
            // A creature template is checked on all nine sheets. Any other template is checked
            // only on sheet 0 when its icons share one sheet, and otherwise on each sheet with
            // icons.
            const bool named = creature ? true : (t.tmp_all_in_one_sheet > 0 ? sheet == 0 : frames > 0);
            if (!named)
                continue;
            ++sheets;
            const int16_t slot = get_sheet(sheet_key{static_cast<uint16_t>(number), static_cast<uint16_t>(sheet), 0});
            ASSERT_GE(slot, 0) << "template " << number << " (" << t.tmp_name << ") sheet " << sheet;
            int16_t w = 0, h = 0;
            graphic_size(sheet_graphics[slot], w, h);
            if (creature) {
                const bool paired = sheet == 1 || sheet == 2 || sheet == 3 || sheet == 4 || sheet == 7 || sheet == 8;
                // Sheets 1 to 4, 7 and 8 need half the columns, rounded up. Each cell is the icon
                // plus 1 pixel, with one more pixel at the edge, in eight rows. For example, 5
                // frames of 40-pixel icons give 3 columns, so a width of at least 41 × 3 + 1 =
                // 124.
                const int columns = paired ? (std::max(frames, 1) + 1) / 2 : std::max(frames, 1);
                EXPECT_GE(w, (t.tmp_icon_width + 1) * columns + 1) << "template " << number << " sheet " << sheet;
                EXPECT_GE(h, (t.tmp_icon_height + 1) * 8 + 1) << "template " << number << " sheet " << sheet;
            } else {
                EXPECT_GE(w, t.tmp_icon_width + 2) << "template " << number << " sheet " << sheet;
                EXPECT_GE(h, t.tmp_icon_height + 2) << "template " << number << " sheet " << sheet;
            }
            // Once more than 200 sheets are held, the zone's sheets are dropped, so the walk never
            // needs every template in the library at once.
            if (num_sheets_in_library > 200) {
                ASSERT_TRUE(reload_zone_sheets(false, false));
            }
        }
    }
    EXPECT_GT(sheets, 80);
    EXPECT_EQ(graphic_load_failures, 0);
}

} // namespace
