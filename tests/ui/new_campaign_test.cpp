// A new game played headless from the title screen's New Game: character
// creation, the opening story pages and the new campaign, which ends with
// the party in the demo town at its entry point; and the closing slides.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "shell/saved_games.h"
#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "ui/char_creation.h"
#include "ui/char_creation_tables.h"
#include "ui/query_window.h"
#include "ui/layout_rects.h"
#include "ui/story_slides.h"
#include "ui/title_screen.h"
#include "ui/travel_map.h"
#include "ui/yes_no_box.h"
#include "world/floor_items.h"
#include "world/zone_entry.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

class NewCampaign : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        reset_char_creation();
        reset_story_window();
        init_inventory_layout();
        game_mode = game_mode_title;
        ui_mode = ui_mode_none;
    }
    // A new game of class cls from character creation on (from the title
    // screen's New Game, which starts from the world's start state, when
    // asked): the default name, Normal difficulty, the opening pages, the
    // campaign begun.
    void BeginCampaignAs(int cls, bool from_title = false)
    {
        if (from_title) {
            title_click(-1, 0, 0);  // the intro skipped
            title_click(100, 0, 0);
            ASSERT_EQ(ui_mode, ui_mode_char_creation);
        } else {
            open_char_creation_window(0, 0);
        }
        handle_char_creation_click(-1, 89, static_cast<int16_t>(120 + 115 * cls));
        handle_char_creation_click(100, 0, 0);
        ASSERT_EQ(ui_mode, ui_mode_query);
        const rect normal = query_row_rects[3];
        handle_query_window_click(-1, normal.left + 1, normal.top + 1);
        for (int page = 10; page <= 15; ++page)
            handle_story_click(100, 0, 0);
        ASSERT_EQ(game_mode, game_mode_exploring);
        ASSERT_EQ(chars[0].char_id, cls);
    }
    void TearDown() override
    {
        reset_story_window();
        reset_char_creation();
        demo_play::fixture::TearDown();
    }
};

TEST_F(NewCampaign, EndsWithTheMainCharacterInTheTownAndTheCompanionsAway)
{
    open_char_creation_window(0, 0);
    handle_char_creation_click(-1, 89, 350);  // the Shaman
    while (creation.name.text[0] != 0)
        text_field_backspace(creation_name_field());
    for (char ch : std::string("Wren"))
        text_field_type_char(creation_name_field(), ch);
    handle_char_creation_click(100, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_query) << "the difficulty question";
    ASSERT_EQ(query_kind, 8);

    // The difficulty chosen, the opening pages follow.
    const rect normal = query_row_rects[3];
    handle_query_window_click(-1, normal.left + 1, normal.top + 1);
    EXPECT_EQ(world.difficulty, 1);
    EXPECT_EQ(ui_mode, ui_mode_story);
    for (int page = 10; page < 15; ++page) {
        EXPECT_EQ(story.kind, page);
        handle_story_click(-1, 0, 0);
        EXPECT_EQ(story.kind, page) << "a click outside the continue button waits";
        handle_story_click(100, 0, 0);
    }
    ASSERT_EQ(story.kind, 15);
    handle_story_click(100, 0, 0);

    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(world.coins, 100);
    const char_record& main = chars[0];
    EXPECT_STREQ(main.name, "Wren");
    EXPECT_EQ(main.type, 11);
    EXPECT_EQ(main.char_id, 2);
    EXPECT_EQ(main.party_state, party_state_in_party);
    EXPECT_GT(main.health, 0);
    EXPECT_EQ(main.items[0].type, 110) << "the staff in hand";
    EXPECT_TRUE(char_in_play(0));
    // The town's entry point 1, by its east gate.
    EXPECT_LE(std::abs(main.pos.cell_x - 36), 1);
    EXPECT_LE(std::abs(main.pos.cell_y - 20), 1);

    const int ids[4] = {4, 5, 6, 7};
    const int types[4] = {2, 7, 12, 17};
    for (int i = 0; i < 4; ++i) {
        const char_record& c = chars[i + 1];
        EXPECT_EQ(c.char_id, ids[i]);
        EXPECT_EQ(c.type, types[i]);
        EXPECT_EQ(c.party_state, party_state_absent) << "no companion travels until a script brings one";
        EXPECT_EQ(c.health, -1);
        EXPECT_FALSE(char_in_play(i + 1));
    }
    EXPECT_EQ(chars[4].items[0].type, 110);
}

