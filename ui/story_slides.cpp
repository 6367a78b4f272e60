/*
 * Shows full-screen story pages: a picture made of two graphic halves, a panel whose lines fade in
 * one by one, and a continue button in the picture's corner. open_story_window sets the kind and
 * picture, and for kind 20 builds the closing slides from values read through get_sdf;
 * story_picture and story_text_number then derive each page's content from the kind and slide.
 * Each continue runs advance_story_slides, which steps kinds 10 to 14 to the next kind, starts a
 * new campaign after 15, walks kind 20's slides that have text, and otherwise returns to the title
 * screen. step_story_window drives the fade.
 */
#include "ui/story_slides.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "script/scenario_loader.h"
#include "script/text_library.h"
#include "shell/frame_loop.h"
#include "shell/sounds.h"
#include "ui/hints.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "view/text_record.h"
#include "world/characters.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party.h"
#include "world/presentation.h"
#include "world/rules_reset.h"
#include "world/scenario_file.h"
#include "world/settings_record.h"
#include "world/summons.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

story_window_state story{};

namespace {

constexpr int window_type = 37;
// Each story picture is two graphics, its number and number + 1, each 700 wide and 1000 high,
// drawn side by side.
constexpr int picture_half_width = 700;
constexpr int picture_height = 1000;
constexpr const char* campaign_title = "Creating a new campaign. Please be patient.";
// The story's lines stand this far inside their panel, clear of its frame.
constexpr int16_t lines_inset = panel_edge + 4;

// The left and right halves of the shown picture; free_story_pictures releases both and marks no
// picture as shown.
KGraphic* story_graphics[2] = {};

void free_story_pictures()
{
    free_graphic(story_graphics[0]);
    free_graphic(story_graphics[1]);
    story.shown_picture = -1;
}

int F(int group, int index)
{
    return get_sdf(group, index);
}

// The screen rectangle the story picture covers, centred in the game area,
// scaled down to fit it. Every picture of the story is placed alike, so
// the continue button in its corner stands still from page to page.
rect picture_rect()
{
    // The 1400 by 1000 picture keeps its shape and shrinks to fit: a 700 by 600 area gives scale
    // min(0.5, 0.6) = 0.5, so 700 by 500, centred 50 below the area's top.
    int w = 2 * picture_half_width, h = picture_height;
    const int area_w = game_area.right - game_area.left, area_h = game_area.bottom - game_area.top;
    if (area_w < w || area_h < h) {
        const double scale = std::min(static_cast<double>(area_w) / w, static_cast<double>(area_h) / h);
        w = static_cast<int>(w * scale);
        h = static_cast<int>(h * scale);
    }
    const int left = game_area.left + (area_w - w) / 2;
    const int top = game_area.top + (area_h - h) / 2;
    return rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
                static_cast<int16_t>(left + w)};
}

void work_out_continue_area()
{
    rect p = picture_rect();
    // Clipped to the screen first so the 46-pixel button, 8 pixels in from the bottom-right
    // corner, stays on screen; the area is in screen coordinates.
    p.top = std::max(p.top, screen_rect.top);
    p.left = std::max(p.left, screen_rect.left);
    p.bottom = std::min(p.bottom, screen_rect.bottom);
    p.right = std::min(p.right, screen_rect.right);
    story.continue_area = rect{static_cast<int16_t>(p.bottom - 54), static_cast<int16_t>(p.right - 54),
                               static_cast<int16_t>(p.bottom - 8), static_cast<int16_t>(p.right - 8)};
}

void restart_page()
{
    // Fade restarts at 0 and the page remembers anim_phase, so step_story_window waits for the
    // phase to move before fading in.
    story.fade = 0;
    story.page_phase = static_cast<int16_t>(anim_phase);
}

// Fills texts from the first slot in order and drops any beyond story_slide_lines; later slots
// keep what they held, so build_closing_slides clears every slide first.
void set_slide(int s, int picture, std::initializer_list<int> texts)
{
    story.slides[s].picture = static_cast<int16_t>(picture);
    int i = 0;
    for (int t : texts)
        if (i < story_slide_lines)
            story.slides[s].texts[i++] = static_cast<int16_t>(t);
}

