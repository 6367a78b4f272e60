#include "world/game_flow.h"
#include "world/zone_entry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "script/script_instances.h"
#include "script/text_library.h"
#include "world/anim_record.h"
#include "world/blockers.h"
#include "world/char_fades.h"
#include "world/characters.h"
#include "world/creature_actions.h"
#include "world/definitions.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/journal_notes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/presentation.h"
#include "world/projectiles.h"
#include "world/sfx_records.h"
#include "world/rect.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

int16_t pending_zone = -1;
uint16_t pending_zone_layer = 0;
uint16_t pending_zone_entry = 0;

int16_t shop_definitions[shop_count][shop_definition_entries];

const int8_t zone_weather_kinds[world_zone_count] = {1, 2, 1, 4, 4, 6, 4, 4, 4, 3, 1, 3, 3, 7, 1, 0, 0, 0, 0, 4, 3};

namespace {

constexpr int hint_count = 34;
constexpr int hint_library = 9;
constexpr int shop_filled_word = shop_stock_words - 1;
// A definition entry from 1000 up is a limited stock, stored 1000 lower; one
// below is unlimited, stored this much higher.
constexpr int shop_definition_limited = 1000;
constexpr int shop_definition_unlimited = 28000;
// The first entry past 26 copies: it would be stored as a stock word that
// never runs out.
constexpr int shop_definition_too_many = shop_stock_unlimited + shop_definition_limited;

// The weather state lives in the world's shared word at 36192.
uint16_t& weather_state()
{
    return world.ability_word;
}

// The three ambient light levels of the layer in play, each lowered by 2.
void darken_layer()
{
    for (uint16_t& level : current_zone_data.layers[world.current_layer & 1].tint)
        level = static_cast<uint16_t>(level - 2);
}

int chance_roll()
{
    return game_rand() % 101;
}

void set_zone_weather(int zone)
{
    const int kind = zone_weather_kinds[zone];
    switch (kind) {
    case 0:
        weather_state() = 0;
        if (chance_roll() < 15) {
            darken_layer();
            weather_state() = 2;
        }
        if (chance_roll() < 15) {
            weather_state() = 4;
            darken_layer();
        }
        break;
    case 1:
    case 4:
        weather_state() = 0;
        break;
    case 2:
        weather_state() = 1;
        break;
    case 3:
        weather_state() = 0;
        if (chance_roll() < 40) {
            darken_layer();
            weather_state() = 2;
            if (chance_roll() < 30) {
                weather_state() = 4;
                darken_layer();
            }
        }
        break;
    case 5:
        weather_state() = 2;
        darken_layer();
        break;
    case 6:
        weather_state() = 5;
        break;
    case 7:
        weather_state() = 6;
        break;
    default:
        break;  // 8 or more: as it was
    }
}

void loading_step(int percent, const char* text, const char* hint)
{
    presentation.draw_loading_screen(percent, text, hint);
}

// Step 2: the old zone's records, scripts and marks cleared.
void clear_zone_records()
{
    for (item_instance& item : floor_items)
        init_item_instance(item);
    for (projectile_record& p : projectiles)
        p.type = -1;
    // Effects and bubbles belong to the old zone's places and things.
    construct_sfx_records();
    for (int i = 0; i < party_slot_count; ++i) {
        std::memset(chars[i].status, 0, sizeof chars[i].status);
        // A walk of the old zone has no meaning in the new one.
        clear_move_points(chars[i]);
        chars[i].action_kind = 0;
    }
    for (int i = party_slot_count; i < char_count; ++i)
        reset_creature(chars[i]);
    for (zone_object& o : zone_objects)
        object_reset(o);
    clear_selection_list();
    clear_collision_data();
    free_all_scripts();
    // A broken text library is said now, not when a text is first wanted.
    read_present_text_libraries();
    presentation.reload_zone_sheets(0, 0);
    reset_creature_anims();
    build_creature_groups();
}

// Step 4: floor items from the store of a zone entered before, else from
// the placements.
void bring_in_floor_items(int zone)
{
    if (world.zone_states[zone] >= 2)
        std::memcpy(floor_items, stored_zone_items[zone], sizeof floor_items);
    else
        place_zone_items();
}

// Step 5: every placement not hidden and not dead.
void place_zone_creatures(int zone)
{
    for (int k = 0; k < creature_placement_count; ++k) {
        const creature_placement& p = current_zone_data.creatures[k];
        if (p.creature_type < 0 || p.hidden_group > 0)
            continue;
        if (dead_char_bit(world, zone, k))
            continue;
        spawn_creature(party_slot_count + k, -1);
    }
}

// Step 12: the entry point in world units, with the two fixed points of
// zone 0. A fixed point outside the zone's bounds would leave the party
// nowhere to stand: the entry point holds then.
world_point entry_point_of(int zone, int entry, int previous_zone)
{
    const cell_point& e = current_zone_data.entry_points[entry];
    world_point p{e.x * 256 + 128, e.y * 256 + 128};
    if (zone == 0) {
        world_point fixed = p;
        if (get_sdf(0, 1) == 0)
            fixed = {1024, 15360};
        if (previous_zone == 2)
            fixed = {13824, 15360};
        if (point_in_zone_bounds(fixed.x, fixed.y))
            p = fixed;
    }
    return p;
}

} // namespace

