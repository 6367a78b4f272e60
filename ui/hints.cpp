/*
 * Places, draws and retires the tutorial hint boxes. assert_hint checks a hint number against its
 * stuff-done flag in hint_state_group, marks it as showing, and asks place_hint which text and
 * position fit the windows now open. place_hint lays boxes out through place_next_to and
 * place_in_window, and both end in place_hint_box, which fills one index of the three parallel box
 * arrays. draw_hint_boxes paints the shown boxes each frame, and step_hint_boxes sparkles them
 * once for each newly raised hint, tracked by current_hint_id and hint_sparkled.
 * check_tutorial_hints runs on a character's turn, opening at most one tutorial page or forcing
 * hint 5, and draw_compass writes four direction labels around the zone map.
 */
#include "ui/hints.h"

#include <algorithm>
#include <cstring>

#include "shell/input_dispatch.h"
#include "shell/startup.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/query_window.h"
#include "ui/window_manager.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/status_effects.h"
#include "world/world_state.h"

// Parallel per-box state indexed 0..hint_box_count-1: shown flag, on-screen rectangle, text and
// pointer line. place_hint_box writes one index of each together.
uint8_t hint_box_shown[hint_box_count];
rect hint_box_rects[hint_box_count];
char hint_box_texts[hint_box_count][hint_text_size];
hint_pointer hint_box_pointers[hint_box_count];
int32_t current_hint_id = -1;
uint8_t hint_sparkled;

