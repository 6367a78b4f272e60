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
    return p;
}

presentation_calls presentation = silent_presentation();

void reset_presentation()
{
    presentation = silent_presentation();
}
