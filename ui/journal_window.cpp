/*
 * Runs the journal window: pages of notes, special items, instructions, quests and codex entries,
 * with a scrolling list of entry titles on the left and the selected entry's texts on the right.
 * Opening the window gathers the special item, quest and codex lists from the world state.
 * build_journal_lists then turns the current page, scroll position and selection into title lines
 * and texts. Drawing reads only those buffers, so every click that changes the page, the selection
 * or the notes calls it again. Closing returns to the ui mode passed at opening and frees the
 * window's picture.
 */
#include "ui/journal_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "script/text_library.h"
#include "shell/sounds.h"
#include "ui/layout_rects.h"
#include "ui/scroll_bars.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/game_modes.h"
#include "world/journal_notes.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

// journal_selected indexes the page's whole list, not the visible rows; journal_return_mode is the
// ui mode set on closing.
int16_t journal_page = 0;
int16_t journal_selected = 0;
int16_t journal_return_mode = 0;
// Numbers of special items held (count above zero), of quests with status 1 or 2, and of codex
// entries found, each with its count; filled by build_page_lists.
int16_t journal_special_list[special_item_count] = {};
int16_t journal_special_count = 0;
int16_t journal_quest_list[quest_count] = {};
int16_t journal_quest_count = 0;
int16_t journal_codex_list[journal_codex_entries] = {};
int16_t journal_codex_count = 0;
// Title lines of the visible rows. An empty string marks a row with no entry, which is neither
// drawn nor clickable.
char journal_lines[journal_list_lines][journal_line_size] = {};
// Texts of the selected entry; the first one is drawn as a heading.
char journal_texts[journal_text_count][journal_text_size] = {};
scroll_bar journal_list_bar{};

