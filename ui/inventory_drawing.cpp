// Drawing of the inventory screen.
#include <cstdio>

#include "ui/hints.h"
#include "ui/inventory.h"
#include "ui/item_icons.h"
#include "ui/layout_rects.h"
#include "ui/mouseover_items.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/equipment.h"
#include "world/floor_items.h"
#include "world/item_selling.h"
#include "world/party.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

// Window-relative rectangles in the order {top, left, bottom, right}; moved() shifts them to the
// screen before they are drawn.
constexpr rect equipped_label{40, 54, 57, 390};
constexpr rect pack_label{40, 475, 57, 641};
constexpr rect grid_label{366, 475, 383, 641};
constexpr rect quick_label{427, 55, 446, 173};
constexpr rect scarab_label{427, 264, 446, 382};
constexpr rect weight_line{412, 33, 426, 382};
constexpr rect background_rect{32, 21, 555, 675};
constexpr rect portrait_rect{111, 130, 385, 314};
// Title colour, shared by every label, the help line and the hint panel texts.
constexpr int16_t title_red = 31, title_green = 29, title_blue = 29;

// Adds the window's corner to a window-relative rectangle. With the window at left 100 and top
// 200, equipped_label {40, 54, 57, 390} becomes {240, 154, 257, 490}.
rect moved(const rect& r, screen_point p)
{
    return rect{static_cast<int16_t>(r.top + p.y), static_cast<int16_t>(r.left + p.x),
                static_cast<int16_t>(r.bottom + p.y), static_cast<int16_t>(r.right + p.x)};
}

void label(const char* text, int16_t size, const rect& area, screen_point at)
{
    draw_text_in_rect_at(2, text, size, title_red, title_green, title_blue, area, at);
}

// A page of four texts beside a picture over the window, with the OK
// button.
void draw_hint_panel(const char* const texts[4], int16_t picture, screen_point at)
{
    // The picture sits 40 pixels in from the window's corner; the OK button and texts are drawn
    // after it, over it.
    draw_cached_picture(picture, at.x + 40, at.y + 40, 1.0f);
    draw_ok_button(at, big_ok_rect);
    // Texts start 230 pixels below the title. Each is given a 120-pixel-high area, but the next
    // one starts only text_line_height + 12 lower.
    int16_t top = static_cast<int16_t>(big_title_rect.bottom + 230);
    for (int i = 0; i < 4; ++i) {
        // A null or empty text is skipped without moving top, so the texts after it close up.
        if (texts[i] == nullptr || texts[i][0] == '\0')
            continue;
        const rect area{top, static_cast<int16_t>(big_title_rect.left + 20), static_cast<int16_t>(top + 120),
                        static_cast<int16_t>(big_title_rect.right - 26)};
        draw_text_in_rect_at(0, texts[i], 12, title_red, title_green, title_blue, area, at);
        top = static_cast<int16_t>(top + text_line_height + 12);
    }
}

void draw_placeholder(const rect& source, const rect& dest)
{
    // Empty slots show a faded cut of the interface sheet. Alpha goes back to full so that later
    // drawing is not faded.
    set_draw_alpha(0.3f);
    draw_graphic(ui_graphic_133, 0, 0, 0, source, dest);
    set_draw_alpha(1.0f);
}

void draw_cells(screen_point at)
{
    for (int cell = 0; cell < inventory_cell_count; ++cell) {
        // Each scroll step moves ten entries on: with scroll 2, cell 0 shows entry 20.
        const int entry = cell + 10 * inventory_scroll;
        const rect r = moved(inventory_cell_rects[cell], at);
        // With the junk bag open, entries index junk_bag directly and get no letter or owner mark.
        if (inventory_junk_open != 0) {
            if (entry < junk_bag_count && item_exists(junk_bag[entry]))
                draw_item_icon(junk_bag[entry], r);
            continue;
        }
        // Otherwise inventory_list holds indices into floor_items; a negative or out-of-range
        // index leaves the cell blank.
        if (entry >= inventory_list_size || inventory_list[entry] < 0 || inventory_list[entry] >= floor_item_count)
            continue;
        const item_instance& item = floor_items[inventory_list[entry]];
        if (!item_exists(item))
            continue;
        draw_item_icon(item, r);
        // The letter follows the cell's place on screen, not the entry, so cell 0 reads 'a' at any
        // scroll.
        const char letter[2] = {static_cast<char>('a' + cell), '\0'};
        draw_outlined_text(2, letter, 10, 0,
                           rect{static_cast<int16_t>(r.top + 1), static_cast<int16_t>(r.left + 2), r.bottom, r.right});
        if ((item.flags & item_flag_owned) != 0)
            draw_outlined_text(1, "NY", 12, 2, r);
    }
    if (inventory_scroll_active()) {
        draw_graphic(ui_graphic_133, 0, 0, 0, rect{1, 179, 15, 193}, moved(inventory_scroll_up_rect, at));
        draw_graphic(ui_graphic_133, 0, 0, 0, rect{148, 179, 162, 193}, moved(inventory_scroll_down_rect, at));
    }
}