// Puts the text in the first negative slot; a full slide drops it.
void add_text(int s, int t)
{
    for (int16_t& slot : story.slides[s].texts)
        if (slot < 0) {
            slot = static_cast<int16_t>(t);
            return;
        }
}

void close_story_and_return_to_title()
{
    ui_mode = ui_mode_none;
    close_window(window_type);
    reset_game_world();
    presentation.reload_zone_sheets(0, 0);
    setup_title_screen();
    update_ambient_sounds();
}

// Gives the character a new item of the type and puts it on.
void equip_new_item(int c, int type)
{
    if (!give_new_item(c, type))
        return;
    // Equips the highest-numbered slot from the pack onward that holds the type; a failed give
    // equips nothing.
    for (int slot = char_item_count - 1; slot >= item_slot_pack_first; --slot)
        if (chars[c].items[slot].type == type) {
            equip_item(c, slot);
            return;
        }
}

// Party slot s made anew from a creature type (wherever the last zone left
// room: zone entry places the party).
void make_party_member(int s, int type)
{
    // When place_new_creature fails the slot is rebuilt in place from the creature type; either
    // way it ends up in the party.
    if (!place_new_creature(0, type, s, 0, 128, 128)) {
        reset_creature(chars[s]);
        chars[s].type = static_cast<int16_t>(type);
        load_creature_from_type(true, chars[s]);
        copy_creature_type_abilities(chars[s]);
    }
    chars[s].party_state = party_state_in_party;
}

struct companion_start {
    int16_t type;
    int16_t items[2];
    uint16_t experience;
    int16_t id;
};
// Each entry gives a companion's creature type, two items to equip, starting experience and
// char_id, for party slots 1 to 4.
constexpr companion_start companions[4] = {
    {2, {80, 45}, 220, 4}, {7, {80, 45}, 600, 5}, {12, {110, 45}, 800, 6}, {17, {110, 39}, 100, 7}};

// The page's lines, fading in one after the other, inside the panel's frame.
void draw_story_lines(rect panel, int16_t size, int16_t line_h)
{
    const text_owner inside(rect{static_cast<int16_t>(panel.top + panel_edge), static_cast<int16_t>(panel.left + panel_edge),
                                 static_cast<int16_t>(panel.bottom - panel_edge),
                                 static_cast<int16_t>(panel.right - panel_edge)},
                            "story panel");
    char text[512];
    int16_t top = static_cast<int16_t>(panel.top + lines_inset);
    for (int line = 0; line < story_slide_lines; ++line) {
        const int n = story_text_number(line);
        // Missing or empty texts are skipped without advancing top, so later lines close up,
        // though their fade delay still follows the line index.
        if (n < 0)
            continue;
        get_text_string(n, text_lib_plot, text);
        if (text[0] == 0)
            continue;
        const float alpha = std::clamp((story.fade - 8.0f * line) / 32.0f, 0.0f, 1.0f);
        set_draw_alpha(alpha);
        draw_text_in_rect(0, text, size, 31, 29, 29,
                          rect{top, static_cast<int16_t>(panel.left + lines_inset), static_cast<int16_t>(top + line_h),
                               static_cast<int16_t>(panel.right - lines_inset)});
        reset_draw_state();
        top = static_cast<int16_t>(top + line_h);
    }
}

} // namespace

int story_picture()
{
    // Kind 20 takes the slide's picture, or 180 when the slide index is out of range; other kinds
    // map to fixed pictures or use the one passed at opening.
    if (story.kind == 20)
        return story.slide >= 0 && story.slide < story_slide_count ? story.slides[story.slide].picture : 180;
    switch (story.kind) {
    case 4:
    case 5:
        return 178;
    case 10:
    case 11:
        return 174;
    case 12:
    case 15:
        return 170;
    case 13:
    case 14:
        return 172;
    default:
        return story.picture;
    }
}

