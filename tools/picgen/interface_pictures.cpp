/*
 * Renders the game's interface pictures (sheets 128, 132 to 137, 300 and 301) with cairo and saves
 * each one to the given folder as G<n>.png. write_interface_pictures is the only function here
 * outside the anonymous namespace. It runs a fixed list of picture writers in order and stops at
 * the first one that fails. Each writer builds its own Canvas and draws on it with shared helpers:
 * bevelled frame pieces, soft radial glows, floor diamonds and the 8 x 8 effect grid. The
 * file-scope stone and gold colours tie the frame pieces and the scroll thumb on picture 133 to
 * one palette.
 */
#include "interface_pictures.h"

#include <cmath>
#include <functional>

#include "canvas.h"
#include "icon_pictures.h"
#include "ui/portrait_cells.h"

namespace {

// Stone tones used as the middle and far gradient stops of stone_piece; gold is reused for its
// inlay and for the scroll thumb on picture 133.
const double stone_light[3] = {0.42, 0.38, 0.33};
const double stone_dark[3] = {0.20, 0.17, 0.15};
const double gold[3] = {0.86, 0.70, 0.36};

// A bevelled stone block filling (x, y, w, h), used for frame pieces.
void stone_piece(cairo_t* cr, double x, double y, double w, double h, bool vertical)
{
    cairo_rectangle(cr, x, y, w, h);
    // The gradient runs across the piece's short side: left to right over w for a vertical piece,
    // top to bottom over h for a horizontal one, so the lit edge is always along the piece's
    // length.
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                  : cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.48, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 0.45, stone_light[0], stone_light[1], stone_light[2]);
    cairo_pattern_add_color_stop_rgb(p, 1, stone_dark[0], stone_dark[1], stone_dark[2]);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Destroying the pattern here is fine because cairo_set_source keeps its own reference for as
    // long as it stays the source.
    cairo_pattern_destroy(p);
    // A thin gold inlay along the piece.
    set_rgb(cr, gold[0], gold[1], gold[2], 0.8);
    cairo_set_line_width(cr, 1.0);
    if (vertical) {
        // The half-pixel offset puts the 1-pixel line on a pixel centre so it stays one crisp
        // column. For x 288 and w 18 the line sits at 297.5 and covers column 297 only.
        cairo_move_to(cr, x + w / 2 + 0.5, y);
        cairo_line_to(cr, x + w / 2 + 0.5, y + h);
    } else {
        cairo_move_to(cr, x, y + h / 2 + 0.5);
        cairo_line_to(cr, x + w, y + h / 2 + 0.5);
    }
    cairo_stroke(cr);
}

// A gold square lit from the upper left. The inner circle sits at 0.35 of the size and the outer
// one at the centre with radius 0.75 of the size. Every corner of the square is 0.707 of the size
// from the centre, so the whole square lies inside the gradient's end circle.
void corner_piece(cairo_t* cr, double x, double y, double size)
{
    cairo_rectangle(cr, x, y, size, size);
    cairo_pattern_t* p = cairo_pattern_create_radial(x + size * 0.35, y + size * 0.35, 1, x + size / 2, y + size / 2,
                                                     size * 0.75);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.82, 0.48);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.32, 0.14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    set_rgb(cr, 0.25, 0.16, 0.06);
    cairo_set_line_width(cr, 1);
    // The outline is inset by half a pixel to a size - 1 square so the 1-pixel stroke stays inside
    // the cell.
    cairo_rectangle(cr, x + 0.5, y + 0.5, size - 1, size - 1);
    cairo_stroke(cr);
}

