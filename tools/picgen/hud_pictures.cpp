#include "hud_pictures.h"

#include <cmath>
#include <string>

#include "canvas.h"

namespace {

const double gold[3] = {0.86, 0.70, 0.36};
const double dark_wood[3] = {0.20, 0.13, 0.08};

std::string file_of(const std::string& folder, int n)
{
    return folder + "/G" + std::to_string(n) + ".png";
}

// A sunken square where an item goes.
void slot_well(cairo_t* cr, double x, double y, double size)
{
    cairo_rectangle(cr, x, y, size, size);
    set_rgb(cr, 0.10, 0.08, 0.06, 0.85);
    cairo_fill_preserve(cr);
    set_rgb(cr, gold[0], gold[1], gold[2], 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A bevelled bar with a gold edge.
void frame_bar(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
    const double top[3] = {0.42, 0.30, 0.18};
    fill_vertical_gradient(cr, y, y + h, top, dark_wood);
    cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
    set_rgb(cr, gold[0], gold[1], gold[2]);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The toggle box of a frame and its grip lines.
void toggle_and_grip(cairo_t* cr, double x, double y, double box_x, double w)
{
    cairo_rectangle(cr, x + box_x, y + 5, 15, 14);
    set_rgb(cr, 0.08, 0.06, 0.04);
    cairo_fill_preserve(cr);
    set_rgb(cr, gold[0], gold[1], gold[2]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, x + box_x + 24, y + 8 + 4 * k);
        cairo_line_to(cr, x + w - 10, y + 8 + 4 * k);
    }
    set_rgb(cr, 0.65, 0.52, 0.30, 0.6);
    cairo_stroke(cr);
}

// 130: the inventory's background, drawn at (+21, +32) of the window, so
// every slot lies 21 to the left and 32 up of its window rectangle.
bool picture_130(const std::string& folder)
{
    Canvas c(654, 523);
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, 654, 523);
    const double top[3] = {0.36, 0.27, 0.18};
    const double bottom[3] = {0.22, 0.16, 0.10};
    fill_vertical_gradient(cr, 0, 523, top, bottom);
    Speckle s(130);
    for (int i = 0; i < 1800; ++i) {
        set_rgb(cr, 0.1, 0.07, 0.04, 0.05 + 0.08 * s.next());
        cairo_arc(cr, s.next() * 654, s.next() * 523, 0.5 + 1.5 * s.next(), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    const double ox = -21, oy = -32;
    // The character's alcove.
    rounded_rect(cr, 32 + ox, 60 + oy, 380, 323, 10);
    set_rgb(cr, 0.12, 0.10, 0.09, 0.75);
    cairo_fill(cr);
    const int equip[12][2] = {{307, 152}, {290, 95}, {114, 95}, {97, 152}, {83, 212}, {310, 269},
                              {116, 328}, {321, 211}, {288, 328}, {232, 76}, {172, 76}, {93, 269}};
    for (const auto& p : equip)
        slot_well(cr, p[0] + ox, p[1] + oy, 36);
    for (int k = 0; k < 4; ++k) {
        slot_well(cr, 244 + 42 * k + ox, 452 + oy, 36);
        slot_well(cr, 35 + 42 * k + ox, 452 + oy, 36);
    }
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
            slot_well(cr, 452 + 42 * col + ox + 3, 60 + 42 * r + oy + 3, 36);
    rounded_rect(cr, 448 + ox, 382 + oy, 218, 134, 6);
    set_rgb(cr, 0.08, 0.12, 0.06, 0.7);
    cairo_fill(cr);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 5; ++col)
            slot_well(cr, 452 + 42 * col + ox + 3, 386 + 42 * r + oy + 3, 36);
    // The junk-bag button and the help line's panel.
    rounded_rect(cr, 484 + ox, 514 + oy, 133, 22, 5);
    set_rgb(cr, 0.45, 0.33, 0.18);
    cairo_fill(cr);
    rounded_rect(cr, 33 + ox, 504 + oy, 400, 46, 5);
    set_rgb(cr, 0.05, 0.04, 0.03, 0.6);
    cairo_fill(cr);
    return c.write_png(file_of(folder, 130), false);
}

// 420 + id: a figure of each of the four classes and four companions, 184
// wide and 274 high, in the robe and with the mark of its class (a companion
// of id 4..7 is of class id - 4, its robe a shade lighter), so that the
// roster, the inventory and the party choice all show a character as its
// class. The inventory draws it at (+130, +111) of its window,
// where the wells of equipment slots 2 and 6 reach 22 columns into it from
// the left, those of slots 1 and 8 start 158 columns in, and those of slots
// 9 and 10 end on its first row: the figure and its backdrop keep to the
// columns between (26 to 156), below row 4 and above row 270 (where the
// alcove ends), and the rest is see-through, so that every well shows its
// frame.
bool character_picture(const std::string& folder, int id)
{
    Canvas c(184, 274);
    cairo_t* cr = c.cr;
    rounded_rect(cr, 26, 4, 130, 266, 18);
    const double top[3] = {0.16, 0.14, 0.20};
    const double bottom[3] = {0.05, 0.04, 0.06};
    fill_vertical_gradient(cr, 4, 270, top, bottom);
    const int cls = id % 4;
    const double shade = id >= 4 ? 1.25 : 1.0;
    const double robe[3] = {std::fmin(1.0, class_robes[cls][0] * shade), std::fmin(1.0, class_robes[cls][1] * shade),
                            std::fmin(1.0, class_robes[cls][2] * shade)};
    // Body and arms.
    cairo_move_to(cr, 92, 80);
    cairo_curve_to(cr, 40, 90, 30, 200, 38, 262);
    cairo_line_to(cr, 146, 262);
    cairo_curve_to(cr, 154, 200, 144, 90, 92, 80);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(30, 0, 154, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, robe[0] * 0.6, robe[1] * 0.6, robe[2] * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.5, robe[0], robe[1], robe[2]);
    cairo_pattern_add_color_stop_rgb(p, 1, robe[0] * 0.5, robe[1] * 0.5, robe[2] * 0.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Belt and head.
    cairo_rectangle(cr, 50, 168, 84, 8);
    set_rgb(cr, gold[0] * 0.7, gold[1] * 0.7, gold[2] * 0.7);
    cairo_fill(cr);
    cairo_arc(cr, 92, 56, 28, 0, 2 * M_PI);
    cairo_pattern_t* skin = cairo_pattern_create_radial(84, 48, 4, 92, 56, 30);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.95, 0.80, 0.66);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.62, 0.44, 0.32);
    cairo_set_source(cr, skin);
    cairo_fill(cr);
    cairo_pattern_destroy(skin);
    // Hair or hood by id; Elsa Marrow (id 6), the old hedge-witch, is grey.
    cairo_arc(cr, 92, 50, 30, M_PI, 2 * M_PI);
    if (id == 6)
        set_rgb(cr, 0.72, 0.71, 0.68);
    else
        set_rgb(cr, 0.15 + 0.1 * (id % 3), 0.10 + 0.05 * (id % 2), 0.05);
    cairo_fill(cr);
    draw_class_mark(cr, cls, class_mark_place{92, 56, 28, 142, 40, 126, 150, 50, 250});
    return c.write_png(file_of(folder, 420 + id), false);
}

// 194: the forge page's anvil and stone.
bool picture_194(const std::string& folder)
{
    Canvas c(220, 180);
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, 220, 180);
    const double top[3] = {0.30, 0.12, 0.05};
    const double bottom[3] = {0.08, 0.04, 0.03};
    fill_vertical_gradient(cr, 0, 180, top, bottom);
    cairo_move_to(cr, 30, 70);
    cairo_line_to(cr, 190, 70);
    cairo_curve_to(cr, 170, 90, 150, 95, 140, 100);
    cairo_line_to(cr, 150, 150);
    cairo_line_to(cr, 70, 150);
    cairo_line_to(cr, 80, 100);
    cairo_curve_to(cr, 60, 95, 40, 85, 30, 70);
    cairo_close_path(cr);
    set_rgb(cr, 0.35, 0.36, 0.40);
    cairo_fill(cr);
    cairo_arc(cr, 110, 55, 14, 0, 2 * M_PI);
    set_rgb(cr, 0.45, 0.75, 0.95);
    cairo_fill(cr);
    return c.write_png(file_of(folder, 194), false);
}

// Opens picture n of the folder onto a canvas of the same size, lets draw
// add to it, and writes it back.
template <typename Draw>
bool add_to_picture(const std::string& folder, int n, bool key_black, Draw draw)
{
    const std::string path = file_of(folder, n);
    cairo_surface_t* old = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(old) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(old);
        return false;
    }
    Canvas c(cairo_image_surface_get_width(old), cairo_image_surface_get_height(old));
    cairo_set_source_surface(c.cr, old, 0, 0);
    cairo_paint(c.cr);
    cairo_surface_destroy(old);
    draw(c.cr);
    return c.write_png(path, key_black);
}

