// Drawing of the character creation, training and statistics window.
#include <algorithm>
#include <cstdio>

#include "gamelib/input_device.h"
#include "script/text_library.h"
#include "shell/frame_loop.h"
#include "ui/char_creation.h"
#include "ui/char_creation_tables.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/equipment.h"
#include "world/experience.h"
#include "world/party.h"
#include "world/status_effects.h"

using namespace creation_tables;

namespace {

// The health and vitality lines.
// The character sheet's own places: the picture beside the level lines and
// above the statistics, the statistic points below the statistics, health
// and vitality side by side below the resistances.
constexpr rect sheet_picture_rect{36, 21, 134, 121};
constexpr rect sheet_points_rect{240, 41, 256, 300};
// The health and vitality rectangles are also the areas that describe_sheet_under_pointer answers
// for, so moving the lines moves their mouseover areas with them.
constexpr rect sheet_health_rect{386, 21, 402, 155};
constexpr rect sheet_vitality_rect{386, 160, 402, 300};
// The resistance kinds in the order of the eight boxes.
constexpr int resist_order[creation_resist_boxes] = {0, 1, 2, 6, 4, 5, 7, 3};
// Source pieces of the portrait cell sheet. button_piece is passed to every draw_button call here,
// and badge_piece is drawn under the number in draw_portrait_cell.
constexpr rect button_piece = portrait_cells::button_face_piece;
constexpr rect badge_piece = portrait_cells::badge_piece;
// What each resistance box resists, in box order.
constexpr const char* resist_names[creation_resist_boxes] = {"Physical", "Magic",  "Fire",     "Cold",
                                                             "Poison",   "Acid",   "Statuses", "Disruption"};

// Null until class_picture first loads a class's picture. release_creation_pictures frees them.
KGraphic* class_pictures[creation_class_count] = {};

// The mouseover boxes of the sheet: beside the thing described, a title line
// and body lines in the box's two styles.
constexpr int sheet_mouseover_side = 3;  // right
// Width in pixels passed to begin_mouseover_text for every sheet mouseover box.
constexpr int sheet_mouseover_width = 260;
constexpr int mouseover_title_style = 0;
constexpr int mouseover_body_style = 4;
constexpr int library_lines_per_stat = 6;

// These four arrays are indexed by specialization 0..2, the same index as spec_buttons and
// count_trait_picks.
const char* const spec_names[3] = {"Battle", "Power", "Utility"};
const char* const spec_titles[3] = {"Battle Specialization", "Power Specialization", "Utility Specialization"};
const char* const spec_columns[3] = {
    "Each level of battle specialization increases the three skills in the left column by one.",
    "Each level of power specialization increases the three skills in the center column by one.",
    "Each level of utility specialization increases the three skills in the right column by one."};
const char* const spec_flavours[3] = {
    "These skills tend to involve directly damaging your foes.",
    "These skills tend to make your other attacks more effective and protect you from enemy attacks.",
    "These skills tend to bless or cure your allies, curse your enemies, or do other generally useful things."};

void mouseover_title(const char* text)
{
    // An empty text adds no line and sets no style.
    if (text[0] == 0)
        return;
    add_mouseover_line(text);
    set_mouseover_colour(mouseover_title_style);
}

void mouseover_body(const char* text)
{
    if (text[0] == 0)
        return;
    add_mouseover_line(text);
    set_mouseover_colour(mouseover_body_style);
}

// The stat's lines of the description library, empty ones skipped, the
// first one shown as the title.
void mouseover_stat_lines(int stat)
{
    char line[text_string_buffer_size];
    bool first = true;
    for (int k = 0; k < library_lines_per_stat; ++k) {
        get_text_string(library_lines_per_stat * stat + k, text_lib_full_skills, line);
        if (line[0] == 0)
            continue;
        if (first)
            mouseover_title(line);
        else
            mouseover_body(line);
        first = false;
    }
}

// What the pointer is over in the sheet, described in the mouseover box.
void describe_sheet_under_pointer(const char_record& c, int cls, screen_point o)
{
    // The pointer is made window-relative because all the sheet rectangles are relative to the
    // window origin o.
    const int px = KInputDevice::GetMouseX() - o.x;
    const int py = KInputDevice::GetMouseY() - o.y;
    // Anchors each box at the rectangle of the thing it describes.
    const auto begin = [&o](const rect& anchor) {
        begin_mouseover_text(&anchor, &o, sheet_mouseover_side, sheet_mouseover_width);
    };
    // The areas are tested in this order and the first hit returns, so where areas overlap the
    // earlier one wins. The name hint appears only for char_id 0..3.
    if (rect_holds(big_title_rect, px, py) && c.char_id >= 0 && c.char_id <= 3) {
        begin(big_title_rect);
        mouseover_title("Changing your name:");
        mouseover_body("You can select your character's name to change it.");
        return;
    }
    for (int i = 0; i < creation_stat_rows; ++i) {
        const creation_stat_row& row = creation_stat_rects[i];
        // The label or value of stat row i shows stat i's library lines.
        if (rect_holds(row.label, px, py) || rect_holds(row.value, px, py)) {
            begin(row.label);
            mouseover_stat_lines(i);
            return;
        }
    }
    struct pool_note {
        rect area;
        const char* title;
        const char* text;
    };
    const pool_note pool_notes[2] = {
        {sheet_health_rect, "Health",
         "When you take damage, your health goes down. When you run out of health, your character goes unconscious. "
         "Increase your Endurance when you gain a level to get more health."},
        {sheet_vitality_rect, "Vitality",
         "When you use your more powerful abilities, your Vitality goes down. When you run out, you can only use "
         "basic abilies. To regain Vitality, return to Kelmor or use a Potion of Vitality."},
    };
    for (const pool_note& note : pool_notes) {
        if (!rect_holds(note.area, px, py))
            continue;
        begin(note.area);
        mouseover_title(note.title);
        mouseover_body(note.text);
        return;
    }
    for (int j = 0; j < 3; ++j) {
        // The three specialization buttons each get a title, their column text, their flavour text
        // and the shared levels line.
        if (!rect_holds(spec_buttons[j], px, py))
            continue;
        begin(spec_buttons[j]);
        mouseover_title(spec_titles[j]);
        mouseover_body(spec_columns[j]);
        mouseover_body(spec_flavours[j]);
        mouseover_body("You gain a specialization at levels 5, 15, and 25.");
        return;
    }
    for (int cell = 0; cell < creation_skill_cells; ++cell) {
        if (!rect_holds(creation_skill_rects[cell], px, py))
            continue;
        // The stat comes from the class, so the same cell describes different skills for different
        // classes.
        const int stat = skill_cell_stat(cls, cell);
        begin(creation_skill_rects[cell]);
        mouseover_stat_lines(stat);
        add_mouseover_gap(8);
        // Offsets 3..5 are the ones that offset / 3 assigns to specialization 1, the Power column.
        const bool power = skill_offset[cell] >= 3 && skill_offset[cell] <= 5;
        // Non-power skills get one of two closing notes, split at the skill's current value: below
        // 6 or at least 6.
        if (power)
            mouseover_body("(You don't need to do anything for this ability to help you. It is always active.)");
        else if (get_stat(c, stat, true) < 6)
            mouseover_body("(Increasing this skill also makes its abilities far more effective.)");
        else
            mouseover_body("(Train this skill to level 7 or 8 to give both abilities a big bonus.)");
        return;
    }
}

// Shifts a window-relative rectangle to the screen by the origin, truncating each side to int16_t.
rect moved(const rect& r, screen_point o)
{
    return rect{static_cast<int16_t>(r.top + o.y), static_cast<int16_t>(r.left + o.x),
                static_cast<int16_t>(r.bottom + o.y), static_cast<int16_t>(r.right + o.x)};
}

// A statistic's '+' or '-' button: the button with its sign drawn as light
// bars, outlined, in the middle of the face. A letter at the labels' size
// does not fit a face this small: it showed cut off at the button's foot.
void draw_sign_button(screen_point o, rect button, bool plus)
{
    // Draws the face with an empty label, then draws the sign over it.
    draw_button(o, button, button_piece, "");
    const rect r = moved(button, o);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The arm is a quarter of the face width, but never less than 2. A 16-pixel face gives arm 4,
    // so the bar spans 8 pixels.
    const int arm = std::max(2, (r.right - r.left) / 4);
    const auto bar = [](int top, int left, int bottom, int right, int grow, bool light) {
        const rect b{static_cast<int16_t>(top - grow), static_cast<int16_t>(left - grow),
                     static_cast<int16_t>(bottom + grow), static_cast<int16_t>(right + grow)};
        if (light)
            fill_rect(31, 30, 26, 1.0f, b);
        else
            fill_rect(3, 2, 1, 1.0f, b);
    };
    // The dark pass, grown by one pixel on each side, goes first. The light bars then cover its
    // middle, leaving a one-pixel outline.
    for (const bool light : {false, true}) {
        const int grow = light ? 0 : 1;
        bar(cy - 1, cx - arm, cy + 1, cx + arm, grow, light);
        if (plus)
            bar(cy - arm, cx - 1, cy + arm, cx + 1, grow, light);
    }
}

KGraphic* class_picture(int cls)
{
    // An out-of-range class gives null. Otherwise the picture is first_class_picture + class
    // (250..253), loaded on first use.
    if (cls < 0 || cls >= creation_class_count)
        return nullptr;
    if (class_pictures[cls] == nullptr)
        load_graphic(class_pictures[cls], static_cast<int16_t>(first_class_picture + cls));
    return class_pictures[cls];
}

void label_line(const char* text, int size, rect r, screen_point o, int mode = 2)
{
    // Every label uses the same colour, 31, 29, 29. mode is passed through unchanged.
    draw_text_in_rect_at(static_cast<int16_t>(mode), text, static_cast<int16_t>(size), 31, 29, 29, r, o);
}

void draw_creation(screen_point o)
{
    draw_outlined_text_at(1, "Choose Your Character", 18, 0, big_title_rect, o);
    for (int cls = 0; cls < creation_class_count; ++cls) {
        // The chosen class is drawn at full opacity with a bright frame and an outlined label. The
        // others are drawn at half opacity with a 0.4 frame.
        const bool chosen = cls == creation.chosen_class;
        const rect b = moved(class_buttons[cls], o);
        draw_picture_in(class_picture(cls), b, chosen ? 1.0f : 0.5f);
        frame_rect(31, 29, 29, chosen ? 1.0f : 0.4f, b);
        // The label runs from 2 to 20 pixels below the button's bottom, across window columns
        // 20..158.
        const rect label{static_cast<int16_t>(class_buttons[cls].bottom + 2), 20,
                         static_cast<int16_t>(class_buttons[cls].bottom + 20), 158};
        if (chosen)
            draw_outlined_text_at(1, class_name(cls), 12, 0, label, o);
        else
            label_line(class_name(cls), 12, label, o, 1);
    }
    label_line(creation.help, 14, rect{36, 171, 150, 670}, o, 0);
    const rect panel = moved(class_panel, o);
    draw_panel(2, 1.0f, screen_point{0, 0}, panel);
    // With cross_fade at 40, the previous class is drawn at 0.6 and the chosen one at 0.4. The
    // previous picture is skipped when there is none (-1) or the fade is complete.
    if (creation.previous_class >= 0 && creation.cross_fade < 100)
        draw_picture_in(class_picture(creation.previous_class), panel, 1.0f - creation.cross_fade / 100.0f);
    draw_picture_in(class_picture(creation.chosen_class), panel, creation.cross_fade / 100.0f);
    char line[512];
    const int sizes[3] = {24, 15, 15};
    int16_t top = 160;
    for (int i = 0; i < 3; ++i) {
        get_text_string(100 + 10 * creation.chosen_class + i, text_lib_skills, line);
        label_line(line, sizes[i], rect{top, 375, static_cast<int16_t>(top + 80), 670}, o, 0);
        top = static_cast<int16_t>(top + (i == 0 ? 36 : 90));
    }
    label_line("Your name:", 18, rect{503, 180, 527, 295}, o);
    // A copy is drawn, so the screen offset never reaches the stored window-relative frame.
    text_field shown_field = creation.name;
    shown_field.frame = moved(creation.name.frame, o);
    draw_text_field(&shown_field);
}

void draw_sheet(screen_point o)
{
    const char_record& c = chars[creation.character];
    // This maps any char_id, negative ones included, into 0..3. For example, -1 gives 3 and 6
    // gives 2.
    const int cls = (c.char_id % 4 + 4) % 4;
    char line[512];
    std::snprintf(line, sizeof line, creation.kind == 1 ? "Training %s:" : "%s Statistics:", name_of(c).c_str());
    draw_outlined_text_at(1, line, 18, 0, big_title_rect, o);
    draw_picture_in(class_picture(cls), moved(sheet_picture_rect, o), 1.0f);
    std::snprintf(line, sizeof line, "Level: %d", c.level);
    label_line(line, 12, rect{40, 130, 56, 330}, o);
    std::snprintf(line, sizeof line, "Experience: %d", counted_experience_of(creation.character));
    label_line(line, 12, rect{58, 130, 74, 330}, o);
    // At level 30 this is -1, shown as "---".
    const int32_t next = experience_for_next_level(c.level);
    if (next < 0)
        std::snprintf(line, sizeof line, "Next level: ---");
    else
        std::snprintf(line, sizeof line, "Next level: %d", next);
    label_line(line, 12, rect{76, 130, 92, 330}, o);
    static const char* const stat_names[creation_stat_rows] = {"Strength", "Dexterity", "Intelligence",
                                                               "Endurance"};
    for (int i = 0; i < creation_stat_rows; ++i) {
        const creation_stat_row& row = creation_stat_rects[i];
        label_line(stat_names[i], 12, row.label, o);
        std::snprintf(line, sizeof line, "%d", get_stat(c, i));
        label_line(line, 12, row.value, o, 1);
        // '+' shows only in training while points remain and the stat still has allowance. '-'
        // shows only while the stat is above the scratch copy, so only raises made since the
        // screen opened can be undone.
        if (creation.kind == 1 && creation.stat_points > 0 && creation.allowance[i] > 0)
            draw_sign_button(o, row.plus, true);
        if (creation.kind == 1 && c.stats[i] > creation_char.stats[i])
            draw_sign_button(o, row.minus, false);
    }
    if (creation.kind == 1) {
        std::snprintf(line, sizeof line, "  Points to spend: %d", creation.stat_points);
        label_line(line, 12, sheet_points_rect, o);
    }
    std::snprintf(line, sizeof line, "Health: %d/%d", c.health, c.max_health);
    label_line(line, 12, sheet_health_rect, o);
    std::snprintf(line, sizeof line, "Vitality: %d/%d", c.vitality, c.max_vitality);
    label_line(line, 12, sheet_vitality_rect, o);
    for (int b = 0; b < creation_resist_boxes; ++b) {
        // Each box shows 100 minus the kind's get_resistance value, followed by a percent sign.
        std::snprintf(line, sizeof line, "%d%%", 100 - get_resistance(creation.character, resist_order[b]));
        const rect& box = creation_resist_rects[b];
        label_line(line, 12, box, o, 1);
        // The name stands left of its value, between the columns.
        const rect name{box.top, static_cast<int16_t>(box.left - 84), box.bottom, static_cast<int16_t>(box.left - 2)};
        label_line(resist_names[b], 12, name, o);
    }
    // Shown only while specialization picks are still owed.
    if (creation.specs_owed > 0) {
        std::snprintf(line, sizeof line, "%d left", creation.specs_owed);
        label_line(line, 12, rect{416, 84, 432, 258}, o);
    }
    // A specialization never chosen is dimmed.
    for (int j = 0; j < 3; ++j)
        draw_button(o, spec_buttons[j], button_piece, spec_names[j], count_trait_picks(j, c) == 0);
    if (creation.kind == 3) {
        // The Up and Down labels appear only in the statistics kind, and only while at least two
        // party slots are in play.
        int members = 0;
        for (int s = 0; s < party_slot_count; ++s)
            members += char_in_play(s) ? 1 : 0;
        if (members >= 2) {
            label_line("Change Party Order:", 12, rect{501, 60, 521, 220}, o);
            label_line("Up", 12, up_button, o, 1);
            label_line("Down", 12, down_button, o, 1);
        }
    }
    for (int cell = 0; cell < creation_skill_cells; ++cell) {
        const int stat = skill_cell_stat(cls, cell);
        const int value = get_stat(c, stat, true);
        const rect r = moved(creation_skill_rects[cell], o);
        // report is false so drawing never writes refusal reasons into the help line. Outside
        // training, every skill at 0 is greyed.
        const bool grey = value == 0 && !(creation.kind == 1 && can_raise_skill(cell, stat, false));
        if (grey)
            set_draw_tint(-16, -16, -16);
        draw_portrait_cell(skill_icons[cls][skill_offset[cell]], value, 0, 0, 0, r);
        // Clears the grey tint so it does not reach anything drawn after this cell.
        reset_draw_state();
        // Offsets 0..8 belong to specialization offset / 3, so offset 7 counts utility picks;
        // offsets 9..12 get none. For example, with value 3, two picks and an item bonus of 1 in
        // the statistics kind, the cell shows "+3". A skill at 0 gets no pick bonus.
        const int picks = skill_offset[cell] <= 8 ? count_trait_picks(skill_offset[cell] / 3, c) : 0;
        const int bonus = (creation.kind == 3 ? get_item_bonus_total(c, stat) : 0) + (value > 0 ? picks : 0);
        if (bonus > 0) {
            std::snprintf(line, sizeof line, "+%d", bonus);
            label_line(line, 10, creation_skill_button_rects[cell], o, 1);
        }
    }
    if (creation.kind == 1) {
        std::snprintf(line, sizeof line, "Points to spend: %d", creation.skill_points);
        label_line(line, 12, rect{500, 380, 516, 560}, o);
    }
    // The help text stands between the title and the top row of skill
    // cells, in a smaller size where it would reach down to them.
    const rect help_area{36, 330, static_cast<int16_t>(creation_skill_rects[11].top - 2), 670};
    // Sizes 14, 12 and 10 are offered in that order to fit the help text into the area.
    label_line(creation.help, size_to_fit(0, creation.help, help_area, {14, 12, 10}), help_area, o, 0);
    // Described last, so the mouseover box is added after everything else on the sheet.
    describe_sheet_under_pointer(c, cls, o);
}

} // namespace