int story_text_number(int line)
{
    if (line < 0 || line >= story_slide_lines)
        return -1;
    if (story.kind >= 10 && story.kind <= 15)
        return line < 3 ? 5 * (story.kind - 10) + line : -1;
    if (story.kind == 4 || story.kind == 5)
        return 10 * (story.kind + 1) + line;
    if (story.kind == 20 && story.slide >= 0 && story.slide < story_slide_count)
        return story.slides[story.slide].texts[line];
    return -1;
}

void build_closing_slides()
{
    // All slides start on picture 180 with no text; slides left without text are skipped by
    // advance_story_slides.
    for (story_slide& s : story.slides) {
        s.picture = 180;
        for (int16_t& t : s.texts)
            t = -1;
    }
    int n = 0;
    // n counts how many of values 1 to 4 in group 100 are at least 5; it picks text variants
    // below.
    for (int i = 1; i <= 4; ++i)
        n += F(100, i) >= 5 ? 1 : 0;
    const int ending = F(100, 15);
    const int f17 = F(100, 17);
    set_slide(0, 180, {80, 81});
    set_slide(1, 180, {83, 84});
    set_slide(2, 180, {86, 87});
    set_slide(3, 180, {89, 90});
    // Slides 6 and 7 get text only for ending values 1 and 2; otherwise they stay empty and are
    // skipped.
    if (ending == 1 || ending == 2) {
        const int pic = ending == 1 ? 182 : 184;
        story.slides[6].picture = story.slides[7].picture = static_cast<int16_t>(pic);
        if (ending == 1 && f17 == 0) {
            set_slide(6, pic, {96, n == 0 ? 97 : n == 1 ? 98 : 99});
            set_slide(7, pic, {118, 119});
        } else if (ending == 1) {
            set_slide(6, pic, {103, 104, f17 == 4 ? 105 : 106});
            if (f17 == 4) {
                set_slide(7, pic, {114});
            } else {
                // One text per value among 1 to 4 equal to 6, so slide 7 can end up empty and
                // skipped.
                for (int i = 1; i <= 4; ++i)
                    if (F(100, i) == 6)
                        add_text(7, 109 + i);
            }
        } else {
            set_slide(6, pic, {123, n == 0 ? 124 : n == 1 ? 125 : 126, 127});
            if (n == 0) {
                set_slide(7, pic, {135});
            } else {
                for (int i = 1; i <= 4; ++i)
                    if (F(100, i) >= 5)
                        add_text(7, 130 + i);
            }
        }
    }
    const int pic10 = ending == 2 ? 184 : 182;
    if (ending == 2) {
        set_slide(10, pic10, {F(2, 32) == 1 ? 163 : 162, 164});
        set_slide(11, pic10, {F(2, 32) == 1 ? 169 : 168, 170});
        // Slide 12 gets no text on this branch, so it is skipped.
        story.slides[12].picture = 180;
        set_slide(13, pic10, {155, 158});
    } else {
        set_slide(10, pic10, {140, 141});
        set_slide(11, pic10, {145, 146});
        set_slide(12, 182, {F(100, 16) != 0 ? 150 : 149, 151});
        set_slide(13, pic10, {155, F(100, 18) != 0 ? 157 : 156});
    }
    set_slide(15, 176, {204, F(100, 10) != 0 ? 206 : 205});
    if (F(0, 58) != 0)
        add_text(15, 207);
    else if (F(100, 10) == 0)
        add_text(15, 208);
    if (F(9, 15) != 0)
        set_slide(16, 176, {212, 215, 216});
    else
        set_slide(16, 176, {212, 213, 214});
    if (F(100, 12) != 0)
        set_slide(17, 176, {225});
    else
        set_slide(17, 176, {226, 227});
    set_slide(18, 176, {220, 221, 222, 223});
    // Slides 4, 5, 8, 9, 14 and 19 never receive text here, so they are always skipped.
    set_slide(20, 186, {174, 175, 176});
    set_slide(21, 186, {197, F(14, 20) == 1 ? 198 : 199, 200});
    set_slide(22, 186, {180, ending == 1 ? 181 : F(2, 32) == 1 ? 182 : 183});
    set_slide(23, 186, {F(100, 18) != 0 || ending == 2 ? 186 : 185, F(100, 16) != 0 ? 188 : 187, 189});
    set_slide(24, 186, {193, 194, 195});
}

