/*
 * Draws the game's built-in title, window, story, portrait and travel pictures with cairo and
 * writes each as G<n>.png into a folder, n being the picture's number. Each writer builds a
 * Canvas, paints on its cairo context and passes it to save. write_campaign_pictures calls the
 * writers in a fixed order and stops at the first one that fails, leaving files written before it
 * in place. Scattered details such as stars, mist, clouds and map blotches come from a Speckle
 * seeded with the picture's number.
 */
#include "campaign_pictures.h"

#include <cmath>
#include <functional>

#include "canvas.h"

namespace {

// The gold shared by labels, outlines and frames across these pictures.
const double gold[3] = {0.86, 0.70, 0.36};

// Writes the canvas as G<n>.png in the folder, e.g. folder/G145.png, and returns whether write_png
// succeeded.
bool save(const Canvas& canvas, const std::string& folder, int n)
{
    return canvas.write_png(folder + "/G" + std::to_string(n) + ".png", false);
}

// Centres the text on (cx, cy) from its measured extents: subtracting the bearings puts the ink
// box, not the pen origin, on the point. A 70% black copy drawn 2 pixels down and right goes
// first, as a shadow under the coloured text.
void label(cairo_t* cr, const char* text, double cx, double cy, double size, const double colour[3], bool bold)
{
    cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    const double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, x + 2, y + 2);
    set_rgb(cr, 0, 0, 0, 0.7);
    cairo_show_text(cr, text);
    cairo_move_to(cr, x, y);
    set_rgb(cr, colour[0], colour[1], colour[2]);
    cairo_show_text(cr, text);
}

// A ridge line of hills across the width, filled down to the bottom.
void ridge(cairo_t* cr, double width, double base, double height, double wave, double phase, const double c[3])
{
    // The path starts 400 pixels below the base, so the closed shape covers everything under the
    // crest; the factors 0.5 + 0.3 sin + 0.2 sin stay within 0..1, so the crest lies between base
    // - height and base.
    cairo_move_to(cr, 0, base + 400);
    for (double x = 0; x <= width; x += 8)
        cairo_line_to(cr, x,
                      base - height * (0.5 + 0.3 * std::sin(x / wave + phase) + 0.2 * std::sin(x / (wave * 0.37))));
    cairo_line_to(cr, width, base + 400);
    cairo_close_path(cr);
    set_rgb(cr, c[0], c[1], c[2]);
    cairo_fill(cr);
}

