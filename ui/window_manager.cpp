/*
 * Keeps a 30-slot window table in three parallel arrays (type, shown flag and screen rectangle)
 * and drives every interface window from it. windows_reset fills the fixed heads-up slots,
 * open_window and close_window take and free modal slots, and place_hud_windows moves, shows and
 * hides the heads-up slots each frame. draw_windows paints shown slots from slot 0 upward, while
 * click_windows asks them from slot 29 downward, so the window drawn on top gets a click first.
 * Per-type behaviour lives in the click_slot and draw_slot switches keyed on the type number. The
 * shared modal backdrops and picture-based buttons, with labels sized to the button face, are
 * drawn here too.
 */
#include "ui/window_manager.h"
#include "view/text_record.h"

#include <algorithm>

#include "gamelib/input_device.h"
#include "shell/input_dispatch.h"
#include "shell/sounds.h"
#include "ui/char_creation.h"
#include "ui/conversation.h"
#include "ui/hints.h"
#include "ui/inventory.h"
#include "ui/journal_window.h"
#include "ui/layout_rects.h"
#include "ui/map_window.h"
#include "ui/medals_window.h"
#include "ui/message_log_window.h"
#include "ui/party_choice.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/save_load_window.h"
#include "ui/scroll_bars.h"
#include "ui/settings_window.h"
#include "ui/shop.h"
#include "ui/story_slides.h"
#include "ui/text_entry.h"
#include "ui/title_screen.h"
#include "ui/travel_map.h"
#include "ui/yes_no_box.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

// Indexed by slot; free_window_slot marks an unused slot. A type may sit in more than one slot:
// close_window frees all of them, and lookups take the lowest.
uint16_t window_types[window_slot_count];
// Nonzero means the slot is drawn and clickable; a slot can hold a type while hidden, as the
// heads-up slots do after windows_reset.
uint16_t window_shown[window_slot_count];
// Screen coordinates; click_slot subtracts top and left to hand window-relative points to the
// routines.
rect window_rects[window_slot_count];
int16_t saved_ui_mode = ui_mode_none;