void open_story_window(int kind, int picture)
{
    clear_hints();
    const int16_t previous_mode = ui_mode;
    ui_mode = ui_mode_story;
    open_window(window_type, screen_rect.right - screen_rect.left, screen_rect.bottom - screen_rect.top);
    // ui_mode was switched before open_window and goes back if the window fails to open.
    if (!window_is_open(window_type)) {
        ui_mode = previous_mode;
        return;
    }
    restart_page();
    story.slide = 0;
    story.kind = static_cast<int16_t>(kind);
    story.picture = static_cast<int16_t>(picture);
    if (kind == 20) {
        // For the closing story, check_medals runs before the slides are built.
        check_medals();
        build_closing_slides();
    }
    work_out_continue_area();
}

void handle_story_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_story)
        return;
    const rect w = get_window_rect(window_type);
    // Clicks arrive window-relative and are shifted to screen coordinates to match continue_area,
    // whose right and bottom edges are excluded.
    const int sx = x + w.left, sy = y + w.top;
    const rect& c = story.continue_area;
    const bool in_continue = key == -1 && sx >= c.left && sx < c.right && sy >= c.top && sy < c.bottom;
    // Only key 100 or a click on the continue button advances; other keys, including 101, do
    // nothing.
    if (key != 100 && !in_continue)
        return;
    play_sound(11, 255);
    restart_page();
    advance_story_slides();
}

void advance_story_slides()
{
    // Pictures are freed on every advance so the next draw loads the new page's pair.
    free_story_pictures();
    // Kinds 10 to 14 step to the next kind, so the opening story runs through to kind 15 one page
    // at a time.
    if (story.kind >= 10 && story.kind <= 14) {
        ++story.kind;
        work_out_continue_area();
        return;
    }
    if (story.kind == 15) {
        start_new_campaign();
        return;
    }
    if (story.kind == 20) {
        int next = story.slide + 1;
        // Skips slides whose first text is not positive; when none is left the story closes.
        while (next < story_slide_count && story.slides[next].texts[0] <= 0)
            ++next;
        if (next < story_slide_count) {
            story.slide = static_cast<int16_t>(next);
            work_out_continue_area();
            return;
        }
    }
    close_story_and_return_to_title();
}

void start_new_campaign()
{
    ui_mode = ui_mode_none;
    close_window(window_type);
    presentation.draw_loading_screen(5, "Loading Scenario Data", campaign_title);
    load_scen_data();
    presentation.draw_loading_screen(30, "Loading Campaign Data", campaign_title);
    // If the header cannot be read, this stops here with the story window already closed.
    if (!scenario_read_or_quit(read_scenario_header()))
        return;
    presentation.draw_loading_screen(50, "Initializing Character", campaign_title);

    char name[sizeof chars[0].name];
    // The main character's name is kept aside because make_party_member rebuilds slot 0, and is
    // copied back at the end.
    std::memcpy(name, chars[0].name, sizeof name);
    const int16_t type = chars[0].type;
    make_party_member(0, type);
    char_record& main = chars[0];
    main.training_points = 0;
    // char_id follows the chosen creature type: 6 gives 1, 11 gives 2, 16 gives 3, any other 0;
    // ids 0 and 1 start with item 80, the rest with 110.
    main.char_id = static_cast<int16_t>(type == 6 ? 1 : type == 11 ? 2 : type == 16 ? 3 : 0);
    apply_level_stat_gains(main);
    equip_new_item(0, main.char_id <= 1 ? 80 : 110);
    equip_new_item(0, 35);
    equip_new_item(0, 197);

    for (int i = 0; i < 4; ++i) {
        const int s = i + 1;
        make_party_member(s, companions[i].type);
        for (int16_t item : companions[i].items)
            equip_new_item(s, item);
        chars[s].experience = companions[i].experience;
        chars[s].char_id = companions[i].id;
        apply_level_stat_gains(chars[s]);
    }
    // The companions just made carry ids 4 to 7, so each one found here is marked absent with
    // health -1.
    for (int id = 4; id <= 7; ++id) {
        const int s = find_pc_by_id(id);
        if (s < 0)
            continue;
        chars[s].party_state = party_state_absent;
        chars[s].health = -1;
    }
    std::memcpy(chars[0].name, name, sizeof name);

    presentation.draw_loading_screen(75, "Loading First Area", campaign_title);
    leave_title_screen(false);
    reset_all_timers();
    pause(500);
    presentation.draw_loading_screen(100, "", "");
    pause(1000);
    presentation.free_loading_screen();
    show_scen_data_problem();
}