bool enter_zone(int zone, int layer, int entry)
{
    // Checked before anything is cleared: a zone the scenario does not hold
    // leaves the zone in play as it is.
    if (!kelmor::in_range(zone, 0, max_zones - 1) || zone >= scen_header.zones_in_use ||
        !kelmor::in_range(layer, 0, 1) || !kelmor::in_range(entry, 0, entry_point_count - 1)) {
        add_string_to_log("Error: Zone out of range.", log_kind_warning);
        return false;
    }

    // 1. The hint of this loading screen.
    presentation.stop_looping_sounds();
    char hint[512];
    get_text_string(game_rand() % hint_count, hint_library, hint);

    // 2.
    loading_step(5, "Clearing Data", hint);
    clear_zone_records();

    // 3.
    loading_step(10, "Loading Zone Data", hint);
    const scenario_read read = read_zone_block(zone);
    if (read != scenario_read::ok) {
        game_flow.scenario_read_failed(static_cast<int>(read));
        presentation.free_loading_screen();
        return false;
    }
    const int previous_zone = world.current_zone_index;
    world.current_zone_index = static_cast<uint16_t>(zone);
    world.current_layer = static_cast<uint16_t>(layer);
    if (zone != 0)
        world.party_test = 0;
    build_region_map();

    // 4.
    loading_step(20, "Initializing Items", hint);
    bring_in_floor_items(zone);

    // 5.
    loading_step(30, "Initializing Creatures", hint);
    place_zone_creatures(zone);

    // 6.
    loading_step(40, "Initializing Objects", hint);
    create_zone_objects();
    free_effect_records();
    clear_char_fades();

    // 7.
    loading_step(50, "Setting Blockage Arrays", hint);
    loading_step(60, "Loading Zone Script", hint);
    create_zone_ai(current_zone_data.script_name);

    // 8.
    loading_step(70, "Loading Dialogue Script", hint);
    load_zone_dialogue(current_zone_data.script_name);

    // 9.
    loading_step(80, "Loading Object Scripts", hint);
    for (int i = 0; i < zone_object_count; ++i)
        if (zone_objects[i].type >= 0 && zone_objects[i].state == 0)
            create_object_ai(i);

    // 10.
    loading_step(90, "Preparing Graphics", hint);
    set_zone_weather(zone);

    // 11.
    world.entry_counter = 0;
    presentation.reload_zone_sheets(1, 1);
    presentation.purge_sounds();

    // 12.
    const world_point at = entry_point_of(zone, entry, previous_zone);
    place_party_in_zone(layer, entry, at.x, at.y);

    // 13.
    world.zone_states[zone] = std::max<uint16_t>(world.zone_states[zone], 2);

    // 14.
    char line[64];
    std::snprintf(line, sizeof line, "Now Entering: %s.", scen_header.zones[zone].name);
    add_string_to_log(line, log_kind_highlight);

    // 15.
    presentation.view_tile_from_origin();
    pause(500);
    loading_step(100, "", hint);
    pause(1000);
    presentation.free_loading_screen();

    // 16.
    presentation.restart_ambient_sounds();

    // 17.
    for (int i = 0; i < party_slot_count; ++i) {
        if (!creature_is_present(chars[i]))
            continue;
        show_notice_at(1, hint, chars[i].pos.cell_x, chars[i].pos.cell_y);
        break;
    }
    return true;
}

void start_play(bool loaded)
{
    now_ms = read_clock_ms();
    next_frame_time = now_ms;
    next_scroll_tick = now_ms;
    view_center = {(screen_rect.left + screen_rect.right) / 2, (screen_rect.top + screen_rect.bottom) / 2};
    game_flow.begin_play_frames();

    for (int i = 0; i < char_count; ++i)
        chars[i].slot = static_cast<int16_t>(i);
    for (int i = 0; i < zone_object_count; ++i)
        zone_objects[i].index = static_cast<int16_t>(i);

    if (!loaded) {
        construct_stored_zone_items();
        std::memset(automap_bits, 0, sizeof automap_bits);
        journal_clear();
        world.coins = 100;
        game_mode = game_mode_exploring;
        ui_mode = ui_mode_none;
        enter_zone(0, 0, 1);
        // The party starts selected, so the first click on the ground moves it.
        select_whole_party(false);
        show_notice_at(2,
                       "Welcome to Kelmor! These messages will pop up to help you learn to play the game. Click "
                       "somewhere to move your character.",
                       chars[0].pos.cell_x, chars[0].pos.cell_y);
    }
    presentation.build_draw_list();
}

void reset_creature_anims()
{
    presentation.clear_hover_thing();
    presentation.drop_first_delayed_sounds();
    for (char_record& c : chars) {
        if (c.anim.kind == 5 && c.health < 1)
            continue;
        set_anim_idle(c.anim);
    }
}

void init_shop_stocks()
{
    for (int s = 0; s < shop_count; ++s) {
        int16_t* stock = world.shop_stock[s];
        if (stock[0] >= 0 || stock[shop_filled_word] >= 0 || shop_definitions[s][0] < 0)
            continue;
        for (int i = 0; i < shop_definition_entries; ++i) {
            const int16_t e = shop_definitions[s][i];
            stock[i] = e < 0 ? -1
                             : static_cast<int16_t>(e < shop_definition_limited ? e + shop_definition_unlimited
                                                                                : e - shop_definition_limited);
        }
        stock[shop_filled_word] = 1;
    }
}

void clear_shop_definitions()
{
    for (auto& shop : shop_definitions)
        std::fill(std::begin(shop), std::end(shop), int16_t{-1});
}

bool shop_definition_entry_ok(int value)
{
    if (value == -1)
        return true;
    if (value < 0 || value >= shop_definition_too_many)
        return false;
    const int type = value < shop_definition_limited ? value : (value - shop_definition_limited) % 1000;
    return type < item_type_count;
}

void reset_zone_entry()
{
    pending_zone = -1;
    pending_zone_layer = 0;
    pending_zone_entry = 0;
    clear_shop_definitions();
    reset_roaming_groups();
}