// A Blademaster starts with the sword in hand and the tunic and trousers
// worn, nothing left over in the pack: every starting item has a variety
// the game equips.
// A world whose item and character definitions hold a misspelt field: the
// file's error is said when a new game reads the definitions, and once play
// has begun the notice box shows it with what it cost.
TEST_F(NewCampaign, AScenarioDataScriptStoppedByAnErrorIsShownWhenPlayBegins)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(KELMOR_GAME_DIR) / "Kelmor Files";
    const fs::path root = fs::temp_directory_path() / ("kelmor_broken_world_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(built / "Scripts", root / "Scripts");
    fs::copy_file(built / "KeScenData.dat", root / "KeScenData.dat");
    std::string text;
    {
        std::ifstream in(root / "Scripts" / "keitemschars.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = text.find("it_name = \"Plain Trousers\";");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 7, "it_nmae");
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    std::ofstream(root / "Scripts" / "keitemschars.txt", std::ios::binary) << text;
    forget_folder_listings();
    set_data_folder(root.string());

    ::testing::internal::CaptureStderr();
    BeginCampaignAs(0, true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string error =
        "keitemschars.txt script failure: Invalid identifier it_nmae in line " + std::to_string(line) + ".";
    const std::string cost = "keitemschars.txt: none of its definitions were read.";
    EXPECT_NE(said.find("Kelmor: script error: " + error + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Kelmor: script error: " + cost + "\n"), std::string::npos) << said;
    EXPECT_EQ(ui_mode, ui_mode_confirm) << "the notice is up";
    EXPECT_EQ(confirm_kind, scen_data_notice_kind);
    EXPECT_EQ(std::string(scen_data_problem), error + "|" + cost);
    // OK closes it for good.
    handle_confirm_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_STREQ(scen_data_problem, "");
    show_scen_data_problem();
    EXPECT_EQ(ui_mode, ui_mode_none);
    fs::remove_all(root);
}

TEST_F(NewCampaign, TheBlademasterStartsArmedAndDressed)
{
    open_char_creation_window(0, 0);
    handle_char_creation_click(100, 0, 0);  // the Blademaster, chosen first
    ASSERT_EQ(ui_mode, ui_mode_query);
    const rect normal = query_row_rects[3];
    handle_query_window_click(-1, normal.left + 1, normal.top + 1);
    ASSERT_EQ(ui_mode, ui_mode_story);
    for (int page = 10; page <= 15; ++page)
        handle_story_click(100, 0, 0);
    ASSERT_EQ(game_mode, game_mode_exploring);
    const char_record& main = chars[0];
    EXPECT_EQ(main.char_id, 0) << "a Blademaster";
    EXPECT_EQ(main.items[0].type, 80) << "the sword in hand";
    EXPECT_EQ(main.items[1].type, 35) << "the tunic worn";
    EXPECT_EQ(main.items[2].type, 197) << "the trousers worn";
    for (int s = 20; s < char_item_count; ++s)
        EXPECT_LT(main.items[s].type, 0) << "pack slot " << s;
}

// Every class's training page, for the main character of each class and
// for the four companions, starts as the training rules could have left
// it: every skill the record holds sits in one of its own class's cells
// (none hidden in another class's cell, where that class's page would show
// it), no cell above its maximum, and no cell above a cell it is built on.
TEST_F(NewCampaign, EveryStartingSkillShowsOnItsOwnClassPage)
{
    for (int cls = 0; cls < 4; ++cls) {
        SCOPED_TRACE(class_name(cls));
        ASSERT_NO_FATAL_FAILURE(BeginCampaignAs(cls));

        for (int s = 0; s <= 4; ++s) {
            const char_record& c = chars[s];
            SCOPED_TRACE(c.name);
            const int own = c.char_id % 4;
            int value[creation_skill_cells] = {};
            for (int cell = 0; cell < creation_skill_cells; ++cell)
                value[cell] = get_stat(c, skill_cell_stat(own, cell), true);
            for (int stat = 4; stat < creature_stat_count; ++stat) {
                if (c.stats[stat] == 0)
                    continue;
                bool shown = false;
                for (int cell = 0; cell < creation_skill_cells; ++cell)
                    shown = shown || skill_cell_stat(own, cell) == stat;
                EXPECT_TRUE(shown) << "stat " << stat << " = " << c.stats[stat]
                                   << " is not one of the class's own skills";
            }
            for (int cell = 0; cell < creation_skill_cells; ++cell) {
                EXPECT_LE(value[cell], creation_tables::skill_maximum[cell]) << "cell " << cell;
                for (int p : creation_tables::skill_prereq[cell]) {
                    if (p < 0)
                        continue;
                    EXPECT_LE(value[cell], value[p]) << "cell " << cell << " above the cell " << p << " it is built on";
                }
            }
        }
        reset_story_window();
        reset_char_creation();
        game_mode = game_mode_title;
        ui_mode = ui_mode_none;
    }
}

// A stat's change is logged with the stat's own name, skills included.
TEST_F(NewCampaign, AStatsChangeIsLoggedByItsName)
{
    ASSERT_NO_FATAL_FAILURE(BeginCampaignAs(1));
    const struct {
        int stat;
        const char* line;
    } cases[] = {
        {0, "Raidon increases Strength by 1."},
        {3, "Raidon increases Endurance by 1."},
        {36, "Raidon increases Mechanics by 1."},
        {20, "Raidon increases Champion's Stand by 1."},
    };
    for (const auto& c : cases) {
        alter_stat(chars[0], c.stat, 1, 1);
        EXPECT_EQ(test_log::last_line(), c.line);
    }
}

TEST_F(NewCampaign, DefeatPicturesGoBackToTheTitle)
{
    game_mode = game_mode_exploring;
    open_story_window(4, 174);
    EXPECT_EQ(story_picture(), 178);
    EXPECT_EQ(story_text_number(0), 50);
    EXPECT_EQ(story_text_number(5), 55);
    handle_story_click(100, 0, 0);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(game_mode, game_mode_title);
}

TEST_F(NewCampaign, ClosingSlidesSkipEmptyOnesAndEndOnTheTitle)
{
    game_mode = game_mode_exploring;
    set_flag(100, 15, 1);
    set_flag(100, 17, 0);
    set_flag(100, 1, 6);
    set_flag(100, 2, 5);
    open_story_window(20, 171);
    EXPECT_EQ(story.slides[6].picture, 182);
    EXPECT_EQ(story.slides[6].texts[0], 96);
    EXPECT_EQ(story.slides[6].texts[1], 99) << "two of the four at 5 or more";
    EXPECT_EQ(story.slides[7].texts[0], 118);
    EXPECT_EQ(story.slides[15].texts[1], 205);
    EXPECT_EQ(story.slides[15].texts[2], 208);
    EXPECT_EQ(story.slides[22].texts[1], 181);

    std::vector<int> shown;
    for (int guard = 0; guard < 40 && ui_mode == ui_mode_story; ++guard) {
        shown.push_back(story.slide);
        handle_story_click(100, 0, 0);
    }
    const std::vector<int> want = {0, 1, 2, 3, 6, 7, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 24};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(game_mode, game_mode_title);
}

TEST_F(NewCampaign, TheSecondEndingFillsItsOwnSlides)
{
    set_flag(100, 15, 2);
    set_flag(2, 32, 1);
    set_flag(100, 3, 5);
    open_story_window(20, 171);
    EXPECT_EQ(story.slides[6].picture, 184);
    const int16_t six[] = {123, 125, 127, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(story.slides[6].texts[i], six[i]);
    EXPECT_EQ(story.slides[7].texts[0], 133);
    EXPECT_EQ(story.slides[7].texts[1], -1);
    EXPECT_EQ(story.slides[10].texts[0], 163);
    EXPECT_EQ(story.slides[12].texts[0], -1) << "skipped";
    EXPECT_EQ(story.slides[13].texts[1], 158);
    EXPECT_EQ(story.slides[22].texts[1], 182);
    EXPECT_EQ(story.slides[23].texts[0], 186);
}

} // namespace

namespace {

using DemoTravel = NewCampaign;

TEST_F(DemoTravel, FromTheTownTheTravelMapLeadsToTheWildsAndOnToTheRuins)
{
    start_play(false);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(world.zone_states[3], 1) << "the town's script tells of the wilds";
    open_travel_map();
    EXPECT_EQ(game_mode, game_mode_travel_map);
    EXPECT_EQ(world.travel_map_region, 0) << "the town's own place is on region 0's map";
    EXPECT_TRUE(zone_on_travel_map(3, 0));
    EXPECT_FALSE(zone_on_travel_map(4, 0)) << "the ruins are not known yet";
    EXPECT_TRUE(zone_on_travel_map(0, 0)) << "the town itself, as every zone on its region's map";

    const rect wilds = zone_travel_icon(3);
    handle_travel_map_click(wilds.left + 5, wilds.top + 5);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(ui_mode, ui_mode_none);
    ASSERT_EQ(world.current_zone_index, 3);
    EXPECT_EQ(world.zone_states[4], 1) << "the wilds' script tells of the ruins";

    open_travel_map();
    const rect ruins = zone_travel_icon(4);
    handle_travel_map_click(ruins.left + 70, ruins.top + 70);
    ASSERT_EQ(world.current_zone_index, 4);
    EXPECT_EQ(game_mode, game_mode_exploring);

    // And from the ruins back to the town, at its east gate.
    open_travel_map();
    EXPECT_EQ(world.travel_map_region, 0);
    const rect town = zone_travel_icon(0);
    handle_travel_map_click(town.left + 36, town.top + 36);
    ASSERT_EQ(world.current_zone_index, 0);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_LE(max_axis_distance(chars[0].pos.x, chars[0].pos.y, 36 * 256 + 128, 20 * 256 + 128), 256);
}

} // namespace

namespace {

using DemoLeaving = NewCampaign;

// The town's script swapped for one whose leaving state counts its runs in
// flag (90, 0).
void count_the_town_leaving_runs()
{
    {
        script_test::scratch_folder folder;
        folder.write("leavecount.txt", "beginzonescript;\nbody;\n"
                                       "beginstate init_state;\n  break;\n"
                                       "beginstate exit_state;\n  sf(90, 0, get_sdf(90, 0) + 1);\n  break;\n"
                                       "beginstate start_state;\n  break;\n");
        create_zone_ai("leavecount");
    }
    forget_folder_listings();
    set_data_folder(KELMOR_GAME_DIR "/Kelmor Files");
    ASSERT_NE(zone_script, nullptr);
}

// The gate's question answered yes opens the travel map; the town is left
// (autosaved, its state, leaving state and floor items done) only when a
// destination is chosen there, and Escape on the map leaves it as it was.
TEST_F(DemoLeaving, TheTownIsLeftOnlyWhenADestinationIsChosen)
{
    start_play(false);
    demo_world::leave_coin_on_town_floor();
    count_the_town_leaving_runs();
    reset_message_log();
    const std::filesystem::path autosave_header = save_file_path(autosave_slot, "header");
    auto still_in_the_town = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(world.current_zone_index, 0);
        EXPECT_EQ(world.zone_states[0], 2) << "entered, not left";
        EXPECT_EQ(get_sdf(90, 0), 0) << "the town's leaving state has not run";
        EXPECT_EQ(stored_zone_items[0][17].type, -1) << "the floor items are not put away";
        EXPECT_FALSE(std::filesystem::exists(autosave_header)) << "no autosave";
        EXPECT_EQ(floor_items[17].type, 0) << "the coin still lies on the floor";
    };

    open_confirm_window(8);
    ASSERT_EQ(ui_mode, ui_mode_confirm);
    handle_confirm_click(100, 0, 0);
    ASSERT_EQ(game_mode, game_mode_travel_map) << "yes opens the travel map";
    still_in_the_town("on the travel map");
    handle_travel_map_key(101);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(world.menu_word, 200) << "the gate asks again only after the usual wait";
    still_in_the_town("after Escape on the map");

    open_confirm_window(8);
    handle_confirm_click(100, 0, 0);
    ASSERT_EQ(game_mode, game_mode_travel_map);
    const rect wilds = zone_travel_icon(3);
    handle_travel_map_click(wilds.left + 5, wilds.top + 5);
    ASSERT_EQ(world.current_zone_index, 3);
    EXPECT_EQ(game_mode, game_mode_exploring);
    EXPECT_EQ(world.zone_states[0], 3) << "the town was left";
    EXPECT_EQ(get_sdf(90, 0), 1) << "its leaving state ran once";
    EXPECT_EQ(stored_zone_items[0][17].type, 0) << "the coin is kept for the town";
    EXPECT_EQ(stored_zone_items[0][17].amount, 40);
    ASSERT_TRUE(std::filesystem::exists(autosave_header));
    read_slot_headers();
    ASSERT_NE(slot_headers[autosave_slot], nullptr);
    EXPECT_STREQ(slot_headers[autosave_slot]->title, "Autosave");
    EXPECT_EQ(slot_headers[autosave_slot]->game_mode, game_mode_exploring);
    EXPECT_STREQ(slot_headers[autosave_slot]->zone_name, kelmor::text_of(scen_header.zones[0].name).c_str())
        << "a save of the town, as the party left it";
    free_slot_headers();
    const std::vector<std::string> lines = test_log::lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Autosave: Done."), 1) << "one autosave";
}

} // namespace
