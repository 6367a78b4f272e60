/*
 * Draws the item icons, the skill and ability medallions and the button faces of the portrait
 * sheet, and writes the manifest that says how each item icon was made. draw_item_picture lays out
 * every shape on a 48-pixel design grid scaled to the cell. It builds them from a few shared
 * pieces: fill_outlined, stroke_line and disc give a shape its darker outline or shading.
 * draw_portrait_sheet_cells places the medallions and faces at the positions portrait_cells gives.
 * Skill medallions are varied by index; ability medallions are chosen by cell, and some reuse an
 * item picture or the sword blade.
 */
#include "icon_pictures.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "canvas.h"
#include "ui/portrait_cells.h"

namespace {

// An entry of item_pictures; the manifest writes one line for each non-null item name it holds.
struct ItemPicture {
    int icon;
    // An entry initialised with one name leaves the second pointer null.
    const char* items[2];  // the items drawn by it (null ends the list)
};

// Icon index of the item sheet and the demo items it was drawn for. An icon
// no item uses shows a plain bundle until an author gives it a picture.
constexpr ItemPicture item_pictures[] = {
    {0, {"Coins"}},           {1, {"Bent Nail"}},      {2, {"Cracked Bowl"}},     {3, {"Wolf Pelt"}},
    {4, {"Linen Tunic"}},     {5, {"Warding Charm"}},  {6, {"Short Bow"}},        {7, {"Arrows"}},
    {8, {"Iron Sword"}},      {9, {"Broadsword"}},     {10, {"Woodcutter's Axe"}}, {11, {"Oak Staff"}},
    {12, {"Leather Jerkin"}}, {13, {"Chain Shirt"}},   {14, {"Round Shield"}},    {15, {"Ring of Sparks"}},
    {16, {"Healing Draught"}}, {17, {"Plain Trousers"}}, {18, {"Rusty Buckle"}},  {19, {"Rat Tail"}},
    {20, {"Horseshoe"}},      {21, {"Broken Lute"}},   {22, {"Cracked Bell"}},    {23, {"Tattered Scroll"}},
    {24, {"Strong Healing Draught"}}, {25, {"Scroll of Mending"}}, {26, {"Mira's Iron Bars"}},
    {27, {"Vitality Draught"}},
    {38, {"Storeroom Key"}},  {39, {"Lockpicks"}},
};

const double steel[3] = {0.80, 0.82, 0.88};
const double wood[3] = {0.52, 0.34, 0.16};
const double leather[3] = {0.55, 0.36, 0.20};
const double gold_colour[3] = {0.95, 0.78, 0.25};
const double iron_colour[3] = {0.45, 0.46, 0.50};

// Multiplies each channel by `shade`; the outlines use 0.45 of the colour.
void solid(cairo_t* cr, const double c[3], double shade = 1.0)
{
    set_rgb(cr, c[0] * shade, c[1] * shade, c[2] * shade);
}

// A filled shape with a darker outline.
void fill_outlined(cairo_t* cr, const double c[3], double width)
{
    // Fills the caller's current path and keeps it with fill_preserve, so the same outline can be
    // stroked darker; the stroke then clears the path.
    solid(cr, c);
    cairo_fill_preserve(cr);
    solid(cr, c, 0.45);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void stroke_line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const double c[3])
{
    // The darker line is drawn 1.5 wider first and the colour on top, leaving a 0.75-wide dark rim
    // on each side. The round cap stays set on the context after the call.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    solid(cr, c, 0.45);
    cairo_set_line_width(cr, width + 1.5);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    solid(cr, c);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void disc(cairo_t* cr, double cx, double cy, double r, const double c[3])
{
    // The highlight sits up and left of the centre by a third of the radius. Its colour is 1.3
    // times the colour plus 0.1, capped at 1, and the rim is 0.6 times the colour. For example, a
    // gold channel of 0.25 goes from 0.425 at the highlight to 0.15 at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, r / 6, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, std::fmin(1, c[0] * 1.3 + 0.1), std::fmin(1, c[1] * 1.3 + 0.1),
                                     std::fmin(1, c[2] * 1.3 + 0.1));
    cairo_pattern_add_color_stop_rgb(p, 1, c[0] * 0.6, c[1] * 0.6, c[2] * 0.6);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A garment seen from the front: shoulders, sleeves and body; legs for
// trousers.
void garment(cairo_t* cr, double cx, double cy, double s, const double c[3], bool legs)
{
    // The trouser outline runs round both legs, with the crotch notch at cy - 3s between them.
    if (legs) {
        cairo_move_to(cr, cx - 11 * s, cy - 15 * s);
        cairo_line_to(cr, cx + 11 * s, cy - 15 * s);
        cairo_line_to(cr, cx + 13 * s, cy + 17 * s);
        cairo_line_to(cr, cx + 3 * s, cy + 17 * s);
        cairo_line_to(cr, cx, cy - 3 * s);
        cairo_line_to(cr, cx - 3 * s, cy + 17 * s);
        cairo_line_to(cr, cx - 13 * s, cy + 17 * s);
    } else {
        // The shirt outline goes clockwise from the collar round the right sleeve, down the body
        // and back up the left sleeve.
        cairo_move_to(cr, cx - 7 * s, cy - 16 * s);
        cairo_line_to(cr, cx + 7 * s, cy - 16 * s);
        cairo_line_to(cr, cx + 19 * s, cy - 8 * s);
        cairo_line_to(cr, cx + 15 * s, cy);
        cairo_line_to(cr, cx + 11 * s, cy - 3 * s);
        cairo_line_to(cr, cx + 11 * s, cy + 17 * s);
        cairo_line_to(cr, cx - 11 * s, cy + 17 * s);
        cairo_line_to(cr, cx - 11 * s, cy - 3 * s);
        cairo_line_to(cr, cx - 15 * s, cy);
        cairo_line_to(cr, cx - 19 * s, cy - 8 * s);
    }
    cairo_close_path(cr);
    // All garments share the same outline width, scaled with the icon.
    fill_outlined(cr, c, 1.2 * s);
}

void blade(cairo_t* cr, double cx, double cy, double s, double width)
{
    // From the lower left hilt to the upper right point.
    cairo_move_to(cr, cx - 6 * s, cy + 6 * s - width * s);
    // The blade is a thin triangle from the hilt point (cx - 6s, cy + 6s), spread by `width` along
    // both axes, to the tip at (cx + 15s, cy - 15s). Width 3 gives the sword and 7 the broadsword.
    cairo_line_to(cr, cx + 15 * s, cy - 15 * s);
    cairo_line_to(cr, cx - 6 * s + width * s, cy + 6 * s);
    cairo_close_path(cr);
    fill_outlined(cr, steel, 1.0 * s);
    // The crossguard crosses the blade at right angles at the hilt, and the grip runs on down to
    // the lower left.
    stroke_line(cr, cx - 12 * s, cy, cx, cy + 12 * s, 3 * s, gold_colour);
    stroke_line(cr, cx - 6 * s, cy + 6 * s, cx - 14 * s, cy + 14 * s, 3.5 * s, leather);
}

}  // namespace

void draw_item_picture(cairo_t* cr, double x, double y, double w, double h, int icon)
{
    // Shapes are designed for a 48-wide cell, so s scales them by the cell's width alone; for a
    // 32-wide cell s is 2/3 and a coin's radius is about 6.7.
    const double cx = x + w / 2, cy = y + h / 2, s = w / 48.0;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip keeps shapes from spilling into neighbouring cells of a sheet; the restore at the
    // end removes it together with any line cap or join set by a case.
    cairo_clip(cr);
    switch (icon) {
    case 0:  // coins: a small pile
        for (int k = 0; k < 3; ++k) {
            cairo_save(cr);
            // The middle coin sits 4s higher and the outer two 5s lower. The y scale of 0.55
            // flattens each disc into a coin lying on its side.
            cairo_translate(cr, cx + (k - 1) * 9 * s, cy + (k == 1 ? -4 : 5) * s);
            cairo_scale(cr, 1, 0.55);
            disc(cr, 0, 0, 10 * s, gold_colour);
            cairo_restore(cr);
        }
        break;
    case 1:  // a bent nail
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The shank and its bent tip are two strokes meeting at (cx + 2s, cy - 2s); the third
        // stroke crosses the lower end as the head.
        stroke_line(cr, cx - 12 * s, cy + 12 * s, cx + 2 * s, cy - 2 * s, 2.5 * s, iron_colour);
        stroke_line(cr, cx + 2 * s, cy - 2 * s, cx + 4 * s, cy - 15 * s, 2.5 * s, iron_colour);
        stroke_line(cr, cx - 16 * s, cy + 9 * s, cx - 9 * s, cy + 16 * s, 3 * s, iron_colour);
        break;
    case 2: {  // a cracked bowl
        const double clay[3] = {0.72, 0.52, 0.32};
        cairo_move_to(cr, cx - 17 * s, cy - 4 * s);
        // A single curve under a straight rim, closed back along the rim.
        cairo_curve_to(cr, cx - 15 * s, cy + 16 * s, cx + 15 * s, cy + 16 * s, cx + 17 * s, cy - 4 * s);
        cairo_close_path(cr);
        fill_outlined(cr, clay, 1.2 * s);
        set_rgb(cr, 0.2, 0.1, 0.05);
        cairo_set_line_width(cr, 1.2 * s);
        cairo_move_to(cr, cx + 2 * s, cy - 4 * s);
        cairo_line_to(cr, cx - 2 * s, cy + 2 * s);
        cairo_line_to(cr, cx + 3 * s, cy + 7 * s);
        cairo_stroke(cr);
        break;
    }
    case 3: {  // a wolf pelt
        const double fur[3] = {0.55, 0.52, 0.48};
        cairo_move_to(cr, cx - 10 * s, cy - 14 * s);
        cairo_line_to(cr, cx + 10 * s, cy - 14 * s);
        cairo_line_to(cr, cx + 18 * s, cy - 18 * s);
        cairo_line_to(cr, cx + 14 * s, cy - 4 * s);
        cairo_line_to(cr, cx + 14 * s, cy + 8 * s);
        cairo_line_to(cr, cx + 19 * s, cy + 17 * s);
        cairo_line_to(cr, cx, cy + 12 * s);
        cairo_line_to(cr, cx - 19 * s, cy + 17 * s);
        cairo_line_to(cr, cx - 14 * s, cy + 8 * s);
        cairo_line_to(cr, cx - 14 * s, cy - 4 * s);
        cairo_line_to(cr, cx - 18 * s, cy - 18 * s);
        cairo_close_path(cr);
        fill_outlined(cr, fur, 1.2 * s);
        break;
    }
    case 4: {  // a linen tunic
        const double linen[3] = {0.90, 0.86, 0.74};
        garment(cr, cx, cy, s, linen, false);
        break;
    }
    case 5: {  // a warding charm on its cord
        const double blue[3] = {0.25, 0.45, 0.90};
        cairo_set_line_width(cr, 1.5 * s);
        set_rgb(cr, 0.35, 0.25, 0.15);
        // The cord is the upper half of a circle above the charm.
        cairo_arc(cr, cx, cy - 8 * s, 13 * s, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        disc(cr, cx, cy + 6 * s, 10 * s, blue);
        disc(cr, cx, cy + 6 * s, 4 * s, gold_colour);
        break;
    }
    case 6:  // a short bow with its string
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        solid(cr, wood, 0.5);
        cairo_set_line_width(cr, 5 * s);
        // The bow is drawn twice on the same arc, dark and wide and then lighter and narrower, to
        // give it an outline. Its string is the straight chord between the arc's ends.
        cairo_arc(cr, cx + 14 * s, cy + 14 * s, 26 * s, M_PI * 1.02, M_PI * 1.48);
        cairo_stroke(cr);
        solid(cr, wood);
        cairo_set_line_width(cr, 3.5 * s);
        cairo_arc(cr, cx + 14 * s, cy + 14 * s, 26 * s, M_PI * 1.02, M_PI * 1.48);
        cairo_stroke(cr);
        set_rgb(cr, 0.92, 0.92, 0.85);
        cairo_set_line_width(cr, 1 * s);
        cairo_move_to(cr, cx - 12 * s, cy + 13 * s);
        cairo_line_to(cr, cx + 13 * s, cy - 12 * s);
        cairo_stroke(cr);
        break;
    case 7:  // a bundle of three arrows
        for (int k = -1; k <= 1; ++k) {
            // Each arrow is shifted by o along x and by a fifth of o along y, fanning the three
            // apart.
            const double o = k * 6 * s;
            stroke_line(cr, cx - 14 * s + o, cy + 14 * s + o * 0.2, cx + 12 * s + o, cy - 12 * s + o * 0.2, 1.8 * s,
                        wood);
            cairo_move_to(cr, cx + 16 * s + o, cy - 16 * s + o * 0.2);
            cairo_line_to(cr, cx + 9 * s + o, cy - 13 * s + o * 0.2);
            cairo_line_to(cr, cx + 13 * s + o, cy - 9 * s + o * 0.2);
            cairo_close_path(cr);
            fill_outlined(cr, steel, 0.8 * s);
            set_rgb(cr, 0.9, 0.9, 0.9);
            cairo_set_line_width(cr, 2.5 * s);
            cairo_move_to(cr, cx - 16 * s + o, cy + 12 * s + o * 0.2);
            cairo_line_to(cr, cx - 12 * s + o, cy + 16 * s + o * 0.2);
            cairo_stroke(cr);
        }
        break;
    case 8:  // an iron sword
        blade(cr, cx, cy, s, 3);
        break;
    case 9:  // a broadsword: a wider blade
        blade(cr, cx, cy, s, 7);
        break;
    case 10: {  // a woodcutter's axe
        stroke_line(cr, cx - 14 * s, cy + 16 * s, cx + 8 * s, cy - 14 * s, 3.5 * s, wood);
        cairo_move_to(cr, cx + 2 * s, cy - 10 * s);
        cairo_curve_to(cr, cx + 6 * s, cy - 22 * s, cx + 20 * s, cy - 14 * s, cx + 18 * s, cy - 4 * s);
        cairo_line_to(cr, cx + 8 * s, cy - 4 * s);
        cairo_close_path(cr);
        fill_outlined(cr, steel, 1.0 * s);
        break;
    }
    case 11:  // an oak staff with a knob
        stroke_line(cr, cx - 15 * s, cy + 17 * s, cx + 11 * s, cy - 13 * s, 3.5 * s, wood);
        disc(cr, cx + 13 * s, cy - 15 * s, 5 * s, wood);
        break;
    case 12:  // a leather jerkin
        garment(cr, cx, cy, s, leather, false);
        break;
    case 13:  // a chain shirt: grey with rings
        garment(cr, cx, cy, s, iron_colour, false);
        set_rgb(cr, 0.85, 0.86, 0.9, 0.8);
        // A grid of 5 rows by 4 columns of ring dots, spaced 5s apart over the shirt's body.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) {
                cairo_arc(cr, cx - 7.5 * s + 5 * c * s, cy - 8 * s + 5 * r * s, 1.4 * s, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        break;
    case 14: {  // a round shield with its boss
        const double paint[3] = {0.70, 0.18, 0.15};
        disc(cr, cx, cy, 18 * s, wood);
        disc(cr, cx, cy, 14 * s, paint);
        disc(cr, cx, cy, 5 * s, steel);
        break;
    }
    case 15: {  // a ring with a red stone
        const double ruby[3] = {0.90, 0.15, 0.15};
        cairo_set_line_width(cr, 4 * s);
        solid(cr, gold_colour, 0.55);
        cairo_arc(cr, cx, cy + 4 * s, 11 * s, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.5 * s);
        solid(cr, gold_colour);
        cairo_arc(cr, cx, cy + 4 * s, 11 * s, 0, 2 * M_PI);
        cairo_stroke(cr);
        disc(cr, cx, cy - 8 * s, 5 * s, ruby);
        break;
    }
    case 16:    // a healing draught: a red potion bottle with a cork
    case 24:    // a strong one: a golden draught
    case 27: {  // a vitality draught: a blue one
        const double potions[3][3] = {{0.85, 0.12, 0.18}, {0.95, 0.70, 0.15}, {0.15, 0.40, 0.95}};
        // Icons 16, 24 and 27 share one bottle shape and differ only in the liquid colour picked
        // here.
        const double* potion = potions[icon == 16 ? 0 : icon == 24 ? 1 : 2];
        const double glass[3] = {0.75, 0.85, 0.90};
        cairo_rectangle(cr, cx - 3.5 * s, cy - 14 * s, 7 * s, 9 * s);
        fill_outlined(cr, glass, 1.0 * s);
        cairo_rectangle(cr, cx - 4 * s, cy - 18 * s, 8 * s, 5 * s);
        fill_outlined(cr, wood, 0.8 * s);
        // The neck and cork are drawn first so that the round body covers their lower ends.
        disc(cr, cx, cy + 6 * s, 12 * s, potion);
        set_rgb(cr, 1, 1, 1, 0.6);
        cairo_arc(cr, cx - 4 * s, cy + 2 * s, 2.5 * s, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    case 17: {  // plain trousers
        const double cloth[3] = {0.35, 0.38, 0.55};
        garment(cr, cx, cy, s, cloth, true);
        break;
    }
    case 18:  // a rusty buckle
        cairo_rectangle(cr, cx - 12 * s, cy - 10 * s, 24 * s, 20 * s);
        // The buckle's frame is stroked in a darkened wood colour, with an iron tongue across its
        // middle.
        solid(cr, wood, 0.9);
        cairo_set_line_width(cr, 4 * s);
        cairo_stroke(cr);
        stroke_line(cr, cx - 12 * s, cy, cx + 8 * s, cy, 2 * s, iron_colour);
        break;
    case 19: {  // a rat tail
        const double pink[3] = {0.85, 0.55, 0.55};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        solid(cr, pink);
        cairo_set_line_width(cr, 3 * s);
        cairo_move_to(cr, cx - 16 * s, cy + 10 * s);
        cairo_curve_to(cr, cx - 4 * s, cy - 20 * s, cx + 4 * s, cy + 20 * s, cx + 16 * s, cy - 10 * s);
        cairo_stroke(cr);
        break;
    }
    case 20:  // a horseshoe
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        solid(cr, iron_colour, 0.5);
        cairo_set_line_width(cr, 8 * s);
        // Going negatively from 0.25 pi to 0.75 pi runs the long way through the top, so the
        // horseshoe opens at the bottom. It is stroked twice for an outline, as the bow is.
        cairo_arc_negative(cr, cx, cy - 2 * s, 12 * s, M_PI * 0.25, M_PI * 0.75);
        cairo_stroke(cr);
        solid(cr, iron_colour);
        cairo_set_line_width(cr, 6 * s);
        cairo_arc_negative(cr, cx, cy - 2 * s, 12 * s, M_PI * 0.25, M_PI * 0.75);
        cairo_stroke(cr);
        break;
    case 21: {  // a broken lute: its body and a snapped neck
        stroke_line(cr, cx + 2 * s, cy - 2 * s, cx + 14 * s, cy - 16 * s, 3 * s, wood);
        cairo_save(cr);
        cairo_translate(cr, cx - 4 * s, cy + 5 * s);
        cairo_rotate(cr, -M_PI / 4);
        // The body is a disc turned 45 degrees and squashed into an oval; the neck stroke above
        // meets it.
        cairo_scale(cr, 1, 0.75);
        disc(cr, 0, 0, 13 * s, wood);
        cairo_restore(cr);
        disc(cr, cx - 3 * s, cy + 4 * s, 3 * s, leather);
        break;
    }
    case 22: {  // a cracked bell
        const double bronze[3] = {0.78, 0.55, 0.22};
        cairo_move_to(cr, cx - 15 * s, cy + 12 * s);
        cairo_curve_to(cr, cx - 12 * s, cy + 6 * s, cx - 12 * s, cy - 16 * s, cx, cy - 16 * s);
        cairo_curve_to(cr, cx + 12 * s, cy - 16 * s, cx + 12 * s, cy + 6 * s, cx + 15 * s, cy + 12 * s);
        cairo_close_path(cr);
        fill_outlined(cr, bronze, 1.2 * s);
        disc(cr, cx, cy + 14 * s, 3 * s, bronze);
        set_rgb(cr, 0.2, 0.1, 0.05);
        cairo_set_line_width(cr, 1.2 * s);
        cairo_move_to(cr, cx + 4 * s, cy - 12 * s);
        cairo_line_to(cr, cx + 1 * s, cy - 4 * s);
        cairo_line_to(cr, cx + 5 * s, cy + 4 * s);
        cairo_stroke(cr);
        break;
    }
    case 23: {  // a tattered scroll
        const double paper[3] = {0.90, 0.84, 0.65};
        cairo_rectangle(cr, cx - 11 * s, cy - 13 * s, 22 * s, 26 * s);
        fill_outlined(cr, paper, 1.0 * s);
        disc(cr, cx - 11 * s, cy - 13 * s, 3.5 * s, paper);
        disc(cr, cx + 11 * s, cy + 13 * s, 3.5 * s, paper);
        set_rgb(cr, 0.35, 0.28, 0.2, 0.8);
        cairo_set_line_width(cr, 1 * s);
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, cx - 7 * s, cy - 7 * s + 5 * k * s);
            cairo_line_to(cr, cx + 7 * s, cy - 7 * s + 5 * k * s);
        }
        cairo_stroke(cr);
        break;
    }
    case 25: {  // a scroll of mending: a rolled sheet sealed with a green cross
        const double paper[3] = {0.95, 0.91, 0.78};
        const double seal[3] = {0.20, 0.62, 0.30};
        cairo_rectangle(cr, cx - 14 * s, cy - 8 * s, 28 * s, 16 * s);
        fill_outlined(cr, paper, 1.0 * s);
        disc(cr, cx - 14 * s, cy, 8 * s, paper);
        disc(cr, cx + 14 * s, cy, 8 * s, paper);
        stroke_line(cr, cx - 5 * s, cy, cx + 5 * s, cy, 3 * s, seal);
        stroke_line(cr, cx, cy - 5 * s, cx, cy + 5 * s, 3 * s, seal);
        break;
    }
    case 26:  // iron bars: three grey ingots in a stack
        for (int k = 0; k < 3; ++k) {
            // The first two ingots lie side by side at x = cx - 15s and cx + s, and the third sits
            // on top at cx - 7s, 12s higher.
            const double bx = cx - 15 * s + (k == 2 ? 8 * s : k * 16 * s), by = cy + (k == 2 ? -8 * s : 4 * s);
            cairo_rectangle(cr, bx, by, 14 * s, 9 * s);
            fill_outlined(cr, iron_colour, 1.0 * s);
        }
        break;
    case 38: {  // a brass key
        const double brass[3] = {0.85, 0.68, 0.25};
        cairo_set_line_width(cr, 4 * s);
        set_rgb(cr, brass[0], brass[1], brass[2]);
        cairo_arc(cr, cx - 9 * s, cy, 7 * s, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 2 * s, cy);
        cairo_line_to(cr, cx + 16 * s, cy);
        cairo_move_to(cr, cx + 10 * s, cy);
        cairo_line_to(cr, cx + 10 * s, cy + 7 * s);
        cairo_move_to(cr, cx + 15 * s, cy);
        cairo_line_to(cr, cx + 15 * s, cy + 6 * s);
        cairo_stroke(cr);
        break;
    }
    case 39:  // lockpicks: three thin bent wires on a ring
        set_rgb(cr, steel[0], steel[1], steel[2]);
        cairo_set_line_width(cr, 2 * s);
        // All three wires start at the same point and are stroked together after the loop; the
        // ring is a separate circle at their common end.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, cx - 12 * s, cy + 10 * s);
            cairo_line_to(cr, cx + (6 + 6 * k) * s, cy - 12 * s);
            cairo_line_to(cr, cx + (9 + 6 * k) * s, cy - 15 * s);
        }
        cairo_stroke(cr);
        cairo_arc(cr, cx - 12 * s, cy + 12 * s, 4 * s, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    // Any icon not listed above, including every icon index item_pictures does not name, gets this
    // bundle.
    default: {  // a plain bundle
        const double cloth[3] = {0.60, 0.55, 0.45};
        disc(cr, cx, cy + 2 * s, 13 * s, cloth);
        stroke_line(cr, cx - 4 * s, cy - 12 * s, cx + 4 * s, cy - 12 * s, 2 * s, leather);
        break;
    }
    }
    cairo_restore(cr);
}

bool write_item_icon_manifest(const std::string& path, const AuthorIcons& own)
{
    // Lines are kept by icon so the manifest comes out sorted by icon, and an icon drawn for two
    // items gets one line per item.
    std::map<int, std::string> lines;
    for (const ItemPicture& p : item_pictures)
        for (const char* item : p.items)
            if (item != nullptr)
                lines[p.icon] += std::to_string(p.icon) + "\tdrawn\t" + item + "\n";
    // An icon for which the author supplied a file replaces its drawn lines with a single file
    // line.
    for (const auto& [icon, file] : own.files())
        lines[icon] = std::to_string(icon) + "\tfile\t" + file + "\n";
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [icon, text] : lines)
        out << text;
    // Success is only the stream's state after writing, which also reports a file that could not
    // be opened.
    return static_cast<bool>(out);
}

namespace {

// The colour of each class's skill medallions.
const double class_colours[4][3] = {{0.70, 0.20, 0.16}, {0.18, 0.45, 0.25}, {0.50, 0.42, 0.18}, {0.38, 0.22, 0.62}};
// The one backing colour shared by every ability medallion.
const double ability_colour[3] = {0.16, 0.26, 0.48};

void cell_backing(cairo_t* cr, double x, double y, const double c[3])
{
    // The backing is inset by 1 and its gold rim by 1.5, so the 1.5-wide stroke stays inside the
    // cell. The gradient runs from 1.2 times the colour at the top to 0.45 times at the bottom.
    rounded_rect(cr, x + 1, y + 1, portrait_cells::size - 2, portrait_cells::size - 2, 6);
    const double top[3] = {c[0] * 1.2, c[1] * 1.2, c[2] * 1.2};
    const double bottom[3] = {c[0] * 0.45, c[1] * 0.45, c[2] * 0.45};
    fill_vertical_gradient(cr, y, y + portrait_cells::size, top, bottom);
    rounded_rect(cr, x + 1.5, y + 1.5, portrait_cells::size - 3, portrait_cells::size - 3, 6);
    set_rgb(cr, 0.86, 0.70, 0.36);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A star of `points` points, turned by `turn`, in the cell's middle.
void star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn)
{
    for (int k = 0; k < 2 * points; ++k) {
        // Vertices alternate between the outer and inner radius, 180/points degrees apart,
        // starting straight up; with 5 points they are 36 degrees apart.
        const double a = turn + M_PI * k / points - M_PI / 2;
        const double r = k % 2 == 0 ? outer : inner;
        if (k == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Skill k of a class: the class's medallion with a star of 3 to 7 points and
// one to three rings, so that no two skills of a class look alike.
void skill_icon(cairo_t* cr, double x, double y, int cls, int k)
{
    cell_backing(cr, x, y, class_colours[cls]);
    const double cx = x + 23, cy = y + 23;
    // With k from 0 to 12, the star has 3 + k % 5 points and there are k / 5 + 1 rings. For
    // example, k = 0, 5 and 10 all have three points but one, two and three rings. The turn of 0.4
    // radians per skill also rotates each star.
    star(cr, cx, cy, 3 + k % 5, 15, 6, k * 0.4);
    set_rgb(cr, 1.0, 0.92, 0.70);
    cairo_fill(cr);
    set_rgb(cr, 1.0, 0.92, 0.70, 0.7);
    cairo_set_line_width(cr, 1.2);
    // The extra rings lie 1.8 further out each, starting just outside the star's outer radius of
    // 15.
    for (int r = 0; r <= k / 5; ++r) {
        cairo_arc(cr, cx, cy, 17.5 + 1.8 * r, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
}

// The ability icons by the cell they take.
void ability_icon(cairo_t* cr, double x, double y, int cell)
{
    cell_backing(cr, x, y, ability_colour);
    const double cx = x + 23, cy = y + 23;
    const double light[3] = {0.95, 0.90, 0.75};
    // The cases are icon indices of the sheet, passed as `cell` by draw_portrait_sheet_cells; any
    // index without a case draws a plain star.
    switch (cell) {
    case 0:  // basic melee
        blade(cr, cx, cy, 0.9, 4);
        break;
    case 1:  // basic missile
        // Reuses the short bow item icon drawn at 46 pixels, so its scale is 46/48.
        draw_item_picture(cr, x, y, 46, 46, 6);
        break;
    case 2:  // special strike: two chevrons
        for (int k = 0; k < 2; ++k) {
            // Two open chevrons 10 apart, stroked together after the loop.
            cairo_move_to(cr, cx - 12 + 10 * k, cy - 12);
            cairo_line_to(cr, cx + 10 * k, cy);
            cairo_line_to(cr, cx - 12 + 10 * k, cy + 12);
        }
        solid(cr, light);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    case 3:  // bolt
        cairo_move_to(cr, cx + 4, cy - 17);
        cairo_line_to(cr, cx - 8, cy + 2);
        cairo_line_to(cr, cx, cy + 2);
        cairo_line_to(cr, cx - 4, cy + 17);
        cairo_line_to(cr, cx + 9, cy - 4);
        cairo_line_to(cr, cx + 1, cy - 4);
        cairo_close_path(cr);
        set_rgb(cr, 1.0, 0.85, 0.3);
        cairo_fill(cr);
        break;
    case 4: {  // any target: an eye
        cairo_move_to(cr, cx - 16, cy);
        cairo_curve_to(cr, cx - 6, cy - 12, cx + 6, cy - 12, cx + 16, cy);
        cairo_curve_to(cr, cx + 6, cy + 12, cx - 6, cy + 12, cx - 16, cy);
        solid(cr, light);
        cairo_fill(cr);
        const double purple[3] = {0.5, 0.2, 0.6};
        disc(cr, cx, cy, 5, purple);
        break;
    }
    case 5:  // burst: rays
        solid(cr, light);
        cairo_set_line_width(cr, 2.5);
        for (int k = 0; k < 8; ++k) {
            const double a = M_PI * k / 4;
            cairo_move_to(cr, cx + 6 * std::cos(a), cy + 6 * std::sin(a));
            cairo_line_to(cr, cx + 17 * std::cos(a), cy + 17 * std::sin(a));
        }
        cairo_stroke(cr);
        {
            const double fire[3] = {1.0, 0.5, 0.1};
            disc(cr, cx, cy, 6, fire);
        }
        break;
    case 17: {  // shot: a drawn bow with an arrow on its string, aimed up to the right
        const double string_colour[3] = {0.92, 0.92, 0.85};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        solid(cr, wood, 0.5);
        cairo_set_line_width(cr, 5);
        // The bow arc is centred down and to the left and runs from -0.62 pi to 0.12 pi, bowing up
        // and right. It is stroked twice for an outline.
        cairo_arc(cr, cx - 10, cy + 10, 20, -M_PI * 0.62, M_PI * 0.12);
        cairo_stroke(cr);
        solid(cr, wood);
        cairo_set_line_width(cr, 3.5);
        cairo_arc(cr, cx - 10, cy + 10, 20, -M_PI * 0.62, M_PI * 0.12);
        cairo_stroke(cr);
        // The string drawn back to the arrow's nock.
        const double top_x = cx - 10 + 20 * std::cos(-M_PI * 0.62), top_y = cy + 10 + 20 * std::sin(-M_PI * 0.62);
        const double end_x = cx - 10 + 20 * std::cos(M_PI * 0.12), end_y = cy + 10 + 20 * std::sin(M_PI * 0.12);
        solid(cr, string_colour);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, top_x, top_y);
        // The string is pulled back to the arrow's nock at (cx - 15, cy + 15), where the shaft
        // begins.
        cairo_line_to(cr, cx - 15, cy + 15);
        cairo_line_to(cr, end_x, end_y);
        cairo_stroke(cr);
        // The arrow: shaft, head and feathers.
        stroke_line(cr, cx - 15, cy + 15, cx + 12, cy - 12, 2, wood);
        cairo_move_to(cr, cx + 18, cy - 18);
        cairo_line_to(cr, cx + 8, cy - 13);
        cairo_line_to(cr, cx + 13, cy - 8);
        cairo_close_path(cr);
        fill_outlined(cr, steel, 0.8);
        // Two feathers near the nock, each a V pointing the way the arrow flies.
        solid(cr, light);
        cairo_set_line_width(cr, 1.8);
        for (int k = 0; k < 2; ++k) {
            // Each feather moves 3.5 up and right along the shaft.
            const double px = cx - 12 + 3.5 * k, py = cy + 12 - 3.5 * k;
            cairo_move_to(cr, px - 5, py - 1);
            cairo_line_to(cr, px, py);
            cairo_line_to(cr, px + 1, py + 5);
        }
        cairo_stroke(cr);
        break;
    }
    case 15: {  // curse: a violet eye in a ring, its rays bent inward
        const double violet[3] = {0.70, 0.35, 0.95};
        solid(cr, violet);
        cairo_set_line_width(cr, 2.5);
        cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            // Four short spokes on the diagonals run from the ring inward to radius 8.
            const double a = M_PI / 4 + M_PI * k / 2;
            cairo_move_to(cr, cx + 15 * std::cos(a), cy + 15 * std::sin(a));
            cairo_line_to(cr, cx + 8 * std::cos(a), cy + 8 * std::sin(a));
        }
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 9, cy);
        cairo_curve_to(cr, cx - 3, cy - 7, cx + 3, cy - 7, cx + 9, cy);
        cairo_curve_to(cr, cx + 3, cy + 7, cx - 3, cy + 7, cx - 9, cy);
        solid(cr, light);
        cairo_fill(cr);
        disc(cr, cx, cy, 3, violet);
        break;
    }
    case 10:  // heal: a cross
        cairo_rectangle(cr, cx - 4, cy - 14, 8, 28);
        cairo_rectangle(cr, cx - 14, cy - 4, 28, 8);
        set_rgb(cr, 0.35, 0.95, 0.45);
        cairo_fill(cr);
        break;
    case 11:  // blessing: a halo over a point of light
        cairo_save(cr);
        // The halo is a circle squashed to 0.4 of its height. The path is built under the
        // transform, but it is stroked after the restore, so the line width is not squashed with
        // it.
        cairo_translate(cr, cx, cy - 9);
        cairo_scale(cr, 1, 0.4);
        cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
        cairo_restore(cr);
        set_rgb(cr, 1.0, 0.9, 0.4);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        disc(cr, cx, cy + 6, 8, gold_colour);
        break;
    case 12: {  // summon: a paw
        const double fur[3] = {0.85, 0.75, 0.6};
        disc(cr, cx, cy + 6, 9, fur);
        for (int k = 0; k < 4; ++k)
            disc(cr, cx - 12 + 8 * k, cy - 8 + (k == 1 || k == 2 ? -4 : 0), 3.5, fur);
        break;
    }
    case 13:  // cure: a drop
        cairo_move_to(cr, cx, cy - 16);
        // The tip is at the top and the round bottom at cy + 14, built from two mirrored curves.
        cairo_curve_to(cr, cx + 4, cy - 6, cx + 12, cy + 2, cx, cy + 14);
        cairo_curve_to(cr, cx - 12, cy + 2, cx - 4, cy - 6, cx, cy - 16);
        set_rgb(cr, 0.4, 0.8, 1.0);
        cairo_fill(cr);
        break;
    default:  // any other: a star
        star(cr, cx, cy, 5, 15, 6, 0);
        solid(cr, light);
        cairo_fill(cr);
        break;
    }
}

void button_face(cairo_t* cr, double x, double y, double w, double h, bool pressed)
{
    // Same insets as cell_backing; a pressed face swaps the gradient so the light end is at the
    // bottom.
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, 5);
    const double light[3] = {0.62, 0.50, 0.30};
    const double dark[3] = {0.30, 0.22, 0.12};
    fill_vertical_gradient(cr, y, y + h, pressed ? dark : light, pressed ? light : dark);
    rounded_rect(cr, x + 1.5, y + 1.5, w - 3, h - 3, 5);
    set_rgb(cr, 0.86, 0.70, 0.36);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

void draw_portrait_sheet_cells(cairo_t* cr)
{
    using namespace portrait_cells;
    // Each of the four classes has 13 skills; skill_icons maps class and skill to the sheet index
    // whose position icon_left and icon_top give.
    for (int cls = 0; cls < 4; ++cls)
        for (int k = 0; k < 13; ++k) {
            const int n = skill_icons[cls][k];
            skill_icon(cr, icon_left(n), icon_top(n), cls, k);
        }
    for (int kind = 0; kind <= ability_kind_count; ++kind) {
        const int n = ability_kind_icon(kind);
        ability_icon(cr, icon_left(n), icon_top(n), n);
    }
    // These two abilities are drawn in their own cells after the abilities by kind.
    for (const int n : {curse_ability_icon, shot_ability_icon})
        ability_icon(cr, icon_left(n), icon_top(n), n);
    button_face(cr, icon_left(cancel_icon), icon_top(cancel_icon), size, size, false);
    button_face(cr, icon_left(ok_icon), icon_top(ok_icon), size, size, false);
    // The wide piece and the square badge use the wide piece's height; only the badge is drawn
    // pressed.
    button_face(cr, wide_piece_left, button_face_top, wide_piece_width, wide_piece_height, false);
    button_face(cr, wide_piece_left, badge_top, wide_piece_height, wide_piece_height, true);
}
