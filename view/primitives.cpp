/*
 * Holds the shared drawing state and turns picture draws, fills, frames, lines and panels into
 * KGraphic calls. Picture draws end in blit, which reads draw_alpha, draw_tint and draw_rotation,
 * clips to game_area unless absolute_coords is set, trims the source in the same proportion as the
 * destination, and, once past its null, empty and off-screen checks, sets the tint back to white;
 * alpha and rotation stay until a caller changes them. Fills, frames and lines go through
 * primitive_graphic with colours out of 31. Panels are built from corner, edge and centre pieces
 * of picture 133, and one loaded picture is held in a one-slot cache.
 */
#include "view/primitives.h"

#include <algorithm>

#include "gamelib/display_state.h"
#include "gamelib/graphic.h"
#include "gamelib/window.h"
#include "view/graphics_files.h"

float draw_alpha = 1.0f;
float draw_tint[3] = {1.0f, 1.0f, 1.0f};
float draw_rotation = 0.0f;
uint8_t absolute_coords = 0;
uint16_t anim_phase = 0;
uint16_t anim_pulse = 0;
KGraphic* primitive_graphic = nullptr;

namespace {

// The picture of draw_cached_picture and its number (-1 none).
KGraphic* cached_picture = nullptr;
int16_t cached_picture_number = -1;

struct float_rect {
    float top, left, bottom, right;
};

// Zero or negative height or width counts as empty.
bool is_empty(const rect& r)
{
    return r.top >= r.bottom || r.right <= r.left;
}

// Strict comparisons: rects that only touch along an edge do not overlap.
bool overlaps(const rect& a, const rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

rect moved(rect r, screen_point offset)
{
    r.left = static_cast<int16_t>(r.left + offset.x);
    r.right = static_cast<int16_t>(r.right + offset.x);
    r.top = static_cast<int16_t>(r.top + offset.y);
    r.bottom = static_cast<int16_t>(r.bottom + offset.y);
    return r;
}

// Empty when a and b do not overlap; the fill callers check overlaps first.
rect intersection(const rect& a, const rect& b)
{
    return rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Cuts dest to the clip rect side by side, trimming the source by the same
// fraction of its extent; with a flip the horizontal sides are mirrored.
void clip_in_proportion(rect& dest, float_rect& source, const rect& clip, bool flipped)
{
    // Example: dest 100 wide over a 50-wide source, clip.left 20 past dest.left: cut = 50 * 20 /
    // 100 = 10, so source.left moves 10 right, or with a flip source.right moves 10 left, as the
    // mirrored picture shows its right side at the left.
    const float dest_w = static_cast<float>(dest.right - dest.left);
    const float dest_h = static_cast<float>(dest.bottom - dest.top);
    const float src_w = source.right - source.left;
    const float src_h = source.bottom - source.top;
    if (dest.top < clip.top) {
        source.top += src_h * static_cast<float>(clip.top - dest.top) / dest_h;
        dest.top = clip.top;
    }
    if (dest.bottom > clip.bottom) {
        source.bottom -= src_h * static_cast<float>(dest.bottom - clip.bottom) / dest_h;
        dest.bottom = clip.bottom;
    }
    if (dest.left < clip.left) {
        const float cut = src_w * static_cast<float>(clip.left - dest.left) / dest_w;
        if (flipped)
            source.right -= cut;
        else
            source.left += cut;
        dest.left = clip.left;
    }
    if (dest.right > clip.right) {
        const float cut = src_w * static_cast<float>(dest.right - clip.right) / dest_w;
        if (flipped)
            source.left += cut;
        else
            source.right -= cut;
        dest.right = clip.right;
    }
}

void blit(KGraphic* picture, int16_t mode, int16_t blend, int16_t flip, float_rect source, rect dest)
{
    // These early returns leave the tint as the caller set it: null picture, zero alpha, empty
    // dest, or dest outside game_area.
    if (picture == nullptr || draw_alpha == 0.0f || is_empty(dest))
        return;
    if (absolute_coords == 0) {
        if (!overlaps(dest, game_area))
            return;
        clip_in_proportion(dest, source, game_area, flip != 0);
    }
    if (is_empty(dest))
        return;
    // A mode other than 0 or 1 draws nothing but still clears the tint.
    if (mode != 0 && mode != 1) {
        draw_tint[0] = draw_tint[1] = draw_tint[2] = 1.0f;
        return;
    }
    // The blend mode is set on the picture for this blit only and put back to 1 after it.
    if (blend != 0)
        picture->SetBlendMode(4);
    const float src_w = source.right - source.left;
    const float src_h = source.bottom - source.top;
    const float dest_w = static_cast<float>(dest.right - dest.left);
    const float dest_h = static_cast<float>(dest.bottom - dest.top);
    // The plain blits copy pixel for pixel; any size change goes to the Fx calls.
    const bool scaled = dest_w != src_w || dest_h != src_h;
    if (mode == 0) {
        if (primitive_graphic != nullptr)
            primitive_graphic->DrawLine(-10.0f, -10.0f, -10.0f, -10.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        // Mode 0 ignores tint and rotation, takes draw_alpha only when scaling, and mirrors only
        // for flip 1.
        if (scaled)
            picture->BlitShapeFx(source.left, source.top, source.right, source.bottom, dest.left, dest.top,
                                 dest.right, dest.bottom, draw_alpha, 0.0f, flip == 1, false, 0.0f, 0.0f);
        else
            picture->BlitRectAt(source.left, source.top, source.right, source.bottom, dest.left, dest.top, flip == 1,
                                false);
    } else {
        const bool flip_x = (flip & 1) != 0;
        const bool flip_y = (flip & 2) != 0;
        // Tint and alpha are set on the picture for this blit and set back to opaque white after
        // it.
        picture->SetBlitColor(draw_tint[0], draw_tint[1], draw_tint[2], draw_alpha);
        if (draw_rotation == 0.0f && !scaled) {
            picture->BlitAlphaRectAt(source.left, source.top, source.right, source.bottom, dest.left, dest.top, flip_x,
                                     flip_y);
        } else {
            // x and y place a source-sized picture centred on dest, and one zoom from the widths
            // serves both axes: a 32 x 32 source into a 16-wide dest gives x = left - 8 and zoom
            // 0.5.
            const float x = static_cast<float>(dest.left) - (src_w - dest_w) / 2.0f;
            const float y = static_cast<float>(dest.top) - (src_h - dest_h) / 2.0f;
            const float zoom = src_w != 0.0f ? dest_w / src_w : 1.0f;
            picture->BlitAlphaRectFx(source.left, source.top, source.right, source.bottom, static_cast<int16_t>(x),
                                     static_cast<int16_t>(y), draw_rotation, zoom, draw_alpha, flip_x, flip_y, 0.0f,
                                     0.0f);
        }
        picture->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (blend != 0)
        picture->SetBlendMode(1);
    draw_tint[0] = draw_tint[1] = draw_tint[2] = 1.0f;
}

float_rect to_float(const rect& r)
{
    return float_rect{static_cast<float>(r.top), static_cast<float>(r.left), static_cast<float>(r.bottom),
                      static_cast<float>(r.right)};
}

// Channels out of 31 become 0..1, so 31 is full strength.
void send_fill(int16_t red, int16_t green, int16_t blue, float alpha, const rect& r)
{
    if (primitive_graphic == nullptr || is_empty(r))
        return;
    primitive_graphic->FillRect(r.left, r.top, r.right, r.bottom, red / 31.0f, green / 31.0f, blue / 31.0f, alpha);
}

// One piece of picture 133 at (x, y), source (sx, sy) of w x h.
void draw_piece(int sx, int sy, int w, int h, int x, int y)
{
    if (w <= 0 || h <= 0)
        return;
    rect source{static_cast<int16_t>(sy), static_cast<int16_t>(sx), static_cast<int16_t>(sy + h),
                static_cast<int16_t>(sx + w)};
    rect dest{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + h),
              static_cast<int16_t>(x + w)};
    draw_graphic(ui_graphic_133, 1, 0, 0, source, dest);
}

// Where the pieces of one framed-panel style lie on picture 133.
struct panel_style {
    int corner;                       // corner size = edge thickness
    int top_left_x, top_left_y;       // corner pieces
    int bottom_left_x, bottom_left_y;
    int top_right_x, top_right_y;
    int bottom_right_x, bottom_right_y;
    int top_edge_x, top_edge_y;       // horizontal edge strips, run_length long
    int bottom_edge_x, bottom_edge_y;
    int left_edge_x, left_edge_y;     // vertical edge strips, run_length long
    int right_edge_x, right_edge_y;
    int centre_x, centre_y, centre_w, centre_h;
};

constexpr int run_length = 79;

constexpr panel_style panel_style1{panel_edge, 288, 256, 288, 353, 363, 256, 363, 353, 200, 256, 200, 353,
                                   288, 274, 363, 274, 306, 274, 57, 79};
constexpr panel_style panel_style2{12, 400, 256, 400, 347, 491, 256, 491, 347, 412, 256, 412, 347,
                                   400, 268, 491, 268, 412, 268, 79, 79};

void draw_framed(const panel_style& s, screen_point offset, rect r)
{
    // The frame lies one pixel outside r: corners first, then edge strips in runs of at most
    // run_length cut to fit, then the centre. For r 100 wide with corner 18, outer is 102 wide and
    // each horizontal edge is one 66-pixel run.
    const rect outer = moved(rect{static_cast<int16_t>(r.top - 1), static_cast<int16_t>(r.left - 1),
                                  static_cast<int16_t>(r.bottom + 1), static_cast<int16_t>(r.right + 1)},
                             offset);
    const int c = s.corner;
    draw_piece(s.top_left_x, s.top_left_y, c, c, outer.left, outer.top);
    draw_piece(s.bottom_left_x, s.bottom_left_y, c, c, outer.left, outer.bottom - c);
    draw_piece(s.top_right_x, s.top_right_y, c, c, outer.right - c, outer.top);
    draw_piece(s.bottom_right_x, s.bottom_right_y, c, c, outer.right - c, outer.bottom - c);
    for (int x = outer.left + c; x < outer.right - c; x += run_length) {
        const int w = std::min(run_length, outer.right - c - x);
        draw_piece(s.top_edge_x, s.top_edge_y, w, c, x, outer.top);
        draw_piece(s.bottom_edge_x, s.bottom_edge_y, w, c, x, outer.bottom - c);
    }
    for (int y = outer.top + c; y < outer.bottom - c; y += run_length) {
        const int h = std::min(run_length, outer.bottom - c - y);
        draw_piece(s.left_edge_x, s.left_edge_y, c, h, outer.left, y);
        draw_piece(s.right_edge_x, s.right_edge_y, c, h, outer.right - c, y);
    }
    // The centre is tiled with its piece, cut to fit at the right and the
    // bottom: a stretched piece would keep its proportions and spill over a
    // wide, low panel.
    for (int y = outer.top + c; y < outer.bottom - c; y += s.centre_h) {
        const int h = std::min(s.centre_h, outer.bottom - c - y);
        for (int x = outer.left + c; x < outer.right - c; x += s.centre_w)
            draw_piece(s.centre_x, s.centre_y, std::min(s.centre_w, outer.right - c - x), h, x, y);
    }
}

} // namespace

void draw_graphic(KGraphic* picture, int16_t mode, int16_t blend, int16_t flip, rect source, rect dest)
{
    blit(picture, mode, blend, flip, to_float(source), dest);
}

void draw_graphic_offset(KGraphic* picture, int16_t mode, int16_t blend, screen_point offset, rect source, rect dest)
{
    // Offset draws never flip.
    draw_graphic(picture, mode, blend, 0, source, moved(dest, offset));
}

void draw_graphic_clipped(KGraphic* picture, int16_t mode, int16_t blend, int16_t flip, rect source, rect dest,
                          rect clip)
{
    // This clip applies whether or not absolute_coords is set; blit then also clips to game_area
    // when it is not.
    if (is_empty(dest) || !overlaps(dest, clip))
        return;
    float_rect cut = to_float(source);
    clip_in_proportion(dest, cut, clip, flip != 0);
    // Trimming only moves the source inwards, so this catches a source that started above or left
    // of the picture's origin.
    if (cut.top < 0.0f || cut.left < 0.0f)
        return;
    blit(picture, mode, blend, flip, cut, dest);
}

void draw_sprite(KGraphic* picture, int16_t blend, int16_t flip, rect source, rect dest, rect clip, uint16_t effects)
{
    // Alpha and tint are saved here and restored at the end, so the effects never leak into the
    // caller's state.
    const float saved_alpha = draw_alpha;
    const float saved_tint[3] = {draw_tint[0], draw_tint[1], draw_tint[2]};
    auto scale_tint = [](float by) {
        for (float& t : draw_tint)
            t *= by;
    };
    // Any colour glow bit and the darker bit each scale the base draw's tint by 0.85; with both it
    // is about 0.72.
    if ((effects & 7) != 0)
        scale_tint(0.85f);
    if ((effects & 8) != 0)
        scale_tint(0.85f);
    if ((effects & 32) != 0)
        draw_alpha *= 0.9f;
    draw_graphic_clipped(picture, 1, blend, flip, source, dest, clip);
    // The base draw resets the tint to white once it reaches the picture, so the additive shine is
    // drawn at 0.8 of white, not of the darkened tint.
    if ((effects & 16) != 0) {
        scale_tint(0.8f);
        draw_graphic_clipped(picture, 1, 2, flip, source, dest, clip);
    }
    // The colour glow starts from the tint as the draws above left it.
    const float base[3] = {draw_tint[0], draw_tint[1], draw_tint[2]};
    auto set_tint = [](float r, float g, float b) {
        draw_tint[0] = r;
        draw_tint[1] = g;
        draw_tint[2] = b;
    };
    // Each set_tint replaces the one before, so with several colour bits only the highest shows:
    // effects 3 glows green.
    if ((effects & 1) != 0)
        set_tint(base[0] * 0.3f, 0.0f, 0.0f);
    if ((effects & 2) != 0)
        set_tint(0.0f, base[1] * 0.3f, 0.0f);
    if ((effects & 4) != 0)
        set_tint(0.0f, 0.0f, base[2] * 0.3f);
    // The pulse scales alpha by anim_pulse / 256, on top of the 0.9 of flag 32.
    if ((effects & 64) != 0)
        draw_alpha *= static_cast<float>(anim_pulse) / 256.0f;
    // The glow is a second, additive draw over the sprite.
    if ((effects & (1 | 2 | 4 | 64)) != 0)
        draw_graphic_clipped(picture, 1, 2, flip, source, dest, clip);
    draw_alpha = saved_alpha;
    for (int i = 0; i < 3; ++i)
        draw_tint[i] = saved_tint[i];
}

void set_draw_alpha(float alpha)
{
    draw_alpha = clamp01(alpha);
}

void set_draw_tint(int16_t red, int16_t green, int16_t blue)
{
    // Example: red 31 doubles the red channel, 0 leaves it and -31 removes it.
    draw_tint[0] = 1.0f + red / 31.0f;
    draw_tint[1] = 1.0f + green / 31.0f;
    draw_tint[2] = 1.0f + blue / 31.0f;
}

void reset_draw_state()
{
    draw_alpha = 1.0f;
    draw_rotation = 0.0f;
    draw_tint[0] = draw_tint[1] = draw_tint[2] = 1.0f;
}

void draw_graphic_tiled(KGraphic* picture, rect source, rect dest, rect clip)
{
    const int src_w = source.right - source.left;
    const int src_h = source.bottom - source.top;
    if (src_w <= 0 || src_h <= 0 || is_empty(dest))
        return;
    const int dest_w = dest.right - dest.left;
    const int dest_h = dest.bottom - dest.top;
    // Rows and columns round up, and the last ones are cut from the source's top-left: 100 pixels
    // of dest over a 32-pixel source give 4 columns, the last 4 wide.
    const int columns = (dest_w + src_w - 1) / src_w;
    const int rows = (dest_h + src_h - 1) / src_h;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int left = dest.left + column * src_w;
            const int top = dest.top + row * src_h;
            const int w = std::min(src_w, dest.right - left);
            const int h = std::min(src_h, dest.bottom - top);
            rect piece_source{source.top, source.left, static_cast<int16_t>(source.top + h),
                              static_cast<int16_t>(source.left + w)};
            rect piece_dest{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
                            static_cast<int16_t>(left + w)};
            draw_graphic_clipped(picture, 1, 0, 0, piece_source, piece_dest, clip);
        }
    }
}

void draw_cached_picture(int16_t n, int32_t x, int32_t y, float alpha)
{
    // A picture that failed to load is tried again only when another one is
    // asked for in between: retrying it every frame would soon count enough
    // failures to end the game.
    if (n != cached_picture_number) {
        free_graphic(cached_picture);
        cached_picture_number = n;
        load_graphic(cached_picture, n);
    }
    if (cached_picture == nullptr)
        return;
    // Drawn at its own size from the whole picture at the alpha clamped to 0..1; alpha goes back
    // to 1 afterwards.
    int16_t w = 0, h = 0;
    graphic_size(cached_picture, w, h);
    draw_alpha = clamp01(alpha);
    draw_graphic(cached_picture, 1, 0, 0, rect{0, 0, h, w},
                 rect{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + h),
                      static_cast<int16_t>(x + w)});
    draw_alpha = 1.0f;
}

