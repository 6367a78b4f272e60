/*
 * Holds the screens' rectangle tables and fills them once in init_inventory_layout. Each table is
 * built either from a grid (an origin plus a fixed pitch per row and column, indexed row-major or
 * column-major) or, where positions are irregular, from a point table of left-top corners turned
 * into squares. The helpers at, square_at and down convert int arithmetic into int16_t rects in
 * (top, left, bottom, right) order. Some tables are derived from others, so the fill order inside
 * init_inventory_layout matters.
 */
#include "ui/layout_rects.h"

#include "ui/conversation.h"

rect inventory_cell_rects[inventory_cell_count];
rect inventory_slot_rects[inventory_slot_count];
rect inventory_gem_rects[inventory_slot_count];
creation_stat_row creation_stat_rects[creation_stat_rows];
rect creation_resist_rects[creation_resist_boxes];
rect creation_skill_rects[creation_skill_cells];
rect creation_skill_button_rects[creation_skill_cells];
rect game_menu_button_rects[game_menu_buttons];
rect query_row_rects[query_rows];
rect query_icon_rects[query_icon_count];
rect journal_row_rects[journal_rows];
rect save_text_row_rects[save_text_rows];
rect save_slot_name_rects[save_list_slots];
rect save_slot_date_rects[save_list_slots];
shop_row shop_row_rects[shop_rows];
rect keyboard_row_rects[keyboard_rows];
rect settings_row_rects[settings_rows];
rect medal_cell_rects[medal_cells];

