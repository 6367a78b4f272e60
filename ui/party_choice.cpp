#include "ui/party_choice.h"

#include <algorithm>
#include <cstdio>

#include "script/text_library.h"
#include "shell/sounds.h"
#include "ui/char_creation.h"
#include "ui/hints.h"
#include "ui/layout_rects.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/creature_moves.h"
#include "world/game_modes.h"
#include "world/map_position.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

party_pick_state party_pick{};

namespace {

constexpr int window_type = 39;
constexpr int first_companion_id = 4;
// The companions' portraits: each companion's own picture (420 + its id),
// the one the roster and the inventory show.
constexpr int16_t first_portrait_picture = 420 + first_companion_id;
// The instruction line under the portraits (hint texts).
constexpr int instruction_string = 90;

constexpr rect portrait_rects[companion_count] = {
    {174, 29, 433, 189}, {62, 188, 321, 348}, {62, 348, 321, 508}, {174, 508, 433, 668}};

KGraphic* portraits[companion_count] = {};
// Inside a portrait's panel: its framed border, and the room under the
// picture for the name, class, level and health lines (16 pixels each),
// which end above the bottom border.
constexpr int16_t panel_border = 14;
constexpr int16_t text_room = 86;

rect party_rect_at(const rect& r, screen_point o)
{
    return rect{static_cast<int16_t>(r.top + o.y), static_cast<int16_t>(r.left + o.x),
                static_cast<int16_t>(r.bottom + o.y), static_cast<int16_t>(r.right + o.x)};
}

void free_portraits()
{
    for (KGraphic*& g : portraits)
        free_graphic(g);
}

// The party slot of companion i, -1 when there is none.
int companion_slot(int i)
{
    return find_pc_by_id(first_companion_id + i);
}

// A free spot beside the leader for companion c, off the zone's exits: one
// put on an exit (a new party starts two steps from the town's gate) would
// be asked at once whether the party leaves the zone.
bool spot_beside(const char_record& leader, const char_record& c, world_point& spot)
{
    const world_rect& l = leader.pos.world_area;
    const int size = std::max({l.right - l.left, l.bottom - l.top, 64});
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!random_spot_near(20, 2, size, spot, leader.pos.x, leader.pos.y, -1, -1))
            return false;
        const int32_t dx = spot.x - c.pos.x, dy = spot.y - c.pos.y;
        const world_rect& a = c.pos.world_area;
        if (!overlaps_exit(world_rect{a.top + dy, a.left + dx, a.bottom + dy, a.right + dx}))
            return true;
    }
    return false;
}

void click_portrait(int i)
{
    const int s = companion_slot(i);
    if (s < 0 || chars[s].party_state != 0)
        return;
    int16_t& pick = party_pick.picks[i];
    if (pick == 0 && party_picks_made() < party_pick.max_picks) {
        play_sound(207, 255);
        pick = 1;
        const rect w = get_window_rect(window_type);
        spawn_particles(30, 1001, 20, 0, 32, 4, 11, party_rect_at(portrait_rects[i], screen_point{w.left, w.top}));
    } else if (pick == 1) {
        play_sound(223, 255);
        pick = 0;
    }
}

} // namespace

int party_picks_made()
{
    int n = 0;
    for (int16_t p : party_pick.picks)
        n += p >= 1 ? 1 : 0;
    return n;
}

void open_party_pick_window(int max_picks, int required)
{
    // The companions travelling now stay picked, as many as there is room
    // for beside the one asked: a companion asked along does not send
    // another away unless the player chooses so.
    const bool has_required = required >= 0 && required < companion_count;
    int room = max_picks - (has_required ? 1 : 0);
    for (int i = 0; i < companion_count; ++i) {
        party_pick.picks[i] = 0;
        const int s = companion_slot(i);
        if (s >= 0 && chars[s].party_state == party_state_in_party) {
            chars[s].party_state = 0;
            if (i != required && room > 0) {
                party_pick.picks[i] = 1;
                --room;
            }
        }
    }
    if (has_required)
        party_pick.picks[required] = 2;
    party_pick.max_picks = static_cast<int16_t>(max_picks);
    for (int i = 0; i < companion_count; ++i)
        if (portraits[i] == nullptr)
            load_graphic(portraits[i], static_cast<int16_t>(first_portrait_picture + i));
    const int16_t previous_mode = ui_mode;
    ui_mode = ui_mode_party_pick;
    open_window(window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(window_type))
        ui_mode = previous_mode;
}

void handle_party_pick_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_party_pick)
        return;
    if (key == 100 || (key == -1 && rect_holds(big_ok_rect, x, y))) {
        play_sound(11, 255);
        if (party_picks_made() < party_pick.max_picks)
            open_confirm_window(7);
        else
            close_party_pick_window();
        return;
    }
    if (key != -1)
        return;
    for (int i = 0; i < companion_count; ++i)
        if (rect_holds(portrait_rects[i], x, y)) {
            click_portrait(i);
            return;
        }
}