// 145: the night sky behind the title.
bool title_sky(const std::string& folder)
{
    Canvas c(1280, 960);
    cairo_rectangle(c.cr, 0, 0, 1280, 960);
    const double top[3] = {0.05, 0.06, 0.16};
    const double bottom[3] = {0.42, 0.25, 0.30};
    fill_vertical_gradient(c.cr, 0, 700, top, bottom);
    Speckle s(145);
    for (int i = 0; i < 260; ++i) {
        const double x = s.next() * 1280, y = s.next() * 520, r = 0.6 + 1.4 * s.next();
        set_rgb(c.cr, 1, 0.97, 0.9, 0.3 + 0.6 * s.next());
        cairo_arc(c.cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(c.cr);
    }
    soft_ellipse(c.cr, 980, 170, 90, 90, 1, 0.95, 0.8, 0.9);
    return save(c, folder, 145);
}

// A ridge that repeats every `width` pixels: its two waves rise and fall a
// whole number of times across the width, so copies side by side meet
// without a seam.
void tiling_ridge(cairo_t* cr, double width, double base, double height, int cycles, int small_cycles, double phase,
                  const double c[3])
{
    // One sine turn per width: with width 1280 and cycles 3 the main wave repeats every 426.7
    // pixels, and because both waves make whole turns, x = 0 and x = width reach the same height.
    const double turn = 2 * M_PI / width;
    cairo_move_to(cr, 0, base + 400);
    for (double x = 0; x <= width; x += 8)
        cairo_line_to(cr, x,
                      base - height * (0.5 + 0.3 * std::sin(x * turn * cycles + phase) +
                                       0.2 * std::sin(x * turn * small_cycles)));
    cairo_line_to(cr, width, base + 400);
    cairo_close_path(cr);
    set_rgb(cr, c[0], c[1], c[2]);
    cairo_fill(cr);
}

// 146: far hills, drawn twice side by side as they drift: the picture tiles
// across its width.
bool title_hills(const std::string& folder)
{
    Canvas c(1280, 300);
    const double far[3] = {0.14, 0.13, 0.22};
    const double near[3] = {0.10, 0.11, 0.16};
    // The far ridge is drawn first, and the near one, lower on the picture and darker, is painted
    // over it.
    tiling_ridge(c.cr, 1280, 160, 150, 3, 8, 0, far);
    tiling_ridge(c.cr, 1280, 250, 110, 2, 5, 1, near);
    return save(c, folder, 146);
}

// 147: a band of mist.
bool title_mist(const std::string& folder)
{
    Canvas c(1280, 200);
    Speckle s(147);
    for (int i = 0; i < 18; ++i)
        soft_ellipse(c.cr, s.next() * 1280, 60 + s.next() * 80, 160 + 120 * s.next(), 30 + 20 * s.next(), 0.8,
                     0.8, 0.9, 0.35);
    return save(c, folder, 147);
}

// 148: the near ground with a castle on its hill.
bool title_ground(const std::string& folder)
{
    Canvas c(1280, 260);
    cairo_t* cr = c.cr;
    const double ground[3] = {0.05, 0.05, 0.07};
    ridge(cr, 1280, 150, 80, 160, 2, ground);
    set_rgb(cr, ground[0], ground[1], ground[2]);
    // The keep and its two towers are filled in the ground colour, so they read as one silhouette
    // with the hill.
    cairo_rectangle(cr, 150, 40, 120, 80);
    cairo_rectangle(cr, 140, 10, 30, 60);
    cairo_rectangle(cr, 250, 0, 30, 70);
    cairo_fill(cr);
    // Four lit windows 24 pixels apart, at x 170, 194, 218 and 242 across the keep's 150..270.
    for (int w = 0; w < 4; ++w) {
        set_rgb(cr, 1, 0.75, 0.35, 0.9);
        cairo_rectangle(cr, 170 + 24 * w, 70, 6, 10);
        cairo_fill(cr);
    }
    return save(c, folder, 148);
}

// 153: the game's name.
bool title_logo(const std::string& folder)
{
    Canvas c(800, 200);
    soft_ellipse(c.cr, 400, 100, 380, 80, 0, 0, 0, 0.45);
    label(c.cr, "Kelmor", 400, 95, 120, gold, true);
    return save(c, folder, 153);
}

// 158: the six title buttons at the rows the title screen cuts from.
bool title_buttons(const std::string& folder)
{
    Canvas c(320, 300);
    const char* names[6] = {"New Game", "Load Game", "Instructions", "Settings", "Medals", "Quit"};
    // Each button is filled from y + 1 for 36 pixels and labelled at y + 19, the middle of that
    // band, and at x 158, the middle of 9..307.
    const int tops[6] = {11, 57, 104, 154, 197, 247};
    for (int i = 0; i < 6; ++i) {
        const double y = tops[i];
        rounded_rect(c.cr, 9, y + 1, 298, 36, 10);
        const double top[3] = {0.38, 0.27, 0.16};
        const double bottom[3] = {0.16, 0.10, 0.06};
        fill_vertical_gradient(c.cr, y, y + 38, top, bottom);
        // The outline traces the filled shape, inset by half a pixel and one pixel smaller.
        rounded_rect(c.cr, 9.5, y + 1.5, 297, 35, 10);
        set_rgb(c.cr, gold[0], gold[1], gold[2]);
        cairo_set_line_width(c.cr, 2);
        cairo_stroke(c.cr);
        const double ink[3] = {0.98, 0.92, 0.78};
        label(c.cr, names[i], 158, y + 19, 20, ink, true);
    }
    return save(c, folder, 158);
}

// 198: the glow behind the hovered button.
bool title_glow(const std::string& folder)
{
    Canvas c(340, 62);
    soft_ellipse(c.cr, 170, 31, 170, 31, 1, 0.8, 0.4, 0.8);
    return save(c, folder, 198);
}

// 199..201: drifting clouds.
bool title_cloud(const std::string& folder, int n)
{
    Canvas c(360, 120);
    Speckle s(static_cast<uint32_t>(n));
    for (int i = 0; i < 7; ++i)
        soft_ellipse(c.cr, 60 + s.next() * 240, 50 + s.next() * 30, 60 + 40 * s.next(), 25 + 15 * s.next(), 0.55,
                     0.5, 0.6, 0.5);
    return save(c, folder, n);
}

// 140: the backdrop of the middle-sized windows.
bool mid_window(const std::string& folder)
{
    Canvas c(440, 467);
    cairo_rectangle(c.cr, 0, 0, 440, 467);
    const double top[3] = {0.27, 0.21, 0.15};
    const double bottom[3] = {0.13, 0.10, 0.07};
    fill_vertical_gradient(c.cr, 0, 467, top, bottom);
    cairo_rectangle(c.cr, 3, 3, 434, 461);
    set_rgb(c.cr, gold[0], gold[1], gold[2]);
    cairo_set_line_width(c.cr, 3);
    cairo_stroke(c.cr);
    return save(c, folder, 140);
}

// A story scene 1400 x 1000 written as two halves n and n + 1.
bool story_scene(const std::string& folder, int n, const double sky_top[3], const double sky_bottom[3],
                 const double land[3], bool fire)
{
    // The whole scene is painted once at full width and then cut, so the ridges and the fire run
    // unbroken across the two halves.
    Canvas scene(1400, 1000);
    cairo_t* cr = scene.cr;
    cairo_rectangle(cr, 0, 0, 1400, 1000);
    fill_vertical_gradient(cr, 0, 700, sky_top, sky_bottom);
    Speckle s(static_cast<uint32_t>(n));
    // Three ridges, each nearer one lower and lighter: bases 560, 680 and 800, heights 140, 110
    // and 80, colour factors 0.6, 0.8 and 1.0 of the land colour.
    for (int layer = 0; layer < 3; ++layer) {
        const double c[3] = {land[0] * (0.6 + 0.2 * layer), land[1] * (0.6 + 0.2 * layer),
                             land[2] * (0.6 + 0.2 * layer)};
        ridge(cr, 1400, 560 + 120 * layer, 140 - 30 * layer, 120 + 60 * s.next(), s.next() * 6, c);
    }
    if (fire) {
        soft_ellipse(cr, 700, 760, 180, 90, 1, 0.55, 0.15, 0.8);
        soft_ellipse(cr, 700, 740, 70, 60, 1, 0.9, 0.5, 0.9);
    }
    for (int half = 0; half < 2; ++half) {
        Canvas out(700, 1000);
        // Offsetting the source by -700 for the second half brings the scene's right half, x
        // 700..1399, onto the 700-wide canvas.
        cairo_set_source_surface(out.cr, scene.surface, -700.0 * half, 0);
        cairo_paint(out.cr);
        // Half 0 is written as picture n and half 1 as n + 1; a failed write returns before the
        // next half.
        if (!save(out, folder, n + half))
            return false;
    }
    return true;
}

bool story_pictures(const std::string& folder)
{
    const double dusk_top[3] = {0.10, 0.10, 0.22}, dusk_bottom[3] = {0.70, 0.40, 0.30};
    const double dawn_top[3] = {0.35, 0.50, 0.75}, dawn_bottom[3] = {0.95, 0.80, 0.55};
    const double grey_top[3] = {0.12, 0.12, 0.14}, grey_bottom[3] = {0.35, 0.32, 0.30};
    const double green[3] = {0.20, 0.35, 0.18}, brown[3] = {0.30, 0.22, 0.14}, ash[3] = {0.16, 0.15, 0.15};
    // Each scene takes two numbers, so these write 178 through 187; && stops at the first scene
    // that fails.
    return story_scene(folder, 178, grey_top, grey_bottom, ash, false) &&
           story_scene(folder, 180, dusk_top, dusk_bottom, brown, true) &&
           story_scene(folder, 182, dawn_top, dawn_bottom, green, false) &&
           story_scene(folder, 184, grey_top, dusk_bottom, ash, true) &&
           story_scene(folder, 186, dawn_top, dusk_bottom, green, true);
}

// 250..253: the four class portraits (184 x 274).
bool class_portrait(const std::string& folder, int cls)
{
    Canvas c(184, 274);
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, 184, 274);
    const double top[3] = {0.22, 0.20, 0.26};
    const double bottom[3] = {0.08, 0.07, 0.10};
    fill_vertical_gradient(cr, 0, 274, top, bottom);
    // cls picks the robe colour and is added to 250 for the picture number; the four calls below
    // pass 0..3.
    const double* r = class_robes[cls];
    // Body, head, and the class's mark: blade, hood, staff or orb.
    cairo_move_to(cr, 92, 100);
    cairo_curve_to(cr, 30, 120, 28, 250, 20, 274);
    cairo_line_to(cr, 164, 274);
    cairo_curve_to(cr, 156, 250, 154, 120, 92, 100);
    set_rgb(cr, r[0], r[1], r[2]);
    cairo_fill(cr);
    cairo_arc(cr, 92, 72, 32, 0, 2 * M_PI);
    set_rgb(cr, 0.85, 0.68, 0.55);
    cairo_fill(cr);
    draw_class_mark(cr, cls, class_mark_place{92, 72, 32, 150, 36, 140, 160, 60, 260});
    return save(c, folder, 250 + cls);
}

