#include "sheets.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "effect_icons.h"
#include "icon_pictures.h"
#include "terrain_pictures.h"

namespace {

struct Cell {
    double x, y, w, h;
};

Cell cell_at(int w, int h, int column, int row)
{
    return Cell{static_cast<double>((w + 1) * column + 1), static_cast<double>((h + 1) * row + 1),
                static_cast<double>(w), static_cast<double>(h)};
}

void diamond(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_line_to(cr, x, y + h / 2);
    cairo_close_path(cr);
}

// Ground colours of the floor icons, by kind.
const double ground[8][3] = {{0.30, 0.50, 0.22}, {0.45, 0.36, 0.24}, {0.50, 0.50, 0.52}, {0.20, 0.35, 0.60},
                             {0.74, 0.66, 0.45}, {0.48, 0.33, 0.20}, {0.26, 0.42, 0.20}, {0.35, 0.32, 0.36}};

// A ground tile: the diamond in one ground colour with soft speckle that
// wraps at the tile's edges (the speckle is drawn at the neighbour offsets
// too), so neighbouring cells join without seams.
void floor_icon(cairo_t* cr, const Cell& c, int icon)
{
    const double* g = ground[icon % 8];
    cairo_save(cr);
    diamond(cr, c.x + 1, c.y, c.w - 2, c.h);
    cairo_clip(cr);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    set_rgb(cr, g[0], g[1], g[2]);
    cairo_fill(cr);
    Speckle s(static_cast<uint32_t>(icon % 8 + 1));
    for (int i = 0; i < 90; ++i) {
        const double u = s.next(), v = s.next(), r = 0.6 + 1.6 * s.next(), shade = s.next();
        // A point of the repeating diamond lattice: map (u, v) onto the tile.
        const double px = (u - v) * c.w / 2 + c.w / 2, py = (u + v) * c.h / 2;
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                const double sx = c.x + px + (ox - oy) * c.w / 2, sy = c.y + py + (ox + oy) * c.h / 2;
                set_rgb(cr, g[0] * (0.7 + 0.6 * shade), g[1] * (0.7 + 0.6 * shade), g[2] * (0.7 + 0.6 * shade), 0.7);
                cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
                cairo_fill(cr);
            }
    }
    cairo_restore(cr);
}

// A block of wall: top face and two side faces with courses of stone.
void wall_icon(cairo_t* cr, const Cell& c, int icon)
{
    const double base = 0.45 + 0.04 * (icon % 4);
    const double top_y = c.y + 10, face_h = c.h - 60;
    const double cx = c.x + c.w / 2;
    // Left face.
    cairo_move_to(cr, c.x + 1, top_y + 20);
    cairo_line_to(cr, cx, top_y + 40);
    cairo_line_to(cr, cx, top_y + 40 + face_h);
    cairo_line_to(cr, c.x + 1, top_y + 20 + face_h);
    cairo_close_path(cr);
    const double lt[3] = {base * 0.8, base * 0.75, base * 0.7};
    const double lb[3] = {base * 0.5, base * 0.45, base * 0.42};
    fill_vertical_gradient(cr, top_y, top_y + face_h + 40, lt, lb);
    // Right face.
    cairo_move_to(cr, cx, top_y + 40);
    cairo_line_to(cr, c.x + c.w - 1, top_y + 20);
    cairo_line_to(cr, c.x + c.w - 1, top_y + 20 + face_h);
    cairo_line_to(cr, cx, top_y + 40 + face_h);
    cairo_close_path(cr);
    const double rt[3] = {base * 1.05, base, base * 0.92};
    const double rb[3] = {base * 0.7, base * 0.66, base * 0.6};
    fill_vertical_gradient(cr, top_y, top_y + face_h + 40, rt, rb);
    // Top face.
    diamond(cr, c.x + 1, top_y, c.w - 2, 40);
    set_rgb(cr, base * 1.25, base * 1.2, base * 1.1);
    cairo_fill(cr);
    // Stone courses.
    set_rgb(cr, 0.15, 0.13, 0.12, 0.5);
    cairo_set_line_width(cr, 1);
    for (double y = 14; y < face_h; y += 14) {
        cairo_move_to(cr, c.x + 1, top_y + 20 + y);
        cairo_line_to(cr, cx, top_y + 40 + y);
        cairo_line_to(cr, c.x + c.w - 1, top_y + 20 + y);
    }
    cairo_stroke(cr);
}

