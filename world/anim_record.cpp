#include "world/anim_record.h"

#include "world/game_clock.h"

void set_anim(anim_record& a, uint16_t kind, uint16_t frames, uint16_t parameter, uint16_t mode, uint32_t step_ms)
{
    if (a.kind == 1 && a.frame != 0 && a.frame != a.frames / 2) {
        a.winding = 1;
        a.winding_frame = static_cast<uint16_t>(a.frame);
        a.winding_frames = a.frames;
        a.winding_time = now_ms + 50;
    }
    a.kind = kind;
    a.frames = frames;
    a.parameter = parameter;
    a.mode = mode;
    a.step_ms = step_ms;
    a.finished = 0;
    a.frame = 0;
    a.start_time = now_ms;
    a.next_step = now_ms + step_ms;
}

void set_anim_idle(anim_record& a)
{
    set_anim(a, 0, 1000, 0, 0, 120);
}