namespace {

// Window type numbers passed to get_window_rect. This file treats an empty rectangle from it as
// the window not being open.
constexpr int inventory_window_type = 21;
constexpr int quick_bar_window_type = 15;
constexpr int save_load_window_type = 20;
constexpr int query_window_type = 27;
constexpr int char_creation_window_type = 29;
// Box size and the gap between a box and its control, in pixels. The drawn height comes from the
// laid-out text in hint_panel instead.
constexpr int hint_box_width = 300;
constexpr int hint_box_height = 80;
constexpr int hint_gap = 24;


bool is_empty(const rect& r)
{
    // An all-zero rect counts as empty, which is how an absent anchor or a closed window is
    // recognised throughout this file.
    return r.top >= r.bottom || r.left >= r.right;
}

// The first of these window rectangles that is open; all zero when none.
rect open_window_rect(std::initializer_list<int> types)
{
    // Types are tried in list order, so the earliest listed open window wins.
    for (int type : types) {
        const rect r = get_window_rect(type);
        if (!is_empty(r))
            return r;
    }
    return rect{};
}

// A box next to the control it explains: above it (pointer to the box's
// bottom), or below it when there is no room above (pointer to its top).
// Without a control the box stands in the upper middle of the screen.
void place_next_to(const char* text, int box, rect control)
{
    if (is_empty(control)) {
        // With no control the box is centred horizontally, its top a quarter of the way down the
        // screen, with side -1 so it has no pointer.
        const int left = (screen_rect.left + screen_rect.right - hint_box_width) / 2;
        const int top = screen_rect.top + (screen_rect.bottom - screen_rect.top) / 4;
        place_hint_box(text, box, -1, screen_point{0, 0}, rect{},
                       make_rect(top, left, top + hint_box_height, left + hint_box_width));
        return;
    }
    const int centre = (control.left + control.right) / 2;
    // Each box index shifts the box right by a box width plus 20, so boxes 0 and 1 for one control
    // sit side by side. A control centred at x=400 puts box 0 at 250..550 and box 1 at 570..870.
    const int left = centre - hint_box_width / 2 + box * (hint_box_width + 20);
    // Placing the box above needs more than 80 + 24 + 10 = 114 pixels between the control's top
    // and the inner screen top. A control with top 300 and the inner top at 0 gets a box from 196
    // to 276, with its pointer to the box's bottom (side 0).
    if (control.top - screen_inner_rect.top > hint_box_height + hint_gap + 10) {
        const int bottom = control.top - hint_gap;
        place_hint_box(text, box, 0, screen_point{0, 0}, control,
                       make_rect(bottom - hint_box_height, left, bottom, left + hint_box_width));
    } else {
        // Below, the box's top sits 24 under the control and the pointer (side 2) runs to the
        // box's top edge. place_hint_box may still clip the box to the screen.
        const int top = control.bottom + hint_gap;
        place_hint_box(text, box, 2, screen_point{0, 0}, control,
                       make_rect(top, left, top + hint_box_height, left + hint_box_width));
    }
}

// A box inside a window's upper part, with no pointer.
void place_in_window(const char* text, int box, rect window)
{
    // A closed window falls back to the upper-middle screen placement.
    if (is_empty(window)) {
        place_next_to(text, box, rect{});
        return;
    }
    // Boxes stack downward 100 pixels per index (80 high plus 20), inset 40 from the window's
    // top-left corner.
    const int top = window.top + 40 + box * (hint_box_height + 20);
    const int left = window.left + 40;
    place_hint_box(text, box, -1, screen_point{0, 0}, rect{},
                   make_rect(top, left, top + hint_box_height, left + hint_box_width));
}

// The control a hint explains: the anchor the caller gave, else a window.
rect control_or(rect anchor, std::initializer_list<int> types)
{
    return is_empty(anchor) ? open_window_rect(types) : anchor;
}

bool party_holds_item(int type)
{
    // Scans every item slot of every existing party character for the type.
    for (int i = 0; i < party_slot_count; ++i) {
        if (!char_exists(i))
            continue;
        for (const item_instance& item : chars[i].items)
            if (item.type == type)
                return true;
    }
    return false;
}

// The hints the tutorial raises, by number; the variant chosen.
int place_hint(rect anchor, int n)
{
    // The inventory rect is read before the switch because case 0 places box 1 inside the
    // inventory window and computes its first ground cell, whatever the anchor.
    const rect inventory = get_window_rect(inventory_window_type);
    switch (n) {
    case 0: {
        // The inventory: get the cloak from the ground, then wear it.
        constexpr int16_t cloak = 20;
        place_in_window("This window is where you can pick up (and drop) items, equip (or remove) them, or use them.",
                        1, inventory);
        // Once any party member holds the cloak, the pick-up steps are skipped and the portrait
        // advice goes in box 0 as variant 2. Box 1 stays in the inventory window in all three
        // variants.
        if (party_holds_item(cloak)) {
            place_next_to("When you have other characters in your group, you can click on the portraits to switch "
                          "to their inventories. Be sure to get weapons and armor for your whole group.",
                          0, anchor);
            return 2;
        }
        // The inventory points at the first ground cell until the cloak is
        // on the cursor, then at the character picture.
        const rect& cell = inventory_cell_rects[0];
        // The cell's layout rect is window-relative, so it is offset by the inventory window's
        // corner to compare with the screen-space anchor.
        const rect first_cell = make_rect(inventory.top + cell.top, inventory.left + cell.left,
                                          inventory.top + cell.bottom, inventory.left + cell.right);
        const bool at_first_cell = anchor.top == first_cell.top && anchor.left == first_cell.left &&
                                   anchor.bottom == first_cell.bottom && anchor.right == first_cell.right;
        // A given anchor other than the first ground cell gives variant 1 (equip). An empty
        // anchor, or the first cell itself, gives variant 0 (pick up).
        if (!is_empty(anchor) && !at_first_cell) {
            place_next_to("Now that you have the cloak, click here to have your character equip it ...", 0, anchor);
            return 1;
        }
        place_next_to("Click on an item (or type the letter by it) on the ground to move it to your pack. Click on "
                      "it again to pick it up.",
                      0, control_or(anchor, {inventory_window_type}));
        return 0;
    }
    case 1:
        place_next_to("Stand near the cloak on the table. Then press this button (or type 'g') to get it.", 0,
                      control_or(anchor, {quick_bar_window_type}));
        return 0;
    case 2:
        place_next_to("You have a variety of abilities that can help to defeat your foes. Why not try one out? Press "
                      "this button (or type 'a') to use an ability.",
                      0, control_or(anchor, {quick_bar_window_type}));
        return 0;
    case 3: {
        static const char* const by_class[3] = {
            "Select the ability you wish to use. Fighters' abilities strike harder than a plain attack or guard "
            "them from harm.",
            "Select the ability you wish to use. Healing abilities work on your friends; click on the one you want "
            "to help.",
            "Select the ability you wish to use. Spells that fill an area hit everyone in it, friends too, so aim "
            "with care.",
        };
        const int pc = find_main_pc();
        // The class comes from char_id modulo 4: 2 picks the healing text, 3 the area-spell text,
        // and any other value, or no main character, the fighter text. For example, char_id 7
        // gives 3 and so variant 2.
        const int job = pc >= 0 ? chars[pc].char_id % 4 : 0;
        const int variant = job == 2 ? 1 : (job == 3 ? 2 : 0);
        place_in_window(by_class[variant], 0, control_or(anchor, {query_window_type}));
        return variant;
    }
    case 4:
        place_in_window("When you use an ability, you won't be able to use it again for several turns.", 0,
                        control_or(anchor, {query_window_type}));
        return 0;
    case 5: {
        const rect bar = control_or(anchor, {quick_bar_window_type});
        // Both boxes share the bar; place_next_to shifts box 1 right by one box width plus 20.
        place_next_to("Press this button to attack with your melee weapon ...", 0, bar);
        place_next_to("... or press this button to use your missile weapon. (You can also press 'w' to switch.) "
                      "Try it now.",
                      1, bar);
        return 0;
    }
    case 6:
        place_next_to("When you click on an enemy, you will attack it with your current weapon.", 0, anchor);
        return 0;
    case 7:
        place_next_to("Now that you have played for a while, you should save the game. Press this button to bring "
                      "up the file menu. (Or type Control-S to save the game directly.)",
                      0, control_or(anchor, {quick_bar_window_type}));
        return 0;
    case 8:
        place_in_window("Click on one of these slots, type the name for your saved game, and press the 'OK' button "
                        "to save your game.",
                        0, control_or(anchor, {save_load_window_type}));
        return 0;
    case 9:
        place_next_to("Later, you can use the File Menu (or type Control-O) to bring up the Load Game window and load "
                      "your saved game.",
                      0, anchor);
        place_next_to("Finally, if you're in a hurry, you can type F3 to save your game in the Quick Save slot. "
                      "Later, you can type F4 to load that game.",
                      1, anchor);
        return 0;
    case 10:
        place_next_to("You are now in combat! In battle, all of the characters take turns acting. During your turn, "
                      "you can move, attack, cast spells, use items, and so on. Press the space bar to end your turn "
                      "early.",
                      0, anchor);
        return 0;
    case 11:
        place_next_to("When no more enemies are visible, you can end combat mode by pressing this button (or "
                      "typing 'f').",
                      0, control_or(anchor, {quick_bar_window_type}));
        return 0;
    case 12:
        place_next_to("To attack a wolf, click on it. Defeat these enemies. Later, you will learn about spells and "
                      "other abilities.",
                      0, anchor);
        return 0;
    default:
        break;
    }
    // Hints 20 through 27 all give the same texts, so only n, not the variant, tells them apart in
    // current_hint_id.
    if (n >= 20 && n <= 27) {
        // A party member gained a level.
        if (ui_mode == ui_mode_char_creation || ui_mode == ui_mode_char_training) {
            const rect window = get_window_rect(char_creation_window_type);
            place_in_window("Press the '+' buttons to increase your base statistics (Strength, Dexterity, etc.). "
                            "Then select the abilites to the right you wish to increase.",
                            0, window);
            place_in_window("You gain levels by completing quests and defeating foes. When you gain a level, you can "
                            "increase your base statistics and your abilities.",
                            1, window);
            return 1;
        }
        const char* text =
            "This character has gained a level! Press the Info button to learn how to train your character.";
        // An anchor right of x=500 gets the box on its left, with the pointer to the box's right
        // edge (side 1). Otherwise the box goes on its right, with the pointer to its left edge
        // (side 3). Either way the box's top is level with the anchor's top.
        if (anchor.left > 500) {
            const int right = anchor.left - hint_gap;
            place_hint_box(text, 0, 1, screen_point{0, 0}, anchor,
                           make_rect(anchor.top, right - hint_box_width, anchor.top + hint_box_height, right));
        } else {
            const int left = anchor.right + hint_gap;
            place_hint_box(text, 0, 3, screen_point{0, 0}, anchor,
                           make_rect(anchor.top, left, anchor.top + hint_box_height, left + hint_box_width));
        }
        return 0;
    }
    // -1 makes assert_hint place nothing and leave current_hint_id as it was.
    return -1;
}

// Where the segment from (x1, y1) toward (x2, y2) first enters r, as a
// fraction 0..1 of its length; 1 when it never does.
double entry_fraction(double x1, double y1, double x2, double y2, const rect& r)
{
    // Liang–Barsky clipping: each edge gives t = q / p along the segment. Edges crossed inward (p
    // < 0) push the entry point later, and edges crossed outward pull the exit point earlier. From
    // x=0 to x=100, across a rect spanning 50..200 with y inside, enter becomes 0.5.
    double enter = 0.0, leave = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - r.left, r.right - x1, y1 - r.top, r.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge and wholly outside it never meets the rect, so the full
        // length is returned.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return 1.0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    // Enter past leave means the segment misses the rect. A segment that starts inside the rect
    // keeps enter at 0.
    return enter <= leave ? enter : 1.0;
}

} // namespace