namespace {

// Played on closing and on changing tab.
constexpr int click_sound = 11;
// Row of world.stuff_done whose nonzero entries mark the codex entries found.
constexpr int codex_flag_group = 101;
// Each instruction entry owns 20 consecutive strings of the documents library and each codex entry
// owns 5. The first string of each is its list title.
constexpr int instruction_strings = 20;
constexpr int codex_strings = 5;
// Window-relative area for the selected entry's texts.
constexpr rect text_area{74, 250, 522, 672};

// Loaded on the first draw, and freed on closing and on reset.
KGraphic* journal_graphic = nullptr;

struct journal_tab {
    const char* label;
    int16_t page;
    int16_t wide_left, wide_right;      // hit with y 44..65
    int16_t raised_left, raised_right;  // hit with y 34..65
};
// Tab order is the index tab_at returns. The instructions page has no tab.
constexpr journal_tab tabs[] = {
    {"          Journal", journal_page_notes, 40, 149, 150, 189},
    {"  Special Items", journal_page_special_items, 190, 299, 300, 339},
    {"Current Quests", journal_page_quests, 355, 464, 465, 504},
    {"    Codex", journal_page_codex, 515, 599, 590, 629},
};

// Page k's list lengths, kept when the window opens.
void build_page_lists()
{
    // Counts restart at zero so that a rebuild replaces the lists rather than adding to them.
    journal_special_count = 0;
    for (int n = 0; n < special_item_count; ++n)
        if (world.special_items[n] > 0)
            journal_special_list[journal_special_count++] = static_cast<int16_t>(n);
    journal_quest_count = 0;
    for (int q = 0; q < quest_count; ++q)
        if (world.quest_status[q] == 1 || world.quest_status[q] == 2)
            journal_quest_list[journal_quest_count++] = static_cast<int16_t>(q);
    journal_codex_count = 0;
    for (int k = 0; k < journal_codex_entries; ++k)
        if (world.stuff_done[codex_flag_group][k] != 0)
            journal_codex_list[journal_codex_count++] = static_cast<int16_t>(k);
}

int page_length(int page)
{
    switch (page) {
    // The notes page always spans every note slot; empty slots give empty titles and so hidden
    // rows.
    case journal_page_notes: return journal_note_max;
    case journal_page_special_items: return journal_special_count;
    case journal_page_instructions: return journal_instruction_entries;
    case journal_page_quests: return journal_quest_count;
    case journal_page_codex: return journal_codex_count;
    default: return 0;
    }
}

// The text of a library string, cut to fit `out`.
void library_text(int number, int library, char* out, size_t size)
{
    // Read into a full-size buffer first, then cut to the caller's size.
    char text[text_string_buffer_size];
    get_text_string(number, library, text);
    kelmor::format_into(out, size, "%s", text);
}

// The list line of entry i of the page.
void entry_title(int page, int i, char* out, size_t size)
{
    // Out-of-range entries give an empty title, which hides the row.
    out[0] = 0;
    if (i < 0 || i >= page_length(page))
        return;
    switch (page) {
    case journal_page_notes:
        if (journal_notes[i] != nullptr && journal_notes[i]->texts[0] != nullptr)
            kelmor::format_into(out, size, "%s", journal_notes[i]->texts[0]);
        return;
    case journal_page_special_items: {
        const int n = journal_special_list[i];
        char name[text_string_buffer_size];
        get_text_string(n, text_lib_special_items, name);
        // A count is shown in brackets only from two upward.
        if (world.special_items[n] >= 2)
            kelmor::format_into(out, size, "%s (%d)", name, static_cast<int>(world.special_items[n]));
        else
            kelmor::format_into(out, size, "%s", name);
        return;
    }
    case journal_page_instructions:
        library_text(instruction_strings * i, text_lib_documents, out, size);
        return;
    case journal_page_quests:
        // A quest owns three strings: quest 4 uses strings 12 to 14, and string 12 is its title.
        library_text(3 * journal_quest_list[i], text_lib_quests, out, size);
        return;
    case journal_page_codex:
        library_text(codex_strings * journal_codex_list[i], text_lib_codex, out, size);
        return;
    default:
        return;
    }
}

// The right side: the selected entry's texts, in order.
void fill_entry_texts()
{
    // Cleared first so that texts of the previous selection do not linger.
    std::memset(journal_texts, 0, sizeof journal_texts);
    const int i = journal_selected;
    if (i < 0 || i >= page_length(journal_page))
        return;
    int n = 0;
    // n advances only past a nonempty string, so an empty one is overwritten by the next and the
    // texts close up; nothing is added once journal_text_count is reached.
    auto add_string = [&n](int number, int library) {
        if (n < journal_text_count) {
            get_text_string(number, library, journal_texts[n]);
            if (journal_texts[n][0] != 0)
                ++n;
        }
    };
    switch (journal_page) {
    case journal_page_notes:
        if (journal_notes[i] != nullptr)
            for (char* text : journal_notes[i]->texts)
                if (text != nullptr && text[0] != 0)
                    kelmor::format_into(journal_texts[n++], journal_text_size, "%s", text);
        return;
    case journal_page_special_items:
        add_string(journal_special_list[i], text_lib_special_items);
        return;
    case journal_page_instructions:
        for (int k = 0; k < instruction_strings; ++k)
            add_string(instruction_strings * i + k, text_lib_documents);
        return;
    case journal_page_quests:
        for (int k = 0; k < 3; ++k)
            add_string(3 * journal_quest_list[i] + k, text_lib_quests);
        return;
    case journal_page_codex:
        for (int k = 0; k < codex_strings; ++k)
            add_string(codex_strings * journal_codex_list[i] + k, text_lib_codex);
        return;
    default:
        return;
    }
}

bool page_is_empty()
{
    // The notes page length is fixed, so emptiness is judged by the number of notes actually held.
    if (journal_page == journal_page_notes)
        return journal_note_count() == 0;
    return page_length(journal_page) == 0;
}

void close_journal()
{
    // The picture is freed here and loaded again on the next draw.
    play_sound(click_sound, 255);
    ui_mode = journal_return_mode;
    reset_all_timers();
    close_window(journal_window_type);
    free_graphic(journal_graphic);
}

// The tab under the point, or -1.
int tab_at(int x, int y)
{
    // A tab is hit in its wide band (y 44 to 65) or in its raised part (y 34 to 65). For example,
    // x 160 and y 40 hit tab 0's raised part, while x 100 and y 40 hit nothing.
    for (int t = 0; t < 4; ++t) {
        const journal_tab& tab = tabs[t];
        if ((y >= 44 && y <= 65 && x >= tab.wide_left && x <= tab.wide_right) ||
            (y >= 34 && y <= 65 && x >= tab.raised_left && x <= tab.raised_right))
            return t;
    }
    return -1;
}

void place_list_bar(rect window)
{
    // In screen coordinates: two pixels right of the first row, and as tall as the distance from
    // the first row's top to the last row's bottom.
    const rect& first = journal_row_rects[0];
    set_scroll_bar_rect(&journal_list_bar, window.left + first.right + 2, window.top + first.top,
                        journal_row_rects[journal_list_lines - 1].bottom - first.top);
}

} // namespace

