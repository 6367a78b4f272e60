/*
 * Draws and presents a single loading frame while long work blocks the main loop. The call drains
 * pending window events with keys ignored, clears particles and hints, then loads the picture pair
 * only if none is held. It then blacks out the game area, draws the picture centred, the tip panel
 * and the progress bar, and flips the back buffer. The picture pair and its number are shared with
 * free_loading_screen, so every call of a sequence shows the same picture. The caller's
 * absolute_coords setting is saved and restored around the drawing.
 */
#include "ui/loading_screen.h"

#include <algorithm>

#include "gamelib/graphic.h"
#include "shell/input_dispatch.h"
#include "shell/startup.h"
#include "ui/hints.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/game_random.h"
#include "world/message_log.h"
#include "world/rect.h"

KGraphic* loading_pictures[2] = {nullptr, nullptr};
int loading_picture_number = -1;

namespace {

// Three copies each of 170, 172 and 174, so each is equally likely. Number n is the left half and
// n + 1 the right.
constexpr int picture_choices[9] = {170, 170, 170, 172, 172, 172, 174, 174, 174};
constexpr int scaled_picture = 176;
constexpr int half_width = 700;
constexpr int picture_height = 1000;

void choose_picture()
{
    // Any half still held from an earlier call is kept, so a sequence never changes picture
    // midway.
    if (loading_pictures[0] != nullptr || loading_pictures[1] != nullptr)
        return;
    int n = picture_choices[game_rand() % 9];
    // 40 of the 101 possible values replace the pick with the scaled picture.
    if (game_rand() % 101 < 40)
        n = scaled_picture;
    loading_picture_number = n;
    load_graphic(loading_pictures[0], static_cast<int16_t>(n));
    load_graphic(loading_pictures[1], static_cast<int16_t>(n + 1));
}

void draw_picture()
{
    const int area_w = game_area.right - game_area.left, area_h = game_area.bottom - game_area.top;
    int w = 2 * half_width, h = picture_height;
    // Only picture 176 shrinks to fit. The others are drawn at 1400 x 1000 whatever the area's
    // size.
    if (loading_picture_number == scaled_picture && (area_w < w || area_h < h)) {
        // Keeps its proportions: the smaller of the two ratios.
        if (area_w * picture_height < area_h * 2 * half_width) {
            w = area_w;
            h = area_w * picture_height / (2 * half_width);
        } else {
            h = area_h;
            w = area_h * 2 * half_width / picture_height;
        }
    }
    // Centres the picture. The left half fills left .. left + w/2 and the right half the rest.
    const int left = (game_area.left + game_area.right) / 2 - w / 2;
    const int top = (game_area.top + game_area.bottom) / 2 - h / 2;
    // Each half's full 700 x 1000 source is scaled into its destination.
    const rect source{0, 0, picture_height, half_width};
    draw_graphic(loading_pictures[0], 1, 0, 0, source, rect{saturate_i16(top), saturate_i16(left), saturate_i16(top + h), saturate_i16(left + w / 2)});
    draw_graphic(loading_pictures[1], 1, 0, 0, source,
                 rect{saturate_i16(top), saturate_i16(left + w / 2), saturate_i16(top + h), saturate_i16(left + w)});
}

void draw_tip_panel(const char* title)
{
    const int mid = (game_area.left + game_area.right) / 2;
    // A 600 x 70 panel sitting 80 to 150 pixels above the game area's bottom. Its backdrop reaches
    // 4 pixels further on each side.
    const rect panel{saturate_i16(game_area.bottom - 150), saturate_i16(mid - 300), saturate_i16(game_area.bottom - 80),
                     saturate_i16(mid + 300)};
    draw_panel(0, 0.75f, screen_point{0, 0},
               rect{saturate_i16(panel.top - 4), saturate_i16(panel.left - 4), saturate_i16(panel.bottom + 4), saturate_i16(panel.right + 4)});
    reset_draw_state();
    if (title != nullptr && title[0] != 0)
        draw_outlined_text(0, title, 14, 0,
                           rect{saturate_i16(panel.top + 4), saturate_i16(panel.left + 4), saturate_i16(panel.bottom - 4),
                                saturate_i16(panel.right - 4)});
}

void draw_progress(int percent, const char* step)
{
    const int mid = (game_area.left + game_area.right) / 2;
    const int left = mid - loading_bar_width / 2;
    const rect bar{saturate_i16(game_area.bottom - 64), saturate_i16(left), saturate_i16(game_area.bottom - 30),
                   saturate_i16(left + loading_bar_width)};
    // Sheet columns 1 .. 337 hold one full bar width.
    const int16_t right = static_cast<int16_t>(1 + loading_bar_width);
    draw_graphic(ui_graphic_132, 1, 0, 0,
                 rect{loading_bar_empty_top, 1, static_cast<int16_t>(loading_bar_empty_top + 34), right}, bar);
    // Percent is clamped to 0..100 before scaling; 50 gives 168 pixels. Source and destination are
    // cut to the same width, so the fill is not stretched.
    const int filled = loading_bar_width * std::clamp(percent, 0, 100) / 100;
    if (filled > 0)
        draw_graphic(ui_graphic_132, 1, 0, 0,
                     rect{loading_bar_full_top, 1, static_cast<int16_t>(loading_bar_full_top + 34),
                          static_cast<int16_t>(1 + filled)},
                     rect{bar.top, bar.left, bar.bottom, saturate_i16(bar.left + filled)});
    // The step text goes in the 16 pixels below the bar.
    if (step != nullptr && step[0] != 0)
        draw_outlined_text(1, step, 12, 0,
                           rect{saturate_i16(game_area.bottom - 30), saturate_i16(left), saturate_i16(game_area.bottom - 14),
                                saturate_i16(left + loading_bar_width)});
}

} // namespace

void draw_loading_screen(int percent, const char* step, const char* title)
{
    // What the player clicks on a loading screen is not for the scene after it.
    ignore_presses_until_frame_shown();
    if (game_window != nullptr) {
        // Pumps four rounds of window events with ignore_key_events set, then clears it, so keys
        // queued during the work are not acted on.
        ignore_key_events = 1;
        for (int i = 0; i < 4; ++i)
            game_window->ProcessEvents();
        ignore_key_events = 0;
    }
    clear_particles();
    clear_hints();
    choose_picture();
    // Drawing here runs with absolute_coords 0, and the caller's value is put back afterwards.
    const uint8_t saved_absolute = absolute_coords;
    absolute_coords = 0;
    reset_draw_state();
    fill_rect(0, 0, 0, 1.0f, game_area);
    draw_picture();
    draw_tip_panel(title);
    draw_progress(percent, step);
    reset_draw_state();
    absolute_coords = saved_absolute;
    // The frame is presented at once because the caller is still inside its own frame.
    if (game_window != nullptr)
        game_window->FlipBackBuffer(true, true);
    second_notice_text[0] = 0;
}

// choose_picture loads a new pair only when both slots are null.
void free_loading_screen()
{
    free_graphic(loading_pictures[0]);
    free_graphic(loading_pictures[1]);
    loading_picture_number = -1;
}