void clear_hints()
{
    // Only hides the boxes; rects, texts and pointers stay until the next place_hint_box or
    // reset_hints.
    std::memset(hint_box_shown, 0, sizeof hint_box_shown);
}

void reset_hints()
{
    clear_hints();
    std::memset(hint_box_rects, 0, sizeof hint_box_rects);
    std::memset(hint_box_texts, 0, sizeof hint_box_texts);
    // Pointers need x1 = -1, not zero, to count as absent in draw_hint_boxes.
    for (hint_pointer& p : hint_box_pointers)
        p = hint_pointer{-1, 0, 0, 0};
    current_hint_id = -1;
    hint_sparkled = 0;
}

void place_hint_box(const char* text, int box, int side, screen_point offset, rect anchor, rect box_rect)
{
    // Box numbers outside 0..hint_box_count-1 are ignored.
    if (box < 0 || box >= hint_box_count)
        return;
    // The offset moves the box before it is clipped into the inner screen. The pointer below is
    // computed from the unclipped box_rect plus the offset.
    rect placed = make_rect(box_rect.top + offset.y, box_rect.left + offset.x, box_rect.bottom + offset.y,
                            box_rect.right + offset.x);
    clip_rect_into(placed, screen_inner_rect);
    hint_box_rects[box] = placed;
    hint_box_shown[box] = 1;
    // A null text stores an empty string.
    kelmor::copy_string(hint_box_texts[box], text != nullptr ? text : "");

    hint_pointer& pointer = hint_box_pointers[box];
    // The old pointer is dropped first, so a side outside 0..3 leaves the box without one.
    pointer = hint_pointer{-1, 0, 0, 0};
    if (side < 0 || side > 3)
        return;
    // The pointer starts at the anchor's centre and ends at the middle of the chosen box edge.
    // Sides 0 and 2 keep the anchor's x, so those lines are vertical.
    const int cx = (anchor.left + anchor.right) / 2;
    const int cy = (anchor.top + anchor.bottom) / 2;
    const int box_cy = (box_rect.top + box_rect.bottom) / 2;
    int x2 = cx, y2 = cy;
    switch (side) {
    case 0: x2 = cx; y2 = box_rect.bottom; break;
    case 1: x2 = box_rect.right; y2 = box_cy; break;
    case 2: x2 = cx; y2 = box_rect.top; break;
    default: x2 = box_rect.left; y2 = box_cy; break;
    }
    // Both ends get the offset, plus one extra pixel in x.
    pointer = hint_pointer{cx + offset.x + 1, cy + offset.y, x2 + offset.x + 1, y2 + offset.y};
}

