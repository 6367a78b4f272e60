/*
 * Shows the fifteen medals as a grid of cells over the game, each cut from one of three strips of
 * the medals picture and faded while its medal is unearned. Hovering a cell opens a mouseover with
 * the medal's name and description. Opening stores the current ui_mode in medals_saved_mode and
 * switches to the medals mode; closing puts the stored mode back, so each open must be paired with
 * a close. The picture is loaded on open and freed on close or reset.
 */
#include "ui/medals_window.h"

#include "gamelib/input_device.h"
#include "script/text_library.h"
#include "shell/sounds.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/game_modes.h"
#include "world/settings_record.h"
#include "world/world_clocks.h"

// Maps each cell to a medal index; cell 2 shows medal 4, whose name is text string 8 and whose
// description is string 9.
const int16_t medal_cell_order[medals_cell_count] = {0, 1, 4, 7, 6, 2, 5, 9, 10, 11, 3, 8, 12, 13, 14};
int16_t medals_saved_mode = 0;

namespace {

constexpr int click_sound = 11;
// Cells 11 to 14 hide their description until their medal is earned.
constexpr int first_secret_cell = 11;
constexpr int mouseover_side_right = 3;
constexpr int mouseover_box_width = 225;
constexpr int title_style = 0;  // white
constexpr int text_style = 4;   // grey
// One source strip per row of five cells; cell k is cut from strip k / 5, so cell 7 uses the
// middle strip.
constexpr rect row_images[3] = {{1, 1, 151, 109}, {152, 1, 302, 109}, {303, 1, 453, 109}};

KGraphic* medals_graphic = nullptr;

bool earned(int medal)
{
    // An index outside 0 to medal_count - 1 counts as unearned instead of reading past the
    // settings array.
    return medal >= 0 && medal < medal_count && settings.medals[medal] != 0;
}

} // namespace

void medal_cell_texts(int cell, char* name, char* description)
{
    name[0] = description[0] = 0;
    if (cell < 0 || cell >= medals_cell_count)
        return;
    const int m = medal_cell_order[cell];
    get_text_string(2 * m, text_lib_medals, name);
    // Only the description is hidden; a secret medal's name is still shown.
    if (cell >= first_secret_cell && !earned(m))
        kelmor::format_into(description, text_string_buffer_size, "%s", "Secret medal.");
    else
        get_text_string(2 * m + 1, text_lib_medals, description);
}

void show_medal_mouseover(rect window, int cell)
{
    if (cell < 0 || cell >= medals_cell_count)
        return;
    char name[text_string_buffer_size], description[text_string_buffer_size];
    medal_cell_texts(cell, name, description);
    const screen_point at{window.left, window.top};
    begin_mouseover_text(&medal_cell_rects[cell], &at, mouseover_side_right, mouseover_box_width);
    add_mouseover_line(name);
    set_mouseover_colour(title_style);
    add_mouseover_line(description);
    set_mouseover_colour(text_style);
}

void open_medals_window()
{
    // The older saved mode is kept, so a failed open leaves both ui_mode and medals_saved_mode as
    // they were.
    const auto previous_saved_mode = medals_saved_mode;
    medals_saved_mode = ui_mode;
    ui_mode = ui_mode_medals;
    open_window(medals_window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(medals_window_type)) {
        ui_mode = medals_saved_mode;
        medals_saved_mode = previous_saved_mode;
        return;
    }
    if (medals_graphic == nullptr)
        load_graphic(medals_graphic, medals_picture);
}

void close_medals_window()
{
    ui_mode = medals_saved_mode;
    reset_all_timers();
    free_graphic(medals_graphic);
    close_window(medals_window_type);
}

void handle_medals_click(int, int, int)
{
    // Nothing happens outside the medals mode, so a call after closing cannot put back a stale
    // mode.
    if (ui_mode != ui_mode_medals)
        return;
    play_sound(click_sound, 255);
    close_medals_window();
}

int medal_cell_at(rect window, int x, int y)
{
    for (int k = 0; k < medals_cell_count; ++k) {
        // The cell rectangles are relative to the window's top-left and half-open on the right and
        // bottom; the first cell that holds the point wins.
        const rect& r = medal_cell_rects[k];
        if (x >= window.left + r.left && x < window.left + r.right && y >= window.top + r.top &&
            y < window.top + r.bottom)
            return k;
    }
    return -1;
}

void draw_medals_window(rect window)
{
    const screen_point at{window.left, window.top};
    draw_window_frame(2, window.left, window.top);
    draw_ok_button(at, big_ok_rect);
    draw_text_in_rect_at(1, "Medals You Have Earned", 24, 31, 29, 29, big_title_rect, at);
    for (int k = 0; k < medals_cell_count; ++k) {
        const rect& cell = medal_cell_rects[k];
        if (medals_graphic != nullptr) {
            // An unearned medal draws at 30% alpha; the state is reset after each cell so that
            // alpha does not carry into later drawing.
            set_draw_alpha(earned(medal_cell_order[k]) ? 1.0f : 0.3f);
            draw_graphic_offset(medals_graphic, 1, 0, at, row_images[k / 5], cell);
            reset_draw_state();
        }
    }
    const int hovered = medal_cell_at(window, KInputDevice::GetMouseX(), KInputDevice::GetMouseY());
    if (hovered >= 0)
        show_medal_mouseover(window, hovered);
}

void reset_medals_window()
{
    free_graphic(medals_graphic);
    medals_saved_mode = 0;
}