namespace {

// The heads-up slots and their types.
struct fixed_slot {
    int slot;
    uint16_t type;
};
// From slot 12 on, slot and type differ: the quick bar (type 15) sits in slot 12 and the message
// log (type 16) in slot 13, below every modal slot, so modal windows draw over them and take
// clicks first. Slots 9 and 14 stay free, since open_window searches only from slot 15.
constexpr fixed_slot fixed_slots[] = {
    {0, window_roster_frame}, {1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 5},
    {6, 6},  {7, 7},  {8, 8}, {10, window_map_frame},  {11, window_zone_map},
    {12, window_quick_bar}, {13, window_message_log},
};

// Rectangle a slot holds until it is placed or opened; it is not all zero, so window_is_open
// counts a type in such a slot as open.
constexpr rect no_rect{-1, -1, -1, -1};

// When low exceeds high, low wins: clamp_to(5, 10, 3) takes min(5, 3) = 3, then max(10, 3) = 10.
int clamp_to(int v, int low, int high) { return std::max(low, std::min(v, high)); }

// A modal window's click routine with the interface mode it needs; the
// medals and travel-map windows take every click that lands on them.
struct modal_click {
    // Matched against window_types by click_slot; the first matching entry decides.
    uint16_t type;
    // The click is delivered only while ui_mode equals mode or second_mode; otherwise the slot
    // passes it to the windows beneath.
    int16_t mode;
    int16_t second_mode;  // -1 none
    // Called with window-relative coordinates.
    void (*click)(int x, int y);
};

// Each adapter passes key -1, which handle_confirm_click and handle_game_menu_click treat as a
// mouse click at x, y.
void save_load_click(int x, int y) { handle_save_load_click(-1, x, y); }
void inventory_window_click(int x, int y) { inventory_click(-1, 0, x, y); }
void confirm_click(int x, int y) { handle_confirm_click(-1, x, y); }
void text_entry_click(int x, int y) { handle_text_entry(-1, x, y); }
void game_menu_click(int x, int y) { handle_game_menu_click(-1, x, y); }
void query_click(int x, int y) { handle_query_window_click(-1, x, y); }
void creation_click(int x, int y) { handle_char_creation_click(-1, x, y); }
void talk_click(int x, int y) { handle_talk_click(-1, x, y); }
void story_click(int x, int y) { handle_story_click(-1, x, y); }
void settings_click(int x, int y) { handle_settings_click(-1, x, y); }
void party_pick_click(int x, int y) { handle_party_pick_click(-1, x, y); }

// For example, type 20 (save and load) takes clicks only in mode 21 or 22, and type 29 only in
// mode 15 or 16.
constexpr modal_click modal_clicks[] = {
    {20, 21, 22, save_load_click},   {21, 10, -1, inventory_window_click}, {24, 20, -1, confirm_click},
    {25, 24, -1, text_entry_click},  {26, 19, -1, game_menu_click},        {27, 25, -1, query_click},
    {29, 15, 16, creation_click},    {31, 18, -1, talk_click},             {37, 28, -1, story_click},
    {38, 33, -1, settings_click},    {39, 34, -1, party_pick_click},
};

// What a click on a slot did: the routing ends with a result, or goes on to
// the next lower slot.
enum class routed { taken, refused, passed };

// Both results stop click_windows, so a refused click is not offered to lower windows.
routed end_with(bool taken) { return taken ? routed::taken : routed::refused; }

// Decides one slot's response to a click at screen point x, y: taken or refused ends the routing,
// and passed lets the next lower slot try.
routed click_slot(int slot, int right_button, int x, int y)
{
    const int type = window_types[slot];
    const rect& r = window_rects[slot];
    const int wx = x - r.left;
    const int wy = y - r.top;
    // While any window is being dragged or a cutscene runs, the roster, map frame and zone map
    // refuse the click, which also keeps it from reaching the world beneath.
    if (type == window_roster_frame || type == window_map_frame || type == window_zone_map) {
        if (moving_a_window() || cutscene_active != 0)
            return routed::refused;
        if (type == window_roster_frame)
            return end_with(move_roster_window(wx, wy));
        if (type == window_map_frame)
            return end_with(move_map_window(wx, wy));
        return end_with(click_map_window(wx, wy));
    }
    if (type >= 1 && type <= 8) {
        if (cutscene_active != 0)
            return routed::refused;
        // Portrait types 1..8 map to party indices 0..7.
        return end_with(click_roster_entry(type - 1, -1, wx, wy));
    }
    if (type == window_quick_bar) {
        if (cutscene_active != 0)
            return routed::refused;
        // A quick-bar click that no control takes falls through to lower slots.
        return click_quick_bar(-1, right_button, wx, wy) ? routed::taken : routed::passed;
    }
    if (type == window_message_log)
        return click_scroll_bar(&log_scroll_bar, x, y) ? routed::taken : routed::passed;
    // Medals and travel map always take the click, so nothing beneath reacts while they are shown;
    // on the medals window only the OK button does anything.
    if (type == window_medals) {
        if (rect_holds(big_ok_rect, wx, wy)) {
            play_sound(11, 255);
            close_medals_window();
        }
        return routed::taken;
    }
    if (type == window_travel_map) {
        if (game_mode == game_mode_travel_map)
            handle_travel_map_click(wx, wy);
        return routed::taken;
    }
    if (type == window_journal) {
        // Journal and shop respond only in their own interface mode; otherwise the click passes
        // down.
        if (ui_mode != ui_mode_journal)
            return routed::passed;
        // A click the journal's scroll bar takes rebuilds the lists; any other click goes to the
        // journal handler.
        if (click_scroll_bar(&journal_list_bar, x, y))
            build_journal_lists();
        else
            handle_journal_click(-1, wx, wy);
        return routed::taken;
    }
    if (type == window_shop) {
        if (ui_mode != ui_mode_shop)
            return routed::passed;
        if (!click_scroll_bar(&shop_list_bar, x, y))
            handle_shop_click(-1, wx, wy);
        return routed::taken;
    }
    // The first entry for the type decides: in the wrong mode it passes rather than trying later
    // entries.
    for (const modal_click& m : modal_clicks) {
        if (m.type != type)
            continue;
        if (ui_mode != m.mode && ui_mode != m.second_mode)
            return routed::passed;
        m.click(wx, wy);
        return routed::taken;
    }
    // Types with no click routine let the click through.
    return routed::passed;
}

// What the layout check calls a window's texts' owner.
const char* window_name(uint16_t type)
{
    switch (type) {
    case window_roster_frame: return "roster frame";
    case window_map_frame: return "map frame";
    case window_zone_map: return "map window";
    case window_quick_bar: return "quick bar";
    case window_message_log: return "message log";
    case 20: return "save and load window";
    case 21: return "inventory";
    case 24: return "question box";
    case 25: return "text entry box";
    case 26: return "game menu";
    case 27: return "query window";
    case 29: return "character window";
    case 31: return "conversation";
    case window_journal: return "journal";
    case window_shop: return "shop";
    case window_medals: return "medals window";
    case window_travel_map: return "travel map";
    case 37: return "story window";
    case 38: return "settings window";
    case 39: return "party choice";
    default: return type >= 1 && type <= 8 ? "portrait" : "window";
    }
}

void draw_slot(int slot)
{
    const rect r = window_rects[slot];
    // Heads-up slots register their texts at level 1 and modal slots at level 2; the owner stays
    // in scope through the draw routine below.
    const text_owner owner(r, window_name(window_types[slot]), slot < first_modal_slot ? 1 : 2);
    // Only heads-up slots record their rectangle as drawn cover.
    if (slot < first_modal_slot)
        record_drawn_cover(r, window_name(window_types[slot]));
    switch (window_types[slot]) {
    case window_roster_frame:
        draw_roster_frame(r);
        return;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        draw_roster_entry(r, window_types[slot] - 1);
        return;
    case window_map_frame:
        draw_map_frame(r);
        return;
    case window_zone_map:
        draw_map_window(r);
        return;
    case window_quick_bar:
        draw_quick_bar(r);
        return;
    case window_message_log:
        draw_message_log_window(r);
        return;
    case 20:
        draw_save_load_window(r);
        return;
    case 21:
        draw_inventory_screen(r);
        return;
    case 24:
        draw_confirm_window(r);
        return;
    case 25:
        draw_text_entry_window(r);
        return;
    case 26:
        draw_game_menu(r);
        return;
    case 27:
        draw_query_window(r);
        return;
    case 29:
        draw_char_creation_window(r);
        return;
    case 31:
        // A conversation window still open after the mode went back to none frees its own slot
        // instead of drawing; the remaining slots are still walked this frame.
        if (ui_mode == ui_mode_none)
            close_window(31);
        else
            draw_talk_window(r);
        return;
    case window_journal:
        draw_journal_window(r);
        return;
    case window_shop:
        draw_shop_window(r);
        return;
    case window_medals:
        draw_medals_window(r);
        return;
    case window_travel_map:
        draw_travel_map(r);
        return;
    case 37:
        draw_story_window(r);
        return;
    case 38:
        draw_settings_window(r);
        return;
    case 39:
        draw_party_pick_window(r);
        return;
    default:
        return;
    }
}

// The lowest slot holding the type; -1 when none.
int slot_of(uint16_t type)
{
    for (int s = 0; s < window_slot_count; ++s)
        if (window_types[s] == type)
            return s;
    return -1;
}

void show_slot(int slot, bool shown) { window_shown[slot] = shown ? 1 : 0; }

} // namespace