namespace {

// Whether the shown hint boxes are drawn: not on the title unless a modal
// screen is up, not while talking, and not while Tab holds up the compass.
bool hint_boxes_drawn()
{
    // On the title screen the boxes show only over a modal window.
    if (game_mode == game_mode_title && !modal_window_up())
        return false;
    return ui_mode != ui_mode_talking && tab_held == 0;
}

// The panel behind box n's text.
rect hint_panel(int box)
{
    const rect& r = hint_box_rects[box];
    // The panel's height follows the text laid out at size 12, not the stored rect's bottom. It is
    // padded 4 on the sides and top and 8 below.
    const int height = laid_out_height(0, hint_box_texts[box], 12, r);
    return make_rect(r.top - 4, r.left - 4, r.top + height + 8, r.right + 4);
}

} // namespace

void draw_hint_boxes()
{
    if (!hint_boxes_drawn())
        return;
    // draw_alpha is saved and written back directly because each box forces set_draw_alpha(1) for
    // its text and line.
    const float saved_alpha = draw_alpha;
    for (int box = 0; box < hint_box_count; ++box) {
        if (hint_box_shown[box] == 0)
            continue;
        const rect panel = hint_panel(box);
        // The panel is a black fill and a grey frame, both at alpha 0.75. The text and pointer
        // that follow are drawn at full alpha.
        fill_rect(0, 0, 0, 0.75f, panel);
        frame_rect(31, 31, 31, 0.75f, panel);
        note_text_panel(panel);
        set_draw_alpha(1.0f);
        draw_text_in_rect(0, hint_box_texts[box], 12, 31, 31, 31, hint_box_rects[box]);
        const hint_pointer& p = hint_box_pointers[box];
        if (p.x1 != -1) {
            // The line is cut where it first enters the panel, so it stops at the box's edge. A
            // line that never enters the panel is drawn whole.
            const double t = entry_fraction(p.x1, p.y1, p.x2, p.y2, panel);
            const int32_t x2 = static_cast<int32_t>(p.x1 + (p.x2 - p.x1) * t);
            const int32_t y2 = static_cast<int32_t>(p.y1 + (p.y2 - p.y1) * t);
            draw_line(p.x1, p.y1, x2, y2, 31, 31, 31, 1.0f);
        }
    }
    draw_alpha = saved_alpha;
}