void hud_pieces_128(cairo_t* cr)
{
    cairo_save(cr);
    cairo_rectangle(cr, 747, 498, 134, 127);
    cairo_rectangle(cr, 699, 1, 279, 25);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    set_rgb(cr, 0, 0, 0, 0);
    cairo_fill(cr);
    cairo_restore(cr);
    // The roster frame, its portrait background and the map frame.
    frame_bar(cr, 747, 498, 134, 25);
    toggle_and_grip(cr, 747, 498, 15, 134);
    rounded_rect(cr, 747, 524, 134, 101, 6);
    const double top[3] = {0.30, 0.23, 0.16};
    const double bottom[3] = {0.12, 0.09, 0.07};
    fill_vertical_gradient(cr, 524, 625, top, bottom);
    rounded_rect(cr, 747.75, 524.75, 132.5, 99.5, 6);
    set_rgb(cr, gold[0], gold[1], gold[2], 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (const double y : {529.0, 586.0}) {  // the inventory and statistics boxes
        rounded_rect(cr, 753, y, 33, 33, 4);
        set_rgb(cr, 0.45, 0.34, 0.20);
        cairo_fill(cr);
    }
    frame_bar(cr, 699, 1, 279, 25);
    toggle_and_grip(cr, 699, 1, 12, 279);
}

void hud_pieces_133(cairo_t* cr)
{
    // The toggle mark.
    cairo_move_to(cr, 133, 107);
    cairo_line_to(cr, 137, 112);
    cairo_line_to(cr, 145, 101);
    set_rgb(cr, 0.95, 0.85, 0.40);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Zone map marks: party, foe, friend.
    const double marks[3][3] = {{0.3, 0.9, 1.0}, {0.95, 0.2, 0.15}, {0.3, 0.95, 0.3}};
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, 31 + 4 * k, 200, 4, 4);
        set_rgb(cr, marks[k][0], marks[k][1], marks[k][2]);
        cairo_fill(cr);
    }
    // The Combine button.
    rounded_rect(cr, 56, 90, 50, 18, 4);
    set_rgb(cr, 0.50, 0.36, 0.18);
    cairo_fill(cr);
    set_rgb(cr, 0.98, 0.92, 0.75);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, 60, 103);
    cairo_show_text(cr, "Combine");
    // Empty slot shapes: twelve equipment outlines, a scarab, a quick-use one.
    for (int i = 0; i < 14; ++i) {
        const double x = i < 12 ? 1 + 37 * i : (i == 12 ? 445 : 482);
        if (x + 36 > 512)
            continue;
        cairo_save(cr);
        cairo_translate(cr, x + 18, 402);
        set_rgb(cr, 0.85, 0.80, 0.70);
        cairo_set_line_width(cr, 2);
        if (i == 0 || i == 11) {  // weapons
            cairo_move_to(cr, -10, 12);
            cairo_line_to(cr, 10, -12);
        } else if (i == 12) {  // scarab
            cairo_scale(cr, 1.0, 0.7);
            cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
        } else {
            rounded_rect(cr, -11, -11, 22, 22, 5);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

} // namespace

bool write_hud_pictures(const std::string& core_folder)
{
    if (!picture_130(core_folder) || !picture_194(core_folder))
        return false;
    for (int id = 0; id < 8; ++id)
        if (!character_picture(core_folder, id))
            return false;
    return add_to_picture(core_folder, 128, false, hud_pieces_128) &&
           add_to_picture(core_folder, 133, false, hud_pieces_133);
}