// A framed panel block: corners at the four given points, edges and centre
// between them (see the panel drawer's layout on picture 133).
void panel_block(cairo_t* cr, int corner, int tlx, int tly, int brx, int bry, int hedge_x, int hedge_top_y,
                 int hedge_bottom_y, bool opaque_centre)
{
    // The four corner arguments are the top-left points of the corner cells, so brx and bry name
    // where the right and bottom corners start, not the block's outer edge.
    corner_piece(cr, tlx, tly, corner);
    corner_piece(cr, tlx, bry, corner);
    corner_piece(cr, brx, tly, corner);
    corner_piece(cr, brx, bry, corner);
    // The horizontal edges are always 79 wide and are placed at hedge_x, independent of the
    // corners. The vertical edges run from just below the top corner down to bry. For corner 18,
    // tly 256 and bry 353 they are 79 tall from y 274.
    stone_piece(cr, hedge_x, hedge_top_y, 79, corner, false);
    stone_piece(cr, hedge_x, hedge_bottom_y, 79, corner, false);
    stone_piece(cr, tlx, tly + corner, corner, bry - tly - corner, true);
    stone_piece(cr, brx, tly + corner, corner, bry - tly - corner, true);
    if (opaque_centre) {
        // The centre fills the gap between the corners. In style 1 that is (306, 274), 57 x 79,
        // with the rectangle as the path handed to fill_vertical_gradient.
        cairo_rectangle(cr, tlx + corner, tly + corner, brx - tlx - corner, bry - tly - corner);
        const double top[3] = {0.16, 0.13, 0.11};
        const double bottom[3] = {0.08, 0.06, 0.05};
        fill_vertical_gradient(cr, tly + corner, bry, top, bottom);
    }
}

void soft_blob(cairo_t* cr, double cx, double cy, double radius, const double colour[3], double alpha)
{
    // The gradient goes from a near-white core at full alpha, to the colour at 35% of the radius
    // with 80% alpha, to fully transparent at the rim. Filling only the disc keeps anything beyond
    // the radius untouched.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, colour[0], colour[1], colour[2], alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, colour[0], colour[1], colour[2], 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// 256 x 256 of 32 x 32 effect cells: glows, sparks, rings and stars in
// eight colours, one colour per row.
void effect_sheet(cairo_t* cr, int variant)
{
    // One colour triple per row of the grid; variant rotates which row gets which colour.
    const double colours[8][3] = {{1.0, 0.55, 0.15}, {0.3, 0.6, 1.0}, {0.4, 1.0, 0.4}, {1.0, 0.3, 0.3},
                                  {0.85, 0.4, 1.0},  {1.0, 0.9, 0.3}, {0.6, 0.9, 0.9}, {0.8, 0.8, 0.8}};
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Cell centres sit 16 pixels into each 32-pixel cell. The growing radius 6 + col
            // reaches 13 at column 7, which still fits inside the cell's half-width of 16.
            const double cx = col * 32 + 16, cy = row * 32 + 16;
            // Cell 9 of picture 300 is the spark thrown over a new hint box
            // and the Peace button: a small warm twinkle inside the 13-pixel
            // square a particle shows, faint enough for dozens at once.
            if (variant == 1 && row == 1 && col == 1) {
                const double warm[3] = {1.0, 0.92, 0.7};
                soft_blob(cr, cx, cy, 4, warm, 0.55);
                set_rgb(cr, warm[0], warm[1], warm[2], 0.5);
                cairo_set_line_width(cr, 1);
                cairo_move_to(cr, cx - 5, cy);
                cairo_line_to(cr, cx + 5, cy);
                cairo_move_to(cr, cx, cy - 5);
                cairo_line_to(cr, cx, cy + 5);
                cairo_stroke(cr);
                continue;
            }
            // variant shifts both the shape and the colour, so the sheets differ. With variant 1,
            // row 0 column 3 gives shape (3 + 1) % 4 = 0, a glow, in colours[1], the blue.
            const int shape = (col + variant) % 4;
            const double* c = colours[(row + variant) % 8];
            if (shape == 0) {
                soft_blob(cr, cx, cy, 6 + col, c, 1.0);
            } else if (shape == 1) {
                set_rgb(cr, c[0], c[1], c[2], 0.9);
                cairo_set_line_width(cr, 2);
                cairo_arc(cr, cx, cy, 6 + col, 0, 2 * M_PI);
                cairo_stroke(cr);
            } else if (shape == 2) {
                set_rgb(cr, c[0], c[1], c[2], 0.95);
                // A five-pointed star: outer points at radius 13 alternate with inner points at
                // radius 5 offset by a tenth of a turn, starting straight up at -pi/2.
                for (int k = 0; k < 5; ++k) {
                    const double a = k * 2 * M_PI / 5 - M_PI / 2;
                    const double b = a + M_PI / 5;
                    if (k == 0)
                        cairo_move_to(cr, cx + 13 * std::cos(a), cy + 13 * std::sin(a));
                    else
                        cairo_line_to(cr, cx + 13 * std::cos(a), cy + 13 * std::sin(a));
                    cairo_line_to(cr, cx + 5 * std::cos(b), cy + 5 * std::sin(b));
                }
                cairo_close_path(cr);
                cairo_fill(cr);
            } else {
                soft_blob(cr, cx, cy, 14, c, 0.7);
                soft_blob(cr, cx, cy, 4, c, 1.0);
            }
        }
    }
}