void free_cached_picture()
{
    free_graphic(cached_picture);
    // Resetting the number makes the next draw_cached_picture load again, even for the same n.
    cached_picture_number = -1;
}

void draw_kept_layer(void (*draw)())
{
    KWindow* window = display_state.owner;
    // Without a window, or when it cannot keep the layer, the layer is simply drawn once.
    if (window == nullptr || !window->BeginKeptLayer()) {
        draw();
        return;
    }
    draw();
    // When the draws matched the kept layer, the window shows what it kept and the second pass and
    // EndKeptLayer are skipped.
    if (window->KeptLayerUnchanged())
        return;
    // Otherwise the layer is drawn again and the kept copy closed with EndKeptLayer.
    draw();
    window->EndKeptLayer();
}

void fill_rect(int16_t red, int16_t green, int16_t blue, float alpha, rect r)
{
    // Fills are cut, not scaled, to game_area unless absolute_coords is set.
    if (absolute_coords == 0) {
        if (!overlaps(r, game_area))
            return;
        r = intersection(r, game_area);
    }
    send_fill(red, green, blue, alpha, r);
}

void fill_rect_offset(int16_t red, int16_t green, int16_t blue, float alpha, screen_point offset, rect r)
{
    fill_rect(red, green, blue, alpha, moved(r, offset));
}

