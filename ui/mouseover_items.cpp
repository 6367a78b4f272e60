#include "ui/mouseover_items.h"

#include <algorithm>
#include <cstdio>

#include "gamelib/input_device.h"
#include "shell/input_dispatch.h"
#include "ui/mouseover.h"
#include "ui/window_manager.h"
#include "view/draw_list.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/item_description.h"
#include "world/party.h"
#include "world/screen_projection.h"
#include "world/world_clocks.h"
#include "world/zone_objects.h"

int16_t looked_at_thing = -1;

namespace {

constexpr int title_line_style = 0;
constexpr int body_line_style = 4;
constexpr int comparison_line_style = 2;
constexpr int comparison_indent = 12;
constexpr int world_mouseover_width = 180;

// Room for one more line without the box's "too many lines" notice.
bool box_has_room()
{
    return mouseover_last_line < mouseover_line_count - 1;
}

void add_styled_line(const char* text, int style)
{
    if (text[0] == 0 || !box_has_room())
        return;
    add_mouseover_line(text);
    set_mouseover_colour(style);
}

// The item's name and its description lines.
void add_item_lines(const item_instance& item, int viewer)
{
    add_styled_line(item_types[item.type].it_name, title_line_style);
    item_instance copy = item;
    item_description d;
    item_description_lines(copy, viewer, d);
    for (int i = 0; i < d.count; ++i)
        add_styled_line(d.lines[i], body_line_style);
}

// The item the viewer wears where this one would go, after the item's own
// lines.
void add_comparison(const item_instance& item, int viewer)
{
    char_record* r = char_at(viewer);
    if (r == nullptr || r->type < 0)
        return;
    const int slot = worn_slot_of(item, *r);
    if (slot < 0 || !item_exists(r->items[slot]) || &r->items[slot] == &item)
        return;
    if (mouseover_last_line > mouseover_line_count - 4)
        return;
    add_mouseover_separator();
    add_styled_line("Currently Using:", comparison_line_style);
    mouseover_indent = comparison_indent;
    add_item_lines(r->items[slot], viewer);
    mouseover_indent = 0;
}

bool pointer_over_a_window(int x, int y)
{
    for (int s = 0; s < window_slot_count; ++s)
        if (window_types[s] != free_window_slot && window_shown[s] != 0 && rect_holds(window_rects[s], x, y))
            return true;
    return false;
}

// The thing's name and the screen rectangle it is drawn in; false when the
// thing is gone.
bool thing_name_and_box(int thing, char* name, size_t size, rect& box)
{
    if (thing >= 0 && thing < char_count) {
        const char_record& c = chars[thing];
        if (c.type < 0)
            return false;
        std::snprintf(name, size, "%s", name_of(c).c_str());
        // Over the head of the figure, not over the top of its picture's
        // box (the figure stands at the foot of a taller picture).
        box = char_figure_box(thing);
        return true;
    }
    const zone_object* o = zone_object_at(thing - 1000);
    if (thing < 1000 || o == nullptr || o->type < 0 || o->type >= object_type_count)
        return false;
    // An object's own name field holds the script that runs it: the player
    // is told what kind of thing it is.
    std::snprintf(name, size, "%s", kelmor::text_of(object_types[o->type].ob_name).c_str());
    box = o->pos.screen_area;
    return true;
}

// What a look at a creature adds to its name: its level and its health (and
// a party member's vitality). A creature standing in for a companion who
// waits away from the party is the companion to the player: the look gives
// the companion's own level and maximum health (the ones the party choice
// and the character sheet give), its health in the same share of that maximum as the stand-in's.
void add_creature_lines(const char_record& c)
{
    char line[64];
    const int companion = companion_stood_in_for(c.slot);
    if (companion >= 0) {
        const char_record& pc = chars[companion];
        std::snprintf(line, sizeof line, "Level %d", pc.level);
        add_styled_line(line, body_line_style);
        const int health = c.max_health > 0 ? pc.max_health * std::max<int>(c.health, 0) / c.max_health : 0;
        std::snprintf(line, sizeof line, "Health: %d/%d", health, pc.max_health);
        add_styled_line(line, body_line_style);
        return;
    }
    std::snprintf(line, sizeof line, "Level %d", c.level);
    add_styled_line(line, body_line_style);
    std::snprintf(line, sizeof line, "Health: %d/%d", c.health, c.max_health);
    add_styled_line(line, body_line_style);
    if (c.max_vitality > 0 && c.party_state == party_state_in_party) {
        std::snprintf(line, sizeof line, "Vitality: %d/%d", c.vitality, c.max_vitality);
        add_styled_line(line, body_line_style);
    }
}

} // namespace

bool pointer_over(const rect& r)
{
    return rect_holds(r, KInputDevice::GetMouseX(), KInputDevice::GetMouseY());
}

void item_mouseover(const item_instance& item, int viewer, const rect& anchor, int side, bool compare)
{
    if (!item_exists(item))
        return;
    begin_mouseover_text(&anchor, nullptr, side, item_mouseover_width);
    add_item_lines(item, viewer);
    if (compare)
        add_comparison(item, viewer);
    // An item with nothing to say but its name (a key) shows as a bare label:
    // as wide as the name, so that it stands beside the item, not a text
    // column's width away from it.
    fit_mouseover_to_label();
}

void fit_mouseover_to_label()
{
    if (mouseover_line_types[0] != mouseover_text || mouseover_line_types[1] != mouseover_empty)
        return;
    // Widths are measured in font 12; the larger text draws in font 14.
    int width = string_width(mouseover_lines[0]);
    if (body_font_size() > 12)
        width = width * 14 / 12;
    mouseover_width = static_cast<int16_t>(std::min<int>(mouseover_width, width + 2));
}

void look_at_thing(int thing)
{
    looked_at_thing = static_cast<int16_t>(thing);
}

void world_mouseover()
{
    if (!exploring_or_combat() || modal_window_up() || cutscene_active != 0)
        return;
    const int x = KInputDevice::GetMouseX();
    const int y = KInputDevice::GetMouseY();
    if (hover_thing != looked_at_thing)
        looked_at_thing = -1;
    if (hover_thing == -1 || !rect_holds(game_area, x, y) || pointer_over_a_window(x, y))
        return;
    char name[64];
    rect box{};
    if (!thing_name_and_box(hover_thing, name, sizeof name, box) || name[0] == 0)
        return;
    begin_mouseover_text(&box, nullptr, 0, world_mouseover_width);
    add_mouseover_line(name);
    if (looked_at_thing != hover_thing) {
        fit_mouseover_to_label();
        return;
    }
    set_mouseover_colour(title_line_style);
    if (hover_thing < char_count)
        add_creature_lines(chars[hover_thing]);
}
