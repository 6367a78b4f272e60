#include "ui/title_screen.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "gamelib/input_device.h"
#include "script/scenario_loader.h"
#include "shell/frame_loop.h"
#include "shell/sounds.h"
#include "ui/char_creation.h"
#include "ui/hints.h"
#include "ui/journal_window.h"
#include "ui/medals_window.h"
#include "ui/save_load_window.h"
#include "ui/settings_window.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/rules_reset.h"
#include "world/scenario_file.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/zone_entry.h"

KGraphic* mid_window_picture = nullptr;
title_screen_state title{};

namespace {

// The title pictures and their slots: the buttons, the title, the glow, the
// middle window backdrop, four background layers and three drifting clouds.
constexpr int16_t buttons_picture = 158;
constexpr int16_t logo_picture = 153;
constexpr int16_t glow_picture = 198;
constexpr int16_t mid_picture = 140;
constexpr int16_t layer_pictures[4] = {145, 146, 147, 148};
constexpr int16_t cloud_pictures[3] = {199, 200, 201};

KGraphic* buttons_graphic = nullptr;
KGraphic* logo_graphic = nullptr;
KGraphic* glow_graphic = nullptr;
KGraphic* layer_graphics[4] = {};
KGraphic* cloud_graphics[3] = {};

constexpr int button_left = 488;
constexpr int button_width = 300;
constexpr int button_height = 38;
constexpr int button_tops[title_button_count] = {411, 457, 504, 554, 597, 647};
// Where a notice stands on the title, under the buttons.
constexpr int notice_band_top = 700;
constexpr int notice_band_left = 338;
constexpr int notice_band_bottom = 790;
constexpr int notice_band_right = 938;

// The sparkles thrown at the pointer and over the buttons.
constexpr int sparkle_pointer_kind = 1038;
constexpr int sparkle_button_kind = 1001;
constexpr int sparkle_picture = 11;

void load_if_empty(KGraphic*& slot, int16_t n)
{
    if (slot == nullptr)
        load_graphic(slot, n);
}

void load_title_pictures()
{
    load_if_empty(buttons_graphic, buttons_picture);
    load_if_empty(logo_graphic, logo_picture);
    load_if_empty(glow_graphic, glow_picture);
    load_if_empty(mid_window_picture, mid_picture);
    for (int i = 0; i < 4; ++i)
        load_if_empty(layer_graphics[i], layer_pictures[i]);
    for (int i = 0; i < 3; ++i)
        load_if_empty(cloud_graphics[i], cloud_pictures[i]);
}

// The title's own pictures; the middle windows' backdrop stays, since the
// game menu and the other middle-sized windows draw it in play.
void free_title_pictures()
{
    free_graphic(buttons_graphic);
    free_graphic(logo_graphic);
    free_graphic(glow_graphic);
    for (KGraphic*& g : layer_graphics)
        free_graphic(g);
    for (KGraphic*& g : cloud_graphics)
        free_graphic(g);
}

rect moved(const rect& r, screen_point by)
{
    return rect{static_cast<int16_t>(r.top + by.y), static_cast<int16_t>(r.left + by.x),
                static_cast<int16_t>(r.bottom + by.y), static_cast<int16_t>(r.right + by.x)};
}

void sparkles_at(int count, int kind, rect area)
{
    spawn_particles(count, kind, 20, 0, 32, 0, sparkle_picture, area);
}

// The button under a screen point, -1 none.
screen_point title_origin()
{
    const rect a = title_area();
    return screen_point{a.left, a.top};
}

int button_at(int x, int y)
{
    const screen_point o = title_origin();
    for (int n = 0; n < title_button_count; ++n)
        if (rect_holds(title.buttons[n], x - o.x, y - o.y))
            return n;
    return -1;
}

// The button the pointer lights up: the one under it once the intro is over
// and no window is up; -1 none.
int button_hovered()
{
    if (title.intro < title_intro_frames || ui_mode != ui_mode_none)
        return -1;
    return button_at(KInputDevice::GetMouseX(), KInputDevice::GetMouseY());
}

// Rows `first` to `last` (not included) of a picture drawn at a point of the
// title area, its top row at y (it covers no more than its own size, and
// nothing outside the title area: the drifting layers reach past its sides,
// which a window wider than the title shows black).
void draw_rows(KGraphic* g, int x, int y, float alpha, int first, int last, int16_t blend = 0)
{
    if (g == nullptr)
        return;
    int16_t w = 0, h = 0;
    graphic_size(g, w, h);
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(h));
    if (first >= last)
        return;
    set_draw_alpha(alpha);
    const rect a = title_area();
    const rect clip{std::max(a.top, screen_rect.top), std::max(a.left, screen_rect.left),
                    std::min(a.bottom, screen_rect.bottom), std::min(a.right, screen_rect.right)};
    draw_graphic_clipped(g, 1, blend, 0, rect{static_cast<int16_t>(first), 0, static_cast<int16_t>(last), w},
                         rect{static_cast<int16_t>(y + first), static_cast<int16_t>(x), static_cast<int16_t>(y + last),
                              static_cast<int16_t>(x + w)},
                         clip);
    reset_draw_state();
}

