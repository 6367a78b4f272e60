// Drawing of the roster frame, the portraits and the quick bar.
#include <algorithm>
#include <cstdio>

#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "ui/item_icons.h"
#include "ui/mouseover.h"
#include "ui/mouseover_items.h"
#include "ui/roster.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/settings_record.h"
#include "world/world_state.h"

namespace {

// At most two rows of 12 status icons.
constexpr int statuses_shown = 24;
constexpr int bar_mouseover_side = 2;  // below
constexpr int bar_mouseover_width = 200;
constexpr int quick_bar_mouseover_side = 0;  // above
constexpr int quick_bar_mouseover_width = 300;
constexpr int status_icon = 12;
// Portraits are cached per party slot. portrait_ids holds the char_id each picture was loaded for,
// with -1 meaning none.
KGraphic* portrait_pictures[party_slot_count] = {};
int16_t portrait_ids[party_slot_count] = {-1, -1, -1, -1, -1, -1, -1, -1};

// Shifts left and right by x and top and bottom by y.
rect moved(const rect& r, int x, int y)
{
    return rect{static_cast<int16_t>(r.top + y), static_cast<int16_t>(r.left + x), static_cast<int16_t>(r.bottom + y),
                static_cast<int16_t>(r.right + x)};
}

// A vertical bar in the rectangle filled from the bottom in proportion.
void draw_bar(const rect& r, int value, int most, int16_t red, int16_t green, int16_t blue)
{
    fill_rect(2, 2, 2, 0.9f, r);
    // Clamping keeps the division safe at most < 1 and the fill inside the rect.
    if (most < 1)
        most = 1;
    if (value < 0)
        value = 0;
    if (value > most)
        value = most;
    // For example, height 11, value 30 and most 60 give 5 filled rows, counted up from the bottom.
    const int height = (r.bottom - r.top) * value / most;
    fill_rect(red, green, blue, 1.0f, rect{static_cast<int16_t>(r.bottom - height), r.left, r.bottom, r.right});
}

void bar_mouseover(const rect& r, const char* label, int value, int most)
{
    // Only when no ui mode is active and the pointer is over the bar. This produces, for example,
    // "Health: 30/60".
    if (ui_mode != ui_mode_none || !pointer_over(r))
        return;
    char line[64];
    std::snprintf(line, sizeof line, "%s%d/%d", label, value, most);
    begin_mouseover_text(&r, nullptr, bar_mouseover_side, bar_mouseover_width);
    add_mouseover_line(line);
}

// The bound key of command k as " (name)" or nothing.
void with_shortcut(char* out, size_t size, const char* name, int k)
{
    char key[32] = "";
    // An out-of-range command, or one with no bound key, yields just the name.
    if (k >= 0 && k < key_command_count)
        shortcut_name(settings.key_bindings[k], settings.key_binding_mods[k], key, sizeof key);
    if (key[0] != '\0')
        std::snprintf(out, size, "%s (%s)", name, key);
    else
        std::snprintf(out, size, "%s", name);
}

void button_mouseover(int b, const char_record& r)
{
    char line[96];
    switch (b) {
    case 0:
        // The label depends only on char_id % 4: 3 gives Firebolt, 2 Spirit Claw, and anything
        // else the melee weapon.
        add_mouseover_line(r.char_id % 4 == 3 ? "Default Attack: Firebolt"
                           : r.char_id % 4 == 2 ? "Default Attack: Spirit Claw"
                                                : "Default Attack: Melee weapon");
        return;
    case 1:
        add_mouseover_line("Default Attack: Missile Weapon");
        return;
    case 2:
        with_shortcut(line, sizeof line, "Use Ability", key_cmd_use_ability);
        break;
    case 3:
        with_shortcut(line, sizeof line, "Inventory", key_cmd_inventory);
        break;
    case 4:
        with_shortcut(line, sizeof line, "See Journal/Quest Log", key_cmd_journal);
        break;
    case 5:
        with_shortcut(line, sizeof line, "Instructions", key_cmd_instructions);
        break;
    case 6:
        add_mouseover_line("Save/Load/Quit Menu (Escape)");
        return;
    default: {
        const bool spell = b < 11;
        // Buttons 7 to 10 are spells and 11 to 14 items. n indexes quick_spells or item slot 16 +
        // n.
        const int n = spell ? b - 7 : b - 11;
        if (quick_bar_icons[b] == quick_button_none) {
            add_mouseover_line(spell ? "Empty Quick Spell slot." : "Empty Quick Use slot.");
            return;
        }
        if (spell) {
            // Undoes the +100 encoding from update_quick_bar. An out-of-range value shows only the
            // right-click hint.
            const int ability = quick_bar_icons[b] - 100;
            if (ability >= 0 && ability < ability_type_count)
                add_mouseover_line(ability_types[ability].ab_name);
            add_mouseover_line("To change this Quick Spell button, right-click it.");
        } else {
            const rect button = mouseover_anchor;
            item_mouseover(r.items[16 + n], interface_char, button, quick_bar_mouseover_side, true);
        }
        char key[32] = "";
        const int k = key_cmd_quick_spell_1 + (b - 7);
        shortcut_name(settings.key_bindings[k], settings.key_binding_mods[k], key, sizeof key);
        // The shortcut line appears only when a key is bound.
        if (key[0] != '\0') {
            std::snprintf(line, sizeof line, "Shortcut: %s", key);
            add_mouseover_line(line);
        }
        return;
    }
    }
    // Cases 2 to 5 fill line with their name and shortcut and share this one add.
    add_mouseover_line(line);
}

// A quick-spell button's ability, dimmed while it can't be used.
void draw_quick_spell_icon(int ability, const rect& box, bool usable)
{
    // Unusable spells are drawn at 45% opacity. Resetting afterwards keeps the alpha from leaking
    // into later drawing.
    set_draw_alpha(usable ? 1.0f : 0.45f);
    draw_ability_icon(ability, box);
    reset_draw_state();
}

// Shown only on buttons that draw no icon. The spell and item buttons have empty labels.
const char* const button_labels[quick_bar_button_count] = {"Melee", "Shoot", "Ability", "Items", "Notes",
                                                           "Help",  "Menu",    "",        "",      "",
                                                           "",      "",        "",        "",      ""};

} // namespace

