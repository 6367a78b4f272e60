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

// Where a notice stands: its text's rectangle and height, the top of its
// panel, and the sparkles thrown over it when it is new.
struct notice_place {
    const char* text;
    int16_t font_size;
    rect text_area;
    int height;
    int panel_top;
    int particles;
    int particle_kind;
    rect burst;
};

// Whether the notices are up: in exploring and combat with no modal screen,
// first tutorial hint or whole-zone map over them (the map held up with Tab
// fills the middle of the game area down to where the notices stand), and a
// character for them to be about.
bool notice_bar_up(int& ch)
{
    if (!exploring_or_combat() || modal_window_up() || hint_box_shown[0] != 0 || tab_held != 0)
        return false;
    ch = notice_char();
    return char_exists(ch);
}

// The quick bar's rectangle, lifted over the log window while notices also
// go to the log.
rect notice_anchor()
{
    rect anchor = get_window_rect(quick_bar_window_type);
    if (world.notices_to_log > 0) {
        const rect log = get_window_rect(message_log_window_type);
        const int lift = anchor.bottom - (log.bottom - 10);
        anchor.top = static_cast<int16_t>(anchor.top - lift);
        anchor.bottom = static_cast<int16_t>(anchor.bottom - lift);
    }
    return anchor;
}

// The main notice stands above the anchor, a line higher for each 70
// characters; its sparkles fall from above it down to the anchor.
notice_place main_notice_place(const rect& anchor)
{
    const int column_left = anchor.left + 200, column_right = anchor.right - 200;
    const int lines = static_cast<int>(strnlen(notice_text, sizeof notice_text)) / notice_chars_per_line;
    const int top = anchor.top - 14 * lines - 25;
    const rect area = make_rect(top, column_left, anchor.top, column_right);
    return notice_place{notice_text,
                        notice_font_size,
                        area,
                        laid_out_height(0, notice_text, notice_font_size, area),
                        top - 4,
                        30,
                        15,
                        make_rect(top - 14, column_left, anchor.top, column_right)};
}

// The second notice stands near the top of the screen; its sparkles reach
// down to below its text.
notice_place second_notice_place(const rect& anchor)
{
    const int column_left = anchor.left + 200, column_right = anchor.right - 200;
    const rect area = make_rect(25, column_left, 225, column_right);
    const int height = laid_out_height(0, second_notice_text, second_notice_font_size, area);
    return notice_place{second_notice_text,     second_notice_font_size, area, height, 21, 40, 1002,
                        make_rect(11, column_left, 25 + height + 12, column_right)};
}

// A notice: a panel behind it and the text faded in by its timer.
void draw_one_notice(const notice_place& at, int16_t timer)
{
    const rect& area = at.text_area;
    const rect panel = make_rect(at.panel_top, area.left - 4, area.top + at.height + 8, area.right + 4);
    // The panel fades in with its text: a slow first frame (the first after
    // a load) never shows an empty panel.
    const float shown = static_cast<float>(timer) / 100.0f;
    fill_rect(0, 0, 0, 0.75f * shown, panel);
    frame_rect(31, 31, 31, 0.75f * shown, panel);
    note_text_panel(panel);
    set_draw_alpha(shown);
    draw_text_in_rect(0, at.text, at.font_size, 31, 31, 31, area);
}

// A notice's step of a drawn frame: sparkles when it is new, then it fades
// in further.
void fade_in_notice(const notice_place& at, int16_t& timer)
{
    if (timer == 0) {
        spawn_particles(at.particles, at.particle_kind, 10, 10, 40, 6, 9, at.burst);
        spawn_particles(at.particles, at.particle_kind, -10, 10, 40, 6, 9, at.burst);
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
    int ch = -1;
    if (!notice_bar_up(ch))
        return;
    const rect anchor = notice_anchor();
    if (notice_text[0] != 0 && !walked_away_from_notice(ch))
        draw_one_notice(main_notice_place(anchor), notice_timer);
    if (second_notice_text[0] != 0)
        draw_one_notice(second_notice_place(anchor), second_notice_timer);
    set_draw_alpha(1.0f);
}

void step_notice_bar()
{
    int ch = -1;
    if (!notice_bar_up(ch))
        return;
    const rect anchor = notice_anchor();
    if (notice_text[0] != 0) {
        if (walked_away_from_notice(ch))
            notice_text[0] = 0;
        else
            fade_in_notice(main_notice_place(anchor), notice_timer);
    }
    if (second_notice_text[0] != 0)
        fade_in_notice(second_notice_place(anchor), second_notice_timer);
}
