/*
 * Fills the two tables the rules call through, presentation and game_flow, with the shell's, the
 * view's and the interface's functions for sounds, floating text, particles, windows, scrolling,
 * loading screens, saving and settings. Most entries take a function's address directly. Small
 * lambdas are used where an entry needs adapting: int flags become bool, an int result becomes a
 * scenario_read value, or two steps run together. The two sheet entries also hand free heap back
 * to the system after their own work. Nothing is called here; calls through these tables reach
 * these functions only once this has run.
 */
#include "shell/presentation_install.h"

#include "platform/heap_release.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/saved_games.h"
#include "shell/settings_file.h"
#include "shell/sounds.h"
#include "ui/conversation.h"
#include "ui/hints.h"
#include "ui/mouseover.h"
#include "ui/inventory.h"
#include "ui/loading_screen.h"
#include "ui/party_choice.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/shop.h"
#include "view/draw_list.h"
#include "ui/yes_no_box.h"
#include "view/creature_drawing.h"
#include "view/floating_text.h"
#include "view/graphics_files.h"
#include "view/move_markers.h"
#include "view/particles.h"
#include "view/effects.h"
#include "view/terrain_scrolling.h"
#include "view/world_ambience.h"
#include "world/game_clock.h"
#include "world/game_flow.h"
#include "world/presentation.h"

namespace {

// Free heap worth handing back: a zone's sheets run to tens of megabytes;
// less is kept for the next pictures.
constexpr std::size_t free_heap_given_back = 16u << 20;

} // namespace

void install_presentation()
{
    presentation.play_sound = play_sound;
    presentation.sound_is_playing = sound_is_playing;
    presentation.pc_heard_sound = pc_heard_sound;
    presentation.play_sound_delay = play_sound_delay;
    presentation.pc_heard_sound_delay = pc_heard_sound_delay;
    presentation.run_delayed_sounds = run_delayed_sounds;
    presentation.float_text = float_text;
    presentation.spawn_particles = spawn_particles;
    presentation.roster_entry_rect = roster_entry_rect;
    presentation.assert_hint = assert_hint;
    presentation.float_number = float_number;
    presentation.float_text_num = float_text_num;
    presentation.make_sfx_on = make_sfx_on;
    presentation.create_sfx_at = create_sfx_at;
    presentation.release_sfx_owner = release_sfx_owner;
    presentation.sprite_anim_frames = sprite_anim_frames;
    presentation.add_mouseover_line = add_mouseover_line;
    presentation.begin_talk_mode = begin_talk_mode;
    // Forwards all six arguments unchanged and in the same order, so the table entry has exactly
    // this six-parameter form.
    presentation.open_inventory = [](int selling, int ch, int sub_mode, int shop, int32_t x, int32_t y) {
        open_inventory(selling, ch, sub_mode, shop, x, y);
    };
    presentation.begin_shop_mode = begin_shop_mode;
    presentation.open_query_window = open_query_window;
    presentation.open_party_pick_window = open_party_pick_window;
    presentation.set_view_center = set_view_center;
    presentation.view_tile_from_origin = view_tile_from_origin;
    presentation.ambient_tick = ambient_tick;
    presentation.build_draw_list = build_draw_list;
    presentation.clear_bubble_texts = clear_bubble_texts;
    presentation.clear_hints = clear_hints;
    presentation.check_turn_hints = check_tutorial_hints;
    presentation.open_confirm_window = open_confirm_window;
    presentation.stop_looping_sounds = stop_looping_sounds;
    presentation.scroll_tick = scroll_tick_step;
    presentation.update_hover_thing = update_hover_thing;
    presentation.clear_hover_thing = clear_hover_thing;
    presentation.purge_sounds = purge_sounds;
    // The wait counter is cleared before the update, so the update runs with no ambient delay
    // pending.
    presentation.restart_ambient_sounds = [] {
        ambient_sound_delay = 0;
        update_ambient_sounds();
    };
    // Only the first three delayed-sound entries are marked unused, by setting their sound to -1;
    // any later entries keep waiting.
    presentation.drop_first_delayed_sounds = [] {
        for (int i = 0; i < 3; ++i)
            delayed_sounds[i].sound = -1;
    };
    presentation.draw_loading_screen = draw_loading_screen;
    presentation.free_loading_screen = free_loading_screen;
    // Once a zone's or a loaded game's characters have their sheets (they
    // took the place of the last ones), and at each purge (sheets no longer
    // drawn, the pictures of screens closed since), what is still free is
    // more than play needs: a heap with much free hands it back to the
    // system.
    presentation.reload_zone_sheets = [](int load, int all) {
        // Any nonzero int counts as true. Heap goes back only after a load; a call with load 0
        // only reloads. The threshold is 16u << 20, which is 16,777,216 bytes.
        reload_zone_sheets(load != 0, all != 0);
        if (load != 0)
            platform::give_free_heap_back(free_heap_given_back);
    };
    presentation.purge_unused_sheets = [] {
        purge_unused_sheets();
        // Unlike a reload, a purge always hands heap back, whatever was freed.
        platform::give_free_heap_back(free_heap_given_back);
    };
    presentation.show_move_marker = show_move_marker;
    presentation.peace_button_burst = peace_button_burst;

    game_flow.autosave = autosave;
    // The int result is cast back to the scenario_read enum that scenario_read_or_quit takes.
    game_flow.scenario_read_failed = [](int result) { scenario_read_or_quit(static_cast<scenario_read>(result)); };
    game_flow.begin_play_frames = [] {
        // The start time is taken from now_ms before play_running is set, so frame counting begins
        // at this call.
        frame_count_start = now_ms;
        play_running = 1;
    };
    // The bool that save_settings returns is dropped here; save_settings shows its own notice when
    // the write fails.
    game_flow.save_settings = [] { save_settings(); };
}