void open_journal_window(int page, int mode)
{
    // Valid pages run from notes to codex.
    if (page < journal_page_notes || page > journal_page_codex)
        return;
    // Outside plain exploring or combat with no ui mode, only the instructions page opens.
    const bool plain_play = exploring_or_combat() && ui_mode == ui_mode_none;
    if (!plain_play && page != journal_page_instructions)
        return;
    // The mode is switched before the window opens. If the window fails to open, the old mode
    // comes back and nothing else changes.
    const int16_t previous_mode = ui_mode;
    ui_mode = ui_mode_journal;
    open_window(journal_window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(journal_window_type)) {
        ui_mode = previous_mode;
        return;
    }
    journal_return_mode = static_cast<int16_t>(mode);
    journal_page = static_cast<int16_t>(page);
    journal_selected = 0;
    const rect window = get_window_rect(journal_window_type);
    // The bar shows journal_list_lines rows and starts at the top.
    init_scroll_bar(&journal_list_bar, 0, 0, 0, 0, journal_list_lines, 0);
    place_list_bar(window);
    // Page lists come first, because build_journal_lists reads their counts through page_length.
    build_page_lists();
    build_journal_lists();
}

void build_journal_lists()
{
    // The total follows the page's length, and the bar's own first row is applied again after the
    // total changes.
    journal_list_bar.total = static_cast<int16_t>(page_length(journal_page));
    set_scroll_bar_pos(&journal_list_bar, journal_list_bar.first);
    // Rows show entries first to first + journal_list_lines - 1.
    for (int k = 0; k < journal_list_lines; ++k)
        entry_title(journal_page, journal_list_bar.first + k, journal_lines[k], journal_line_size);
    fill_entry_texts();
}

void handle_journal_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_journal)
        return;
    // Keys 100 and 101, or a click on the OK button, close the window; any other key is ignored.
    if (key == 100 || key == 101 || (key == -1 && rect_holds(journal_close_rect, x, y))) {
        close_journal();
        return;
    }
    if (key != -1)
        return;
    for (int k = 0; k < journal_list_lines; ++k)
        if (journal_lines[k][0] != 0 && rect_holds(journal_row_rects[k], x, y)) {
            // The selection is stored as an entry index: scrolled to first 5, a click on row 2
            // selects entry 7.
            journal_selected = static_cast<int16_t>(journal_list_bar.first + k);
            build_journal_lists();
            return;
        }
    // Tabs do nothing on the instructions page. Changing tab resets the selection and scrolls the
    // list to the top.
    if (journal_page != journal_page_instructions) {
        const int t = tab_at(x, y);
        if (t >= 0) {
            play_sound(click_sound, 255);
            journal_page = tabs[t].page;
            journal_selected = 0;
            journal_list_bar.first = 0;
            build_journal_lists();
            return;
        }
    }
    // Delete is hit only strictly inside x 259 to 320 and y 525 to 542. Afterwards the selection
    // stays on the emptied slot, so the right side reads "Select a topic" or, when no notes are
    // left, "[Empty]".
    if (journal_page == journal_page_notes && journal_selected >= 0 && journal_selected < journal_note_max &&
        journal_notes[journal_selected] != nullptr && x > 259 && x < 320 && y > 525 && y < 542) {
        journal_free_note(journal_notes[journal_selected]);
        journal_notes[journal_selected] = nullptr;
        build_journal_lists();
    }
}

