/*
 * Maps a graphic template, sheet and icon number to a picture and a source rectangle in the sheet
 * library, and checks frames against their picture. sheet_slot looks up the sheet and its icon
 * size. find_sprite_cell turns an icon number into a column and row, and find_sprite_cell_at turns
 * those into pixels. Item icons that fall past the end of their sheet are reported once through
 * the data-fault log.
 */
#include "view/sprite_cells.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "script/scenario_loader.h"
#include "view/graphics_files.h"
#include "world/data_faults.h"
#include "world/definitions.h"

namespace {

// The library slot and frame size of a template's sheet.
bool sheet_slot(int graphic_template, int sheet, int16_t& slot, int& width, int& height)
{
    // Fails on an unknown template, on a sheet outside 0..template_animation_count - 1, on a slot
    // with no loaded picture, or on a zero icon size.
    const graphic_template_type* t = graphic_template_type_at(graphic_template);
    if (t == nullptr || sheet < 0 || sheet >= template_animation_count)
        return false;
    slot = get_sheet(sheet_key{static_cast<uint16_t>(graphic_template), static_cast<uint16_t>(sheet), 0});
    if (slot < 0 || sheet_graphics[slot] == nullptr)
        return false;
    width = sheet_icon_width[slot];
    height = sheet_icon_height[slot];
    return width > 0 && height > 0;
}

} // namespace

bool find_sprite_cell_at(int graphic_template, int sheet, int column, int row, sprite_cell& out)
{
    int16_t slot = -1;
    int w = 0, h = 0;
    if (column < 0 || row < 0 || !sheet_slot(graphic_template, sheet, slot, w, h))
        return false;
    // Each cell has a one-pixel border on its top and left. For example, with w = 32 and h = 48,
    // column 2 and row 1 give left 67 and top 50.
    const int left = (w + 1) * column + 1, top = (h + 1) * row + 1;
    out.picture = sheet_graphics[slot];
    // The edges are clamped to 32767 so that the int16_t casts cannot wrap. The example above
    // gives the frame from (50, 67) to (98, 99).
    out.source = rect{static_cast<int16_t>(std::min(top, 32767 - h)), static_cast<int16_t>(std::min(left, 32767 - w)),
                      static_cast<int16_t>(std::min(top + h, 32767)), static_cast<int16_t>(std::min(left + w, 32767))};
    return true;
}

bool find_sprite_cell(int graphic_template, int sheet, int icon, sprite_cell& out)
{
    int16_t slot = -1;
    int w = 0, h = 0;
    if (icon < 0 || !sheet_slot(graphic_template, sheet, slot, w, h))
        return false;
    int16_t pw = 0, ph = 0;
    graphic_size(sheet_graphics[slot], pw, ph);
    // Columns that fit across the picture, with at least 1. For example, a picture 133 pixels wide
    // with w = 32 holds 132 / 33 = 4 columns, so icon 6 is column 2, row 1.
    const int columns = std::max(1, (pw - 1) / (w + 1));
    return find_sprite_cell_at(graphic_template, sheet, icon % columns, icon / columns, out);
}

bool frame_inside_picture(KGraphic* picture, int left, int top, int width, int height)
{
    int16_t picture_width = 0, picture_height = 0;
    graphic_size(picture, picture_width, picture_height);
    // Sums are widened to 64 bits so that a large left or top plus a width cannot overflow. A null
    // picture is never inside.
    return picture != nullptr && left >= 0 && top >= 0 && width >= 0 && height >= 0 &&
           static_cast<int64_t>(left) + width <= picture_width && static_cast<int64_t>(top) + height <= picture_height;
}

void say_item_icon_past_sheet(int type, const char* which, int icon)
{
    // An unknown item type is not reported.
    const item_type* t = item_type_at(type);
    if (t == nullptr)
        return;
    char line[128];
    std::snprintf(line, sizeof line, "%s %d lies past the end of its sheet (template %d, sheet %d).", which, icon,
                  t->it_graphic_template, t->it_graphic_sheet);
    const std::string used = "  Used by " + definition_reference(bd_begindefineitem, type) + ".";
    // The key joins the icon kind and the type number, so each pair is reported once.
    report_data_fault_once(std::string(which) + " " + std::to_string(type), line, used.c_str());
}