void windows_reset()
{
    std::fill(std::begin(window_types), std::end(window_types), free_window_slot);
    std::fill(std::begin(window_shown), std::end(window_shown), static_cast<uint16_t>(0));
    std::fill(std::begin(window_rects), std::end(window_rects), no_rect);
    for (const fixed_slot& f : fixed_slots)
        window_types[f.slot] = f.type;
    saved_ui_mode = ui_mode_none;
}

void open_window(int type, int width, int height)
{
    // Starting at first_modal_slot keeps modal windows out of the heads-up slots and above them in
    // draw and click order. Opening a type that is already open takes a second slot.
    for (int s = first_modal_slot; s < window_slot_count; ++s) {
        if (window_types[s] != free_window_slot)
            continue;
        window_types[s] = static_cast<uint16_t>(type);
        window_shown[s] = 1;
        // Centres on the screen's size with origin 0, not on screen_rect's corner: a 1024-wide
        // screen and a 700-wide window give left (1024 - 700) / 2 = 162. A window larger than the
        // screen gets a negative corner.
        const int left = (screen_rect.right - screen_rect.left - width) / 2;
        const int top = (screen_rect.bottom - screen_rect.top - height) / 2;
        window_rects[s] = make_rect(top, left, top + height, left + width);
        return;
    }
}

