/*
 * Draws items and abilities for the interface. draw_item_icon cuts an item's inventory icon from
 * the sheet of its graphic template, shrinks it in proportion when it does not fit, and centres
 * it. draw_shop_item_slot puts a tinted backing under that icon and adds the stack amount and the
 * sale mark. ability_icon_cell picks a cell by the ability's kind, with two special cases, and
 * draw_ability_icon draws that cell with draw_portrait_cell.
 */
#include "ui/item_icons.h"

#include <cstdio>

#include "ui/char_creation.h"
#include "ui/inventory.h"
#include "ui/portrait_cells.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/sprite_cells.h"
#include "view/text_drawing.h"
#include "view/text_record.h"
#include "world/ability_setup.h"
#include "world/definitions.h"

namespace {

// Columns per row of an icon sheet; draw_item_icon uses it to find an icon's row and column from
// its number.
constexpr int icons_per_row = 10;

bool is_stack(item_instance item)
{
    return item_is_stack(item);
}

} // namespace

void draw_item_icon(const item_instance& item, rect dest)
{
    if (!item_exists(item))
        return;
    // item_exists is checked first, so item.type is used as an index only for an existing item.
    const item_type& t = item_types[item.type];
    if (t.it_graphic_template < 0 || t.it_graphic_sheet < 0)
        return;
    // The sheet is looked up by template and sheet number, with zero as the third field. Nothing
    // is drawn when the slot is out of range or its sheet is not loaded.
    sheet_key key{static_cast<uint16_t>(t.it_graphic_template), static_cast<uint16_t>(t.it_graphic_sheet), 0};
    const int16_t slot = get_sheet(key);
    if (slot < 0 || slot >= sheet_library_size || sheet_graphics[slot] == nullptr)
        return;
    const int w = sheet_icon_width[slot];
    const int h = sheet_icon_height[slot];
    // A negative icon number falls back to icon 0.
    const int icon = t.it_which_icon_inven < 0 ? 0 : t.it_which_icon_inven;
    // Icons are w by h with a one-pixel gap and a one-pixel border. With 32 by 32 icons, icon 23
    // is in column 3, row 2, so left = 33 * 3 + 1 = 100 and top = 33 * 2 + 1 = 67.
    const int left = (w + 1) * (icon % icons_per_row) + 1;
    const int top = (h + 1) * (icon / icons_per_row) + 1;
    // An icon that reaches past the picture's edge is reported with the item type and icon number,
    // and is not drawn.
    if (!frame_inside_picture(sheet_graphics[slot], left, top, w, h)) {
        say_item_icon_past_sheet(item.type, "Inventory icon", icon);
        return;
    }
    // The icon keeps its see-through parts and is made smaller, in
    // proportion, when it is larger than the slot or cell it stands in.
    const int room_w = dest.right - dest.left, room_h = dest.bottom - dest.top;
    // An icon that fits is drawn at its own size, not enlarged. Otherwise cross-multiplying the
    // aspects picks the side that binds: a 64 by 32 icon in a 40 by 40 room gives 2560 > 1280, so
    // it shows at 40 by 20.
    int shown_w = w, shown_h = h;
    if (shown_w > room_w || shown_h > room_h) {
        if (w * room_h > h * room_w) {
            shown_w = room_w;
            shown_h = h * room_w / w;
        } else {
            shown_h = room_h;
            shown_w = w * room_h / h;
        }
    }
    // Centred in the destination; an odd leftover pixel goes to the right and bottom because of
    // integer division.
    const int x = (dest.left + dest.right - shown_w) / 2;
    const int y = (dest.top + dest.bottom - shown_h) / 2;
    draw_graphic(sheet_graphics[slot], 1, 0, 0,
                 rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
                      static_cast<int16_t>(left + w)},
                 rect{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + shown_h),
                      static_cast<int16_t>(x + shown_w)});
}

void draw_shop_item_slot(const item_instance& item, rect dest, bool as_equipment)
{
    if (!item_exists(item))
        return;
    const text_owner owner(dest, "item slot");
    // Half-opacity backing, one tint for equipment slots and another for all other slots.
    fill_rect(as_equipment ? 4 : 8, as_equipment ? 4 : 7, as_equipment ? 6 : 5, 0.5f, dest);
    draw_item_icon(item, dest);
    // The amount is shown only for stacking items holding more than one.
    if (item.amount > 1 && is_stack(item)) {
        // Twelve characters hold any int's digits, sign and terminator.
        char amount[12];
        std::snprintf(amount, sizeof amount, "%d", item.amount);
        // At the lower right corner: the lower left one holds the slot's
        // use gem. (A line starts two pixels in; the outline reaches one
        // pixel past the letters.)
        const int16_t left = static_cast<int16_t>(dest.right - string_width(amount) - 5);
        draw_outlined_text(2, amount, 10, 0,
                           rect{static_cast<int16_t>(dest.bottom - 17), left, dest.bottom, dest.right});
    }
    // Items marked for sale while selling get the word drawn over their icon.
    if ((item.flags & item_flag_for_sale) != 0)
        draw_outlined_text(1, "Sell", 12, 2, dest);
}

namespace {

// Whether some missile weapon (variety 19) looses the ability as its attack.
bool shot_by_missile_weapon(int ability)
{
    // Scans every item type; the first missile weapon whose ability matches returns true.
    for (const item_type& t : item_types)
        if (t.it_variety == 19 && t.it_ability == ability)
            return true;
    return false;
}

} // namespace

int ability_icon_cell(int ability)
{
    // Out-of-range abilities give -1, which draw_ability_icon treats as nothing to draw.
    if (ability < 0 || ability >= ability_type_count)
        return -1;
    const ability_type& a = ability_types[ability];
    if (a.ab_abil_type == 2 && shot_by_missile_weapon(ability))
        return portrait_cells::shot_ability_icon;
    // abil_first_effect_node sets status through its reference argument. The curse icon needs a
    // first effect to exist and status to come back set.
    bool status = false;
    if (a.ab_abil_type >= 3 && a.ab_abil_type <= 5 && abil_first_effect_node(a, status) != nullptr && status)
        return portrait_cells::curse_ability_icon;
    return portrait_cells::ability_kind_icon(a.ab_abil_type);
}

void draw_ability_icon(int ability, rect dest)
{
    const int cell = ability_icon_cell(ability);
    // A cell of -1 draws nothing.
    if (cell >= 0)
        draw_portrait_cell(static_cast<int16_t>(cell), 0, 0, 0, 0, dest);
}
