#include "terrain_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas.h"

namespace {

constexpr int cell_w = 118, cell_h = 80;
constexpr double overfill = 0.02;

// Cairo's user space moved onto frame `frame`: the unit square of the map
// cell, x growing toward the cell's east (down-right on screen) and y toward
// its south (down-left), so (0, 0) is the diamond's top corner.
void enter_cell(cairo_t* cr, int frame)
{
    const double left = 1 + (frame % terrain_frames_per_row) * 119.0, top = 1 + (frame / terrain_frames_per_row) * 81.0;
    cairo_rectangle(cr, left, top, cell_w, cell_h);
    cairo_clip(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, cell_w / 2.0, cell_h / 2.0, -cell_w / 2.0, cell_h / 2.0, left + cell_w / 2.0, top);
    cairo_transform(cr, &m);
}

// Clips drawing to the cell's diamond (the unit square, a little over its
// edges): shapes reaching past it, such as the circle of a shore's corner,
// would otherwise fill the corners of the frame around the diamond.
void clip_to_cell(cairo_t* cr)
{
    cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill);
    cairo_clip(cr);
}

struct Palette {
    double base[3];
    double fleck[3];
};

// Ground with flecks: every frame of the 3 x 3 pattern has its own flecks,
// kept inside the cell so the pattern joins without seams.
void ground_frame(cairo_t* cr, int frame, const Palette& p, uint32_t seed)
{
    cairo_save(cr);
    enter_cell(cr, frame);
    // A little over the cell's edges, so neighbouring cells overlap by a
    // pixel and no seam shows between them.
    cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill);
    set_rgb(cr, p.base[0], p.base[1], p.base[2]);
    cairo_fill(cr);
    Speckle s(seed * 31 + static_cast<uint32_t>(frame));
    for (int i = 0; i < 70; ++i) {
        const double u = 0.04 + 0.92 * s.next(), v = 0.04 + 0.92 * s.next(), r = 0.008 + 0.018 * s.next();
        const double shade = 0.7 + 0.6 * s.next();
        set_rgb(cr, std::min(1.0, p.fleck[0] * shade), std::min(1.0, p.fleck[1] * shade),
                std::min(1.0, p.fleck[2] * shade), 0.8);
        cairo_arc(cr, u, v, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The part of the cell an edge code covers, as a path in the unit square:
// full (0), one side open (1, 3, 5, 7), one outer corner (2, 4, 6, 8), all
// but one inner corner (9..12), a lone pool (13, 14).
void edge_path(cairo_t* cr, int code)
{
    auto corner_arc = [&](double cx, double cy, double r) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_close_path(cr);
    };
    switch (code) {
    case 0: cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill); break;
    case 1: cairo_rectangle(cr, 0.3, -overfill, 0.7 + overfill, 1 + 2 * overfill); break;   // west open
    case 3: cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 0.7 + overfill); break;  // south open
    case 5: cairo_rectangle(cr, -overfill, -overfill, 0.7 + overfill, 1 + 2 * overfill); break;  // east open
    case 7: cairo_rectangle(cr, -overfill, 0.3, 1 + 2 * overfill, 0.7 + overfill); break;   // north open
    // The corners' shores meet the sides' shores (0.3 in from the land) at
    // the cell's edges.
    case 2: corner_arc(1, 0, 0.7); break;                 // north-east
    case 4: corner_arc(0, 0, 0.7); break;                 // north-west
    case 6: corner_arc(0, 1, 0.7); break;                 // south-west
    case 8: corner_arc(1, 1, 0.7); break;                 // south-east
    case 9: case 10: case 11: case 12: {
        static const double notch[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};  // SW, NW, NE, SE open
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill);
        corner_arc(notch[code - 9][0], notch[code - 9][1], 0.3);
        break;
    }
    default: corner_arc(0.5, 0.5, code == 13 ? 0.33 : 0.28); break;
    }
}