bool window_is_open(int type)
{
    const rect r = get_window_rect(type);
    // The all-zero rectangle is what get_window_rect returns when no slot holds the type.
    return r.top != 0 || r.left != 0 || r.bottom != 0 || r.right != 0;
}

void close_window(int type)
{
    // Every match is freed, including a heads-up slot if its type is passed.
    for (int s = 0; s < window_slot_count; ++s) {
        if (window_types[s] == static_cast<uint16_t>(type)) {
            window_types[s] = free_window_slot;
            window_shown[s] = 0;
        }
    }
    // Hint boxes are cleared on every call, even when no slot held the type.
    clear_hints();
}

rect get_window_rect(int type)
{
    const int s = slot_of(static_cast<uint16_t>(type));
    return s < 0 ? rect{0, 0, 0, 0} : window_rects[s];
}

namespace {

// The roster, portraits, map window and quick bar stay out of a cutscene.
bool hidden_in_cutscene(uint16_t type)
{
    // Types 0 through 11 (roster frame, portraits, map frame, zone map) and the quick bar; the
    // message log stays visible.
    return cutscene_active != 0 && (type <= window_zone_map || type == window_quick_bar);
}

} // namespace

void draw_windows()
{
    // Types of 40 and above, free_window_slot included, are never drawn; walking up from slot 0
    // puts later slots on top.
    for (int s = 0; s < window_slot_count; ++s)
        if (window_types[s] < 40 && window_shown[s] != 0 && !hidden_in_cutscene(window_types[s]))
            draw_slot(s);
}

bool window_is_drawn(int type)
{
    for (int s = 0; s < window_slot_count; ++s)
        if (window_types[s] == type && window_types[s] < 40 && window_shown[s] != 0 &&
            !hidden_in_cutscene(window_types[s]))
            return true;
    return false;
}

bool click_windows(int right_button, int x, int y)
{
    // The reverse of draw order, so the window drawn last is asked first; free, hidden and missed
    // slots are skipped.
    for (int s = window_slot_count - 1; s >= 0; --s) {
        if (window_types[s] == free_window_slot || window_shown[s] == 0 || !rect_holds(window_rects[s], x, y))
            continue;
        const routed r = click_slot(s, right_button, x, y);
        if (r != routed::passed)
            return r == routed::taken;
    }
    return false;
}