void draw_journal_window(rect window)
{
    const screen_point at{window.left, window.top};
    // When the picture cannot be loaded, a plain window frame is drawn instead.
    if (journal_graphic == nullptr)
        load_graphic(journal_graphic, journal_picture);
    if (journal_graphic != nullptr)
        draw_graphic_offset(journal_graphic, 0, 0, at, big_window_rect, big_window_rect);
    else
        draw_window_frame(2, window.left, window.top);
    draw_text_in_rect_at(1, journal_page == journal_page_instructions ? "Kelmor Instructions" : "Your Journal", 18,
                         31, 29, 29, big_title_rect, at);

    if (journal_page != journal_page_instructions)
        for (const journal_tab& tab : tabs) {
            const bool current = tab.page == journal_page;
            // The current tab rises from y 34 instead of 44 and spans from its wide left edge to
            // its raised right edge inclusive.
            const rect r{current ? int16_t{34} : int16_t{44}, tab.wide_left, 66,
                         static_cast<int16_t>(tab.raised_right + 1)};
            fill_rect_offset(current ? 12 : 4, current ? 9 : 3, current ? 4 : 2, current ? 0.9f : 0.6f, at, r);
            draw_text_in_rect_at(2, tab.label, 12, 31, current ? 29 : 20, current ? 20 : 14,
                                 rect{static_cast<int16_t>(r.top + 4), r.left, r.bottom, r.right}, at);
        }

    for (int k = 0; k < journal_list_lines; ++k) {
        if (journal_lines[k][0] == 0)
            continue;
        // The selection is compared with absolute entry numbers, so it stays highlighted only
        // while its row is scrolled into view.
        const bool selected = journal_list_bar.first + k == journal_selected;
        if (selected)
            fill_rect_offset(10, 8, 3, 0.6f, at, journal_row_rects[k]);
        draw_text_in_rect_at(2, journal_lines[k], 12, 31, selected ? 31 : 29, selected ? 24 : 29,
                             journal_row_rects[k], at);
    }

    if (page_is_empty()) {
        draw_text_in_rect_at(0, "[Empty]", body_font_size(), 31, 29, 29, text_area, at);
    } else if (journal_texts[0][0] == 0) {
        draw_text_in_rect_at(0, "Select a topic to the left.", body_font_size(), 31, 29, 29, text_area, at);
    } else {
        int16_t y = text_area.top;
        for (int k = 0; k < journal_text_count && y < text_area.bottom; ++k) {
            if (journal_texts[k][0] == 0)
                continue;
            // The first text is the heading, at size 14.
            const int16_t size = k == 0 ? int16_t{14} : body_font_size();
            draw_text_in_rect_at(0, journal_texts[k], size, 31, k == 0 ? 31 : 29, k == 0 ? 22 : 29,
                                 rect{y, text_area.left, text_area.bottom, text_area.right}, at);
            // The step is the larger of the line height and size + 1, plus 6: with a line height
            // of 16 and size 14 that is 22. Drawing stops once y reaches the bottom of the area.
            y = static_cast<int16_t>(y + (text_line_height > size ? text_line_height : size + 1) + 6);
        }
    }
    if (journal_page == journal_page_notes)
        draw_text_in_rect_at(1, "Delete", 12, 31, 29, 29, journal_delete_rect, at);
    draw_ok_button(at, journal_close_rect);
    // Placed again on each draw so that the bar follows the window.
    place_list_bar(window);
    draw_scroll_bar(&journal_list_bar);
}

void reset_journal_window()
{
    // Returns the window to its starting state: picture freed, page, selection, lists, buffers and
    // scroll bar zeroed.
    free_graphic(journal_graphic);
    journal_page = journal_selected = journal_return_mode = 0;
    std::fill(std::begin(journal_special_list), std::end(journal_special_list), int16_t{0});
    std::fill(std::begin(journal_quest_list), std::end(journal_quest_list), int16_t{0});
    std::fill(std::begin(journal_codex_list), std::end(journal_codex_list), int16_t{0});
    journal_special_count = journal_quest_count = journal_codex_count = 0;
    std::memset(journal_lines, 0, sizeof journal_lines);
    std::memset(journal_texts, 0, sizeof journal_texts);
    journal_list_bar = scroll_bar{};
}