// 230: the travel sheet: location icons (4 per row of 73 x 74 cells) and the
// name plate at (588, 338)..(626, 620).
bool travel_sheet(const std::string& folder)
{
    Canvas c(640, 640);
    cairo_t* cr = c.cr;
    const double colours[9][3] = {{0.7, 0.6, 0.4}, {0.4, 0.6, 0.3}, {0.5, 0.5, 0.6}, {0.8, 0.5, 0.3}, {0.3, 0.5, 0.7},
                                  {0.6, 0.3, 0.3}, {0.5, 0.7, 0.5}, {0.7, 0.7, 0.3}, {0.4, 0.3, 0.5}};
    // Twelve icons in four columns and three rows: icon i sits at column i % 4, row i / 4, so icon
    // 5 starts at (73, 74). The nine colours repeat, giving icons 9..11 the colours of 0..2.
    for (int i = 0; i < 12; ++i) {
        const double x = 73 * (i % 4), y = 74 * (i / 4);
        const double* k = colours[i % 9];
        cairo_arc(cr, x + 36, y + 36, 30, 0, 2 * M_PI);
        set_rgb(cr, k[0], k[1], k[2]);
        cairo_fill_preserve(cr);
        set_rgb(cr, gold[0], gold[1], gold[2]);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 20, y + 46);
        cairo_line_to(cr, x + 36, y + 20);
        cairo_line_to(cr, x + 52, y + 46);
        cairo_close_path(cr);
        set_rgb(cr, 0.15, 0.12, 0.1);
        cairo_fill(cr);
    }
    // The plate is a 282 x 38 rounded rectangle from (338, 588), reaching (620, 626).
    rounded_rect(cr, 338, 588, 282, 38, 8);
    set_rgb(cr, 0.2, 0.15, 0.1, 0.9);
    cairo_fill_preserve(cr);
    set_rgb(cr, gold[0], gold[1], gold[2]);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return save(c, folder, 230);
}