// A whole picture drawn at a point of the title area.
void draw_whole(KGraphic* g, int x, int y, float alpha, int16_t blend = 0)
{
    draw_rows(g, x, y, alpha, 0, INT_MAX, blend);
}

// Where the moving layers stand in the title area, from the top.
constexpr int hills_top = 420;
constexpr int mist_top = 560;
constexpr int ground_top = 700;
int cloud_top(int i)
{
    return 60 + 70 * i;
}

// The first row of the near ground below every moving layer (the hills, the
// clouds, the mist): from there down it covers only the sky, so it is drawn
// with the sky and kept with it.
int still_ground_row()
{
    int lowest = 0;
    auto reaches = [&lowest](KGraphic* g, int top) {
        int16_t w = 0, h = 0;
        if (g != nullptr)
            graphic_size(g, w, h);
        lowest = std::max(lowest, top + h);
    };
    reaches(layer_graphics[1], hills_top);
    reaches(layer_graphics[2], mist_top);
    for (int i = 0; i < 3; ++i)
        reaches(cloud_graphics[i], cloud_top(i));
    return std::max(lowest - ground_top, 0);
}

void choose_button(int n)
{
    play_sound(209, 255);
    switch (n) {
    case 0:
        // A new game starts from the world's start state, whatever an
        // earlier game left.
        if (ui_mode == ui_mode_none) {
            reset_game_world();
            open_char_creation_window(0, 0);
        }
        break;
    case 1:
        open_save_load_window(ui_mode, 1);
        break;
    case 2:
        open_journal_window(2, 0);
        break;
    case 3:
        open_settings_window(0);
        break;
    case 4:
        open_medals_window();
        break;
    case 5:
        play_running = 0;
        quit_flag = 1;
        pause(1000);
        break;
    default:
        break;
    }
}

} // namespace

rect title_area()
{
    const int left = (screen_rect.right - screen_rect.left - title_width) / 2;
    const int top = (screen_rect.bottom - screen_rect.top - title_height) / 2;
    return rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + title_height),
                static_cast<int16_t>(left + title_width)};
}

void setup_title_screen()
{
    load_title_pictures();
    for (int n = 0; n < title_button_count; ++n)
        title.buttons[n] = rect{static_cast<int16_t>(button_tops[n]), static_cast<int16_t>(button_left),
                                static_cast<int16_t>(button_tops[n] + button_height),
                                static_cast<int16_t>(button_left + button_width)};
    title.mouse_x = KInputDevice::GetMouseX();
    title.mouse_y = KInputDevice::GetMouseY();
    reset_all_timers();
    game_mode = game_mode_title;
    notice_text[0] = 0;
    stop_looping_sounds();
    clear_hints();
}

bool ready_scenario_for_play()
{
    if (scen_data_loaded == 0)
        load_scen_data();
    return scenario_read_or_quit(read_scenario_header());
}

void leave_title_screen(bool loaded)
{
    free_title_pictures();
    if (!ready_scenario_for_play())
        return;
    start_play(loaded);
}

void animate_title_screen()
{
    if (title.intro < 2 * title_intro_frames)
        ++title.intro;
    if (title.intro < title_intro_frames)
        return;
    title.cycle = static_cast<int16_t>((title.cycle + 1) % 3800);
    title.slow = static_cast<int16_t>((title.slow + 1) % 10000);
    const int x = KInputDevice::GetMouseX();
    const int y = KInputDevice::GetMouseY();
    if (std::max(std::abs(x - title.mouse_x), std::abs(y - title.mouse_y)) >= 5) {
        sparkles_at(5, sparkle_pointer_kind,
                    rect{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + 32),
                         static_cast<int16_t>(x + 32)});
        title.mouse_x = x;
        title.mouse_y = y;
    }
}