namespace {

// A corner given left first, as the point tables below list it, while rect takes top first.
struct left_top {
    int left;
    int top;
};

// Narrows each int to rect's int16_t fields.
rect at(int top, int left, int bottom, int right)
{
    return rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

// For example, {307, 152} with side 36 gives top 152, left 307, bottom 188, right 343.
rect square_at(left_top p, int side) { return at(p.top, p.left, p.top + side, p.left + side); }

// Equipment 0..11, scarabs 12..15 and quick-use 16..19, 36 pixels square.
constexpr left_top fixed_slot_points[20] = {
    {307, 152}, {290, 95},  {114, 95},  {97, 152},  {83, 212},  {310, 269}, {116, 328},
    {321, 211}, {288, 328}, {232, 76},  {172, 76},  {93, 269},  {244, 452}, {286, 452},
    {328, 452}, {370, 452}, {35, 452},  {77, 452},  {119, 452}, {161, 452},
};

// The thirteen skill cells, each made into a 47-pixel square.
constexpr left_top skill_cell_points[creation_skill_cells] = {
    {400, 432}, {526, 432}, {337, 413}, {463, 413}, {590, 413}, {337, 303}, {463, 303},
    {590, 303}, {337, 194}, {463, 194}, {590, 194}, {401, 85},  {527, 85},
};

// Six rows of four icons, each made into a 46-pixel square.
constexpr left_top query_icon_points[query_icon_count] = {
    {68, 76},   {138, 76},  {208, 76},  {278, 76},  {68, 138},  {146, 138}, {238, 138}, {316, 138},
    {68, 196},  {146, 196}, {238, 196}, {316, 196}, {68, 254},  {146, 254}, {238, 254}, {316, 254},
    {68, 312},  {146, 312}, {238, 312}, {316, 312}, {68, 375},  {138, 375}, {208, 375}, {278, 375},
};

// Shifts only vertically, keeping left and right.
rect down(rect r, int dy) { return at(r.top + dy, r.left, r.bottom + dy, r.right); }

}  // namespace

void init_inventory_layout()
{
    // A 5 x 3 grid of 42-pixel cells with no gap. Cell 7 (r 1, c 2) is top 428, left 536, bottom
    // 470, right 578.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            inventory_cell_rects[5 * r + c] = at(386 + 42 * r, 452 + 42 * c, 428 + 42 * r, 494 + 42 * c);
    for (int i = 0; i < 20; ++i)
        inventory_slot_rects[i] = square_at(fixed_slot_points[i], 36);
    // The pack continues the slot table at index 20 as 7 rows of 5 at the same pitch. Slot 54 (r
    // 6, c 4) is top 312, left 620.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            inventory_slot_rects[20 + 5 * r + c] = at(60 + 42 * r, 452 + 42 * c, 102 + 42 * r, 494 + 42 * c);
    // This runs after both slot loops, since each gem rect is taken from its finished slot rect.
    for (int i = 0; i < inventory_slot_count; ++i) {
        const rect s = inventory_slot_rects[i];
        // A 19 x 19 square over the slot's lower-left corner: 14 pixels above its bottom to 5
        // below, and 2 left of its left edge to 17 right of it.
        inventory_gem_rects[i] = at(s.bottom - 14, s.left - 2, s.bottom + 5, s.left + 17);
    }

    for (int r = 0; r < creation_stat_rows; ++r) {
        // Rows are 25 apart from 139, so row 2 starts at 189. Minus and plus are 16-pixel boxes at
        // the row's top.
        const int t = 139 + 25 * r;
        creation_stat_rects[r] = {at(t, 41, t + 21, 192), at(t, 124, t + 21, 146), at(t, 153, t + 16, 169),
                                  at(t, 173, t + 16, 189)};
    }
    // Column-major, four boxes per column: i % 4 is the row (24 apart) and i / 4 the column (132
    // apart). Box 5 is top 313, left 256.
    for (int i = 0; i < creation_resist_boxes; ++i)
        creation_resist_rects[i] =
            at(289 + 24 * (i % 4), 124 + 132 * (i / 4), 306 + 24 * (i % 4), 169 + 132 * (i / 4));
    for (int i = 0; i < creation_skill_cells; ++i) {
        const left_top p = skill_cell_points[i];
        creation_skill_rects[i] = square_at(p, 47);
        // A 16 x 16 button at the cell's right edge, reaching 13 pixels below the 47-pixel cell.
        creation_skill_button_rects[i] = at(p.top + 44, p.left + 31, p.top + 60, p.left + 47);
    }

    for (int k = 0; k < game_menu_buttons; ++k)
        game_menu_button_rects[k] = at(80 + 30 * k, 79, 103 + 30 * k, 367);
    for (int k = 0; k < query_rows; ++k)
        query_row_rects[k] = at(79 + 24 * k, 78, 103 + 24 * k, 366);
    for (int i = 0; i < query_icon_count; ++i)
        query_icon_rects[i] = square_at(query_icon_points[i], 46);
    for (int k = 0; k < journal_rows; ++k)
        journal_row_rects[k] = at(74 + 21 * k, 40, 93 + 21 * k, 226);

    for (int k = 0; k < save_text_rows; ++k) {
        // Row 0 sits at 87. Later rows are 16 apart from 113, leaving a 10-pixel gap below the
        // first row.
        const int top = k == 0 ? 87 : 97 + 16 * k;
        save_text_row_rects[k] = at(top, 81, top + 16, 331);
    }
    for (int i = 0; i < save_list_slots; ++i) {
        // Two columns of ten, 294 apart. Each date rect is the lower half of its name rect, moved
        // 7 pixels right.
        const int col = i / 10;
        const int row = i % 10;
        save_slot_name_rects[i] = at(182 + 32 * row, 55 + 294 * col, 214 + 32 * row, 339 + 294 * col);
        save_slot_date_rects[i] = at(198 + 32 * row, 62 + 294 * col, 214 + 32 * row, 346 + 294 * col);
    }

    for (int k = 0; k < shop_rows; ++k) {
        // All five parts of a row move down together by 38 pixels per row.
        const int dy = 38 * k;
        shop_row_rects[k] = {down(at(60, 305, 96, 341), dy), down(at(63, 346, 79, 574), dy),
                             down(at(79, 346, 95, 574), dy), down(at(60, 304, 98, 627), dy),
                             down(at(69, 588, 87, 625), dy)};
    }
    for (int i = 0; i < keyboard_rows; ++i) {
        // Two columns of 27 rows, 16 pixels high and 275 apart.
        const int col = i / 27;
        const int row = i % 27;
        keyboard_row_rects[i] = at(50 + 16 * row, 70 + 275 * col, 66 + 16 * row, 325 + 275 * col);
    }
    for (int i = 0; i < settings_rows; ++i)
        settings_row_rects[i] = at(86 + 18 * i, 70, 104 + 18 * i, 640);
    for (int i = 0; i < medal_cells; ++i) {
        // Three rows of five cells, 108 x 150 each.
        const int r = i / 5;
        const int c = i % 5;
        medal_cell_rects[i] = at(71 + 147 * r, 66 + 118 * c, 221 + 147 * r, 174 + 118 * c);
    }

    clear_talk_work_area();
}