// 231..233: the maps of the three travel regions (1020 x 760).
bool travel_region(const std::string& folder, int region)
{
    Canvas c(1020, 760);
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, 1020, 760);
    const double top[3] = {0.80, 0.72, 0.55};
    const double bottom[3] = {0.65, 0.55, 0.40};
    fill_vertical_gradient(cr, 0, 760, top, bottom);
    // Seeded with the picture number 231 + region; region also raises the blotches' red and shifts
    // the river's phase.
    Speckle s(static_cast<uint32_t>(231 + region));
    for (int i = 0; i < 40; ++i)
        soft_ellipse(cr, s.next() * 1020, s.next() * 760, 40 + 60 * s.next(), 20 + 40 * s.next(),
                     0.35 + 0.1 * region, 0.45, 0.25, 0.35);
    // The river is a sine about y 380 that swings 60 pixels either way, sampled every 20 pixels
    // across the width.
    cairo_move_to(cr, 0, 380);
    for (int x = 0; x <= 1020; x += 20)
        cairo_line_to(cr, x, 380 + 60 * std::sin(x / 140.0 + region));
    set_rgb(cr, 0.25, 0.4, 0.65, 0.8);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The frame runs out to the picture's edge, over the river's ends.
    cairo_rectangle(cr, 4, 4, 1012, 752);
    set_rgb(cr, 0.35, 0.25, 0.15);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    return save(c, folder, 231 + region);
}

} // namespace

bool write_campaign_pictures(const std::string& core_folder)
{
    // Each writer returns whether its pictures were written; the list sets the order in which they
    // are made.
    const std::function<bool()> writers[] = {
        [&] { return title_sky(core_folder); },
        [&] { return title_hills(core_folder); },
        [&] { return title_mist(core_folder); },
        [&] { return title_ground(core_folder); },
        [&] { return title_logo(core_folder); },
        [&] { return title_buttons(core_folder); },
        [&] { return title_glow(core_folder); },
        [&] { return title_cloud(core_folder, 199); },
        [&] { return title_cloud(core_folder, 200); },
        [&] { return title_cloud(core_folder, 201); },
        [&] { return mid_window(core_folder); },
        [&] { return story_pictures(core_folder); },
        [&] { return class_portrait(core_folder, 0); },
        [&] { return class_portrait(core_folder, 1); },
        [&] { return class_portrait(core_folder, 2); },
        [&] { return class_portrait(core_folder, 3); },
        [&] { return travel_sheet(core_folder); },
        [&] { return travel_region(core_folder, 0); },
        [&] { return travel_region(core_folder, 1); },
        [&] { return travel_region(core_folder, 2); },
    };
    // Stops at the first failure and returns false; pictures written before it stay in the folder.
    for (const auto& write : writers)
        if (!write())
            return false;
    return true;
}