void draw_slots(const char_record& r, screen_point at)
{
    // The level tier decides how many of slots 12 to 15 show a placeholder when they are empty.
    const int tier = get_level_tier(inventory_char);
    for (int s = 0; s < inventory_slot_count; ++s) {
        const rect dest = moved(inventory_slot_rects[s], at);
        const item_instance& item = r.items[s];
        if (item_exists(item)) {
            // Slots below 20 get the darker equipment backing.
            draw_shop_item_slot(item, dest, s < 20);
            // The use check is given a local copy, not the record's item. A usable item gets its
            // gem rectangle, inset six pixels on each side, filled at 80% opacity.
            item_instance copy = item;
            if (item_can_be_used(copy))
                fill_rect(10, 28, 31, 0.8f, moved(rect{static_cast<int16_t>(inventory_gem_rects[s].top + 6),
                                                       static_cast<int16_t>(inventory_gem_rects[s].left + 6),
                                                       static_cast<int16_t>(inventory_gem_rects[s].bottom - 6),
                                                       static_cast<int16_t>(inventory_gem_rects[s].right - 6)},
                                                  at));
            continue;
        }
        // Slots 0 to 11 each have their own 36-pixel cut, 37 pixels apart; slot 3 takes columns
        // 112 to 148. Slots 12 to 15 show one only while s - 11 is at most the tier, so tier 2
        // shows slots 12 and 13. Slots 16 to 19 share one picture, and slots from 20 on get none.
        if (s < 12)
            draw_placeholder(rect{384, static_cast<int16_t>(1 + 37 * s), 420, static_cast<int16_t>(37 + 37 * s)}, dest);
        else if (s < 16 && s - 11 <= tier)
            draw_placeholder(rect{384, 445, 420, 481}, dest);
        else if (s >= 16 && s < 20)
            draw_placeholder(rect{384, 482, 420, 518}, dest);
    }
}

// The box of the item under the pointer: a pack or ground item beside its
// cell with what it would replace; an item worn, a scarab or a quick-use
// item to the right of its slot.
void describe_item_under_pointer(const char_record& r, screen_point at)
{
    // No box is shown while an item is held on the cursor.
    if (cursor_holds_item())
        return;
    constexpr int to_the_left = 1, to_the_right = 3;
    // Slots are searched before cells, and the first filled slot under the pointer wins. Slots
    // before the pack get the box to their right and pack slots to their left. The last argument
    // is true for every slot past the equipped ones.
    for (int s = 0; s < inventory_slot_count; ++s) {
        const rect dest = moved(inventory_slot_rects[s], at);
        if (item_exists(r.items[s]) && pointer_over(dest)) {
            item_mouseover(r.items[s], inventory_char, dest, s < item_slot_pack_first ? to_the_right : to_the_left,
                           s > item_slot_equipped_last);
            return;
        }
    }
    // The first cell under the pointer ends the search even when it is empty, and then no box
    // appears.
    for (int cell = 0; cell < inventory_cell_count; ++cell) {
        const rect dest = moved(inventory_cell_rects[cell], at);
        if (!pointer_over(dest))
            continue;
        // The entry is found as in draw_cells: from the junk bag directly, or from the ground
        // through inventory_list.
        const int entry = cell + 10 * inventory_scroll;
        const item_instance* item = nullptr;
        if (inventory_junk_open != 0) {
            if (entry < junk_bag_count)
                item = &junk_bag[entry];
        } else if (entry < inventory_list_size && inventory_list[entry] >= 0 &&
                   inventory_list[entry] < floor_item_count) {
            item = &floor_items[inventory_list[entry]];
        }
        if (item != nullptr && item_exists(*item))
            item_mouseover(*item, inventory_char, dest, to_the_left, true);
        return;
    }
}

} // namespace