// Water or lava: the frame's code from its number (frames 0..8 the full
// piece, 9 on code - 8), a shaded body and a bright rim along its shore.
void edge_frame(cairo_t* cr, int frame, const double deep[3], const double shallow[3], const double rim[3])
{
    const int code = frame < 9 ? 0 : frame - 8;
    cairo_save(cr);
    enter_cell(cr, frame);
    clip_to_cell(cr);
    edge_path(cr, code);
    cairo_pattern_t* body = cairo_pattern_create_radial(0.5, 0.5, 0.05, 0.5, 0.5, 0.9);
    cairo_pattern_add_color_stop_rgb(body, 0, deep[0], deep[1], deep[2]);
    cairo_pattern_add_color_stop_rgb(body, 1, shallow[0], shallow[1], shallow[2]);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_path_t* shore = cairo_copy_path(cr);
    cairo_new_path(cr);
    if (code != 0) {
        // The rim along the shore only: the path's sides on the cell's own
        // edges are clipped away, so joined pieces show no seams.
        cairo_rectangle(cr, 0.015, 0.015, 0.97, 0.97);
        cairo_clip(cr);
        cairo_append_path(cr, shore);
        cairo_identity_matrix(cr);
        set_rgb(cr, rim[0], rim[1], rim[2], 0.85);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    cairo_path_destroy(shore);
    // A few glints, different in each frame of the pattern.
    Speckle s(static_cast<uint32_t>(frame) + 900);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(cr);
    cairo_save(cr);
    enter_cell(cr, frame);
    clip_to_cell(cr);
    edge_path(cr, code);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        const double u = 0.1 + 0.8 * s.next(), v = 0.1 + 0.8 * s.next();
        set_rgb(cr, rim[0], rim[1], rim[2], 0.5);
        cairo_rectangle(cr, u, v, 0.12, 0.015);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The floors drawn over the ground: grass tufts, a dirt path, cobbles,
// planks, lily pads on a pond, embers on lava (the last two leave the water
// and lava edges below them showing).
void floor_frame(cairo_t* cr, int frame)
{
    cairo_save(cr);
    enter_cell(cr, frame);
    Speckle s(static_cast<uint32_t>(frame) + 300);
    switch (frame % 6) {
    case 0:
        for (int i = 0; i < 25; ++i) {
            const double u = 0.1 + 0.8 * s.next(), v = 0.1 + 0.8 * s.next();
            set_rgb(cr, 0.25, 0.55 + 0.2 * s.next(), 0.2, 0.9);
            cairo_arc(cr, u, v, 0.025, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case 1:
        cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill);
        set_rgb(cr, 0.45, 0.36, 0.24);
        cairo_fill(cr);
        for (int i = 0; i < 40; ++i) {
            set_rgb(cr, 0.35, 0.28, 0.18, 0.8);
            cairo_arc(cr, 0.05 + 0.9 * s.next(), 0.05 + 0.9 * s.next(), 0.012, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case 2:
        cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill);
        set_rgb(cr, 0.32, 0.31, 0.30);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const double shade = 0.45 + 0.15 * s.next();
                set_rgb(cr, shade, shade * 0.97, shade * 0.93);
                cairo_rectangle(cr, i * 0.25 + 0.02, j * 0.25 + 0.02, 0.21, 0.21);
                cairo_fill(cr);
            }
        break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            const double shade = 0.50 + 0.08 * s.next();
            set_rgb(cr, shade, shade * 0.72, shade * 0.45);
            cairo_rectangle(cr, 0, i * 0.2 + 0.01, 1, 0.18);
            cairo_fill(cr);
        }
        break;
    case 4:
        for (int i = 0; i < 3; ++i) {
            set_rgb(cr, 0.2, 0.5, 0.2, 0.9);
            cairo_arc(cr, 0.2 + 0.6 * s.next(), 0.2 + 0.6 * s.next(), 0.06, 0.3, 2 * M_PI - 0.3);
            cairo_fill(cr);
        }
        break;
    default:
        for (int i = 0; i < 8; ++i) {
            set_rgb(cr, 1.0, 0.6 + 0.3 * s.next(), 0.1, 0.9);
            cairo_arc(cr, 0.1 + 0.8 * s.next(), 0.1 + 0.8 * s.next(), 0.015, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    }
    cairo_restore(cr);
}

// Picture 138: twenty frames of light ripples running across a cell.
void overlay_frame(cairo_t* cr, int frame)
{
    cairo_save(cr);
    enter_cell(cr, frame);
    cairo_rectangle(cr, -overfill, -overfill, 1 + 2 * overfill, 1 + 2 * overfill);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.03);
    for (int k = -2; k < 6; ++k) {
        const double shift = (frame / 20.0 + k) / 4.0;
        cairo_move_to(cr, -0.1, shift);
        for (double u = -0.1; u <= 1.1; u += 0.05)
            cairo_line_to(cr, u, shift + 0.04 * std::sin(u * 9 + frame * 0.314));
        set_rgb(cr, 0.95, 0.97, 1.0, 0.9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

bool write_frames(const std::string& path, int frames, const std::function<void(cairo_t*, int)>& draw)
{
    frames = std::max(frames, 1);
    const int rows = (frames + terrain_frames_per_row - 1) / terrain_frames_per_row;
    Canvas canvas(terrain_frames_per_row * 119 + 1, rows * 81 + 1);
    for (int f = 0; f < frames; ++f)
        draw(canvas.cr, f);
    return canvas.write_png(path, false);
}

std::string sheet_file(const std::string& folder_a, const std::string& folder_b, int graphic_template)
{
    const int n = 10 * (graphic_template + 100);
    return (n < 2500 ? folder_a : folder_b) + "/G" + std::to_string(n) + ".png";
}

} // namespace

bool is_terrain_template(const TemplateInfo& t)
{
    return t.icon_width == cell_w && t.icon_height == cell_h;
}

bool write_terrain_pictures(const DemoTemplates& demo, const std::string& core_folder, const std::string& folder_a,
                            const std::string& folder_b)
{
    if (!write_frames(core_folder + "/G138.png", 20, overlay_frame))
        return false;
    static const Palette grass{{0.28, 0.45, 0.20}, {0.40, 0.58, 0.26}};
    static const Palette stone{{0.30, 0.29, 0.28}, {0.42, 0.40, 0.37}};
    static const Palette sand{{0.62, 0.55, 0.38}, {0.72, 0.64, 0.45}};
    static const double water[3][3] = {{0.10, 0.22, 0.45}, {0.20, 0.40, 0.62}, {0.75, 0.88, 1.0}};
    static const double lava[3][3] = {{0.95, 0.55, 0.10}, {0.60, 0.12, 0.04}, {1.0, 0.85, 0.35}};
    for (const TemplateInfo& t : demo.templates) {
        if (!is_terrain_template(t))
            continue;
        const std::string path = sheet_file(folder_a, folder_b, t.number);
        const int icons = t.num_icons[0];
        std::function<void(cairo_t*, int)> draw;
        if (t.name == "FloorTiles")
            draw = floor_frame;
        else if (t.name == "EdgeWater")
            draw = [](cairo_t* cr, int f) { edge_frame(cr, f, water[0], water[1], water[2]); };
        else if (t.name == "EdgeLava")
            draw = [](cairo_t* cr, int f) { edge_frame(cr, f, lava[0], lava[1], lava[2]); };
        else {
            const Palette& p = t.name == "GroundStone" ? stone : (t.name == "GroundSand" ? sand : grass);
            const uint32_t seed = static_cast<uint32_t>(t.number);
            draw = [&p, seed](cairo_t* cr, int f) { ground_frame(cr, f, p, seed); };
        }
        if (!write_frames(path, icons, draw))
            return false;
    }
    return true;
}
