/*
 * Provides scroll bars 14 pixels wide, drawn from fixed pieces of interface picture 133.
 * init_scroll_bar turns a bar on and lays out its rectangles. set_scroll_bar_pos clamps the first
 * shown line into 0 to total - visible. click_scroll_bar turns a click on an arrow or on the track
 * into a step of one line or a page. draw_scroll_bar draws the arrows, the track and a 10-pixel
 * thumb placed in proportion to first. A bar whose visible is at least its total ignores clicks
 * and draws its idle pieces with no thumb.
 */
#include "ui/scroll_bars.h"

#include "shell/sounds.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "world/rect.h"

namespace {

constexpr int bar_width = 14;
constexpr int scroll_sound = 16;

// Pieces of interface picture 133: the column of a bar in use and of a bar
// with nothing to scroll.
constexpr rect up_in_use{1, 179, 15, 193};
constexpr rect down_in_use{148, 179, 162, 193};
constexpr rect track_in_use{24, 179, 148, 193};
constexpr rect thumb_piece{15, 179, 25, 193};
constexpr rect up_idle{1, 194, 15, 208};
constexpr rect down_idle{148, 194, 162, 208};
constexpr rect track_idle{24, 194, 148, 208};

} // namespace

// first is stored as given, without the clamping that set_scroll_bar_pos applies.
void init_scroll_bar(scroll_bar* bar, int left, int top, int height, int total, int visible, int first)
{
    if (bar == nullptr)
        return;
    bar->active = 1;
    set_scroll_bar_rect(bar, left, top, height);
    bar->total = static_cast<int16_t>(total);
    bar->visible = static_cast<int16_t>(visible);
    bar->first = static_cast<int16_t>(first);
}

void set_scroll_bar_rect(scroll_bar* bar, int left, int top, int height)
{
    if (bar == nullptr)
        return;
    // The arrows are squares of the bar's width at each end, so a height under 28 makes them
    // overlap.
    bar->bar = make_rect(top, left, top + height, left + bar_width);
    bar->up_arrow = make_rect(top, left, top + bar_width, left + bar_width);
    bar->down_arrow = make_rect(top + height - bar_width, left, top + height, left + bar_width);
}

void set_scroll_bar_pos(scroll_bar* bar, int first)
{
    if (bar == nullptr || bar->active == 0)
        return;
    // Example: total 30 and visible 10 give last 20. first 25 becomes 20, first -3 becomes 0, and
    // with visible 30 or more first is 0.
    const int last = bar->total - bar->visible;
    if (bar->visible >= bar->total || first < 0)
        bar->first = 0;
    else if (first >= last)
        bar->first = static_cast<int16_t>(last);
    else
        bar->first = static_cast<int16_t>(first);
}

bool click_scroll_bar(scroll_bar* bar, int x, int y)
{
    if (bar == nullptr || bar->active == 0 || !rect_holds(bar->bar, x, y) || bar->visible >= bar->total)
        return false;
    const int first = bar->first;
    int wanted;
    if (rect_holds(bar->up_arrow, x, y)) {
        wanted = first - 1;
    } else if (rect_holds(bar->down_arrow, x, y)) {
        wanted = first + 1;
    } else {
        // A click on the track moves by a page. The reference point is where the thumb sits for
        // the current first, and a click at or above it moves back by visible - 1 lines, a click
        // below it forward. Example: the up arrow ending at 14, the down arrow starting at 150,
        // total 30, visible 10 and first 5 give span 127 and reference 14 + 4 + 31 = 49.
        const int span = bar->down_arrow.top - bar->up_arrow.bottom - 9;
        const int reference = bar->up_arrow.bottom + 4 + span * first / (bar->total - bar->visible);
        wanted = y <= reference ? first - bar->visible + 1 : first + bar->visible - 1;
    }
    // On the track this happens when visible is 1, since the page step visible - 1 is then 0.
    if (wanted == first)
        return false;
    play_sound(scroll_sound, 255);
    set_scroll_bar_pos(bar, wanted);
    return true;
}

void draw_scroll_bar(const scroll_bar* bar)
{
    if (bar == nullptr || bar->active == 0 || ui_graphic_133 == nullptr)
        return;
    const bool idle = bar->visible >= bar->total;
    draw_graphic(ui_graphic_133, 0, 0, 0, idle ? up_idle : up_in_use, bar->up_arrow);
    draw_graphic(ui_graphic_133, 0, 0, 0, idle ? down_idle : down_in_use, bar->down_arrow);
    const rect track{bar->up_arrow.bottom, bar->bar.left, bar->down_arrow.top, bar->bar.right};
    draw_graphic_tiled(ui_graphic_133, idle ? track_idle : track_in_use, track, track);
    if (idle)
        return;
    // The thumb is 10 pixels tall, and span leaves room for it below the up arrow. Same example:
    // span 125 and first 5 give top 14 + 1 + 31 = 46.
    const int span = bar->down_arrow.top - bar->up_arrow.bottom - 11;
    const int top = bar->up_arrow.bottom + 1 + span * bar->first / (bar->total - bar->visible);
    draw_graphic(ui_graphic_133, 0, 0, 0, thumb_piece, make_rect(top, bar->bar.left, top + 10, bar->bar.right));
}
