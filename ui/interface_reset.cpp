/*
 * Returns the interface layer to its start-up state. reset_interface calls each window's own
 * reset, and the helpers here zero the text, mouseover, modal box, shop, settings, save and map
 * globals directly. The game menu and save thumbnail pictures are released through free_graphic,
 * not just forgotten. Layout tables are rebuilt after the screens that use them are reset, then
 * the text and view state are reset, and windows_reset runs last.
 */
#include "ui/interface_reset.h"

#include <algorithm>
#include <cstring>

#include "ui/char_creation.h"
#include "ui/conversation.h"
#include "ui/hints.h"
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
#include "view/graphics_files.h"
#include "view/text_drawing.h"
#include "view/text_record.h"
#include "view/view_reset.h"

namespace {

void reset_text_state()
{
    std::memset(font_tables, 0, sizeof font_tables);
    // After all font tables are zeroed, the current font is pointed back at the first one rather
    // than left dangling elsewhere.
    current_font = &font_tables[0];
    current_font_band = 0;
    pen_x = pen_y = 0;
    text_line_height = 0;
    // Recorded texts, covers and buttons are emptied together with their counts, and recording is
    // switched off.
    std::memset(drawn_texts, 0, sizeof drawn_texts);
    drawn_text_count = 0;
    text_recording = false;
    std::memset(drawn_covers, 0, sizeof drawn_covers);
    drawn_cover_count = 0;
    std::memset(drawn_buttons, 0, sizeof drawn_buttons);
    drawn_button_count = 0;
    save_name_field = nullptr;
    text_entry_field = nullptr;
}

void reset_mouseover()
{
    std::memset(mouseover_lines, 0, sizeof mouseover_lines);
    std::fill(std::begin(mouseover_line_types), std::end(mouseover_line_types), int16_t{0});
    std::fill(std::begin(mouseover_line_indents), std::end(mouseover_line_indents), uint16_t{0});
    std::fill(std::begin(mouseover_line_styles), std::end(mouseover_line_styles), uint16_t{0});
    std::fill(std::begin(mouseover_small_font), std::end(mouseover_small_font), uint16_t{0});
    // -1 marks no last line, no side and no looked-at thing; the width goes back to its default
    // rather than zero.
    mouseover_last_line = -1;
    mouseover_indent = 0;
    mouseover_anchor = rect{};
    mouseover_side = -1;
    mouseover_width = default_mouseover_width;
    looked_at_thing = -1;
}

void reset_modal_boxes()
{
    text_entry_kind = 0;
    text_entry_record = text_field{};
    std::memset(text_entry_message, 0, sizeof text_entry_message);
    text_entry_item_slot = -1;
    text_entry_item_amount = 0;
    confirm_kind = 0;
    free_graphic(game_menu_picture);
    game_menu_page_flag = 0;
    game_menu_hover_row = -1;
    query_kind = query_arg = 0;
    query_char = -1;
    query_saved_mode = 0;
    // Every query list entry is zeroed, with query_char at -1 for no character.
    std::fill(std::begin(query_list), std::end(query_list), int16_t{0});
}

void reset_shop()
{
    shop_open = 0;
    shop_cost_adjustment = 0;
    std::memset(shop_first_text, 0, sizeof shop_first_text);
    std::memset(shop_second_text, 0, sizeof shop_second_text);
    std::memset(shop_message, 0, sizeof shop_message);
    shop_buyer = 0;
    shop_return_mode = 0;
    // The list scroll bar is rebuilt from its default value.
    shop_list_bar = scroll_bar{};
}

void reset_settings_and_saves()
{
    settings_page = 0;
    settings_working_copy = settings_record{};
    settings_waiting_command = -1;
    settings_difficulty_at_open = 0;
    save_window_slot = -1;
    save_quit_afterwards = 0;
    save_name_box = text_field{};
    free_graphic(save_thumbnail_picture);
}

void reset_map_and_roster()
{
    cursor_kind = 2;
    show_all_on_map = 0;
    show_waypoints = 0;
    // The travel map is reset through its own routine, then its reveal flag is cleared.
    reset_travel_map();
    reveal_travel_map = 0;
    interface_char = -1;
    // Quick bar rectangles are rebuilt, not zeroed, so the bar has a layout again after the reset.
    init_quick_bar_rects();
    forget_roster_portraits();
}

} // namespace

void reset_interface()
{
    // Each window's own reset runs before the shared layout and text state. init_inventory_layout
    // follows reset_inventory_screen, and windows_reset comes last.
    reset_title_screen();
    reset_party_pick();
    reset_char_creation();
    reset_story_window();
    free_loading_screen();
    loading_picture_number = -1;
    clear_talk_work_area();
    // The speaker name is zeroed here in addition to clear_talk_work_area.
    std::memset(talk_speaker_name, 0, sizeof talk_speaker_name);
    reset_inventory_screen();
    std::memset(inventory_help, 0, sizeof inventory_help);
    reset_journal_window();
    reset_medals_window();
    reset_hints();
    reset_typed_commands();
    reset_mouseover();
    reset_modal_boxes();
    reset_shop();
    reset_settings_and_saves();
    reset_map_and_roster();
    init_inventory_layout();
    reset_text_state();
    reset_view();
    frame_rate_meter_on = 0;
    windows_reset();
}
