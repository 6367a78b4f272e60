#include "ui/message_log_window.h"

#include "shell/input_dispatch.h"

#include <cstring>

#include "ui/hints.h"
#include "ui/mouseover.h"
#include "ui/scroll_bars.h"
#include "ui/window_manager.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/world_state.h"

namespace {

constexpr int line_spacing = 15;
constexpr int16_t log_font_size = 12;

struct colour {
    int16_t red, green, blue;
};
constexpr colour log_kind_colours[4] = {{31, 27, 27}, {31, 13, 13}, {20, 20, 31}, {15, 27, 13}};

constexpr int16_t notice_font_size = 12;
constexpr int16_t second_notice_font_size = 16;
constexpr int notice_chars_per_line = 70;

// The character the notices are about: the one whose turn it is in combat,
// else the first selected party member.
int notice_char()
{
    if (game_mode == game_mode_combat && combat_turn_char >= 0)
        return combat_turn_char;
    return first_selected_pc();
}

// A placed notice is dropped once a party member walks farther from its
// place (a map cell) than its kind allows, in whole tiles.
bool walked_away_from_notice(int ch)
{
    if (notice_kind <= 0 || ch < 0 || ch >= party_slot_count)
        return false;
    const char_record& c = chars[ch];
    return fast_dist(c.pos.cell_x, c.pos.cell_y, notice_loc.x, notice_loc.y) > notice_kind;
}

// Where a new notice's sparkles are thrown: from the top down to a fixed
// line, or down to a line below the text's height.
struct notice_burst {
    int particles;
    int kind;
    int top;
    int bottom;
    bool bottom_below_text;
};

// A notice: laid out unseen to learn its height, a panel behind it, the
// text faded in by its timer, and sparkles when it is new.
void draw_one_notice(const char* text, int16_t font_size, rect text_area, int panel_top, int16_t& timer,
                     const notice_burst& sparkles)
{
    draw_alpha = 0.0f;
    draw_text_in_rect(0, text, font_size, 31, 31, 31, text_area);
    const int height = text_line_height;
    const rect panel = make_rect(panel_top, text_area.left - 4, text_area.top + height + 8, text_area.right + 4);
    // The panel fades in with its text: a slow first frame (the first after
    // a load) never shows an empty panel.
    const float shown = static_cast<float>(timer) / 100.0f;
    fill_rect(0, 0, 0, 0.75f * shown, panel);
    frame_rect(31, 31, 31, 0.75f * shown, panel);
    note_text_panel(panel);
    set_draw_alpha(shown);
    draw_text_in_rect(0, text, font_size, 31, 31, 31, text_area);
    if (timer == 0) {
        const int bottom = sparkles.bottom + (sparkles.bottom_below_text ? height + 12 : 0);
        const rect burst = make_rect(sparkles.top, text_area.left, bottom, text_area.right);
        spawn_particles(sparkles.particles, sparkles.kind, 10, 10, 40, 6, 9, burst);
        spawn_particles(sparkles.particles, sparkles.kind, -10, 10, 40, 6, 9, burst);
    }
    if (timer < 100)
        timer = static_cast<int16_t>(timer + 10);
}

} // namespace

void draw_message_log_window(rect window)
{
    fill_rect(0, 0, 0, 0.6f, window);
    draw_message_log(window);
}

void draw_message_log(rect window)
{
    const int first = log_scroll_bar.first;
    const int back = first == 0 ? 53 : 54 - first;
    int line = (log_next_line - log_visible_lines - back) % log_line_count;
    if (line < 0)
        line += log_line_count;
    if (line == log_next_line)
        return;
    for (int n = 0; n < log_visible_lines; ++n) {
        if (n > 0 && line == log_next_line)
            break;
        const uint16_t kind = log_line_kinds[line];
        if (kind < 4) {
            const colour& c = log_kind_colours[kind];
            // Six lines of the small font fill the window's 92 rows.
            const rect area = make_rect(line_spacing * n, 4, line_spacing * n + 15, 641);
            draw_text_in_rect_at(2, log_lines[line], log_font_size, c.red, c.green, c.blue, area,
                                 screen_point{window.left, window.top});
        }
        line = line + 1 >= log_line_count ? 0 : line + 1;
    }
    draw_scroll_bar(&log_scroll_bar);
}

void draw_notice_bar()
{
    // The whole-zone map held up with Tab fills the middle of the game area
    // down to where the notices stand: they wait until it is let go.
    if (modal_window_up() || hint_box_shown[0] != 0 || tab_held != 0)
        return;
    const int ch = notice_char();
    if (!char_exists(ch))
        return;
    rect anchor = get_window_rect(quick_bar_window_type);
    if (world.notices_to_log > 0) {
        const rect log = get_window_rect(message_log_window_type);
        const int lift = anchor.bottom - (log.bottom - 10);
        anchor.top = static_cast<int16_t>(anchor.top - lift);
        anchor.bottom = static_cast<int16_t>(anchor.bottom - lift);
    }
    const int column_left = anchor.left + 200;
    const int column_right = anchor.right - 200;

    if (notice_text[0] != 0) {
        if (walked_away_from_notice(ch)) {
            notice_text[0] = 0;
        } else {
            const int lines = static_cast<int>(strnlen(notice_text, sizeof notice_text)) / notice_chars_per_line;
            const int top = anchor.top - 14 * lines - 25;
            draw_one_notice(notice_text, notice_font_size, make_rect(top, column_left, anchor.top, column_right),
                            top - 4, notice_timer, notice_burst{30, 15, top - 14, anchor.top, false});
        }
    }
    if (second_notice_text[0] != 0)
        draw_one_notice(second_notice_text, second_notice_font_size, make_rect(25, column_left, 225, column_right),
                        21, second_notice_timer, notice_burst{40, 1002, 11, 25, true});
    set_draw_alpha(1.0f);
}