void step_hint_boxes()
{
    // Sparkles come once per raised hint, because assert_hint clears hint_sparkled only when
    // current_hint_id changes. While the boxes are suppressed the flag stays clear, so the sparkle
    // waits for a frame where they are drawn.
    if (hint_sparkled != 0 || !hint_boxes_drawn())
        return;
    bool shown = false;
    for (int box = 0; box < hint_box_count; ++box) {
        if (hint_box_shown[box] == 0)
            continue;
        const rect panel = hint_panel(box);
        // Two sprays per shown panel, differing only in the sign of the third argument.
        spawn_particles(24, 15, 10, 10, 40, 6, 9, panel);
        spawn_particles(24, 15, -10, 10, 40, 6, 9, panel);
        shown = true;
    }
    // Set only when some box actually sparkled, so a frame with no shown box does not use up the
    // sparkle.
    if (shown)
        hint_sparkled = 1;
}

void assert_hint(rect anchor, int n, bool force)
{
    // Boxes are hidden first, so every early return below leaves none shown.
    clear_hints();
    const bool in_range = n >= 0 && n < hint_state_count;
    // Without force, a hint must be in range and enabled (flag nonzero) to show.
    if (!force) {
        if (!in_range) {
            add_string_to_log("Error: Accessed out of range Stuff Done Flag.", log_kind_warning);
            return;
        }
        if (world.stuff_done[hint_state_group][n] == 0)
            return;
    }
    if (in_range) {
        uint8_t& state = world.stuff_done[hint_state_group][n];
        // A state of 2 or more means done, and assert_hint returns without placing anything, even
        // when forced. Otherwise the state becomes 1, showing.
        if (state >= 2)
            return;
        state = 1;
    } else {
        add_string_to_log("Error: Accessed out of range Stuff Done Flag.", log_kind_warning);
        add_string_to_log("Error: Attempted to change out of range Stuff Done Flag.", log_kind_warning);
        return;
    }
    const int variant = place_hint(anchor, n);
    if (variant < 0)
        return;
    // Hint 3 placed as variant 2 gives id 302. Re-asserting the same hint and variant keeps
    // hint_sparkled, so only a change sparkles again.
    const int32_t id = n * 100 + variant;
    if (id != current_hint_id) {
        current_hint_id = id;
        hint_sparkled = 0;
    }
}

