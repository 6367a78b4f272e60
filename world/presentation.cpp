#include "world/presentation.h"

presentation_calls silent_presentation()
{
    presentation_calls p{};
    p.play_sound = [](int, int) {};
    p.sound_is_playing = [](int) { return false; };
    p.pc_heard_sound = [](int, int, int) {};
    p.play_sound_delay = [](int) {};
    p.pc_heard_sound_delay = [](int, int, int, int) {};
    p.run_delayed_sounds = [] {};
    p.float_text = [](int, const char*) {};
    p.spawn_particles = [](int, int, int, int, int, int, int, rect) {};
    p.roster_entry_rect = [](int) { return rect{0, 0, 0, 0}; };
    p.assert_hint = [](rect, int, bool) {};
    p.save_settings = [] {};
    p.float_number = [](int, int) {};
    p.float_text_num = [](int, int, int, const char*, const char*) {};
    p.make_sfx_on = [](int, int, int, int) {};
    p.create_sfx_at = [](int, int32_t, int32_t) {};
    p.release_sfx_owner = [](int) {};
    p.sprite_anim_frames = [](int, int) { return 0; };
    p.add_mouseover_line = [](const char*) {};
    p.begin_talk_mode = [](int, int, bool, int, const char*) {};
    p.open_inventory = [](int, int, int, int, int32_t, int32_t) {};
    p.begin_shop_mode = [](int, int, const char*, const char*) {};
    p.open_query_window = [](int, int, const char*) {};
    p.open_party_pick_window = [](int, int) {};
    p.set_view_center = [](int32_t, int32_t) {};
    p.build_draw_list = [] {};
    p.clear_bubble_texts = [](int) {};
    p.clear_hints = [] {};
    p.open_confirm_window = [](int) {};
    p.show_move_marker = [](int32_t, int32_t) {};
    p.stop_looping_sounds = [] {};
    p.purge_sounds = [] {};
    p.restart_ambient_sounds = [] {};
    p.draw_loading_screen = [](int, const char*, const char*) {};
    p.free_loading_screen = [] {};
    p.reload_zone_sheets = [](int, int) {};
    p.purge_unused_sheets = [] {};
    p.ambient_tick = [] {};
    p.scroll_tick = [] {};
    p.update_hover_thing = [] {};
    p.clear_hover_thing = [] {};
    p.drop_first_delayed_sounds = [] {};
    p.view_tile_from_origin = [] {};
    p.select_whole_party = [](int) {};
    p.autosave = [] {};
    p.scenario_read_failed = [](int) {};
    p.begin_play_frames = [] {};
    p.peace_button_burst = [](int, int) {};
    p.check_turn_hints = [](int) {};
    return p;
}

presentation_calls presentation = silent_presentation();

void reset_presentation()
{
    presentation = silent_presentation();
}
