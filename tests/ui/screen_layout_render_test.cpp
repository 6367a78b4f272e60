// Every screen of the game composed as a player sees it, in the demo world
// with its own pictures and fonts, at 1024 x 768 and 1280 x 1024: each text
// drawn stays inside its window, button or cell and no two texts overlap.
// With KELMOR_GALLERY set to a folder, a PNG of each screen is written there
// (the `gallery` build target does this into the build folder).
#include "tests/view/demo_game_window.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_items.h"
#include "world/equipment.h"
#include "world/floor_items.h"
#include "world/summons.h"
#include "gamelib/input_device.h"
#include "script/text_library.h"
#include "shell/input_dispatch.h"
#include "shell/startup.h"
#include "tests/support/demo_world.h"
#include "tests/support/picture_fixtures.h"
#include "ui/char_creation.h"
#include "ui/conversation.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/loading_screen.h"
#include "ui/medals_window.h"
#include "ui/party_choice.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/screen_composition.h"
#include "ui/settings_window.h"
#include "ui/shop.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/text_field.h"
#include "ui/title_screen.h"
#include "ui/travel_map.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/draw_list.h"
#include "view/floating_text.h"
#include "view/terrain_edges.h"
#include "view/terrain_scrolling.h"
#include "view/text_record.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/sfx_records.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace {

// One screen of the tour: how it is brought up and put away again.
struct screen_scene {
    std::string name;
    std::function<void()> open;
    std::function<void()> close;
    std::function<void()> draw = nullptr;     // the screen draws and shows itself
    std::function<void()> warm_up = nullptr;  // frames drawn before the one kept
};

class ScreenLayout : public DemoGameWindowTest {
protected:
    void TearDown() override
    {
        stop_text_record();
        DemoGameWindowTest::TearDown();
    }

    // A window of the size, wired as start-up wires it, the title screen,
    // and a new game of a fighter begun in the town.
    void NewGame(int width, int height) { NewGameFromTitle(width, height, 1); }

    // Time moves on a few seconds (fades finish) and the frame is composed,
    // its texts recorded.
    void Compose(const std::function<void()>& draw, const std::function<void()>& warm_up)
    {
        if (warm_up)
            warm_up();
        const std::function<void()> frame = draw ? draw : [] { compose_screen(); };
        demo_world::test_now += 5000;
        read_frame_clock();
        start_text_record(screen_rect);
        frame();
        stop_text_record();
    }

    // The composed frame as a PNG in the gallery folder, when one is named.
    void Keep(const std::string& name)
    {
        const char* folder = std::getenv("KELMOR_GALLERY");
        if (folder == nullptr || *folder == 0)
            return;
        const int w = window->GetWidth(), h = window->GetHeight();
        std::vector<uint32_t> argb(static_cast<size_t>(w * h));
        SDL_Rect all{0, 0, w, h};
        ASSERT_EQ(SDL_RenderReadPixels(window->GetRenderer(), &all, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4), 0);
        std::vector<test_pictures::Rgba> pixels;
        pixels.reserve(argb.size());
        for (uint32_t p : argb)
            pixels.push_back({static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255});
        std::filesystem::create_directories(folder);
        const std::string path = std::string(folder) + "/" + name + "-" + std::to_string(w) + "x" +
                                 std::to_string(h) + ".png";
        EXPECT_TRUE(test_pictures::write_file(path, test_pictures::encode(test_pictures::Kind::Png, w, h, pixels, 3)));
    }

    // Brings each scene up, keeps its picture, checks its texts and puts it
    // away.
    void Tour(const std::vector<screen_scene>& scenes)
    {
        const std::string size = std::to_string(window->GetWidth()) + "x" + std::to_string(window->GetHeight());
        for (const screen_scene& s : scenes) {
            s.open();
            Compose(s.draw, s.warm_up);
            Keep(s.name);
            static char faults[16000];
            const int found = check_text_layout(faults, sizeof faults);
            EXPECT_EQ(found, 0) << s.name << " at " << size << ":\n" << faults;
            if (s.close)
                s.close();
            ui_mode = ui_mode_none;
        }
    }

    // A new game in a window of the size and every scene toured.
    void TourAt(int width, int height);
};

// The longest of a run of library texts: the first of `count` numbers
// starting at `first`, `step` apart, whose `per` texts together are longest.
int longest_entry(int library, int first, int count, int step, int per)
{
    int best = 0;
    size_t most = 0;
    for (int k = 0; k < count; ++k) {
        size_t total = 0;
        for (int t = 0; t < per; ++t) {
            char text[512];
            get_text_string(first + k * step + t, library, text);
            total += std::strlen(text);
        }
        if (total > most) {
            most = total;
            best = k;
        }
    }
    return best;
}

// The longest tip of the loading screen and step text.
constexpr const char* longest_step = "Setting Blockage Arrays";

// Every modal window and screen of play, brought up as the game brings it
// up and closed by its own routine.
// The pointer moved to a point of the window.
void point_at(int x, int y)
{
    SDL_WarpMouseInWindow(game_window != nullptr ? game_window->GetWindowHandle() : nullptr,
                          x, y);
    SDL_PumpEvents();
    KInputDevice::UpdateKeyState();
}

