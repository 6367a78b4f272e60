#include "shell/presentation_install.h"

#include "shell/settings_file.h"
#include "shell/sounds.h"
#include "ui/hints.h"
#include "ui/roster.h"
#include "view/creature_drawing.h"
#include "view/floating_text.h"
#include "view/particles.h"
#include "view/special_effects.h"
#include "world/presentation.h"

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
    presentation.save_settings = [] { save_settings(); };
    presentation.float_number = float_number;
    presentation.float_text_num = float_text_num;
    presentation.make_sfx_on = make_sfx_on;
    presentation.create_sfx_at = create_sfx_at;
    presentation.release_sfx_owner = release_sfx_owner;
    presentation.sprite_anim_frames = sprite_anim_frames;
}
