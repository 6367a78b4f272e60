// Every global of the rules (world/ and script/), as the bytes it holds, in
// the groups the resets treat differently. The rules' reset test scribbles
// over them and checks the resets put them back; the new-game test compares
// the world of two games byte for byte. A check of the build
// (scripts/check-reset-lists) fails when a global of world/ or script/ is in
// none of these lists, so a new one can't slip past the resets.
#pragma once

#include <vector>

#include "script/builtins.h"
#include "script/dialogue.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/text_library.h"
#include "tests/support/global_bytes.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/blockers_internal.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/damage.h"
#include "world/data_faults.h"
#include "world/data_folder.h"
#include "world/definitions.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/game_clock.h"
#include "world/game_flow.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/item_selling.h"
#include "world/journal_notes.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/path_finding.h"
#include "world/presentation.h"
#include "world/projectiles.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/settings_record.h"
#include "world/sfx_records.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace rules_globals {

using test_globals::global_bytes;

// The world a game is played in: put back by reset_game_world().
inline std::vector<global_bytes> game_world()
{
    using namespace blockers_detail;
    return {
        GLOBAL(abil_locked), GLOBAL(abil_running), GLOBAL(abil_work),
        GLOBAL(ability_types), GLOBAL(automap_bits), GLOBAL(blocker_dirty_flag),
        GLOBAL(blocker_dirty_rect), GLOBAL(move_summary), GLOBAL(sight_summary),
        GLOBAL(cell_grid), GLOBAL(char_fades), GLOBAL(chars),
        GLOBAL(combat_started_by_player), GLOBAL(combat_turn_char), GLOBAL(combat_turn_word),
        GLOBAL(creation_char), GLOBAL(creature_turn_due), GLOBAL(creature_types),
        GLOBAL(current_dialogue_node), GLOBAL(current_zone_data), GLOBAL(cutscene_active),
        GLOBAL(dialogue_string_flags), GLOBAL(effects), GLOBAL(end_combat_requested),
        GLOBAL(end_turn_asked), GLOBAL(explored_map), GLOBAL(floor_items),
        GLOBAL(floor_types), GLOBAL(game_mode), GLOBAL(graphic_template_types),
        GLOBAL(invulnerable_party), GLOBAL(item_types), GLOBAL(junk_bag),
        GLOBAL(last_active_char), GLOBAL(last_creature_due), GLOBAL(last_object_due),
        GLOBAL(light_map), GLOBAL(log_line_kinds), GLOBAL(log_lines),
        GLOBAL(log_next_line), GLOBAL(log_scroll_bar), GLOBAL(long_pause),
        GLOBAL(move_blockers), GLOBAL(next_anim_tick), GLOBAL(next_frame_time),
        GLOBAL(next_missile_tick), GLOBAL(next_scroll_tick), GLOBAL(next_second_tick),
        GLOBAL(next_view_refresh), GLOBAL(next_world_tick), GLOBAL(node_visited),
        GLOBAL(notice_kind), GLOBAL(notice_loc), GLOBAL(notice_text),
        GLOBAL(notice_timer), GLOBAL(object_script_due), GLOBAL(object_types),
        GLOBAL(pass_bits_all), GLOBAL(pass_bits_walls), GLOBAL(path_closed_count),
        GLOBAL(path_closed_list), GLOBAL(path_fail_total), GLOBAL(path_nodes_taken),
        GLOBAL(path_open_count), GLOBAL(path_open_list), GLOBAL(path_result),
        GLOBAL(path_result_count), GLOBAL(pending_triggers), GLOBAL(pending_zone),
        GLOBAL(pending_zone_entry), GLOBAL(pending_zone_layer), GLOBAL(projectile_types),
        GLOBAL(projectiles), GLOBAL(region_map), GLOBAL(saved_combat_block),
        GLOBAL(scen_data_loaded), GLOBAL(scen_data_problem), GLOBAL(definition_origins),
        GLOBAL(last_script_error), GLOBAL(said_fault_keys), GLOBAL(said_fault_next), GLOBAL(scen_header),
        GLOBAL(screen_shake_x),
        GLOBAL(screen_shake_y), GLOBAL(second_notice_text), GLOBAL(second_notice_timer),
        GLOBAL(selection_list), GLOBAL(sfx_records), GLOBAL(sfx_types),
        GLOBAL(shop_definitions), GLOBAL(sight_blockers), GLOBAL(stall_counter),
        GLOBAL(stored_zone_items), GLOBAL(talk_end_pending), GLOBAL(talk_personality),
        GLOBAL(talk_portrait), GLOBAL(talk_response_nodes), GLOBAL(talk_response_texts),
        GLOBAL(talk_speech_slots), GLOBAL(talk_speech_texts), GLOBAL(talk_state),
        GLOBAL(terrain_types), GLOBAL(turn_index), GLOBAL(turn_order), GLOBAL(ui_mode),
        GLOBAL(view_center), GLOBAL(view_origin), GLOBAL(view_pixel_x),
        GLOBAL(view_pixel_y), GLOBAL(view_refresh_requested), GLOBAL(view_tile_x),
        GLOBAL(view_tile_y), GLOBAL(view_work_map), GLOBAL(visible_map),
        GLOBAL(wanted_dialogue_tag), GLOBAL(world), GLOBAL(zone_objects),
    };
}

// What start-up sets once: put back by reset_startup_wiring(), kept by
// reset_game_world().
inline std::vector<global_bytes> startup_wiring()
{
    return {
        GLOBAL(data_folder), GLOBAL(degree_cos), GLOBAL(degree_sin), GLOBAL(dir_cos),
        GLOBAL(dir_sin), GLOBAL(frames_per_second), GLOBAL(game_flow), GLOBAL(now_ms),
        GLOBAL(pause_start_ms), GLOBAL(presentation), GLOBAL(screen_rect),
        GLOBAL(settings), GLOBAL(visible_world_rect), GLOBAL(world_cover_rects),
    };
}

// Globals that own heap memory (scripts, text libraries, dialogue nodes,
// journal notes): freed and emptied by reset_game_world(); never scribbled.
inline std::vector<global_bytes> owners()
{
    return {
        GLOBAL(creature_scripts), GLOBAL(object_scripts), GLOBAL(zone_script),
        GLOBAL(zone_dialogue_script), GLOBAL(dialogue_nodes), GLOBAL(journal_notes),
        GLOBAL(text_libraries), GLOBAL(blank_script),
    };
}

// The script language's tables of built-in bodies: built once at program
// start and changed by nothing but tests that swap a body for a while.
inline std::vector<global_bytes> built_in_tables()
{
    return {
        GLOBAL(zero_arg_functions), GLOBAL(unary_functions), GLOBAL(binary_functions),
        GLOBAL(trinary_functions), GLOBAL(procedures), GLOBAL(character_procedures),
    };
}

} // namespace rules_globals