void place_hud_windows(int pointer_x, int pointer_y)
{
    (void)pointer_y;
    // Every slot with a type below 20 is hidden, which covers all heads-up types (0..16); their
    // rectangles are left as they were.
    if (game_mode == game_mode_title || game_mode == game_mode_travel_map) {
        for (int s = 0; s < window_slot_count; ++s)
            if (window_types[s] < 20)
                window_shown[s] = 0;
        return;
    }
    // Outside exploring and combat, the heads-up windows keep their last flags and rectangles.
    if (!exploring_or_combat())
        return;
    const int gt = game_area.top, gl = game_area.left, gb = game_area.bottom, gr = game_area.right;
    // Heads-up frames are clipped to the game area less 12 pixels at top and left and 103 at the
    // bottom.
    const rect hud_area = make_rect(gt + 12, gl + 12, gb - 103, gr);
    const int screen_width = screen_rect.right - screen_rect.left;

    // Roster frame and the portraits below it.
    const int roster_slot = slot_of(window_roster_frame);
    // Only x follows the pointer (pointer_y is unused). The two clamps combine: a pointer at gl +
    // 5 goes to gl + 10, then to gl + 12.
    if (ui_mode == ui_mode_moving_roster)
        world.roster_pos[0] = static_cast<uint16_t>(clamp_to(pointer_x, gl + 10, gr - 144));
    // The int16 cast lets a negative stored value clamp up to the minimum instead of reading as a
    // large unsigned one; the clamped values are written back, so later frames start in range.
    int rx = clamp_to(static_cast<int16_t>(world.roster_pos[0]), gl + 12, gr - 134);
    int ry = clamp_to(static_cast<int16_t>(world.roster_pos[1]), gt + 12, gb - 128);
    world.roster_pos[0] = static_cast<uint16_t>(rx);
    world.roster_pos[1] = static_cast<uint16_t>(ry);
    // The roster frame is 25 pixels tall and 134 wide before clipping.
    rect roster = make_rect(ry, rx, ry + 25, rx + 134);
    clip_rect_into(roster, hud_area);
    if (roster_slot >= 0) {
        show_slot(roster_slot, true);
        window_rects[roster_slot] = roster;
    }
    int next_top = roster.bottom;
    for (int type = 1; type <= 8; ++type) {
        const int s = slot_of(static_cast<uint16_t>(type));
        if (s < 0)
            continue;
        // Portraits show only for available characters, while the roster is expanded (value 1) and
        // not being dragged; hidden ones take no space, so shown ones stack without gaps.
        const bool shown = char_is_available(type - 1) && ui_mode != ui_mode_moving_roster && world.roster_expanded == 1;
        show_slot(s, shown);
        if (shown) {
            // Each portrait is 101 tall under the last, not clipped: with the frame at top 100,
            // two shown portraits fill 125..226 and 226..327.
            window_rects[s] = make_rect(next_top, roster.left, next_top + 101, roster.left + 134);
            next_top += 101;
        }
    }
    // Cover spans the frame and all stacked portraits (100..327 in that example), and is empty
    // without a roster slot.
    world_cover_rects[0] = roster_slot >= 0 ? make_rect(roster.top, roster.left, next_top, roster.right) : rect{};

    // Map frame and the zone map.
    const int map_slot = slot_of(window_map_frame);
    // The same two-step clamp as the roster, but with the right bound gr - 289 in both steps for
    // the 279-wide frame.
    if (ui_mode == ui_mode_moving_map)
        world.map_pos[0] = static_cast<uint16_t>(clamp_to(pointer_x, gl + 10, gr - 289));
    const int mx = clamp_to(static_cast<int16_t>(world.map_pos[0]), gl + 12, gr - 289);
    const int my = clamp_to(static_cast<int16_t>(world.map_pos[1]), gt + 12, gb - 128);
    world.map_pos[0] = static_cast<uint16_t>(mx);
    world.map_pos[1] = static_cast<uint16_t>(my);
    rect frame = make_rect(my, mx, my + 25, mx + 279);
    clip_rect_into(frame, hud_area);
    if (map_slot >= 0) {
        // The frame hides while Tab is held; the zone map then becomes a 512 by 512 square centred
        // in the game area.
        show_slot(map_slot, tab_held == 0);
        window_rects[map_slot] = frame;
    }
    const int zone_map_slot = slot_of(window_zone_map);
    if (zone_map_slot >= 0) {
        if (tab_held != 0) {
            show_slot(zone_map_slot, true);
            // A game area 0..1024 wide gives left (1024 - 512) / 2 = 256.
            const int left = gl + (gr - gl - 512) / 2;
            const int top = gt + (gb - gt - 512) / 2;
            window_rects[zone_map_slot] = make_rect(top, left, top + 512, left + 512);
        } else {
            // Without Tab, the zone map hangs below the frame, 263 tall and as wide as the frame,
            // shown only when expanded and not being dragged.
            show_slot(zone_map_slot, world.map_expanded != 0 && ui_mode != ui_mode_moving_map);
            window_rects[zone_map_slot] = make_rect(frame.bottom, frame.left, frame.bottom + 263, frame.left + 279);
        }
    }
    world_cover_rects[1] = rect{};
    // Cover 1 is empty while Tab is held; otherwise it is the frame alone, or the frame down to
    // the zone map's bottom when that is shown.
    if (map_slot >= 0 && tab_held == 0)
        world_cover_rects[1] = zone_map_slot >= 0 && window_shown[zone_map_slot] != 0
                                   ? make_rect(frame.top, frame.left, window_rects[zone_map_slot].bottom, frame.right)
                                   : frame;

    // Quick bar and message log, centred in the screen's width. The world is
    // seen in the game area above the bar.
    const int bar_slot = slot_of(window_quick_bar);
    // visible_world_rect loses the bottom 93 pixels only when a quick-bar slot exists.
    visible_world_rect = game_area;
    if (bar_slot >= 0) {
        show_slot(bar_slot, true);
        // Centred on the screen width, not the game area: a 1024-wide screen gives left (1024 -
        // 914) / 2 = 55.
        const int left = (screen_width - 914) / 2;
        window_rects[bar_slot] = make_rect(gb - 93, left, gb - 10, left + 914);
        visible_world_rect = make_rect(gt, gl, gb - 93, gr);
    }
    const int log_slot = slot_of(window_message_log);
    if (log_slot >= 0) {
        // The log shows only when world.notices_to_log is set and Tab is not held; it sits 650
        // wide from gb - 200 to gb - 108, just above the bar.
        show_slot(log_slot, world.notices_to_log != 0 && tab_held == 0);
        const int left = (screen_width - 650) / 2;
        const rect log = make_rect(gb - 200, left, gb - 108, left + 650);
        window_rects[log_slot] = log;
        // The scroll bar is initialised once, on the log's right 20 pixels and 92 tall; later
        // frames only move it with the log.
        if (log_scroll_bar.active == 0)
            init_scroll_bar(&log_scroll_bar, log.right - 20, log.top, 92, 60, 6, 54);
        else
            set_scroll_bar_rect(&log_scroll_bar, log.right - 20, log.top, 92);
    }
}