void fill_rect_clipped(int16_t red, int16_t green, int16_t blue, float alpha, rect r, rect clip)
{
    if (!overlaps(r, clip))
        return;
    // Cut to the given clip first, then to game_area by fill_rect.
    r = intersection(r, clip);
    if (!is_empty(r))
        fill_rect(red, green, blue, alpha, r);
}

namespace {

void frame_sides(const rect& r, rect sides[4])
{
    // Four one-pixel strips inside r; they overlap at the corners, so with alpha below 1 the
    // corner pixels are blended twice.
    sides[0] = rect{r.top, r.left, static_cast<int16_t>(r.top + 1), r.right};
    sides[1] = rect{static_cast<int16_t>(r.bottom - 1), r.left, r.bottom, r.right};
    sides[2] = rect{r.top, r.left, r.bottom, static_cast<int16_t>(r.left + 1)};
    sides[3] = rect{r.top, static_cast<int16_t>(r.right - 1), r.bottom, r.right};
}

} // namespace

void frame_rect(int16_t red, int16_t green, int16_t blue, float alpha, rect r)
{
    rect sides[4];
    frame_sides(r, sides);
    for (const rect& side : sides)
        fill_rect(red, green, blue, alpha, side);
}

void frame_rect_clipped(int16_t red, int16_t green, int16_t blue, float alpha, rect r, rect clip)
{
    rect sides[4];
    frame_sides(r, sides);
    for (const rect& side : sides)
        fill_rect_clipped(red, green, blue, alpha, side, clip);
}

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t red, int16_t green, int16_t blue, float alpha)
{
    if (primitive_graphic == nullptr)
        return;
    // Lines are not clipped to game_area and ignore absolute_coords.
    primitive_graphic->DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                static_cast<float>(y2), red / 31.0f, green / 31.0f, blue / 31.0f, alpha);
}