void close_party_pick_window()
{
    close_window(window_type);
    clear_hints();
    const int main_pc = find_main_pc();
    const int leader = main_pc >= 0 && char_in_play(main_pc) ? main_pc : group_random_member(0);
    free_portraits();
    for (int i = 0; i < companion_count; ++i) {
        const int s = companion_slot(i);
        if (s < 0)
            continue;
        char_record& c = chars[s];
        if (party_pick.picks[i] == 0) {
            if (c.party_state == party_state_in_party) {
                c.party_state = 0;
                c.health = c.max_health;
            }
            continue;
        }
        c.party_state = party_state_in_party;
        c.health = c.max_health;
        if (leader < 0 || leader >= char_count)
            continue;
        world_point spot{};
        if (spot_beside(chars[leader], c, spot)) {
            c.pos.layer = chars[leader].pos.layer;
            map_position_move(c.pos, spot.x - c.pos.x, spot.y - c.pos.y);
        }
    }
    ui_mode = ui_mode_none;
    reset_all_timers();
}

namespace {

// Whether companion i stands away from the party (shown smaller and
// greyed).
bool shown_away(int i)
{
    const int s = companion_slot(i);
    return s >= 0 && chars[s].party_state == party_state_absent && party_pick.picks[i] != 2;
}

// The room for companion i's picture: inside its panel's border, above the
// four lines of text; one away from the party smaller.
rect portrait_room(int i, rect window)
{
    const rect r = party_rect_at(portrait_rects[i], screen_point{window.left, window.top});
    rect dest{static_cast<int16_t>(r.top + panel_border), static_cast<int16_t>(r.left + panel_border),
              static_cast<int16_t>(r.bottom - text_room), static_cast<int16_t>(r.right - panel_border)};
    if (shown_away(i)) {
        const int16_t dw = static_cast<int16_t>((dest.right - dest.left) / 10);
        const int16_t dh = static_cast<int16_t>((dest.bottom - dest.top) / 10);
        dest = rect{static_cast<int16_t>(dest.top + dh), static_cast<int16_t>(dest.left + dw),
                    static_cast<int16_t>(dest.bottom - dh), static_cast<int16_t>(dest.right - dw)};
    }
    return dest;
}

} // namespace

rect party_pick_picture_rect(int i, rect window)
{
    if (i < 0 || i >= companion_count)
        return rect{};
    return fitted_picture_rect(portraits[i], portrait_room(i, window));
}

void draw_party_pick_window(rect window)
{
    const screen_point o{window.left, window.top};
    draw_window_frame(2, window.left, window.top);
    draw_outlined_text_at(1, "Choose Your Group", 24, 0, big_title_rect, o);
    char line[512];
    for (int i = 0; i < companion_count; ++i) {
        const int s = companion_slot(i);
        const rect r = party_rect_at(portrait_rects[i], o);
        draw_panel(1, 1.0f, screen_point{0, 0}, r);
        const bool away = shown_away(i);
        float alpha = 1.0f;
        if (away) {
            set_draw_tint(-16, -16, -16);
            alpha = 0.5f;
        } else if (party_pick.picks[i] == 0) {
            alpha = 0.8f;
        }
        draw_picture_in(portraits[i], portrait_room(i, window), alpha);
        if (s < 0 || away)
            continue;
        // One free to come but not picked is left in the town on OK: said
        // over the foot of the portrait.
        if (party_pick.picks[i] == 0) {
            const int16_t foot = static_cast<int16_t>(portrait_rects[i].bottom - text_room - 6);
            draw_outlined_text_at(1, "Stays behind", 14, 2,
                                  rect{static_cast<int16_t>(foot - 20),
                                       static_cast<int16_t>(portrait_rects[i].left + panel_border), foot,
                                       static_cast<int16_t>(portrait_rects[i].right - panel_border)},
                                  o);
        }
        const char_record& c = chars[s];
        const int16_t t = static_cast<int16_t>(portrait_rects[i].bottom - text_room + 2);
        const int16_t l = static_cast<int16_t>(portrait_rects[i].left + panel_border);
        const int16_t rr = static_cast<int16_t>(portrait_rects[i].right - panel_border);
        draw_outlined_text_at(1, name_of(c).c_str(), 12, 0, rect{t, l, static_cast<int16_t>(t + 16), rr}, o);
        draw_outlined_text_at(1, class_name(c.char_id % 4), 10, 0,
                              rect{static_cast<int16_t>(t + 16), l, static_cast<int16_t>(t + 32), rr}, o);
        std::snprintf(line, sizeof line, "Level: %d", c.level);
        draw_outlined_text_at(1, line, 10, 0, rect{static_cast<int16_t>(t + 32), l, static_cast<int16_t>(t + 48), rr},
                              o);
        std::snprintf(line, sizeof line, "Health: %d", c.max_health);
        draw_outlined_text_at(1, line, 10, 0, rect{static_cast<int16_t>(t + 48), l, static_cast<int16_t>(t + 64), rr},
                              o);
    }
    get_text_string(instruction_string, text_lib_hints, line);
    draw_text_in_rect_at(0, line, 14, 31, 29, 29, rect{450, 40, 520, 560}, o);
    draw_ok_button(o, big_ok_rect);
}

void reset_party_pick()
{
    free_portraits();
    party_pick = party_pick_state{};
}