void update_hud_windows()
{
    // Passing the live mouse position lets a roster or map drag follow it.
    place_hud_windows(KInputDevice::GetMouseX(), KInputDevice::GetMouseY());
}

namespace {

// Pieces of interface picture 132 as top, left, bottom, right; each is 46 by 46.
constexpr rect ok_button_piece{95, 48, 141, 94};
constexpr rect cancel_button_piece{95, 1, 141, 47};
constexpr int16_t button_label_size = 14;

// How far into its piece a button's picture has its border.
constexpr int piece_border = 3;

// Border inset in button pixels, rounded up: a 46-wide piece on a 92-wide button gives (3 * 92 +
// 45) / 46 = 6. A piece under one pixel gives 0 instead of dividing by zero.
int16_t face_inset(int piece_size, int button_size)
{
    if (piece_size < 1)
        return 0;
    return static_cast<int16_t>((piece_border * button_size + piece_size - 1) / piece_size);
}

} // namespace

void draw_button(screen_point at, rect button, const rect& piece, const char* label, bool dimmed)
{
    // Without picture 132 loaded, only the dimming and the label are drawn.
    if (ui_graphic_132 != nullptr)
        draw_graphic_offset(ui_graphic_132, 0, 0, at, piece, button);
    // button is window-relative; adding at gives screen coordinates for the dimming and the
    // recorded rectangles.
    const rect on_screen{static_cast<int16_t>(button.top + at.y), static_cast<int16_t>(button.left + at.x),
                         static_cast<int16_t>(button.bottom + at.y), static_cast<int16_t>(button.right + at.x)};
    const rect face = button_face(button, piece);
    const rect face_on_screen = button_face(on_screen, piece);
    // Half-alpha black covers the face only, so the border is not darkened.
    if (dimmed)
        fill_rect(0, 0, 0, 0.5f, face_on_screen);
    record_drawn_button(on_screen, face_on_screen);
    const text_owner owner(face_on_screen, "button");
    // One line of the label, centred both ways on the face; a word too wide
    // for the face at the usual size takes the smaller font. Centred lines
    // start two pixels right of the middle: the line is moved back by as
    // much (and measured where it is laid out).
    const int16_t size = size_to_fit(
        1, label, rect{face.top, static_cast<int16_t>(face.left + 2), face.bottom, static_cast<int16_t>(face.right - 2)},
        {button_label_size, 12});
    // The line's height comes from the button's middle: a button from 10 to 50 with size 14 gives
    // middle 30 and a line from 30 - 7 - 2 = 21 to 44.
    const int16_t middle = static_cast<int16_t>((button.top + button.bottom) / 2);
    const rect line{static_cast<int16_t>(middle - size / 2 - 2), static_cast<int16_t>(face.left - 4),
                    static_cast<int16_t>(middle + size), face.right};
    draw_outlined_text_at(1, label, size, 0, line, at);
}