void draw_roster_frame(rect window)
{
    // The frame is not drawn once the whole party is gone.
    if (party_all_gone())
        return;
    draw_graphic(ui_graphic_128, 0, 0, 0, rect{498, 747, 523, 881},
                 rect{window.top, window.left, static_cast<int16_t>(window.top + 25),
                      static_cast<int16_t>(window.left + 134)});
    // The toggle graphic is drawn only while the roster is expanded.
    if (world.roster_expanded == 1)
        draw_graphic(ui_graphic_133, 0, 0, 0, rect{100, 131, 114, 146}, moved(roster_toggle_rect, window.left, window.top));
}

void draw_status_tooltip(int c, int status)
{
    const char_record* r = char_at(c);
    if (r == nullptr || status < 0 || status >= char_status_count)
        return;
    char line[48];
    // Harmful statuses are stored negative, so the magnitude is shown: -3 reads "Turns Remaining:
    // 3."
    std::snprintf(line, sizeof line, "Turns Remaining: %d.", r->status[status] < 0 ? -r->status[status] : r->status[status]);
    add_mouseover_line(line);
}

void draw_status_list(int c, int x, int y)
{
    const char_record* r = char_at(c);
    if (r == nullptr)
        return;
    int shown = 0;
    for (int s = 0; s < char_status_count && shown < statuses_shown; ++s) {
        // Zero means the status is absent, and it takes no icon position.
        if (r->status[s] == 0)
            continue;
        // Icons are 13 pixels apart, 12 per row: the 14th shown (shown = 13) sits at x + 13, y +
        // 13.
        const int16_t left = static_cast<int16_t>(x + (shown % 12) * (status_icon + 1));
        const int16_t top = static_cast<int16_t>(y + (shown / 12) * (status_icon + 1));
        const rect icon{top, left, static_cast<int16_t>(top + status_icon), static_cast<int16_t>(left + status_icon)};
        // A negative value is harmful and a positive one helpful, each with its own fill colour.
        const bool harmful = r->status[s] < 0;
        fill_rect(harmful ? 28 : 6, harmful ? 8 : 22, harmful ? 6 : 28, 0.9f, icon);
        frame_rect(0, 0, 0, 1.0f, icon);
        if (ui_mode == ui_mode_none && pointer_over(icon)) {
            begin_mouseover_text(&icon, nullptr, bar_mouseover_side, bar_mouseover_width);
            draw_status_tooltip(c, s);
        }
        ++shown;
    }
}