void step_story_window()
{
    // The fade only advances while the window is drawn.
    if (!window_is_drawn(window_type))
        return;
    // Once anim_phase is more than 7 from the page's phase, fade climbs by 2 per step up to 100,
    // reaching it after 50 steps.
    if (story.fade < 100 && std::abs(static_cast<int>(anim_phase) - story.page_phase) > 7)
        story.fade = static_cast<int16_t>(std::min(100, story.fade + 2));
}

void draw_story_window(rect window)
{
    (void)window;
    const int picture = story_picture();
    // The pair is loaded only when the derived picture differs from the one shown.
    if (picture != story.shown_picture) {
        free_story_pictures();
        load_graphic(story_graphics[0], static_cast<int16_t>(picture));
        load_graphic(story_graphics[1], static_cast<int16_t>(picture + 1));
        story.shown_picture = static_cast<int16_t>(picture);
    }
    // The game area is blacked out first, since a scaled picture may not cover it.
    fill_rect(0, 0, 0, 1.0f, game_area);
    const rect p = picture_rect();
    const int half = (p.right - p.left) / 2;
    for (int i = 0; i < 2; ++i) {
        if (story_graphics[i] == nullptr)
            continue;
        const rect dest{p.top, static_cast<int16_t>(p.left + i * half), p.bottom,
                        static_cast<int16_t>(p.left + (i + 1) * half)};
        // Each half draws its whole 700 by 1000 source into its half of the picture rectangle.
        draw_graphic(story_graphics[i], 1, 0, 0, rect{0, 0, picture_height, picture_half_width}, dest);
    }

    // The text panel over the lower part of the picture.
    const int area_w = game_area.right - game_area.left;
    // The panel is at most 900 wide, keeps 20 pixels clear on each side of a narrower area, and is
    // centred horizontally.
    const int panel_w = std::min(900, area_w - 40);
    const int16_t panel_left = static_cast<int16_t>(game_area.left + (area_w - panel_w) / 2);
    // Text is 16 on screens at least 800 tall, else 12, with 8 extra pixels per line: 24 or 20.
    const int16_t size = (screen_rect.bottom - screen_rect.top) >= 800 ? 16 : 12;
    const int16_t line_h = static_cast<int16_t>(size + 8);
    // The panel's bottom sits 70 above the picture's bottom or the game area's, whichever is
    // higher, and its height fits every line plus the inset top and bottom.
    const int16_t panel_bottom = static_cast<int16_t>(std::min<int>(p.bottom, game_area.bottom) - 70);
    const int16_t panel_top = static_cast<int16_t>(panel_bottom - story_slide_lines * line_h - 2 * lines_inset);
    const rect panel{panel_top, panel_left, panel_bottom, static_cast<int16_t>(panel_left + panel_w)};
    draw_panel(0, 0.75f, screen_point{0, 0}, panel);
    draw_story_lines(panel, size, line_h);
    // The continue button.
    draw_ok_button(screen_point{0, 0}, story.continue_area);
}

void reset_story_window()
{
    free_story_pictures();
    // shown_picture is set to -1 after the reset so the next draw loads its pictures.
    story = story_window_state{};
    story.shown_picture = -1;
}
