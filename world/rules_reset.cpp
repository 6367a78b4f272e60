/*
 * Start-up state is rebuilt in two layers that reset_rules() runs in a fixed order: the wiring
 * reset first, then a value-initialized world record, then the game-world reset. Each layer only
 * calls the reset of each subsystem or writes its globals directly. Because the world record is
 * replaced between the two calls, any world field the game-world reset does not set is left at
 * zero.
 */
#include "world/rules_reset.h"

#include <algorithm>
#include <iterator>

#include "script/dialogue.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/text_library.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/damage.h"
#include "world/data_faults.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_clock.h"
#include "world/game_flow.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/item_selling.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_finding.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "world/settings_record.h"
#include "world/selection.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/world_tables.h"
#include "world/zone_entry.h"

void reset_startup_wiring()
{
    reset_presentation();
    reset_game_flow();
    reset_data_folder();
    forget_folder_listings();
    set_clock_source(nullptr);
    set_busy_wait_pass(nullptr);
    pause_start_ms = 0;
    now_ms = 0;
    frames_per_second = 0;
    // A fixed seed makes the random draws after every full reset repeat the same sequence.
    game_srand(1);
    init_trig_tables();
    screen_rect = default_screen_rect;
    visible_world_rect = default_screen_rect;
    // Every cover rectangle becomes all zeros.
    for (rect& r : world_cover_rects)
        r = rect{};
    // The default screen's right and bottom edges serve as its width and height, since a rect
    // excludes those edges.
    set_all_default_settings(settings, default_screen_rect.right, default_screen_rect.bottom);
}

void reset_game_world()
{
    free_all_scripts();
    reset_dialogue();
    free_all_text_libraries();
    forget_scen_data();
    // The whole buffer is zeroed, not just its first byte, so no earlier error text is left
    // behind.
    std::fill(std::begin(last_script_error), std::end(last_script_error), '\0');
    reset_message_log();
    forget_said_faults();

    construct_world_tables();
    clear_junk_bag();
    saved_combat_block = combat_block{};

    reset_world_clocks();
    reset_ability_engine();
    reset_zone_entry();
    invulnerable_party = 0;
    clear_selection_list();
    // An all-zero dirty rectangle with the flag cleared leaves no blocker region pending.
    blocker_dirty_rect = world_rect{};
    blocker_dirty_flag = 0;
    clear_collision_data();
    clear_path_search();
    // The search's lists too (the search itself starts them by their counts).
    std::fill(std::begin(path_open_list), std::end(path_open_list), path_node{});
    std::fill(std::begin(path_closed_list), std::end(path_closed_list), path_node{});
    // Found paths are cleared as well as the open and closed lists.
    std::fill(std::begin(path_result), std::end(path_result), world_point{});
    reset_combat_rounds();
    clear_creature_moves();
    // -1 means no character holds the combat turn.
    combat_turn_char = -1;
    clear_party_view();
    reset_view_projection();
    game_mode = game_mode_title;
    ui_mode = ui_mode_none;
}

void reset_rules()
{
    reset_startup_wiring();
    // Done between the two resets, so reset_game_world rebuilds its tables on a fresh world
    // record.
    world = world_state{};
    reset_game_world();
}
