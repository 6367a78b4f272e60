// Every global of the rules (world/ and script/), as the bytes it holds, in
// the groups the resets treat differently. The rules' reset test scribbles
// over them and checks the resets put them back; the new-game test compares
// the world of two games byte for byte. A check of the build
// (scripts/check-reset-lists) fails when a global of world/ or script/ is in
// none of these lists, so a new one can't slip past the resets.
#pragma once

#include <cstddef>
#include <vector>

#include "script/builtins.h"
#include "script/dialogue.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/text_library.h"
#include "world/ability_setup.h"
#include "world/blockers.h"
#include "world/blockers_internal.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/damage.h"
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

struct global_bytes {
    const char* name;
    void* at;
    std::size_t size;
};

#define RULES_GLOBAL(g) ::rules_globals::global_bytes{#g, static_cast<void*>(&(g)), sizeof(g)}

// The world a game is played in: put back by reset_game_world().
inline std::vector<global_bytes> game_world()
{
    using namespace blockers_detail;
    return {
        RULES_GLOBAL(abil_locked), RULES_GLOBAL(abil_running), RULES_GLOBAL(abil_work),
        RULES_GLOBAL(ability_types), RULES_GLOBAL(automap_bits), RULES_GLOBAL(blocker_dirty_flag),
        RULES_GLOBAL(blocker_dirty_rect), RULES_GLOBAL(move_summary), RULES_GLOBAL(sight_summary),
        RULES_GLOBAL(cell_grid), RULES_GLOBAL(char_fades), RULES_GLOBAL(chars),
        RULES_GLOBAL(combat_started_by_player), RULES_GLOBAL(combat_turn_char), RULES_GLOBAL(combat_turn_word),
        RULES_GLOBAL(creation_char), RULES_GLOBAL(creature_turn_due), RULES_GLOBAL(creature_types),
        RULES_GLOBAL(current_dialogue_node), RULES_GLOBAL(current_zone_data), RULES_GLOBAL(cutscene_active),
        RULES_GLOBAL(dialogue_string_flags), RULES_GLOBAL(effects), RULES_GLOBAL(end_combat_requested),
        RULES_GLOBAL(end_turn_asked), RULES_GLOBAL(explored_map), RULES_GLOBAL(floor_items),
        RULES_GLOBAL(floor_types), RULES_GLOBAL(game_mode), RULES_GLOBAL(graphic_template_types),
        RULES_GLOBAL(invulnerable_party), RULES_GLOBAL(item_types), RULES_GLOBAL(junk_bag),
        RULES_GLOBAL(last_active_char), RULES_GLOBAL(last_creature_due), RULES_GLOBAL(last_object_due),
        RULES_GLOBAL(light_map), RULES_GLOBAL(log_line_kinds), RULES_GLOBAL(log_lines),
        RULES_GLOBAL(log_next_line), RULES_GLOBAL(log_scroll_bar), RULES_GLOBAL(long_pause),
        RULES_GLOBAL(move_blockers), RULES_GLOBAL(next_anim_tick), RULES_GLOBAL(next_frame_time),
        RULES_GLOBAL(next_missile_tick), RULES_GLOBAL(next_scroll_tick), RULES_GLOBAL(next_second_tick),
        RULES_GLOBAL(next_view_refresh), RULES_GLOBAL(next_world_tick), RULES_GLOBAL(node_visited),
        RULES_GLOBAL(notice_kind), RULES_GLOBAL(notice_loc), RULES_GLOBAL(notice_text),
        RULES_GLOBAL(notice_timer), RULES_GLOBAL(object_script_due), RULES_GLOBAL(object_types),
        RULES_GLOBAL(pass_bits_all), RULES_GLOBAL(pass_bits_walls), RULES_GLOBAL(path_closed_count),
        RULES_GLOBAL(path_closed_list), RULES_GLOBAL(path_fail_total), RULES_GLOBAL(path_nodes_taken),
        RULES_GLOBAL(path_open_count), RULES_GLOBAL(path_open_list), RULES_GLOBAL(path_result),
        RULES_GLOBAL(path_result_count), RULES_GLOBAL(pending_triggers), RULES_GLOBAL(pending_zone),
        RULES_GLOBAL(pending_zone_entry), RULES_GLOBAL(pending_zone_layer), RULES_GLOBAL(projectile_types),
        RULES_GLOBAL(projectiles), RULES_GLOBAL(region_map), RULES_GLOBAL(saved_combat_block),
        RULES_GLOBAL(scen_data_loaded), RULES_GLOBAL(scen_header), RULES_GLOBAL(screen_shake_x),
        RULES_GLOBAL(screen_shake_y), RULES_GLOBAL(second_notice_text), RULES_GLOBAL(second_notice_timer),
        RULES_GLOBAL(selection_list), RULES_GLOBAL(sfx_records), RULES_GLOBAL(sfx_types),
        RULES_GLOBAL(shop_definitions), RULES_GLOBAL(sight_blockers), RULES_GLOBAL(stall_counter),
        RULES_GLOBAL(stored_zone_items), RULES_GLOBAL(talk_end_pending), RULES_GLOBAL(talk_personality),
        RULES_GLOBAL(talk_portrait), RULES_GLOBAL(talk_response_nodes), RULES_GLOBAL(talk_response_texts),
        RULES_GLOBAL(talk_speech_slots), RULES_GLOBAL(talk_speech_texts), RULES_GLOBAL(talk_state),
        RULES_GLOBAL(terrain_types), RULES_GLOBAL(turn_index), RULES_GLOBAL(turn_order), RULES_GLOBAL(ui_mode),
        RULES_GLOBAL(view_center), RULES_GLOBAL(view_origin), RULES_GLOBAL(view_pixel_x),
        RULES_GLOBAL(view_pixel_y), RULES_GLOBAL(view_refresh_requested), RULES_GLOBAL(view_tile_x),
        RULES_GLOBAL(view_tile_y), RULES_GLOBAL(view_work_map), RULES_GLOBAL(visible_map),
        RULES_GLOBAL(wanted_dialogue_tag), RULES_GLOBAL(world), RULES_GLOBAL(zone_objects),
    };
}

