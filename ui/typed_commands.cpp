/*
 * Carries out typed commands that change the game state directly. run_typed_command tests the text
 * against every command in turn with no early return, so a text that passes several tests runs
 * each of them. Commands that take numbers are recognised by their first letters and read the
 * numbers with sscanf, doing nothing when the numbers are missing. Commands for the whole party go
 * through for_party, and commands against enemies go through for_foes; both act on chars directly.
 * command_used_mark and companion_loyalty are set here, and reset_typed_commands clears both for a
 * new run.
 */
#include "ui/typed_commands.h"

#include <cstdio>
#include <cstring>

#include "shell/saved_games.h"
#include "shell/sounds.h"
#include "ui/map_window.h"
#include "ui/screen_composition.h"
#include "ui/travel_map.h"
#include "ui/yes_no_box.h"
#include "view/text_drawing.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/damage.h"
#include "world/equipment.h"
#include "world/experience.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_state.h"
#include "world/zone_data.h"

// Set to 1 by patchmeup, refillpool, frailme and needgld; this file clears it only in
// reset_typed_commands.
uint8_t command_used_mark = 0;
// One value per companion, in the same order as forgive's names; forgive changes the value 4 into
// 3.
uint8_t companion_loyalty[4] = {0, 0, 0, 0};

namespace {

// The commands with numbers are known by their first four letters.
bool starts_with(const char* text, const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; }

// Party slots whose member is in the party with health of 0 or more.
template <typename F>
void for_party(F act)
{
    // Only slots below party_slot_count are tested; type < 0 marks an empty slot, and negative
    // health keeps a member out.
    for (int i = 0; i < party_slot_count; ++i)
        if (chars[i].type >= 0 && chars[i].party_state == party_state_in_party && chars[i].health >= 0)
            act(chars[i]);
}

int16_t raised(int value, int by, int maximum)
{
    // Adds by but never lowers a value already above the maximum: 90 + 200 with maximum 150 gives
    // 150; 180 with maximum 150 stays 180; 10 + 200 with maximum 300 gives 210.
    const int v = value + by;
    return static_cast<int16_t>(v > maximum ? (value > maximum ? value : maximum) : v);
}

// Every creature on the current layer hostile to the first active party
// member (and, with need_sight, seen by it) gets the blow.
template <typename F>
void for_foes(bool need_sight, F blow)
{
    // Hostility and sight are judged against the first active party member; with none, nothing is
    // hit.
    const int p = first_active_party_member();
    if (p < 0)
        return;
    // Creatures occupy the slots after the party's.
    for (int c = party_slot_count; c < char_count; ++c) {
        if (!char_in_play(c) || !are_hostile(c, p))
            continue;
        if (need_sight && !can_see_char(p, c))
            continue;
        blow(c);
    }
}

void set_stuff_done_flag(const char* text)
{
    int a = 0, b = 0, v = 0;
    // The numbers start after the three letters sdf; all three must parse or nothing changes, and
    // the notice appears only after a change.
    if (std::sscanf(text + 3, "%d %d %d", &a, &b, &v) != 3)
        return;
    set_flag(a, b, v);
    show_notice("You have changed one of the game's flags. Please only do this if you're sure you know what you're "
                "doing.",
                log_kind_highlight);
}

void check_waypoint(const char* text)
{
    int n = -1, unused = 0;
    // Only the waypoint number must parse, since the second number is read and never used. An
    // out-of-range waypoint logs nothing at all.
    if (std::sscanf(text, "wpnt %d %d", &n, &unused) < 1 || n < 0 || n >= waypoint_count)
        return;
    // The & 1 maps the current layer onto the zone's two layer maps.
    const layer_map& layer = current_zone_data.layers[world.current_layer & 1];
    add_string_to_log("Waypoint check", log_kind_warning);
    for (int k = 0; k < waypoint_link_count; ++k) {
        const int w = layer.waypoints[n].links[k];
        // Negative or out-of-range links are skipped, so only valid neighbours are logged.
        if (w < 0 || w >= waypoint_count)
            continue;
        char line[128];
        std::snprintf(line, sizeof line, "  Neighbor %d: Waypoint %d, Loc X = %d, Y = %d", k, w,
                      static_cast<int>(layer.waypoints[w].x), static_cast<int>(layer.waypoints[w].y));
        add_string_to_log(line, log_kind_warning);
    }
}

void log_flag(const char* text)
{
    int a = -1, b = -1;
    if (std::sscanf(text, "flag %d %d", &a, &b) != 2)
        return;
    if (a < 0 || a >= sdf_group_count || b < 0 || b >= sdf_index_count) {
        add_string_to_log("Error: Accessed out of range Stuff Done Flag.", log_kind_warning);
        return;
    }
    char line[80];
    std::snprintf(line, sizeof line, "Flag %d %d = %d", a, b, get_sdf(a, b));
    add_string_to_log(line, log_kind_normal);
}

void give_one(int type, int c)
{
    // c < 0 covers first_active_party_member finding no one.
    if (c < 0 || type < 0 || type >= item_type_count)
        return;
    item_instance item;
    init_item_instance(item);
    item.type = static_cast<int16_t>(type);
    item.amount = 1;
    give_item_to_char(item, c);
}

void change_attribute(const char* text)
{
    int stat = -1, by = 0;
    if (std::sscanf(text, "attr %d %d", &stat, &by) != 2)
        return;
    // Acts on the first selected character; with none, nothing changes.
    const int c = first_selected_pc();
    if (c >= 0 && c < char_count)
        alter_stat(chars[c], stat, by, 1);
}

void fight_store()
{
    // Saving happens only during combat; outside it, only the notice is shown.
    if (game_mode != game_mode_combat) {
        show_notice("Not in combat. Game not saved.", log_kind_normal);
        return;
    }
    show_notice("In-combat saved game now in the Quicksave slot (Folder 'Save18').", log_kind_normal);
    // The second notice depends on save_game's result, while the first is shown before saving.
    if (save_game(quicksave_slot, "Quicksave (F4 to load)"))
        show_notice("Quicksave: Done. (Press F4 to load Quicksave game.)", log_kind_normal);
}

void forgive(int companion)
{
    static const char* const names[4] = {"Didizov", "Shima", "Jenell", "Nathalie"};
    char line[96];
    // Only the value 4 is changed, to 3; any other value leaves loyalty as it is.
    if (companion_loyalty[companion] == 4) {
        companion_loyalty[companion] = 3;
        std::snprintf(line, sizeof line, "%s is now loyal to you.", names[companion]);
    } else {
        std::snprintf(line, sizeof line, "%s is not currently disloyal. Nothing happens.", names[companion]);
    }
    show_notice(line, log_kind_normal);
}

void where_now()
{
    const int zone = world.current_zone_index;
    char line[128];
    // The zone name is printed to at most 31 characters; a zone index at or past max_zones prints
    // an empty name.
    std::snprintf(line, sizeof line, "You are in Zone %d, %.*s.", zone, 31,
                  zone < max_zones ? scen_header.zones[zone].name : "");
    add_string_to_log(line, log_kind_normal);
    const int pc = find_main_pc();
    if (pc < 0)
        return;
    // The cell, as the zone descriptions count cells and "jump x y" takes
    // them: what an author looks up or types back.
    std::snprintf(line, sizeof line, "Cell X = %d, Y = %d", static_cast<int>(chars[pc].pos.cell_x),
                  static_cast<int>(chars[pc].pos.cell_y));
    add_string_to_log(line, log_kind_normal);
}

// "jump x y" names a cell of the layer in play, as the zone descriptions
// count them; the party goes to the middle of it. A cell outside
// the layer's bounds leaves the party where it stands.
void jump_to_cell(int facing, int x, int y)
{
    const world_rect& b = current_zone_data.layers[world.current_layer & 1].bounds;
    if (x < b.left || x > b.right || y < b.top || y > b.bottom)
        return;
    // Cells are 256 units wide, and + 128 is the cell's middle: cell 5, 7 becomes 1408, 1920.
    teleport_party(facing, x * 256 + 128, y * 256 + 128);
}

} // namespace