// The demo's items with the longest names in the pack, and a few on the
// ground beside the party.
void fill_pack_and_ground()
{
    for (int type : {45, 46, 80, 81, 82, 110, 120, 121, 130, 150, 160, 35, 39, 4})
        give_new_item(0, type);
    for (int type : {1, 2, 45, 46})
        place_floor_item(test_items::make(static_cast<int16_t>(type)), chars[0].pos.layer, true, chars[0].pos.x,
                         chars[0].pos.y);
}

// A zone of the demo entered by its travel entry, the party whole.
void enter_demo_zone(int zone)
{
    enter_zone(zone, 0, scen_header.zones[zone].travel_entry);
    game_mode = game_mode_exploring;
    select_whole_party(false);
    build_draw_list();
}

std::vector<screen_scene> modal_scenes()
{
    std::vector<screen_scene> scenes;
    scenes.push_back({"town", [] {}, nullptr});
    scenes.push_back({"level-up", [] {
                          // What a blow that brings a level up floats over the leader at once.
                          float_number(0, 12);
                          float_text_num(1300, 0, 0, "XP +", "");
                          float_text(0, "Level up!");
                          float_text(0, "+1 Strength");
                          build_draw_list();
                      },
                      [] {
                          // Gone, as they are once they have risen.
                          for (sfx_record& r : sfx_records)
                              if (r.kind >= sfx_bubble_plain) {
                                  r = sfx_record{};
                                  r.kind = r.owner = -1;
                              }
                          build_draw_list();
                      }});
    scenes.push_back({"game-menu", [] { open_game_menu(); }, [] { close_game_menu(); }});
    for (int kind : {1, 2, 3, 4, 7, 8, 9, 10})
        scenes.push_back({"question-" + std::to_string(kind), [kind] { open_confirm_window(kind); },
                          [] { close_confirm_window(); }});
    scenes.push_back({"pick-lock", [] { open_query_window(query_pick_lock, 9, ""); }, [] { close_query_window(); }});
    scenes.push_back({"use-ability", [] { open_query_window(query_use_ability, 0, ""); }, [] { close_query_window(); }});
    scenes.push_back({"quick-spell", [] { open_query_window(query_quick_spell, 0, ""); },
                      [] { close_query_window(); }});
    scenes.push_back({"new-quest", [] {
                          open_query_window(query_new_quest, longest_entry(text_lib_quests, 0, 4, 3, 3), "");
                      },
                      [] { close_query_window(); }});
    scenes.push_back({"difficulty", [] { open_query_window(query_difficulty, 0, ""); }, [] { close_query_window(); }});
    scenes.push_back({"tutorial-page", [] {
                          open_query_window(query_tutorial, longest_entry(text_lib_hints, 100, 10, 3, 3), "");
                      },
                      [] { close_query_window(); }});
    scenes.push_back({"inventory", [] {
                          fill_pack_and_ground();
                          open_inventory(0, 0, inventory_plain, -1, chars[0].pos.x, chars[0].pos.y); },
                      [] { close_inventory(); }});
    scenes.push_back({"shop", [] { begin_shop_mode(0, 0, "Hobb's Goods", "Everything a traveller needs."); },
                      [] { handle_shop_click(101, 0, 0); }});
    scenes.push_back({"selling", [] { open_inventory(1, 0, inventory_plain, 0, chars[0].pos.x, chars[0].pos.y); },
                      [] { close_inventory(); }});
    scenes.push_back({"character-sheet", [] { open_char_creation_window(3, 0); },
                      [] { close_char_creation_window(false); }});
    scenes.push_back({"training", [] {
                          chars[0].experience += 5000;
                          open_char_creation_window(1, 0);
                      },
                      [] { close_char_creation_window(true); }});
    for (int page = 0; page < 5; ++page)
        scenes.push_back({"journal-" + std::to_string(page), [page] { open_journal_window(page, ui_mode_none); },
                          [] { handle_journal_click(101, 0, 0); }});
    scenes.push_back({"map-window", [] {
                          world.map_expanded = 1;
                          compose_screen();
                          const rect map = get_window_rect(window_zone_map);
                          point_at((map.left + map.right) / 2, (map.top + map.bottom) / 2);
                      },
                      [] { point_at(0, 0); }});
    scenes.push_back({"tab-map", [] { tab_held = 1; }, [] { tab_held = 0; }});
    scenes.push_back({"message-log", [] {
                          world.notices_to_log = 1;
                          for (int i = 0; i < 8; ++i)
                              show_notice("Use Quickspell: To use an ability in combat, your character must be "
                                          "active.",
                                          log_kind_warning);
                      },
                      nullptr});
    scenes.push_back({"settings", [] { open_settings_window(settings_page_options); },
                      [] { close_settings_window(true); }});
    scenes.push_back({"keyboard", [] { open_settings_window(settings_page_keyboard); },
                      [] { close_settings_window(true); }});
    scenes.push_back({"medals", [] { open_medals_window(); }, [] { close_medals_window(); }});
    scenes.push_back({"instructions", [] { open_journal_window(journal_page_instructions, ui_mode_none); },
                      [] { handle_journal_click(101, 0, 0); }});
    scenes.push_back({"save", [] {
                          open_save_load_window(ui_mode_none, 0);
                          set_text_field(&save_name_box, "Before the Sunken Ruins!");
                      },
                      [] { close_save_load_window(); }});
    scenes.push_back({"load", [] { open_save_load_window(ui_mode_none, 1); }, [] { close_save_load_window(); }});
    scenes.push_back({"name-entry", [] {
                          open_text_entry(-1, ui_mode_none, text_entry_command);
                          set_text_field(&text_entry_record, "give 80 100 and walk");
                      },
                      [] { close_text_entry(); }});
    scenes.push_back({"party-choice", [] { open_party_pick_window(2, -1); }, [] { close_party_pick_window(); }});
    scenes.push_back({"conversation", [] {
                          for (int c = party_slot_count; c < char_count; ++c)
                              if (creature_is_present(chars[c]) && std::strcmp(chars[c].script_name, "mira") == 0) {
                                  begin_talk_mode(c, 20, false, -1, chars[c].name);
                                  return;
                              }
                      },
                      [] { close_talk_window(); }});
    scenes.push_back({"travel-map", [] {
                          for (auto& z : world.zone_states)
                              z = 2;
                          open_travel_map();
                      },
                      [] { handle_travel_map_key(101); }});
    scenes.push_back({"town-gate", [] {
                          // The party by the town's way out, the view on it.
                          const cell_point gate = demo_world::exit_cell();
                          teleport_party(0, gate.x * 256 + 128, gate.y * 256 + 128);
                          set_view_center(chars[0].pos.x, chars[0].pos.y);
                          build_draw_list();
                      },
                      nullptr});
    scenes.push_back({"town-combat", [] { start_combat(true); }, nullptr});
    return scenes;
}