void draw_inventory_screen(rect window)
{
    // Everything below is drawn offset by the window's top-left corner.
    const screen_point at{window.left, window.top};
    const char_record* r = char_at(inventory_char);
    draw_window_frame(2, window.left, window.top);
    char title[64];
    // With no character record the title reads only " Inventory:".
    std::snprintf(title, sizeof title, "%s Inventory:", r != nullptr ? name_of(*r).c_str() : "");
    draw_text_in_rect_at(1, title, 24, title_red, title_green, title_blue, big_title_rect, at);

    // While a tutorial page is set, only the frame, title and hint panel are drawn; slots, cells
    // and the help line are left out.
    if (inventory_tutorial_page != 0) {
        const char* const texts[4] = {
            "When you have a Runestone, you can combine it with one of your weapons or pieces of armor to make a "
            "stronger item.",
            "To combine a Runestone and an item, drop them in the Forge area (to the lower right) and press the "
            "Combine button. If the items in the forge can be combined, you will receive a new item.",
            "You can only enhance any weapon or piece of armor once.", ""};
        draw_hint_panel(texts, 194, at);
        return;
    }
    // Without item 20 in the party, the hint points at the picture while an item is held and at
    // the first cell otherwise. When the party has it, the hint gets an all-zero rectangle.
    if (!party_has_item(20, false))
        assert_hint(cursor_holds_item() ? moved(inventory_picture_rect, at) : moved(inventory_cell_rects[0], at), 0,
                    false);
    else
        assert_hint(rect{0, 0, 0, 0}, 0, false);

    draw_graphic(inventory_background, 0, 0, 0, rect{0, 0, 523, 654}, moved(background_rect, at));
    label("Equipped:", 14, equipped_label, at);
    const char* grid = "";
    // While selling, the grid has no heading.
    if (inventory_selling == 0) {
        if (inventory_junk_open != 0)
            grid = "In Junk Bag:";
        else if (inventory_sub_mode == inventory_plain)
            grid = "On Ground:";
        else if (inventory_sub_mode == inventory_container)
            grid = "You Find:";
        else
            grid = "On Forge:            ";
    }
    label(grid, 14, grid_label, at);
    // The forge has no junk bag button. While selling, the button offers to sell the whole bag.
    if (inventory_sub_mode != inventory_forge) {
        const char* junk = inventory_selling != 0 ? "Sell All In Bag"
                                                  : (inventory_junk_open != 0 ? "Close Junk Bag" : "Open Junk Bag");
        draw_text_in_rect_at(1, junk, 12, title_red, title_green, title_blue, inventory_junk_button_rect, at);
    }
    draw_cells(at);

    label("Scarabs:", 12, scarab_label, at);
    label("Quick Use Items:", 12, quick_label, at);
    label("Your Pack:", 14, pack_label, at);
    // The weight line, portrait, slots and item box need a record with a type of zero or more.
    if (r != nullptr && r->type >= 0) {
        char line[96];
        // Both weights are divided by ten before showing. The limit is (strength * 40 + 300) / 10,
        // so strength 5 reads 50 lbs; integer division drops any remainder.
        const int strength = get_stat(*r, stat_strength);
        std::snprintf(line, sizeof line, "Coins: %d    Wearing %d lbs.   Encumbered at %d lbs.", world.coins,
                      get_equipped_weight(inventory_char) / 10, (strength * 40 + 300) / 10);
        label(line, 10, weight_line, at);

        // The portrait is loaded once, as graphic 420 plus the character's id, and is kept in
        // inventory_portrait until it is released.
        if (inventory_portrait == nullptr && r->char_id >= 0)
            load_graphic(inventory_portrait, static_cast<int16_t>(420 + r->char_id));
        // Blended: the wells of the equipment slots reach into the picture's
        // rectangle, and a picture that leaves them see-through shows them.
        draw_graphic(inventory_portrait, 1, 0, 0, rect{0, 0, 274, 184}, moved(portrait_rect, at));
        draw_slots(*r, at);
        // Drawn after the slots so that the box lies over them.
        describe_item_under_pointer(*r, at);
    }
    draw_ok_button(at, big_ok_rect);
    // The Combine button appears only in forge mode.
    if (inventory_sub_mode == inventory_forge)
        draw_graphic(ui_graphic_133, 0, 0, 0, rect{90, 56, 108, 106}, moved(inventory_combine_rect, at));
    // The help line is drawn last, over the rest of the window.
    draw_text_in_rect_at(0, inventory_help, 12, title_red, title_green, title_blue, inventory_help_rect, at);
}
