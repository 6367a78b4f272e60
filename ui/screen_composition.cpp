#include "ui/screen_composition.h"

#include <algorithm>
#include <cstdio>

#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/startup.h"
#include "ui/char_creation.h"
#include "ui/hints.h"
#include "ui/map_window.h"
#include "ui/message_log_window.h"
#include "ui/mouseover.h"
#include "ui/mouseover_items.h"
#include "ui/roster.h"
#include "ui/story_slides.h"
#include "view/text_drawing.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "view/creature_drawing.h"
#include "view/effect_drawing.h"
#include "view/draw_list.h"
#include "view/object_drawing.h"
#include "view/particles.h"
#include "view/move_markers.h"
#include "view/primitives.h"
#include "view/terrain_drawing.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/screen_projection.h"
#include "world/sfx_records.h"

uint8_t frame_rate_meter_on = 0;

namespace {

void draw_hover_highlight()
{
    if (hover_thing == -1)
        return;
    draw_tint[0] = 2.0f;
    draw_tint[1] = 1.0f;
    draw_tint[2] = 1.0f;
    if (hover_thing >= 0 && hover_thing < char_count)
        draw_creature(hover_thing, 1);
    else if (hover_thing >= 1000 && hover_thing < 1600)
        draw_object(hover_thing - 1000, 1);
    draw_alpha = 1.0f;
    draw_rotation = 0.0f;
    draw_tint[0] = draw_tint[1] = draw_tint[2] = 1.0f;
}

void draw_frame_rate()
{
    char line[32];
    std::snprintf(line, sizeof line, "FPS: %d", static_cast<int>(frames_per_second));
    const rect area{static_cast<int16_t>(game_area.top + 5), static_cast<int16_t>(game_area.left + 5),
                    static_cast<int16_t>(game_area.top + 20), static_cast<int16_t>(game_area.left + 200)};
    draw_text_in_rect(2, line, 12, 31, 31, 31, area);
}

// A shown heads-up window the rectangle overlaps; -1 none.
int heads_up_window_over(const rect& r)
{
    for (int s = 0; s < first_modal_slot; ++s) {
        const rect& w = window_rects[s];
        if (window_types[s] != free_window_slot && window_shown[s] != 0 && r.left < w.right && w.left < r.right &&
            r.top < w.bottom && w.top < r.bottom)
            return s;
    }
    return -1;
}

// The labels by the arrows of characters the view has left: each one's name
// and health, then the words floated over it ("Can't reach target." over a
// caster off screen), which would rise out of sight with it. Each block of
// lines stands beside its arrow, toward the middle of the game area, kept
// inside the game area; where it would cover a heads-up window, a panel of
// text (a notice) or a block placed before it, it moves on past it, away
// from its edge, as floating texts stack over one character.
void draw_labels_by_offscreen_arrows()
{
    constexpr int block_capacity = 32;
    rect placed[block_capacity];
    int placed_count = 0;
    const int middle = (game_area.top + game_area.bottom) / 2;
    // Names are left out while a modal screen is up, as floating labels are.
    const bool names = !modal_window_up();
    for (int ch = 0; ch < char_count; ++ch) {
        int arrow = 0, ax = 0, ay = 0;
        if (!offscreen_arrow(ch, arrow, ax, ay))
            continue;
        auto owned = [ch](const sfx_record& r) { return r.kind >= sfx_bubble_plain && r.owner == ch && r.step >= 0; };
        char name[96];
        int16_t style = 0;
        const bool named = names && creature_name_label(ch, name, sizeof name, style);
        int lines = named ? 1 : 0, widest = named ? string_width(name) + 8 : 0;
        for (const sfx_record& r : sfx_records)
            if (owned(r)) {
                ++lines;
                widest = std::max(widest, bubble_text_width(r));
            }
        if (lines == 0)
            continue;
        const int height = lines * bubble_line_rows;
        const int left = std::clamp(ax - widest / 2, game_area.left + 8,
                                    std::max(game_area.left + 8, game_area.right - 8 - widest));
        const bool from_top = ay < middle;
        int top = from_top ? ay + 20 : ay - 20 - height;
        for (int pass = 0; pass < first_modal_slot + block_capacity + 8; ++pass) {
            top = std::clamp(top, game_area.top + 8, std::max(game_area.top + 8, game_area.bottom - 8 - height));
            const rect box = make_rect(top, left, top + height, left + widest);
            const int s = heads_up_window_over(box);
            if (s >= 0) {
                // Past the window, on the side of the middle.
                const rect& w = window_rects[s];
                top = (w.top + w.bottom) / 2 < middle ? w.bottom + 4 : w.top - 4 - height;
                continue;
            }
            rect in_the_way{};
            bool blocked = text_panel_under(box, in_the_way);
            for (int k = 0; k < placed_count && !blocked; ++k)
                if (rects_overlap16(box, placed[k])) {
                    in_the_way = placed[k];
                    blocked = true;
                }
            if (!blocked)
                break;
            top = from_top ? in_the_way.bottom + 2 : in_the_way.top - 2 - height;
        }
        const rect box = make_rect(top, left, top + height, left + widest);
        if (placed_count < block_capacity)
            placed[placed_count++] = box;
        int line_top = top;
        if (named) {
            draw_outlined_text(1, name, 12, style, make_rect(line_top, left, line_top + bubble_line_rows, left + widest));
            line_top += bubble_line_rows;
        }
        for (const sfx_record& r : sfx_records)
            if (owned(r)) {
                draw_bubble_text(r, make_rect(line_top, left, line_top + bubble_line_rows, left + widest));
                line_top += bubble_line_rows;
            }
    }
}

} // namespace