// What start-up sets once: put back by reset_startup_wiring(), kept by
// reset_game_world().
inline std::vector<global_bytes> startup_wiring()
{
    return {
        RULES_GLOBAL(data_folder), RULES_GLOBAL(degree_cos), RULES_GLOBAL(degree_sin), RULES_GLOBAL(dir_cos),
        RULES_GLOBAL(dir_sin), RULES_GLOBAL(frames_per_second), RULES_GLOBAL(game_flow), RULES_GLOBAL(now_ms),
        RULES_GLOBAL(pause_start_ms), RULES_GLOBAL(presentation), RULES_GLOBAL(screen_rect),
        RULES_GLOBAL(settings),
    };
}

// Globals that own heap memory (scripts, text libraries, dialogue nodes,
// journal notes): freed and emptied by reset_game_world(); never scribbled.
inline std::vector<global_bytes> owners()
{
    return {
        RULES_GLOBAL(creature_scripts), RULES_GLOBAL(object_scripts), RULES_GLOBAL(zone_script),
        RULES_GLOBAL(zone_dialogue_script), RULES_GLOBAL(dialogue_nodes), RULES_GLOBAL(journal_notes),
        RULES_GLOBAL(text_libraries), RULES_GLOBAL(blank_script),
    };
}

// The script language's tables of built-in bodies: built once at program
// start and changed by nothing but tests that swap a body for a while.
inline std::vector<global_bytes> built_in_tables()
{
    return {
        RULES_GLOBAL(zero_arg_functions), RULES_GLOBAL(unary_functions), RULES_GLOBAL(binary_functions),
        RULES_GLOBAL(trinary_functions), RULES_GLOBAL(procedures), RULES_GLOBAL(character_procedures),
    };
}

} // namespace rules_globals