void tree_icon(cairo_t* cr, const Cell& c, int icon)
{
    const double cx = c.x + c.w / 2, foot = c.y + c.h - 20;
    cairo_rectangle(cr, cx - 6, foot - 70, 12, 70);
    const double bark_top[3] = {0.40, 0.28, 0.16};
    const double bark_bottom[3] = {0.25, 0.17, 0.10};
    fill_vertical_gradient(cr, foot - 70, foot, bark_top, bark_bottom);
    Speckle s(static_cast<uint32_t>(icon + 40));
    const double hue = 0.35 + 0.05 * (icon % 3);
    // The crown's balls stay inside the cell: the highest reaches 2 pixels
    // below its top.
    for (int k = 0; k < 7; ++k) {
        const double bx = cx + (s.next() - 0.5) * 70, by = foot - 90 - s.next() * 50, r = 26 + 12 * s.next();
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - r / 3, by - r / 3, 2, bx, by, r);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.35, hue + 0.3, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, hue * 0.6, 0.08);
        cairo_set_source(cr, p);
        cairo_arc(cr, bx, by, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// Screen direction of facing f (neighbour directions on the map).
void facing_vector(int facing, double& x, double& y)
{
    static const int dirs[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
    const double sx = dirs[facing][0] - dirs[facing][1];
    const double sy = (dirs[facing][0] + dirs[facing][1]) * 2.0 / 3.0;
    const double len = std::sqrt(sx * sx + sy * sy);
    x = sx / len;
    y = sy / len;
}

enum class Pose { Stand, Walk, Attack, Shoot, Die, Cast };

// What a creature sheet shows: 0 standing, the pairs 1/2 walking, 3/4
// shooting and 7/8 casting, 5 dying, 6 the idle fidget.
Pose pose_of_sheet(int sheet)
{
    switch (sheet) {
    case 1:
    case 2: return Pose::Walk;
    case 3:
    case 4: return Pose::Shoot;
    case 5: return Pose::Die;
    case 7:
    case 8: return Pose::Cast;
    default: return Pose::Stand;
    }
}

// Sheets 1/2, 3/4 and 7/8 are pairs: the first holds facings 0 to 3, the
// second 4 to 7, two rows to a facing (the first half of the frames, then
// the second).
bool paired_creature_sheet(int sheet)
{
    return sheet == 1 || sheet == 2 || sheet == 3 || sheet == 4 || sheet == 7 || sheet == 8;
}

// Body colours per figure family, so that every class, foe and townsperson
// reads apart; other templates by number. The four class figures (worn by
// the companions of each class too) wear their class's robe, the colour of
// its portraits.
void creature_colours(const TemplateInfo& t, double body[3], double trim[3])
{
    struct Family {
        const char* name;
        const double* rgb;
    };
    static const double wolf[3] = {0.45, 0.42, 0.40}, bandit[3] = {0.50, 0.32, 0.18},
                        townsfolk[3] = {0.62, 0.50, 0.30}, rat[3] = {0.40, 0.34, 0.30},
                        archer[3] = {0.46, 0.44, 0.22}, smith[3] = {0.30, 0.26, 0.24},
                        trader[3] = {0.80, 0.62, 0.18}, crier[3] = {0.12, 0.48, 0.50},
                        spirit_wolf[3] = {0.55, 0.80, 0.95};
    static const Family families[] = {
        {"Warrior", class_robes[0]}, {"Rogue", class_robes[1]},   {"Mystic", class_robes[2]},
        {"Mage", class_robes[3]},    {"Wolf", wolf},              {"Bandit", bandit},
        {"Townsfolk", townsfolk},    {"Rat", rat},                {"Archer", archer},
        {"Smith", smith},            {"Trader", trader},          {"Crier", crier},
        {"SpiritWolf", spirit_wolf}};
    static const double others[10][3] = {{0.55, 0.55, 0.62}, {0.25, 0.38, 0.22}, {0.50, 0.28, 0.55},
                                         {0.22, 0.30, 0.60}, {0.45, 0.42, 0.40}, {0.50, 0.22, 0.18},
                                         {0.62, 0.50, 0.30}, {0.40, 0.34, 0.30}, {0.30, 0.45, 0.25},
                                         {0.50, 0.50, 0.50}};
    const double* b = others[((t.number % 10) + 10) % 10];
    const std::string family = figure_family(t.name);
    for (const Family& f : families)
        if (family == f.name)
            b = f.rgb;
    for (int i = 0; i < 3; ++i) {
        body[i] = b[i];
        trim[i] = std::min(1.0, b[i] * 0.5 + 0.45);
    }
}

void shaded_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, const double colour[3])
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.35, -0.4, 0.05, 0, 0, 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, colour[0] * 1.6), std::min(1.0, colour[1] * 1.6),
                                     std::min(1.0, colour[2] * 1.6));
    cairo_pattern_add_color_stop_rgb(p, 1, colour[0] * 0.45, colour[1] * 0.45, colour[2] * 0.45);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const double colour[3])
{
    set_rgb(cr, colour[0] * 0.7, colour[1] * 0.7, colour[2] * 0.7);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

constexpr double person_scale = 0.56;
constexpr double figure_foot_margin = 5;

// One frame of a figure: a standing person, or a four-legged beast when the
// cell is wider than tall or small.
void creature_frame(cairo_t* cr, const Cell& c, const TemplateInfo& look, int facing, Pose pose, int frame,
                    int frames, bool beast)
{
    double body[3], trim[3];
    creature_colours(look, body, trim);
    const std::string family = figure_family(look.name);
    const Held held = held_by(look.name);
    double fx, fy;
    facing_vector(facing, fx, fy);
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
    const double phase = 2 * M_PI * frame / std::max(frames, 1);
    // A person stands at the bottom of its cell, on its footprint's ring,
    // and stays within the lowest 60 pixels: the part of the cell a click
    // picks the creature by. Beasts are low and short anyway.
    const double s = std::min(c.w, c.h) / 128.0 * (beast ? 1.0 : person_scale);
    const double cx = c.x + c.w / 2, foot = beast ? c.y + c.h * 0.86 : c.y + c.h - figure_foot_margin;
    cairo_save(cr);
    if (pose == Pose::Die) {
        // Topples toward its back and fades into a dark heap.
        cairo_translate(cr, cx, foot);
        cairo_rotate(cr, -fx * t * M_PI / 2.2);
        cairo_translate(cr, -cx, -foot);
    }
    // Shadow under the feet.
    cairo_save(cr);
    cairo_translate(cr, cx, foot);
    cairo_scale(cr, 22 * s, 8 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set_rgb(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    const double darken = pose == Pose::Die ? 1.0 - 0.5 * t : 1.0;
    double b[3] = {body[0] * darken, body[1] * darken, body[2] * darken};
    if (beast) {
        if (family == "SpiritWolf") {
            // A cold glow about the spirit wolf.
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, foot - 24 * s, 4 * s, cx, foot - 24 * s, 44 * s);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.9, 1.0, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.6, 1.0, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, cx, foot - 24 * s, 44 * s, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        const double swing = pose == Pose::Walk ? std::sin(phase) * 6 * s : 0.0;
        const double lunge = pose == Pose::Attack ? std::sin(t * M_PI) * 10 * s : 0.0;
        for (int leg = 0; leg < 4; ++leg) {
            const double along = (leg < 2 ? 12 : -12) * s;
            const double side = (leg % 2 == 0 ? 5 : -5) * s;
            const double lx = cx + fx * along - fy * side * 0.6, ly = foot - 14 * s + fy * along * 0.5;
            limb(cr, lx, ly, lx + (leg % 2 == 0 ? swing : -swing), foot - 2 * s + side * 0.3, 5 * s, b);
        }
        shaded_ellipse(cr, cx + fx * lunge, foot - 22 * s, (22 + 8 * std::fabs(fx)) * s, 12 * s, b);
        shaded_ellipse(cr, cx + fx * (26 * s + lunge), foot - 30 * s + fy * 8 * s, 10 * s, 9 * s, b);
        set_rgb(cr, 1.0, 0.85, 0.3);
        cairo_arc(cr, cx + fx * (32 * s + lunge), foot - 32 * s + fy * 8 * s, 1.8 * s, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const double stride = pose == Pose::Walk ? std::sin(phase) * 9 * s : 0.0;
    const double breathe = pose == Pose::Stand ? std::sin(phase) * 1.2 * s : 0.0;
    const double hip = foot - 34 * s, shoulder = foot - 66 * s + breathe;
    // Legs.
    // Legs side by side, with no gap between them where they stand.
    limb(cr, cx - 4 * s, hip, cx - 4 * s + fx * stride, foot - 2 * s + fy * stride * 0.4, 12 * s, b);
    limb(cr, cx + 4 * s, hip, cx + 4 * s - fx * stride, foot - 2 * s - fy * stride * 0.4, 12 * s, b);
    // Arms by pose.
    double hand_x = cx + fx * 12 * s, hand_y = shoulder + 24 * s;
    if (pose == Pose::Attack) {
        const double reach = std::sin(t * M_PI);
        hand_x = cx + fx * (10 + 26 * reach) * s;
        hand_y = shoulder + (4 - 14 * (1 - reach)) * s + fy * 12 * reach * s;
    } else if (pose == Pose::Shoot) {
        hand_x = cx + fx * 30 * s;
        hand_y = shoulder + 6 * s + fy * 10 * s;
    } else if (pose == Pose::Cast) {
        hand_x = cx + fx * 8 * s;
        hand_y = shoulder - (10 + 14 * std::sin(t * M_PI)) * s;
    } else if (pose == Pose::Walk) {
        hand_x = cx - fx * stride * 0.8 + 12 * s;
    }
    limb(cr, cx - 10 * s, shoulder + 4 * s, cx - 12 * s - fx * stride * 0.6, shoulder + 26 * s, 6 * s, b);
    // Torso and head; the head leans toward the facing.
    shaded_ellipse(cr, cx, (hip + shoulder) / 2 + 2 * s, 13 * s, 21 * s, b);
    cairo_rectangle(cr, cx - 12 * s, hip - 6 * s, 24 * s, 4 * s);
    set_rgb(cr, trim[0] * darken, trim[1] * darken, trim[2] * darken);
    cairo_fill(cr);
    const double skin[3] = {0.85 * darken, 0.68 * darken, 0.52 * darken};
    const double head_x = cx + fx * 3 * s, head_y = shoulder - 12 * s;
    shaded_ellipse(cr, head_x, head_y, 9 * s, 10 * s, skin);
    // Face: eyes on the side the figure faces (none when facing away).
    if (fy > -0.5) {
        set_rgb(cr, 0.1, 0.08, 0.06);
        for (int e = -1; e <= 1; e += 2) {
            cairo_arc(cr, head_x + fx * 4 * s + e * 3 * s * std::max(0.2, 1 - std::fabs(fx)), head_y - 1 * s,
                      1.3 * s, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // Headwear that tells the townsfolk apart: the crier's tall hat, the
    // trader's wide brim, the smith's leather apron.
    if (family == "Crier") {
        cairo_rectangle(cr, head_x - 7 * s, head_y - 18 * s, 14 * s, 10 * s);
        set_rgb(cr, 0.15 * darken, 0.12 * darken, 0.1 * darken);
        cairo_fill(cr);
        cairo_rectangle(cr, head_x - 7 * s, head_y - 12 * s, 14 * s, 3 * s);
        set_rgb(cr, 0.9 * darken, 0.75 * darken, 0.2 * darken);
        cairo_fill(cr);
    } else if (family == "Trader") {
        cairo_save(cr);
        cairo_translate(cr, head_x, head_y - 8 * s);
        cairo_scale(cr, 16 * s, 4 * s);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        set_rgb(cr, 0.35 * darken, 0.22 * darken, 0.1 * darken);
        cairo_fill(cr);
    } else if (family == "Smith") {
        rounded_rect(cr, cx - 10 * s, shoulder + 8 * s, 20 * s, 34 * s, 3 * s);
        set_rgb(cr, 0.55 * darken, 0.36 * darken, 0.18 * darken);
        cairo_fill(cr);
    }
    limb(cr, cx + 10 * s, shoulder + 4 * s, hand_x, hand_y, 6 * s, b);
    // What the hand holds: a glow while casting, a bow while shooting,
    // otherwise the figure's own weapon or tool.
    if (pose == Pose::Cast) {
        cairo_pattern_t* p = cairo_pattern_create_radial(hand_x, hand_y, 0, hand_x, hand_y, 12 * s);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.6, 1.0, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, hand_x, hand_y, 12 * s, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else if (pose == Pose::Shoot || held == Held::Bow) {
        set_rgb(cr, 0.45, 0.30, 0.12);
        cairo_set_line_width(cr, 2.5 * s);
        cairo_arc(cr, hand_x, hand_y, 16 * s, std::atan2(fy, fx) - 1.2, std::atan2(fy, fx) + 1.2);
        cairo_stroke(cr);
        set_rgb(cr, 0.9, 0.9, 0.85, 0.8);
        cairo_set_line_width(cr, 0.8 * s);
        cairo_move_to(cr, hand_x + 16 * s * std::cos(std::atan2(fy, fx) - 1.2),
                      hand_y + 16 * s * std::sin(std::atan2(fy, fx) - 1.2));
        cairo_line_to(cr, hand_x + 16 * s * std::cos(std::atan2(fy, fx) + 1.2),
                      hand_y + 16 * s * std::sin(std::atan2(fy, fx) + 1.2));
        cairo_stroke(cr);
    } else if (held == Held::Blade) {
        set_rgb(cr, 0.85, 0.87, 0.92);
        cairo_set_line_width(cr, 2.5 * s);
        cairo_move_to(cr, hand_x, hand_y);
        cairo_line_to(cr, hand_x + fx * 18 * s, hand_y - 18 * s + fy * 6 * s);
        cairo_stroke(cr);
    } else if (held == Held::Heavy) {
        // A long two-handed haft with a broad head.
        set_rgb(cr, 0.42, 0.28, 0.14);
        cairo_set_line_width(cr, 3 * s);
        cairo_move_to(cr, hand_x - fx * 6 * s, hand_y + 8 * s);
        cairo_line_to(cr, hand_x + fx * 16 * s, hand_y - 30 * s);
        cairo_stroke(cr);
        set_rgb(cr, 0.8, 0.82, 0.88);
        cairo_arc(cr, hand_x + fx * 16 * s, hand_y - 30 * s, 7 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (held == Held::Hammer) {
        limb(cr, hand_x, hand_y, hand_x + fx * 6 * s, hand_y - 14 * s, 3 * s, trim);
        cairo_rectangle(cr, hand_x + fx * 6 * s - 6 * s, hand_y - 19 * s, 12 * s, 7 * s);
        set_rgb(cr, 0.35, 0.36, 0.40);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// An item icon: the author's own picture of it, else the drawn one.
void item_icon(cairo_t* cr, const Cell& c, int icon, const AuthorIcons& own)
{
    if (cairo_surface_t* picture = own.picture(icon)) {
        cairo_save(cr);
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture, c.x, c.y);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    draw_item_picture(cr, c.x, c.y, c.w, c.h, icon);
}

// A door in its frame, shut or swung open (a dark opening with the leaf
// turned against the frame's side).
void door_icon(cairo_t* cr, double cx, double base, const double leaf[3], bool open)
{
    const double frame[3] = {0.30, 0.22, 0.14};
    rounded_rect(cr, cx - 30, base - 118, 60, 118, 22);
    set_rgb(cr, frame[0], frame[1], frame[2]);
    cairo_fill(cr);
    if (!open) {
        rounded_rect(cr, cx - 24, base - 112, 48, 112, 20);
        const double dark[3] = {leaf[0] * 0.6, leaf[1] * 0.6, leaf[2] * 0.6};
        fill_vertical_gradient(cr, base - 112, base, leaf, dark);
        set_rgb(cr, 0.85, 0.75, 0.35);
        cairo_arc(cr, cx + 14, base - 52, 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
        return;
    }
    rounded_rect(cr, cx - 24, base - 112, 48, 112, 20);
    set_rgb(cr, 0.06, 0.05, 0.05);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 24, base - 100);
    cairo_line_to(cr, cx - 40, base - 92);
    cairo_line_to(cr, cx - 40, base + 6);
    cairo_line_to(cr, cx - 24, base);
    cairo_close_path(cr);
    set_rgb(cr, leaf[0], leaf[1], leaf[2]);
    cairo_fill(cr);
}

// The first of the forge's four glow frames on the object sheet. The
// object template's other sheets hold the runs scripts play with
// run_object_animation: the demo's one, sheet 1, is the forge at work (its
// script runs it when the forge is used), the same four frames.
constexpr int forge_at_work_first_icon = 6;

// The object pictures of the demo (template "Objects"), by icon number:
// 0/1 wooden door shut/open, 2/3 iron door shut/open, 4/5 chest shut/lid
// thrown open, 6-9 forge (four glow frames), 10-13 brazier (four flame frames),
// 14 cold brazier, 15 signpost, 16-19 lever (four swing frames), 20 spike
// trap, 21 market stall, 22-25 campfire (four flame frames); the rest are
// signposts.
void object_icon(cairo_t* cr, const Cell& c, int icon)
{
    const double cx = c.x + c.w / 2, base = c.y + c.h - 24;
    const double wood[3] = {0.45, 0.30, 0.16};
    const double iron[3] = {0.42, 0.44, 0.50};
    const double stone[3] = {0.40, 0.38, 0.36};
    auto flame = [&](double x, double y, double r, int frame) {
        const double h = r * (1.0 + 0.15 * (frame % 4 == 1 || frame % 4 == 3 ? 1 : frame % 4 == 2 ? 2 : 0));
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y - h * 0.4, 0, x, y - h * 0.4, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.55, 0.1, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.2, 0.0, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y - h * 0.4, h, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    if (icon <= 3) {
        door_icon(cr, cx, base, icon < 2 ? wood : iron, icon % 2 == 1);
    } else if (icon <= 5) {
        // A chest seen from the south-east, as the view sees the ground: a
        // box with iron bands, its lid shut (4) or thrown back (5).
        const double w = 40, d = 19, h = 32;  // half-width, half-depth, height
        auto face = [&](double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                        double shade) {
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
            cairo_line_to(cr, x3, y3);
            cairo_close_path(cr);
            set_rgb(cr, wood[0] * shade, wood[1] * shade, wood[2] * shade);
            cairo_fill_preserve(cr);
            set_rgb(cr, 0.18, 0.11, 0.05);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        };
        // Front-left and front-right sides, then the top (the lid or the
        // dark inside).
        face(cx - w, base - d - h, cx, base - h, cx, base, cx - w, base - d, 1.0);
        face(cx, base - h, cx + w, base - d - h, cx + w, base - d, cx, base, 0.75);
        if (icon == 5) {
            face(cx - w, base - d - h, cx, base - 2 * d - h, cx + w, base - d - h, cx, base - h, 0.25);
            face(cx - w, base - d - h, cx, base - 2 * d - h, cx, base - 2 * d - h - 26, cx - w, base - d - h - 26,
                 0.9);
        } else {
            face(cx - w, base - d - h, cx, base - 2 * d - h, cx + w, base - d - h, cx, base - h, 1.25);
        }
        // A brass band round the box below the lid, iron bands down both
        // sides and the lock.
        set_rgb(cr, 0.8, 0.65, 0.3);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, cx - w, base - d - 16);
        cairo_line_to(cr, cx, base - 16);
        cairo_line_to(cr, cx + w, base - d - 16);
        cairo_stroke(cr);
        set_rgb(cr, iron[0], iron[1], iron[2]);
        cairo_set_line_width(cr, 3);
        for (const double t : {0.25, 0.75}) {
            cairo_move_to(cr, cx - w + t * w, base - d - h + t * d);
            cairo_line_to(cr, cx - w + t * w, base - d + t * d);
            cairo_move_to(cr, cx + t * w, base - h - t * d);
            cairo_line_to(cr, cx + t * w, base - t * d);
        }
        cairo_stroke(cr);
        if (icon == 4) {
            rounded_rect(cr, cx - w / 2 - 4, base - d / 2 - h + 2, 8, 10, 2);
            set_rgb(cr, 0.85, 0.7, 0.3);
            cairo_fill(cr);
        }
    } else if (icon <= 9) {
        rounded_rect(cr, cx - 40, base - 70, 80, 70, 8);
        fill_vertical_gradient(cr, base - 70, base, stone, iron);
        rounded_rect(cr, cx - 20, base - 44, 40, 26, 6);
        set_rgb(cr, 0.1, 0.05, 0.03);
        cairo_fill(cr);
        flame(cx, base - 22, 14, icon - 6);
    } else if (icon <= 14) {
        limb(cr, cx, base, cx, base - 60, 6, iron);
        shaded_ellipse(cr, cx, base - 62, 22, 8, iron);
        if (icon < 14)
            flame(cx, base - 66, 20, icon - 10);
    } else if (icon >= 16 && icon <= 19) {
        // The lever swings toward the viewer, from standing up (16) to
        // pulled down (19): the handle shortens as it comes forward. It
        // stays in the narrow column above its base where a pointer finds
        // the lever.
        rounded_rect(cr, cx - 7, base - 20, 14, 20, 3);
        fill_vertical_gradient(cr, base - 20, base, stone, iron);
        const double reach = 50 * std::cos(0.35 * (icon - 16));
        limb(cr, cx, base - 12, cx, base - 12 - reach, 4, iron);
        shaded_ellipse(cr, cx, base - 12 - reach - 2, 6, 6, wood);
    } else if (icon == 21) {
        // A market stall: a counter with goods under a striped awning.
        rounded_rect(cr, cx - 46, base - 40, 92, 40, 4);
        fill_vertical_gradient(cr, base - 40, base, wood, iron);
        const double goods[3][3] = {{0.8, 0.2, 0.2}, {0.85, 0.7, 0.2}, {0.3, 0.5, 0.85}};
        for (int g = 0; g < 5; ++g)
            shaded_ellipse(cr, cx - 34 + g * 17, base - 46, 7, 6, goods[g % 3]);
        limb(cr, cx - 44, base - 40, cx - 44, base - 104, 4, wood);
        limb(cr, cx + 44, base - 40, cx + 44, base - 104, 4, wood);
        for (int stripe = 0; stripe < 6; ++stripe) {
            cairo_rectangle(cr, cx - 50 + stripe * 100.0 / 6, base - 118, 100.0 / 6 + 0.5, 20);
            if (stripe % 2 == 0)
                set_rgb(cr, 0.85, 0.2, 0.2);
            else
                set_rgb(cr, 0.95, 0.92, 0.85);
            cairo_fill(cr);
        }
    } else if (icon >= 22 && icon <= 25) {
        // A campfire on the ground: a ring of stones, crossed logs and its
        // flame (four frames).
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            shaded_ellipse(cr, cx + 30 * std::cos(a), base - 12 + 12 * std::sin(a), 7, 5, stone);
        }
        limb(cr, cx - 22, base - 6, cx + 22, base - 18, 6, wood);
        limb(cr, cx - 22, base - 18, cx + 22, base - 6, 6, wood);
        flame(cx, base - 14, 18, icon - 22);
    } else if (icon == 20) {
        for (int k = -3; k <= 3; ++k) {
            cairo_move_to(cr, cx + k * 12 - 5, base - 4 + (k % 2) * 5);
            cairo_line_to(cr, cx + k * 12, base - 26 + (k % 2) * 5);
            cairo_line_to(cr, cx + k * 12 + 5, base - 4 + (k % 2) * 5);
            cairo_close_path(cr);
        }
        set_rgb(cr, 0.62, 0.64, 0.68);
        cairo_fill(cr);
    } else {
        limb(cr, cx, base, cx, base - 60, 6, wood);
        rounded_rect(cr, cx - 26, base - 80, 52, 26, 4);
        set_rgb(cr, 0.6, 0.45, 0.25);
        cairo_fill(cr);
    }
}

void missile_icon(cairo_t* cr, const Cell& c, int icon)
{
    double fx, fy;
    facing_vector(icon % 8, fx, fy);
    const double cx = c.x + c.w / 2, cy = c.y + c.h / 2, len = c.w * 0.4;
    set_rgb(cr, 0.55, 0.38, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx - fx * len, cy - fy * len);
    cairo_line_to(cr, cx + fx * len, cy + fy * len);
    cairo_stroke(cr);
    set_rgb(cr, 0.85, 0.86, 0.9);
    cairo_arc(cr, cx + fx * len, cy + fy * len, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Small 36 x 36 marks for the five sheets that are always loaded.
void mark_icon(cairo_t* cr, const Cell& c, int graphic_template, int icon)
{
    const double colours[5][3] = {{1.0, 0.8, 0.3}, {0.4, 0.8, 1.0}, {0.5, 1.0, 0.5}, {1.0, 0.4, 0.4},
                                  {0.9, 0.6, 1.0}};
    const double* col = colours[(graphic_template + icon) % 5];
    const double cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 16);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.4, col[0], col[1], col[2], 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, col[0], col[1], col[2], 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

std::string sheet_path(const std::string& folder_a, const std::string& folder_b, int graphic_template, int sheet)
{
    const int n = 10 * (graphic_template + 100) + sheet;
    return (n < 2500 ? folder_a : folder_b) + "/G" + std::to_string(n) + ".png";
}

bool write_creature_sheet(const TemplateInfo& t, int sheet, const std::string& path)
{
    const int frames = std::max(t.num_icons[sheet], 1);
    const bool beast = t.icon_width > t.icon_height || t.icon_width < 100;
    const Pose pose = pose_of_sheet(sheet);
    if (!paired_creature_sheet(sheet)) {
        Canvas canvas((t.icon_width + 1) * frames + 1, (t.icon_height + 1) * 8 + 1);
        for (int facing = 0; facing < 8; ++facing)
            for (int f = 0; f < frames; ++f)
                creature_frame(canvas.cr, cell_at(t.icon_width, t.icon_height, f, facing), t, facing, pose, f,
                               frames, beast);
        return canvas.write_png(path, false);
    }
    const int half = (frames + 1) / 2;
    const int first_facing = sheet % 2 == 0 ? 4 : 0;
    Canvas canvas((t.icon_width + 1) * half + 1, (t.icon_height + 1) * 8 + 1);
    for (int local = 0; local < 4; ++local)
        for (int f = 0; f < frames; ++f) {
            const int row = 2 * local + (f < half ? 0 : 1);
            const int column = f < half ? f : f - half;
            creature_frame(canvas.cr, cell_at(t.icon_width, t.icon_height, column, row), t, first_facing + local,
                           pose, f, frames, beast);
        }
    return canvas.write_png(path, false);
}

// A sheet of `icons` icons, ten to a row, each drawn by `draw`.
template <typename Draw>
bool write_icon_sheet(int w, int h, int icons, const std::string& path, Draw draw)
{
    icons = std::max(icons, 1);
    const int columns = std::min(icons, sheet_icons_per_row);
    const int rows = (icons + sheet_icons_per_row - 1) / sheet_icons_per_row;
    Canvas canvas((w + 1) * columns + 1, (h + 1) * rows + 1);
    for (int i = 0; i < icons; ++i)
        draw(canvas.cr, cell_at(w, h, i % sheet_icons_per_row, i / sheet_icons_per_row), i);
    return canvas.write_png(path, false);
}

} // namespace

bool write_sheets(const DemoTemplates& demo, const std::string& folder_a, const std::string& folder_b,
                  const AuthorIcons& item_icons)
{
    const AuthorIcons no_icons;
    for (int k = 0; k < 5; ++k) {
        const int graphic_template = 50 + k;
        if (!write_icon_sheet(36, 36, 10, sheet_path(folder_a, folder_b, graphic_template, 0),
                              [&](cairo_t* cr, const Cell& c, int i) { mark_icon(cr, c, graphic_template, i); }))
            return false;
    }
    for (const TemplateInfo& t : demo.templates) {
        if (t.icon_width <= 0 || t.icon_height <= 0 || is_terrain_template(t))
            continue;
        if (demo.creature_templates.count(t.number) != 0) {
            // Sheets 0 to 8 whatever the counts: the world may run any pose
            // (a hit runs sheet 6), and a sheet without frames draws one.
            int last = 8;
            for (int s = 0; s < 10; ++s)
                if (t.num_icons[s] > 0)
                    last = std::max(last, s);
            for (int s = 0; s <= last; ++s)
                if (!write_creature_sheet(t, s, sheet_path(folder_a, folder_b, t.number, s)))
                    return false;
            continue;
        }
        for (int s = 0; s < 10; ++s) {
            if (s > 0 && (t.num_icons[s] <= 0 || !t.icons_set_here[s]))
                continue;
            const std::string path = sheet_path(folder_a, folder_b, t.number, s);
            const int icons = t.num_icons[s];
            bool ok;
            if (t.name == "FloorTiles")
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, floor_icon);
            else if (t.name == "WallPieces")
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, wall_icon);
            else if (t.name == "Foliage")
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, tree_icon);
            else if (t.name == item_template_name)
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, [&](cairo_t* cr, const Cell& c, int i) {
                    item_icon(cr, c, i, s == 0 ? item_icons : no_icons);
                });
            else if (t.name == "Objects")
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, [&](cairo_t* cr, const Cell& c, int i) {
                    object_icon(cr, c, s == 0 ? i : forge_at_work_first_icon + i % 4);
                });
            else if (t.name == "Missiles")
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, missile_icon);
            else
                // The effects' sheets, and bursts for any other template.
                ok = write_icon_sheet(t.icon_width, t.icon_height, icons, path, [&](cairo_t* cr, const Cell& c, int i) {
                    effect_icon(cr, c.x, c.y, c.w, c.h, t.name == effects_template_name ? s : effect_sheet_burst, i,
                                icons);
                });
            if (!ok)
                return false;
        }
    }
    return true;
}