void begin_frame_view()
{
    view_center.x = (screen_rect.left + screen_rect.right) / 2;
    view_center.y = (screen_rect.top + screen_rect.bottom) / 2;
    if (game_window != nullptr)
        game_window->SetWorldView(static_cast<float>(screen_shake_x), static_cast<float>(screen_shake_y), 0.0f,
                                  1.0f, true);
}

void draw_game_area()
{
    draw_terrain();
    draw_move_markers();
    draw_draw_list();
    draw_object_glows();
    draw_hover_highlight();
    world_mouseover();
    if (drag_select_active != 0) {
        fill_rect(31, 31, 31, 0.2f, drag_rect);
        frame_rect_clipped(31, 31, 31, 0.9f, drag_rect, screen_rect);
    }
    draw_notice_bar();
}

void compose_screen()
{
    begin_frame_view();
    update_hud_windows();
    begin_mouseover_text();
    if (game_mode == game_mode_title) {
        draw_title_screen();
    } else if (exploring_or_combat()) {
        update_quick_bar();
        draw_game_area();
    }
    if (tab_held != 0)
        draw_compass();
    if (exploring_or_combat()) {
        const rect area{0, 0, static_cast<int16_t>(game_area.bottom - game_area.top),
                        static_cast<int16_t>(game_area.right - game_area.left)};
        draw_panel_style2(0.5f, screen_point{game_area.left, game_area.top}, area);
        reset_draw_state();
    }
    draw_offscreen_arrows();
    draw_labels_by_offscreen_arrows();
    draw_windows();
    draw_hint_boxes();
    draw_particles();
    draw_mouseover_text();
    update_cursor();
    if (frame_rate_meter_on != 0)
        draw_frame_rate();
}

void step_drawn_frame()
{
    step_title_screen();
    step_notice_bar();
    step_hint_boxes();
    step_story_window();
    step_char_creation_window();
}

void draw_screen()
{
    // A frame that stood still is first only noted; drawn when it moved.
    // Composing changes nothing, so it may be done twice; what moves on with
    // each frame moves on once, after it.
    if (game_window != nullptr && game_window->BeginFrameTest()) {
        compose_screen();
        if (!game_window->FrameUnchanged())
            compose_screen();
    } else {
        compose_screen();
    }
    step_drawn_frame();
    if (game_window != nullptr)
        game_window->FlipBackBuffer(true, true);
}