// The wilds and the ruins, out of and in combat, and a summon's turn.
std::vector<screen_scene> world_scenes()
{
    std::vector<screen_scene> scenes;
    scenes.push_back({"wilds", [] { enter_demo_zone(3); }, nullptr});
    scenes.push_back({"wilds-lake", [] {
                          // The view on the first outer corner of a pond or a lake's shore.
                          for (int x = 0; x < zone_cells; ++x)
                              for (int y = 0; y < zone_cells; ++y)
                                  for (int bit = 0; bit < edge_map_bits; ++bit)
                                      if (edge_code(x, y, bit) == 2) {
                                          set_view_center(x * 256, y * 256);
                                          build_draw_list();
                                          return;
                                      }
                      },
                      [] {
                          set_view_center(chars[0].pos.x, chars[0].pos.y);
                          build_draw_list();
                      }});
    scenes.push_back({"wilds-combat", [] { start_combat(true); }, nullptr});
    scenes.push_back({"summon-turn", [] {
                          const int pet = summon_creature(chars[0].type, 0, chars[0].pos.x + 256, chars[0].pos.y, 5, 0);
                          if (pet >= 0)
                              combat_turn_char = static_cast<int16_t>(pet);
                          build_draw_list();
                      },
                      nullptr});
    scenes.push_back({"ruins", [] { enter_demo_zone(4); }, nullptr});
    scenes.push_back({"ruins-combat", [] { start_combat(true); }, nullptr});
    return scenes;
}

// The screens before play: the loading screen with its longest tip, the
// opening slides, character creation and the title screen.
std::vector<screen_scene> front_scenes()
{
    // Screens that fade in frame by frame: drawn until they are whole.
    const auto frames = [] {
        for (int i = 0; i < 30; ++i) {
            anim_phase = static_cast<uint16_t>(anim_phase + 8);
            compose_screen();
        }
    };
    std::vector<screen_scene> scenes;
    scenes.push_back({"title", [] {
                          setup_title_screen();
                          title.intro = 512;
                      },
                      nullptr});
    scenes.push_back({"creation", [] {
                          open_char_creation_window(0, 0);
                          set_text_field(&creation.name, "Wendeline Ashgro");
                      },
                      [] { close_char_creation_window(true); }, nullptr, frames});
    scenes.push_back({"story-slides", [] { open_story_window(10, 171); }, [] { close_window(37); }, nullptr, frames});
    scenes.push_back({"loading", [] {}, [] { free_loading_screen(); }, [] {
                          char tip[512];
                          get_text_string(longest_entry(9, 0, 34, 1, 1), 9, tip);
                          draw_loading_screen(50, longest_step, tip);
                      }});
    return scenes;
}

void ScreenLayout::TourAt(int width, int height)
{
    NewGame(width, height);
    if (HasFatalFailure())
        return;
    Tour(modal_scenes());
    Tour(world_scenes());
    Tour(front_scenes());
}

// Each size is a test of its own, so that the two run side by side.
TEST_F(ScreenLayout, EveryScreenKeepsItsTextsInsideTheirBoxesAt1024x768)
{
    TourAt(1024, 768);
}

TEST_F(ScreenLayout, EveryScreenKeepsItsTextsInsideTheirBoxesAt1280x1024)
{
    TourAt(1280, 1024);
}

} // namespace