namespace {

// Black round the title area (the sky, an opaque picture, covers the area
// itself); the whole screen when there is no sky.
void fill_round_title()
{
    const rect a = title_area();
    if (layer_graphics[0] == nullptr) {
        fill_rect(0, 0, 0, 1.0f, screen_rect);
        return;
    }
    const rect& s = screen_rect;
    const int16_t top = std::max(a.top, s.top), bottom = std::min(a.bottom, s.bottom);
    fill_rect(0, 0, 0, 1.0f, rect{s.top, s.left, top, s.right});
    fill_rect(0, 0, 0, 1.0f, rect{bottom, s.left, s.bottom, s.right});
    fill_rect(0, 0, 0, 1.0f, rect{top, s.left, bottom, std::max(s.left, a.left)});
    fill_rect(0, 0, 0, 1.0f, rect{top, std::min(s.right, a.right), bottom, s.right});
}

// The black round the title, its sky and the part of the near ground below
// everything that moves, which stand still: the window keeps them from one
// frame to the next.
void draw_backdrop()
{
    const screen_point o = title_origin();
    fill_round_title();
    draw_whole(layer_graphics[0], o.x, o.y, 1.0f);
    draw_rows(layer_graphics[3], o.x, o.y + ground_top, 1.0f, still_ground_row(), INT_MAX);
}

} // namespace

void step_title_screen()
{
    if (game_mode != game_mode_title)
        return;
    const int hovered = button_hovered();
    if (hovered >= 0) {
        const rect on_screen = moved(title.buttons[hovered], title_origin());
        if (hovered == title.hovered) {
            sparkles_at(5, sparkle_button_kind, on_screen);
        } else {
            play_sound(223, 255);
            sparkles_at(40, sparkle_button_kind, on_screen);
        }
    }
    title.hovered = static_cast<int16_t>(hovered);
}

void draw_title_screen()
{
    const screen_point o = title_origin();
    // The sky stands still; the far hills drift with the cycle counter, the
    // clouds with the slow one; the mist breathes; the near ground is fixed.
    draw_kept_layer(draw_backdrop);
    const int drift = title.cycle * title_width / 3800;
    draw_whole(layer_graphics[1], o.x - drift, o.y + hills_top, 1.0f);
    draw_whole(layer_graphics[1], o.x - drift + title_width, o.y + hills_top, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const int span = title_width + 400;
        const int x = (title.slow * (i + 1) / 3 + i * 500) % span - 400;
        draw_whole(cloud_graphics[i], o.x + x, o.y + cloud_top(i), 0.8f);
    }
    const float mist = 0.55f + 0.25f * static_cast<float>(anim_pulse) / 255.0f;
    draw_whole(layer_graphics[2], o.x, o.y + mist_top, mist);
    draw_rows(layer_graphics[3], o.x, o.y + ground_top, 1.0f, 0, still_ground_row());
    draw_whole(logo_graphic, o.x + 240, o.y + 120, 1.0f);

    const int hovered = button_hovered();
    const bool intro_over = title.intro >= title_intro_frames;
    for (int n = 0; n < title_button_count; ++n) {
        const rect dest = moved(title.buttons[n], o);
        const rect source{static_cast<int16_t>(title.buttons[n].top - 400),
                          static_cast<int16_t>(title.buttons[n].left - 480),
                          static_cast<int16_t>(title.buttons[n].bottom - 400),
                          static_cast<int16_t>(title.buttons[n].right - 480)};
        if (n == hovered && glow_graphic != nullptr) {
            int16_t w = 0, h = 0;
            graphic_size(glow_graphic, w, h);
            set_draw_alpha(static_cast<float>(anim_pulse) / 255.0f);
            draw_graphic(glow_graphic, 1, 1, 0, rect{0, 0, h, w},
                         rect{static_cast<int16_t>(dest.top - 12), static_cast<int16_t>(dest.left - 20),
                              static_cast<int16_t>(dest.bottom + 12), static_cast<int16_t>(dest.right + 20)});
            reset_draw_state();
        }
        if (buttons_graphic != nullptr)
            draw_graphic(buttons_graphic, 1, 0, 0, source, dest);
    }
    // A notice given on the title (a saved game that would not load) stands
    // under the buttons until the next click.
    if (notice_text[0] != 0 && intro_over) {
        const rect band{static_cast<int16_t>(o.y + notice_band_top), static_cast<int16_t>(o.x + notice_band_left),
                        static_cast<int16_t>(o.y + notice_band_bottom), static_cast<int16_t>(o.x + notice_band_right)};
        draw_text_in_rect(1, notice_text, 18, 31, 29, 29, band);
    }
    // The intro fades the whole picture in from black.
    if (!intro_over)
        fill_rect(0, 0, 0, 1.0f - static_cast<float>(title.intro) / title_intro_frames, screen_rect);
}

void title_click(int key, int x, int y)
{
    if (title.intro < title_intro_frames) {
        title.intro = 2 * title_intro_frames;
        return;
    }
    if (key == 200)
        return;
    notice_text[0] = 0;
    int chosen = -1;
    if (key >= 100 && key < 100 + title_button_count)
        chosen = key - 100;
    else if (key == -1)
        chosen = button_at(x, y);
    if (chosen < 0)
        return;
    choose_button(chosen);
}

void reset_title_screen()
{
    free_title_pictures();
    free_graphic(mid_window_picture);
    title = title_screen_state{};
    title.hovered = -1;
}