void draw_compass()
{
    // Labels are skipped while a modal window is up.
    if (modal_window_up())
        return;
    // The labels stand at the corners of the whole-zone map that Tab shows,
    // just outside it, where the roster and the quick bar leave them room.
    const rect map = get_window_rect(window_zone_map);
    // With the zone map open, the label area is its rect widened 24 above and 30 below; otherwise
    // it is the game area inset by 10 on each side. A closed map is detected by right <= left.
    const rect area = map.right > map.left ? make_rect(map.top - 24, map.left, map.bottom + 30, map.right)
                                           : make_rect(game_area.top + 10, game_area.left + 10,
                                                       game_area.bottom - 10, game_area.right - 10);
    // North and East use the rightmost 70 pixels, East and South the bottom 30 pixels, and West
    // gets the whole area.
    const int east_left = area.right - 70;
    draw_text_in_rect(0, "West", 18, 31, 31, 31, area);
    draw_text_in_rect(0, "North", 18, 31, 31, 31, make_rect(area.top, east_left, area.bottom, area.right));
    draw_text_in_rect(0, "East", 18, 31, 31, 31, make_rect(area.bottom - 30, east_left, area.bottom, area.right));
    draw_text_in_rect(0, "South", 18, 31, 31, 31, make_rect(area.bottom - 30, area.left, area.bottom, area.right));
}

void check_tutorial_hints(int ch)
{
    auto sdf = [](int group, int index) { return static_cast<int>(world.stuff_done[group][index]); };
    const bool modal = modal_window_up();
    const bool combat = game_mode == game_mode_combat;

    struct page_case {
        int page;
        int flag;
        bool (*applies)(const char_record&);
    };
    // Each entry names the tutorial page to open, the hint-group flag recording that it was shown,
    // and the test a party slot must pass. Captureless lambdas convert to the function pointers,
    // which lets the table be constexpr.
    static constexpr page_case pages[] = {
        {0, 12,
         [](const char_record& c) {
             return c.party_state == party_state_in_party &&
                    (c.health < 0 || c.type < 0 || c.type >= creature_type_count);
         }},
        {1, 13, [](const char_record& c) { return creature_is_present(c) && (c.status[status_poisoned] > 0 || c.status[status_acid_burn] > 0); }},
        {3, 15, [](const char_record& c) { return creature_is_present(c) && c.vitality <= 7; }},
    };
    // Pages are tried in table order and slots from 0 upward. The first match sets the page's flag
    // so it does not open again, opens the page and returns, so one call opens at most one page
    // and skips the hint 5 tests. A modal window holds every page back.
    for (const page_case& page : pages) {
        if (sdf(hint_state_group, page.flag) != 0 || modal)
            continue;
        for (int i = 0; i < party_slot_count; ++i) {
            if (!page.applies(chars[i]))
                continue;
            world.stuff_done[hint_state_group][page.flag] = 1;
            open_query_window(16, page.page, "");
            return;
        }
    }

    bool raise = false;
    // Any of three tests raises hint 5; the flag indices are used as given.
    if (combat && sdf(0, 2) == 0 && (sdf(0, 18) >= 2 || (sdf(0, 19) != 0 && sdf(0, 18) <= 1)))
        raise = true;
    if (sdf(hint_state_group, 3) <= 1 && sdf(1, 4) != 0 && sdf(100, 0) <= 9)
        raise = true;
    if (combat && ch >= 0 && ch < party_slot_count) {
        // Item slot 11 is checked in combat for the acting character. A type at or past
        // item_type_count is reset to -1 in place, and a valid type raises hint 5 while flag (100,
        // 0) is 9 or less.
        int16_t& missile = chars[ch].items[11].type;
        if (missile >= item_type_count)
            missile = -1;
        else if (missile >= 0 && sdf(100, 0) <= 9)
            raise = true;
    }
    if (raise) {
        clear_hints();
        // Forced, so the hint shows before its flag is enabled; assert_hint still refuses it once
        // its state reaches 2.
        assert_hint(rect{}, 5, true);
    }
}