// Names the file folder/G<n>.png, for example G132.png. The write_png flag is true only for
// picture numbers 135 and 290.
bool save(const Canvas& canvas, const std::string& folder, int n)
{
    return canvas.write_png(folder + "/G" + std::to_string(n) + ".png", n == 135 || n == 290);
}

// 132: the icon sheet of the modal screens (skill and ability icons, the
// button faces) on parchment.
bool picture_132(const std::string& folder)
{
    // The height comes from the portrait_cells layout so the badge pieces drawn below the icon
    // grid fit, with 4 spare rows.
    Canvas c(512, portrait_cells::badge_top + portrait_cells::wide_piece_height + 4);
    cairo_t* cr = c.cr;
    // The parchment covers only the grid area, pitch * per_row + 1 pixels tall; the area below it
    // is left for the cells drawn later.
    const double grid_bottom = portrait_cells::pitch * portrait_cells::per_row + 1;
    cairo_rectangle(cr, 0, 0, 512, grid_bottom);
    const double top[3] = {0.83, 0.74, 0.56};
    const double bottom[3] = {0.68, 0.57, 0.40};
    fill_vertical_gradient(cr, 0, grid_bottom, top, bottom);
    Speckle s(132);
    // Each of the 1500 dots takes four values from the Speckle: alpha, x, y and radius.
    for (int i = 0; i < 1500; ++i) {
        set_rgb(cr, 0.45, 0.35, 0.2, 0.08 + 0.1 * s.next());
        cairo_arc(cr, s.next() * 512, s.next() * grid_bottom, 0.5 + 2 * s.next(), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The cells are drawn last so they sit on top of the parchment and its speckles.
    draw_portrait_sheet_cells(cr);
    return save(c, folder, 132);
}

// 136: ten 36 x 36 pointer cells at columns 37k + 1.
bool picture_136(const std::string& folder)
{
    // Ten cells at 37k + 1 put the last one at x 334, ending at 370, so the canvas is 371 wide.
    Canvas c(371, 38);
    cairo_t* cr = c.cr;
    for (int k = 0; k < 10; ++k) {
        const double x = 37 * k + 1, y = 1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_move_to(cr, 1, 1);
        // k % 3 cycles the shapes: arrows at k 0, 3, 6 and 9; swords at 1, 4 and 7; circles at 2,
        // 5 and 8.
        if (k % 3 == 0) {  // arrow
            cairo_line_to(cr, 1, 26);
            cairo_line_to(cr, 8, 19);
            cairo_line_to(cr, 13, 30);
            cairo_line_to(cr, 17, 28);
            cairo_line_to(cr, 12, 17);
            cairo_line_to(cr, 21, 17);
        } else if (k % 3 == 1) {  // sword
            cairo_line_to(cr, 6, 2);
            cairo_line_to(cr, 26, 22);
            cairo_line_to(cr, 30, 19);
            cairo_line_to(cr, 32, 21);
            cairo_line_to(cr, 21, 32);
            cairo_line_to(cr, 19, 30);
            cairo_line_to(cr, 22, 26);
            cairo_line_to(cr, 2, 6);
        } else {  // hand-like circle target
            // Clearing the path drops the move_to(1, 1), so the circle does not begin with a stray
            // line from the cell corner.
            cairo_new_path(cr);
            cairo_arc(cr, 17, 17, 12, 0, 2 * M_PI);
        }
        cairo_close_path(cr);
        const double light[3] = {0.98, 0.92, 0.70};
        // The dark end drifts with k, from (0.70, 0.50, 0.20) at k 0 to (0.25, 0.50, 0.65) at k 9,
        // so each pointer has its own tint.
        const double dark[3] = {0.70 - 0.05 * k, 0.50, 0.20 + 0.05 * k};
        // The outline is copied before the gradient fill and appended again, so the same shape is
        // still there to stroke after the fill.
        cairo_path_t* path = cairo_copy_path(cr);
        fill_vertical_gradient(cr, 0, 32, light, dark);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        set_rgb(cr, 0.1, 0.07, 0.03);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return save(c, folder, 136);
}

// Adds a diamond with its points at the middles of the box's edges; it only builds the path, and
// the caller fills, strokes or clips with it.
void floor_diamond(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_line_to(cr, x, y + h / 2);
    cairo_close_path(cr);
}

// 133: the main interface sheet.
bool picture_133(const std::string& folder)
{
    Canvas c(512, 512);
    cairo_t* cr = c.cr;
    // Scroll bars at x 179 (in use) and 194 (nothing to scroll).
    for (int bar = 0; bar < 2; ++bar) {
        // The second bar, 15 pixels right, uses the same layout at 55% brightness. Each bar has a
        // track from y 24 to 148 and 14-pixel end caps at y 1 and 148.
        const double x = 179 + 15 * bar;
        const double shade = bar == 0 ? 1.0 : 0.55;
        cairo_rectangle(cr, x, 24, 14, 124);
        set_rgb(cr, 0.18 * shade, 0.15 * shade, 0.12 * shade);
        cairo_fill(cr);
        for (int end = 0; end < 2; ++end) {
            const double y = end == 0 ? 1 : 148;
            cairo_rectangle(cr, x, y, 14, 14);
            set_rgb(cr, 0.55 * shade, 0.45 * shade, 0.3 * shade);
            cairo_fill(cr);
            set_rgb(cr, 0.95 * shade, 0.85 * shade, 0.55 * shade);
            if (end == 0) {
                cairo_move_to(cr, x + 7, y + 3);
                cairo_line_to(cr, x + 12, y + 11);
                cairo_line_to(cr, x + 2, y + 11);
            } else {
                cairo_move_to(cr, x + 7, y + 11);
                cairo_line_to(cr, x + 12, y + 3);
                cairo_line_to(cr, x + 2, y + 3);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    // The gold scroll thumb is drawn only on the in-use bar, just under its top cap.
    rounded_rect(cr, 179, 15, 14, 10, 3);
    set_rgb(cr, gold[0], gold[1], gold[2]);
    cairo_fill(cr);
    // Floor cursor squares: plain at (1, 142), marked at (60, 142).
    for (int k = 0; k < 2; ++k) {
        // The diamond starts 1 pixel in from the square's corner, at x 2 and 61, y 143. The marked
        // square gets double the fill alpha: 0.5 against 0.25.
        floor_diamond(cr, 1 + 59 * k + 1, 143, 56, 38);
        set_rgb(cr, 1.0, 0.95, 0.6, k == 0 ? 0.25 : 0.5);
        cairo_fill_preserve(cr);
        set_rgb(cr, 1.0, 0.9, 0.5, 0.95);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Health bars: frames at (1, 184) and hostile (1, 194), fills 5 lower.
    const double fills[2][3] = {{0.2, 0.85, 0.25}, {0.9, 0.2, 0.15}};
    for (int k = 0; k < 2; ++k) {
        const double y = 184 + 10 * k;
        cairo_rectangle(cr, 1, y, 29, 4);
        set_rgb(cr, 0.05, 0.05, 0.05);
        cairo_fill(cr);
        cairo_rectangle(cr, 1, y + 5, 29, 4);
        set_rgb(cr, fills[k][0], fills[k][1], fills[k][2]);
        cairo_fill(cr);
    }
    // Off-screen arrows, 42 x 32, eight directions, at (1 + 43k, 210).
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        // Each arrow is drawn around the centre of its 42 x 32 cell and turned by k eighths of a
        // turn. Because y grows downward, k 2 points down and k 6 points up.
        cairo_translate(cr, 1 + 43 * k + 21, 210 + 16);
        cairo_rotate(cr, k * M_PI / 4);
        cairo_move_to(cr, 14, 0);
        cairo_line_to(cr, -6, -12);
        cairo_line_to(cr, -2, 0);
        cairo_line_to(cr, -6, 12);
        cairo_close_path(cr);
        set_rgb(cr, 1.0, 0.85, 0.3, 0.95);
        cairo_fill_preserve(cr);
        set_rgb(cr, 0.3, 0.2, 0.05);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Panel style 1 (18-pixel pieces) and style 2 (12-pixel, open centre).
    panel_block(cr, 18, 288, 256, 363, 353, 200, 256, 353, true);
    cairo_rectangle(cr, 306, 274, 57, 79);
    const double centre_top[3] = {0.16, 0.13, 0.11};
    const double centre_bottom[3] = {0.08, 0.06, 0.05};
    fill_vertical_gradient(cr, 274, 353, centre_top, centre_bottom);
    panel_block(cr, 12, 400, 256, 491, 347, 412, 256, 347, false);
    // Cut-away pieces: whole cells 118 x 80 at top 428, left 1, 120, 239, 358.
    for (int k = 0; k < 4; ++k) {
        // Each cell is clipped to its diamond. Piece 3 (k 2) shades top to bottom, the others left
        // to right. Tracing the alpha stops: k 0 goes from 0.6 to 0, dark on the left; k 1 goes
        // from 0 to 0.6, dark on the right; k 2 is dark at the top; k 3 is 0.6 at both stops, so
        // it is even all over.
        const double x = 1 + 119 * k;
        cairo_save(cr);
        floor_diamond(cr, x, 428, 118, 80);
        cairo_clip(cr);
        cairo_rectangle(cr, x, 428, 118, 80);
        // Pieces 1 and 2 shade one side, piece 3 the back, piece 4 all over.
        cairo_pattern_t* p = k == 2 ? cairo_pattern_create_linear(0, 428, 0, 508)
                                    : cairo_pattern_create_linear(x, 0, x + 118, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, k != 1 ? 0.6 : 0.0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, k == 1 || k == 3 ? 0.6 : 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    return save(c, folder, 133);
}

bool picture_effects(const std::string& folder, int n, int variant)
{
    Canvas c(256, 256);
    effect_sheet(c.cr, variant);
    return save(c, folder, n);
}

// 301: effects, and the selection ring at (1, 165)..(48, 199).
bool picture_301(const std::string& folder)
{
    Canvas c(256, 256);
    cairo_t* cr = c.cr;
    // The sheet uses variant 2; the band at (0, 160), 64 x 48, is then cleared to full
    // transparency so the ring is drawn on an empty area.
    effect_sheet(cr, 2);
    cairo_rectangle(cr, 0, 160, 64, 48);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    // The operator goes back to OVER so the ring blends normally instead of clearing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_save(cr);
    // The ellipse is built under the scale and the transform is restored before stroking, so the
    // 2.5-pixel pen is not flattened. The ring spans x 3.5 to 45.5 and y about 167.3 to 196.7.
    cairo_translate(cr, 24.5, 182);
    cairo_scale(cr, 1.0, 0.7);
    cairo_arc(cr, 0, 0, 21, 0, 2 * M_PI);
    cairo_restore(cr);
    set_rgb(cr, 0.4, 1.0, 0.5, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return save(c, folder, 301);
}

// 128: darkness fringe pieces around (909, 909), loading and travel backdrop,
// roster pieces.
bool picture_128(const std::string& folder)
{
    Canvas c(1280, 1280);
    cairo_t* cr = c.cr;
    // A dusky landscape for the loading and travel screens.
    cairo_rectangle(cr, 0, 0, 800, 600);
    const double sky[3] = {0.16, 0.20, 0.35};
    const double dusk[3] = {0.75, 0.45, 0.30};
    fill_vertical_gradient(cr, 0, 420, sky, dusk);
    Speckle s(128);
    // Three hill bands, each lower, flatter-waved and lighter than the one before. Points every 20
    // pixels from 0 to 800 form a ridge, which is closed down to the bottom of the 800 x 600
    // backdrop.
    for (int layer = 0; layer < 3; ++layer) {
        cairo_move_to(cr, 0, 600);
        for (int x = 0; x <= 800; x += 20)
            cairo_line_to(cr, x, 330 + layer * 60 + 40 * std::sin(x / (90.0 + 30 * layer) + layer) + 20 * s.next());
        cairo_line_to(cr, 800, 600);
        cairo_close_path(cr);
        set_rgb(cr, 0.12 + 0.06 * layer, 0.16 + 0.08 * layer, 0.12 + 0.03 * layer);
        cairo_fill(cr);
    }
    // Roster portrait frames.
    for (int k = 0; k < 5; ++k) {
        rounded_rect(cr, 1 + 80 * k, 610, 76, 96, 6);
        const double top[3] = {0.35, 0.28, 0.2};
        const double bottom[3] = {0.12, 0.09, 0.07};
        fill_vertical_gradient(cr, 610, 706, top, bottom);
    }
    // Darkness fringes: the cell at (909, 909) and its eight neighbours,
    // each shading toward its own side.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Neighbouring cells sit 119 x 81 apart, one pixel more than a 118 x 80 diamond,
            // matching the cut-away cell spacing on picture 133.
            const double x = 909 + dx * 119, y = 909 + dy * 81;
            cairo_save(cr);
            floor_diamond(cr, x, y, 118, 80);
            cairo_clip(cr);
            // The gradient runs from the side facing the centre cell toward the cell's own side.
            // For dx 1, dy 0 it goes from x to x + 118 along the middle row, darkening to 0.9 on
            // the right; corner cells shade along a diagonal.
            cairo_pattern_t* p = cairo_pattern_create_linear(x + 59 - dx * 59, y + 40 - dy * 40, x + 59 + dx * 59,
                                                             y + 40 + dy * 40);
            // For the centre cell both gradient ends coincide, so a solid 0.85 black replaces it.
            if (dx == 0 && dy == 0) {
                cairo_pattern_destroy(p);
                p = cairo_pattern_create_rgba(0, 0, 0, 0.85);
            } else {
                cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
                cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.9);
            }
            cairo_rectangle(cr, x, y, 118, 80);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        }
    }
    return save(c, folder, 128);
}

// 135: the glow halo, black transparent.
bool picture_135(const std::string& folder)
{
    Canvas c(128, 128);
    const double warm[3] = {1.0, 0.8, 0.45};
    // A radius of 63 on a 128 canvas centred at 64 leaves a 1-pixel clear margin all round.
    soft_blob(c.cr, 64, 64, 63, warm, 0.9);
    return save(c, folder, 135);
}

// 137: a scene for the modal screens.
bool picture_137(const std::string& folder)
{
    Canvas c(512, 384);
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, 512, 384);
    const double top[3] = {0.10, 0.12, 0.22};
    const double bottom[3] = {0.30, 0.22, 0.28};
    fill_vertical_gradient(cr, 0, 384, top, bottom);
    const double moon[3] = {0.9, 0.9, 0.8};
    // The moon is a soft glow placed before the ridge, so the hills cover its lower part where
    // they overlap.
    soft_blob(cr, 380, 90, 60, moon, 0.9);
    cairo_move_to(cr, 0, 384);
    cairo_line_to(cr, 0, 260);
    cairo_line_to(cr, 120, 200);
    cairo_line_to(cr, 180, 240);
    cairo_line_to(cr, 300, 170);
    cairo_line_to(cr, 512, 280);
    cairo_line_to(cr, 512, 384);
    cairo_close_path(cr);
    set_rgb(cr, 0.08, 0.07, 0.1);
    cairo_fill(cr);
    return save(c, folder, 137);
}

} // namespace

bool write_interface_pictures(const std::string& core_folder)
{
    // Picture 134 uses effect variant 0 and picture 300 variant 1, the only variant that carries
    // the cell-9 spark. Picture 301 draws variant 2 itself.
    const std::function<bool()> writers[] = {
        [&] { return picture_132(core_folder); },
        [&] { return picture_133(core_folder); },
        [&] { return picture_effects(core_folder, 134, 0); },
        [&] { return picture_135(core_folder); },
        [&] { return picture_136(core_folder); },
        [&] { return picture_137(core_folder); },
        [&] { return picture_128(core_folder); },
        [&] { return picture_effects(core_folder, 300, 1); },
        [&] { return picture_301(core_folder); },
    };
    // Writing stops at the first failing picture, so later pictures are not written while files
    // already saved stay in the folder.
    for (const auto& write : writers)
        if (!write())
            return false;
    return true;
}