void draw_panel(int16_t shadow_kind, float alpha, screen_point offset, rect r)
{
    if (shadow_kind > 0) {
        // The shadow starts 3 pixels in at the top and left and stops 8 above the bottom and 6
        // before the right; kind 1 is at alpha 0.3, any higher kind 0.75.
        rect shadow = moved(r, offset);
        shadow.top = static_cast<int16_t>(shadow.top + 3);
        shadow.left = static_cast<int16_t>(shadow.left + 3);
        shadow.bottom = static_cast<int16_t>(shadow.bottom - 8);
        shadow.right = static_cast<int16_t>(shadow.right - 6);
        fill_rect(0, 0, 0, shadow_kind == 1 ? 0.3f : 0.75f, shadow);
    }
    // The alpha stays set after the panel returns: every piece's blit reads it and none resets it.
    set_draw_alpha(alpha);
    draw_framed(panel_style1, offset, r);
}

void draw_panel_style2(float alpha, screen_point offset, rect r)
{
    set_draw_alpha(alpha);
    draw_framed(panel_style2, offset, r);
}

rect fitted_picture_rect(KGraphic* g, rect dest)
{
    int16_t w = 0, h = 0;
    if (g != nullptr)
        graphic_size(g, w, h);
    // A missing picture or one of no size leaves dest as it is.
    if (w <= 0 || h <= 0)
        return dest;
    const int room_w = dest.right - dest.left, room_h = dest.bottom - dest.top;
    // Fits the width first and falls back to the height: a 100 x 200 picture in a 100 x 100 box is
    // shown 50 x 100, 25 pixels in from the left.
    int shown_w = room_w, shown_h = h * room_w / w;
    if (shown_h > room_h) {
        shown_h = room_h;
        shown_w = w * room_h / h;
    }
    const int left = (dest.left + dest.right - shown_w) / 2, top = (dest.top + dest.bottom - shown_h) / 2;
    return rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + shown_h),
                static_cast<int16_t>(left + shown_w)};
}

void draw_picture_in(KGraphic* g, rect dest, float alpha)
{
    if (g == nullptr)
        return;
    int16_t w = 0, h = 0;
    graphic_size(g, w, h);
    if (w <= 0 || h <= 0)
        return;
    set_draw_alpha(alpha);
    draw_graphic(g, 1, 0, 0, rect{0, 0, h, w}, fitted_picture_rect(g, dest));
    // Resetting here also clears any tint, alpha or rotation the caller set before.
    reset_draw_state();
}
