/*
 * Tests that reset_interface returns the interface and view globals to their start-up state,
 * empties and frees the picture slots, and is run by the game tests' world reset. The scribble
 * test takes a byte snapshot of a list of globals after one reset, overwrites them, resets again
 * and reports each global that differs from the snapshot. Other tests set chosen fields and check
 * their empty values one by one. They also count live KGraphicDX objects around resets to catch
 * leaks and double frees. The globals are shared by every test, so most tests begin with a reset
 * to get a known starting point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamelib/graphic_dx.h"
#include "tests/support/global_bytes.h"
#include "tests/support/world_reset.h"
#include "ui/char_creation.h"
#include "ui/conversation.h"
#include "ui/hints.h"
#include "ui/interface_reset.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/loading_screen.h"
#include "ui/map_window.h"
#include "ui/medals_window.h"
#include "ui/mouseover.h"
#include "ui/mouseover_items.h"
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
#include "ui/typed_commands.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/draw_list.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/terrain_drawing.h"
#include "view/terrain_edges.h"
#include "view/text_record.h"
#include "view/text_drawing.h"

namespace {

using test_globals::global_bytes;

// Every global of the interface and the view that is not a picture.
std::vector<global_bytes> interface_globals()
{
    // Each GLOBAL entry names one global for the byte snapshot, and a global left off this list is
    // not checked by the scribble test. Picture slots are kept off it because reset frees what
    // they hold, as the picture test shows, so scribbled pointers would be handed to it.
    return {
        GLOBAL(text_entry_item_amount), GLOBAL(text_entry_item_slot), GLOBAL(text_entry_kind),
        GLOBAL(text_entry_message), GLOBAL(text_entry_record), GLOBAL(confirm_kind), GLOBAL(game_menu_hover_row),
        GLOBAL(game_menu_page_flag), GLOBAL(cursor_kind), GLOBAL(show_all_on_map), GLOBAL(show_waypoints),
        GLOBAL(talk_exit_barred), GLOBAL(talk_fade_start), GLOBAL(talk_portrait_picture),
        GLOBAL(talk_previous_responses), GLOBAL(talk_previous_speech), GLOBAL(talk_response_rects),
        GLOBAL(talk_speaker), GLOBAL(talk_speaker_name), GLOBAL(talk_window_drawn), GLOBAL(query_arg),
        GLOBAL(query_char), GLOBAL(query_kind), GLOBAL(query_list), GLOBAL(query_saved_mode), GLOBAL(saved_ui_mode),
        GLOBAL(window_rects), GLOBAL(window_shown), GLOBAL(window_types), GLOBAL(story), GLOBAL(creation),
        GLOBAL(shop_buyer), GLOBAL(shop_cost_adjustment), GLOBAL(shop_first_text), GLOBAL(shop_list_bar),
        GLOBAL(shop_message), GLOBAL(shop_open), GLOBAL(shop_return_mode), GLOBAL(shop_second_text),
        GLOBAL(command_used_mark), GLOBAL(companion_loyalty), GLOBAL(interface_char), GLOBAL(quick_bar_icons),
        GLOBAL(quick_bar_rects), GLOBAL(quick_bar_states), GLOBAL(title), GLOBAL(current_hint_id),
        GLOBAL(hint_box_pointers), GLOBAL(hint_box_rects), GLOBAL(hint_box_shown), GLOBAL(hint_box_texts),
        GLOBAL(hint_sparkled), GLOBAL(settings_difficulty_at_open), GLOBAL(settings_page),
        GLOBAL(settings_waiting_command), GLOBAL(settings_working_copy), GLOBAL(medals_saved_mode),
        GLOBAL(cursor_item), GLOBAL(inventory_char), GLOBAL(inventory_container_object),
        GLOBAL(inventory_container_point), GLOBAL(inventory_drop_point), GLOBAL(inventory_help),
        GLOBAL(inventory_junk_open), GLOBAL(inventory_list), GLOBAL(inventory_saved_mode), GLOBAL(inventory_scroll),
        GLOBAL(inventory_selling), GLOBAL(inventory_shop), GLOBAL(inventory_sub_mode),
        GLOBAL(inventory_tutorial_page), GLOBAL(mouseover_anchor), GLOBAL(mouseover_indent),
        GLOBAL(mouseover_last_line), GLOBAL(mouseover_line_indents), GLOBAL(mouseover_line_styles),
        GLOBAL(mouseover_line_types), GLOBAL(mouseover_lines), GLOBAL(mouseover_side), GLOBAL(mouseover_small_font),
        GLOBAL(mouseover_width), GLOBAL(looked_at_thing), GLOBAL(save_name_box), GLOBAL(save_quit_afterwards), GLOBAL(save_window_slot),
        GLOBAL(party_pick), GLOBAL(reveal_travel_map), GLOBAL(travel_map), GLOBAL(loading_picture_number),
        GLOBAL(journal_codex_count), GLOBAL(journal_codex_list), GLOBAL(journal_lines), GLOBAL(journal_list_bar),
        GLOBAL(journal_page), GLOBAL(journal_quest_count), GLOBAL(journal_quest_list), GLOBAL(journal_return_mode),
        GLOBAL(journal_selected), GLOBAL(journal_special_count), GLOBAL(journal_special_list),
        GLOBAL(journal_texts), GLOBAL(creation_resist_rects), GLOBAL(creation_skill_button_rects),
        GLOBAL(creation_skill_rects), GLOBAL(creation_stat_rects), GLOBAL(game_menu_button_rects),
        GLOBAL(inventory_cell_rects), GLOBAL(inventory_gem_rects), GLOBAL(inventory_slot_rects),
        GLOBAL(journal_row_rects), GLOBAL(keyboard_row_rects), GLOBAL(medal_cell_rects), GLOBAL(query_icon_rects),
        GLOBAL(query_row_rects), GLOBAL(save_slot_date_rects), GLOBAL(save_slot_name_rects),
        GLOBAL(save_text_row_rects), GLOBAL(settings_row_rects), GLOBAL(shop_row_rects), GLOBAL(save_name_field),
        GLOBAL(text_entry_field), GLOBAL(current_font), GLOBAL(current_font_band), GLOBAL(font_tables),
        GLOBAL(pen_x), GLOBAL(pen_y), GLOBAL(text_line_height), GLOBAL(drawn_texts), GLOBAL(drawn_text_count),
        GLOBAL(text_recording), GLOBAL(drawn_covers), GLOBAL(drawn_cover_count), GLOBAL(drawn_buttons),
        GLOBAL(drawn_button_count), GLOBAL(edge_map), GLOBAL(absolute_coords),
        GLOBAL(draw_alpha), GLOBAL(draw_rotation), GLOBAL(draw_tint), GLOBAL(anim_phase), GLOBAL(anim_pulse), GLOBAL(hover_thing),
        GLOBAL(frame_rate_meter_on),
        GLOBAL(particles), GLOBAL(draw_list_count), GLOBAL(draw_list_full), GLOBAL(draw_list_id),
        GLOBAL(draw_list_key), GLOBAL(draw_list_kind), GLOBAL(draw_list_last_swaps), GLOBAL(draw_list_precise),
        GLOBAL(draw_list_rect), GLOBAL(item_drawers), GLOBAL(num_sheets_in_library), GLOBAL(graphic_load_failures),
        GLOBAL(sheet_icon_height), GLOBAL(sheet_icon_width), GLOBAL(sheet_in_use), GLOBAL(sheet_keys),
    };
}

// Every picture slot of the interface and the view that a test can reach.
std::vector<KGraphic**> picture_slots()
{
    // The picture test fills every slot listed here and expects each one back as null. Only the
    // first two entries of loading_pictures are listed.
    std::vector<KGraphic**> slots = {&ui_graphic_132, &ui_graphic_136, &ui_graphic_133, &ui_graphic_134,
                                     &ui_graphic_300, &ui_graphic_301, &ui_graphic_128, &ui_graphic_135,
                                     &ui_graphic_137, &font_graphic, &primitive_graphic, &edge_overlay_graphic,
                                     &game_menu_picture, &mid_window_picture, &save_thumbnail_picture,
                                     &inventory_background, &inventory_portrait, &loading_pictures[0],
                                     &loading_pictures[1]};
    // The loop takes a reference so the pushed address is the array element itself, not a loop
    // copy.
    for (KGraphic*& g : sheet_graphics)
        slots.push_back(&g);
    return slots;
}

TEST(InterfaceReset, PutsEveryGlobalBackAfterItIsScribbledOver)
{
    // The first reset brings everything to its start-up values so the snapshot is a true
    // reference; without it, leftovers from earlier tests would be recorded as clean.
    reset_interface();
    const std::vector<global_bytes> globals = interface_globals();
    const auto clean = test_globals::snapshot(globals);
    // Scribbling changes the listed globals, so any global that reset_interface leaves alone still
    // differs afterwards.
    test_globals::scribble(globals);
    reset_interface();
    // Each differing global is reported as its own failure, so a single run lists every global
    // that reset forgets.
    for (const std::string& name : test_globals::changed_globals(globals, clean))
        ADD_FAILURE() << name << " is not put back";
}

TEST(InterfaceReset, StartsScreensFromTheirDocumentedEmptyValues)
{
    reset_interface();
    // A shown window gives reset something to close; the assert guards against an empty count that
    // would make the later check prove nothing.
    open_window(shop_window_type, 100, 100);
    ASSERT_NE(std::count(std::begin(window_shown), std::end(window_shown), 1), 0);
    shop_open = 7;
    std::strcpy(inventory_help, "held");
    mouseover_last_line = 5;
    hint_box_shown[0] = 1;
    talk_speaker = 3;
    query_char = 2;
    settings_waiting_command = 4;
    // 0 differs from the expected reset value of 2, so the later check proves that reset wrote the
    // cursor kind.
    cursor_kind = 0;
    draw_alpha = 0.25f;
    absolute_coords = 1;
    companion_loyalty[1] = 3;
    title.hovered = 2;
    // The expected values below are the empty values: -1 for "no selection" indices, 0 for flags
    // and counters, an empty string, full alpha 1.0 and cursor kind 2.
    reset_interface();
    EXPECT_EQ(std::count(std::begin(window_shown), std::end(window_shown), 1), 0);
    EXPECT_EQ(shop_open, 0);
    EXPECT_STREQ(inventory_help, "");
    EXPECT_EQ(mouseover_last_line, -1);
    EXPECT_EQ(hint_box_shown[0], 0);
    EXPECT_EQ(talk_speaker, -1);
    EXPECT_EQ(query_char, -1);
    EXPECT_EQ(settings_waiting_command, -1);
    EXPECT_EQ(cursor_kind, 2);
    EXPECT_EQ(draw_alpha, 1.0f);
    EXPECT_EQ(absolute_coords, 0);
    EXPECT_EQ(companion_loyalty[1], 0);
    EXPECT_EQ(title.hovered, -1);
    // Reset must also point the current font back at the first table and mark particles free with
    // -1. The layout tables must be refilled, not zeroed, so a nonzero right edge is expected.
    EXPECT_EQ(current_font, &font_tables[0]);
    EXPECT_EQ(particles[0].kind, -1) << "every particle free";
    EXPECT_NE(inventory_cell_rects[0].right, 0) << "the layout tables are filled as at start-up";
}

TEST(InterfaceReset, FreesEveryPictureItHoldsOnce)
{
    reset_interface();
    // The baseline is taken after a reset, so pictures held by earlier tests are already gone and
    // the count compares only the objects created here.
    const int32_t before = KGraphicDX::LiveCount();
    const std::vector<KGraphic**> slots = picture_slots();
    for (KGraphic** slot : slots)
        *slot = new KGraphicDX();
    EXPECT_EQ(KGraphicDX::LiveCount(), before + static_cast<int32_t>(slots.size()));
    // Reset must delete every picture and null its slot. The null slots are what keep the third
    // reset from freeing the same objects again.
    reset_interface();
    for (KGraphic** slot : slots)
        EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(KGraphicDX::LiveCount(), before) << "no picture leaked";
    // All slots are null now, so this reset must leave the live count unchanged.
    reset_interface();
    EXPECT_EQ(KGraphicDX::LiveCount(), before) << "a second reset frees nothing twice";
}

TEST(InterfaceReset, RunsWithEveryWorldResetOfTheGameTests)
{
    // These values are set without a prior reset, and reset_world_for_test is expected to clear
    // them through the interface reset.
    shop_open = 5;
    draw_list_full = 1;
    reset_world_for_test();
    EXPECT_EQ(shop_open, 0);
    EXPECT_EQ(draw_list_full, 0);
}

} // namespace