void draw_roster_entry(rect window, int slot)
{
    const char_record* r = char_at(slot);
    if (r == nullptr || slot >= party_slot_count || r->type < 0)
        return;
    draw_graphic(ui_graphic_128, 0, 0, 0, rect{524, 747, 625, 881},
                 rect{window.top, window.left, static_cast<int16_t>(window.top + 101),
                      static_cast<int16_t>(window.left + 134)});
    // The picture is reloaded only when the slot's char_id changes. A negative char_id leaves the
    // slot without a picture.
    if (portrait_ids[slot] != r->char_id) {
        free_graphic(portrait_pictures[slot]);
        portrait_ids[slot] = r->char_id;
        if (r->char_id >= 0)
            load_graphic(portrait_pictures[slot], static_cast<int16_t>(420 + r->char_id));
    }
    draw_graphic(portrait_pictures[slot], 0, 0, 0, rect{10, 0, 194, 184},
                 moved(portrait_picture_rect, window.left, window.top));
    const rect health = moved(portrait_health_rect, window.left, window.top);
    const rect vitality = moved(portrait_vitality_rect, window.left, window.top);
    draw_bar(health, r->health, r->max_health, 28, 4, 4);
    draw_bar(vitality, r->vitality, r->max_vitality, 6, 14, 30);
    // The training mark lies over the bars' lower end.
    if (r->training_points > 0)
        fill_rect(31, 26, 6, 1.0f, moved(rect{80, 100, 92, 112}, window.left, window.top));
    bar_mouseover(health, "Health: ", r->health, r->max_health);
    bar_mouseover(vitality, "Vitality: ", r->vitality, r->max_vitality);
    if (game_mode == game_mode_combat) {
        char ap[24];
        // Whole actions by integer division: 2500 points show "AP: 2". A positive summon_counter
        // adds the "Pet" prefix.
        const int points = r->action_points / 1000;
        const bool pet = r->summon_counter > 0;
        if (points == 1)
            std::snprintf(ap, sizeof ap, "%s", pet ? "Pet AP: 1" : "AP: 1");
        else
            std::snprintf(ap, sizeof ap, pet ? "Pet AP: %d" : "AP: %d", points);
        draw_outlined_text(2, ap, 10, 0, moved(rect{80, 44, 94, 100}, window.left, window.top));
    }
    // The status row runs along the bottom of the 101-pixel portrait, 14 pixels above its lower
    // edge.
    draw_status_list(slot, window.left + 4, window.top + 101 - status_icon - 2);
}

void draw_quick_bar(rect window)
{
    const screen_point at{window.left, window.top};
    draw_panel(2, 0.85f, at, rect{0, 0, static_cast<int16_t>(window.bottom - window.top), quick_bar_width});
    set_draw_alpha(1.0f);
    const char_record* r = char_at(interface_char);
    // With no served character, every button is drawn dimmed, no item icons appear, and no
    // mouseovers open.
    const bool serving = r != nullptr && r->type >= 0;
    for (int b = 0; b < quick_bar_button_count; ++b) {
        const rect box = moved(quick_bar_rects[b], window.left, window.top);
        const bool usable = serving && quick_bar_states[b] == quick_button_usable;
        // A pressing flash lightens the fill, and an unusable button is half transparent.
        fill_rect(quick_bar_flash[b] > 0 ? 20 : 7, quick_bar_flash[b] > 0 ? 17 : 6, quick_bar_flash[b] > 0 ? 9 : 4,
                  usable ? 1.0f : 0.5f, box);
        frame_rect(26, 22, 12, 1.0f, box);
        // Item buttons 11 to 14 show the item in slot 16 + (b - 11), inset 5 pixels. Spell buttons
        // with an ability icon draw it, and all others fall back to the label.
        if (serving && b >= 11 && item_exists(r->items[16 + b - 11]))
            draw_item_icon(r->items[16 + b - 11], rect{static_cast<int16_t>(box.top + 5), static_cast<int16_t>(box.left + 5),
                                                       static_cast<int16_t>(box.bottom - 5),
                                                       static_cast<int16_t>(box.right - 5)});
        else if (b >= 7 && b < 11 && quick_bar_icons[b] >= 100)
            draw_quick_spell_icon(quick_bar_icons[b] - 100, box, usable);
        else
            draw_outlined_text(1, button_labels[b], 10, usable ? 0 : 1, box);
        // Mouseovers are suppressed while a modal window is up.
        if (serving && !modal_window_up() && pointer_over(box)) {
            begin_mouseover_text(&box, nullptr, quick_bar_mouseover_side, quick_bar_mouseover_width);
            button_mouseover(b, *r);
            fit_mouseover_to_label();
        }
    }
    const rect combat = moved(quick_bar_combat_rect, window.left, window.top);
    // Fill, label and shortcut all follow game_mode: "Peace" with End Combat during combat,
    // "Fight" with Start Combat otherwise.
    fill_rect(game_mode == game_mode_combat ? 6 : 24, game_mode == game_mode_combat ? 18 : 6, 4, 1.0f, combat);
    frame_rect(28, 24, 12, 1.0f, combat);
    draw_outlined_text(1, game_mode == game_mode_combat ? "Peace" : "Fight", 12, 0, combat);
    if (!modal_window_up() && pointer_over(combat)) {
        char line[64];
        with_shortcut(line, sizeof line, game_mode == game_mode_combat ? "End Combat" : "Start Combat",
                      game_mode == game_mode_combat ? key_cmd_end_combat : key_cmd_start_combat);
        begin_mouseover_text(&combat, nullptr, quick_bar_mouseover_side, quick_bar_mouseover_width);
        add_mouseover_line(line);
        fit_mouseover_to_label();
    }
}

void forget_roster_portraits()
{
    for (KGraphic*& g : portrait_pictures)
        free_graphic(g);
    // Resetting the ids to -1 makes the next draw_roster_entry reload each portrait.
    std::fill(std::begin(portrait_ids), std::end(portrait_ids), int16_t{-1});
}