void run_typed_command(const char* text)
{
    if (text == nullptr)
        return;
    // Matched on its first three letters, so any text starting with sdf reaches
    // set_stuff_done_flag, which then needs three numbers.
    if (std::strncmp(text, "sdf", 3) == 0)
        set_stuff_done_flag(text);
    if (same_string(text, "vq"))
        reinterpret_cast<uint8_t*>(&world)[34702] = 1;
    // Both words run the same blow: 1000 damage to each foe the first active member can see.
    if (same_string(text, "zapfoes") || same_string(text, "wj"))
        for_foes(true, [](int c) { damage_char(c, 1000, 0, true); });
    if (same_string(text, "slay"))
        for_foes(false, [](int c) { kill_char(c, 0); });
    if (same_string(text, "lookzap"))
        for_foes(true, [](int c) { kill_char(c, 0); });
    if (same_string(text, "noiz"))
        for (int n = 0; n < 4; ++n)
            play_sound(n, 255);
    if (same_string(text, "ghst"))
        invulnerable_party = invulnerable_party == 0 ? 1 : 0;
    if (same_string(text, "mapx")) {
        show_all_on_map = show_all_on_map == 0 ? 1 : 0;
        reveal_travel_map = reveal_travel_map == 0 ? 1 : 0;
    }
    // Looked up once for probe, probe2, probe3 and jump; -1 skips all four.
    const int main_pc = find_main_pc();
    if (same_string(text, "probe") && main_pc >= 0)
        chars[main_pc].vitality = 0;
    // probe2 stuns and probe3 ensnares the main character, both with 4.
    if ((same_string(text, "probe2") || same_string(text, "probe3")) && main_pc >= 0)
        set_char_status(main_pc, same_string(text, "probe2") ? status_stunned : status_ensnared, 4, true, true);
    if (same_string(text, "plox"))
        for_party([](char_record& c) {
            c.health = raised(c.health, 200, c.max_health);
            cure_creature(c.slot, char_status_count, false, false);
            c.vitality = raised(c.vitality, 500, c.max_vitality);
            for (int16_t& cooldown : c.cooldowns)
                cooldown = static_cast<int16_t>(cooldown > 100 ? cooldown - 100 : 0);
        });
    if (same_string(text, "holy"))
        for_party([](char_record&) {});  // walks the party and changes nothing
    if (starts_with(text, "wpnt"))
        check_waypoint(text);
    if (starts_with(text, "flag"))
        log_flag(text);
    // Shared by the numbered commands below; each sscanf must fill what its command uses before
    // that command acts.
    int a = 0, b = 0;
    if (starts_with(text, "gift") && std::sscanf(text, "gift %d", &a) == 1)
        give_one(a, first_active_party_member());
    if (starts_with(text, "cash") && std::sscanf(text, "cash %d", &a) == 1)
        change_coins(a);
    if (starts_with(text, "attr"))
        change_attribute(text);
    if (starts_with(text, "sitm") && std::sscanf(text, "sitm %d %d", &a, &b) == 2)
        set_spec_item(a, b);
    // The status number is checked against char_status_count; b is passed as given as the amount,
    // to every existing party slot.
    if (starts_with(text, "cond") && std::sscanf(text, "cond %d %d", &a, &b) == 2 && a >= 0 &&
        a < char_status_count)
        for (int i = 0; i < party_slot_count; ++i)
            if (char_exists(i))
                set_char_status(i, a, b, true, true);
    // The teleport keeps the main character's current facing.
    if (starts_with(text, "jump") && std::sscanf(text, "jump %d %d", &a, &b) == 2 && main_pc >= 0)
        jump_to_cell(chars[main_pc].facing, a, b);
    if (same_string(text, "rzt")) {
        frame_rate_meter_on = frame_rate_meter_on == 0 ? 1 : 0;
        show_notice(frame_rate_meter_on != 0 ? "FPS Meter: On." : "FPS Meter: Off.", log_kind_normal);
    }
    if (same_string(text, "fightstore"))
        fight_store();
    if (same_string(text, "patchmeup")) {
        command_used_mark = 1;
        for_party([](char_record& c) {
            c.health = raised(c.health, 500, c.max_health);
            cure_creature(c.slot, char_status_count, false, false);
        });
    }
    if (same_string(text, "refillpool")) {
        command_used_mark = 1;
        // Vitality is raised to its maximum only when below it, every cooldown is zeroed, and
        // health is left untouched.
        for_party([](char_record& c) {
            if (c.vitality < c.max_vitality)
                c.vitality = c.max_vitality;
            for (int16_t& cooldown : c.cooldowns)
                cooldown = 0;
        });
    }
    if (same_string(text, "barrierup"))
        for_party([](char_record& c) {
            // Four statuses, each set to 10, on every counted party member.
            for (int s : {status_blessed, status_hasted, status_shielded, status_warded})
                set_char_status(c.slot, s, 10, true, true);
        });
    if (same_string(text, "gobacktobase"))
        open_confirm_window(9);
    if (same_string(text, "relearn"))
        open_confirm_window(10);
    if (same_string(text, "frailme")) {
        command_used_mark = 1;
        award_party_xp(500, 0, true);
    }
    // Works only while abil_locked is 0, and the break gives the item to the first existing slot
    // alone.
    if (same_string(text, "bringafeed") && abil_locked == 0) {
        for (int i = 0; i < party_slot_count; ++i) {
            if (char_exists(i)) {
                give_one(511, i);
                break;
            }
        }
    }
    if (same_string(text, "needgld")) {
        command_used_mark = 1;
        show_notice("Ka-Ching!", log_kind_normal);
        change_coins(500);
    }
    if (same_string(text, "revealall")) {
        show_notice("All characters will now show up on your automap.", log_kind_normal);
        show_all_on_map = 1;
    }
    if (same_string(text, "concealallnow")) {
        show_notice("Only characters you can see will show up on your automap.", log_kind_normal);
        show_all_on_map = 0;
    }
    if (same_string(text, "whereabt") || same_string(text, "wherenow"))
        where_now();
    if (same_string(text, "viewwaynodes"))
        show_waypoints = show_waypoints == 0 ? 1 : 0;
    // Each word's index selects the same companion in forgive's names and in companion_loyalty.
    static const char* const forgive_words[4] = {"forgivealpha", "forgivebet", "forgivethrd", "forgivefourth"};
    for (int k = 0; k < 4; ++k)
        if (same_string(text, forgive_words[k]))
            forgive(k);
}

void reset_typed_commands()
{
    // Both values return to their start-of-run zeros.
    command_used_mark = 0;
    for (uint8_t& l : companion_loyalty)
        l = 0;
}