void draw_portrait_cell(int icon, int number, int flag, int x, int y, rect r)
{
    // Icons outside 0..count-1 draw nothing, not even a badge.
    if (icon < 0)
        return;
    if (icon >= portrait_cells::count)
        return;
    const int16_t top = static_cast<int16_t>(portrait_cells::icon_top(icon));
    const int16_t left = static_cast<int16_t>(portrait_cells::icon_left(icon));
    // The 46-pixel icon is centred in r and then moved by x and y. For example, r from left 100 to
    // right 160 with x 0 gives dx = 107.
    const int16_t dx = static_cast<int16_t>(x + (r.left + r.right - 46) / 2);
    const int16_t dy = static_cast<int16_t>(y + (r.top + r.bottom - 46) / 2);
    if (ui_graphic_132 != nullptr)
        draw_graphic(ui_graphic_132, 1, 0, 0, rect{top, left, static_cast<int16_t>(top + 46),
                                                   static_cast<int16_t>(left + 46)},
                     rect{dy, dx, static_cast<int16_t>(dy + 46), static_cast<int16_t>(dx + 46)});
    // The badge covers pixels 30..48 of the cell, reaching 2 pixels past its lower-right corner.
    // When only flag is above 0, the number still printed is the one passed, which may be 0 or
    // negative.
    if (number > 0 || flag > 0) {
        const rect badge{static_cast<int16_t>(dy + 30), static_cast<int16_t>(dx + 30), static_cast<int16_t>(dy + 48),
                         static_cast<int16_t>(dx + 48)};
        if (ui_graphic_132 != nullptr)
            draw_graphic(ui_graphic_132, 1, 0, 0, badge_piece, badge);
        char n[16];
        std::snprintf(n, sizeof n, "%d", number);
        draw_text_in_rect(1, n, 10, 31, 31, 31, badge);
    }
}

void draw_char_creation_window(rect window)
{
    // Everything below is drawn relative to this origin. Kind 0 draws the creation page; kinds 1
    // and 3 draw the sheet.
    const screen_point o{window.left, window.top};
    draw_window_frame(2, window.left, window.top);
    if (creation.kind == 0)
        draw_creation(o);
    else
        draw_sheet(o);
    draw_ok_button(o, big_ok_rect);
    // The statistics kind has no Cancel button.
    if (creation.kind != 3)
        draw_labelled_button(o, big_cancel_rect, "X");
}

void step_char_creation_window()
{
    // Five points per drawn frame, so a fade from 0 to 100 takes 20 frames. It advances only in
    // the creation kind and only while the window is drawn.
    if (creation.kind == 0 && creation.cross_fade < 100 && window_is_drawn(char_creation_window_type))
        creation.cross_fade = static_cast<int16_t>(std::min(100, creation.cross_fade + 5));
}

void release_creation_pictures()
{
    // Each slot is passed by reference, so free_graphic works on the stored pointer itself.
    for (KGraphic*& g : class_pictures)
        free_graphic(g);
}