void draw_ok_button(screen_point at, rect button) { draw_button(at, button, ok_button_piece, "OK"); }

void draw_cancel_button(screen_point at, rect button)
{
    draw_button(at, button, cancel_button_piece, "Cancel");
}

void draw_labelled_button(screen_point at, rect button, const char* label)
{
    // Labelled buttons reuse the OK piece.
    draw_button(at, button, ok_button_piece, label);
}

rect button_face(rect button, const rect& piece)
{
    const int16_t x = face_inset(piece.right - piece.left, button.right - button.left);
    const int16_t y = face_inset(piece.bottom - piece.top, button.bottom - button.top);
    return rect{static_cast<int16_t>(button.top + y), static_cast<int16_t>(button.left + x),
                static_cast<int16_t>(button.bottom - y), static_cast<int16_t>(button.right - x)};
}

void draw_window_frame(int kind, int left, int top)
{
    const screen_point at{left, top};
    // An unknown kind draws nothing; the small kind also draws a panel over small_frame_rect.
    switch (kind) {
    case window_frame_big:
        draw_graphic_offset(ui_graphic_128, 0, 0, at, rect{1, 1, 587, 698}, big_window_rect);
        break;
    case window_frame_middle:
        draw_graphic_offset(mid_window_picture, 0, 0, at, mid_window_rect, mid_window_rect);
        break;
    case window_frame_small:
        draw_graphic_offset(ui_graphic_128, 0, 0, at, rect{47, 48, 218, 405}, rect{7, 8, 178, 365});
        draw_panel(0, 1.0f, at, small_frame_rect);
        break;
    default:
        break;
    }
    // Runs for every kind, even one that drew nothing.
    reset_draw_state();
}
