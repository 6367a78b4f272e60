/*
 * Steps animation and fade records against now_ms. set_anim starts a run, noting an interrupted
 * walking loop so that advance_anim first winds it back to a rest frame before taking its own
 * frames. advance_anim tests the kind's end condition, then moves one frame when the step deadline
 * is due, and reports the end once by setting finished. init_fade starts an eight-step fade;
 * fade_step counts its steps down and fade_alpha turns the remaining steps into an alpha.
 */
#include "world/anim_record.h"

#include "world/game_clock.h"
#include "world/timers.h"

void set_anim(anim_record& a, uint16_t kind, uint16_t frames, uint16_t parameter, uint16_t mode, uint32_t step_ms)
{
    // Rest frames are 0 and frames / 2; with 8 frames, stopping on 3 starts a wind-back while 0 or
    // 4 does not.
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

namespace {

// Caps how many overdue winding steps one call can catch up.
constexpr int winding_steps_per_call = 51;
constexpr uint32_t winding_step_ms = 60;
constexpr uint32_t fade_steps = 8;
constexpr uint32_t fade_step_ms = 64;
constexpr uint32_t fade_limit_ms = 8000;

// Winds an interrupted walking loop one frame toward its nearer rest frame
// per due step; the winding is over once it stands on one.
void wind_back(anim_record& a)
{
    for (int i = 0; i < winding_steps_per_call && a.winding != 0; ++i) {
        if (!timer_is_due(a.winding_time, now_ms))
            return;
        const unsigned frames = a.winding_frames;
        const unsigned half = frames / 2;
        // half == 0 (fewer than two frames) also ends the winding, which keeps the modulo below
        // from dividing by zero.
        if (a.winding_frame == 0 || a.winding_frame == half || half == 0) {
            a.winding = 0;
            return;
        }
        // With 8 frames (half 4, quarter 2): frame 3 gives 3 > 2 and steps forward to 4, frame 7
        // steps forward and wraps to 0, frame 5 gives 1 and steps back to 4.
        if (a.winding_frame % half > frames / 4)
            a.winding_frame = static_cast<uint16_t>((a.winding_frame + 1u) % frames);
        else
            a.winding_frame = static_cast<uint16_t>(a.winding_frame - 1u);
        // Advancing from the old deadline rather than now lets a late call take several due steps
        // in the loop.
        a.winding_time += winding_step_ms;
    }
}

bool end_run(anim_record& a)
{
    a.finished = 1;
    return true;
}

} // namespace

bool advance_anim(anim_record& a)
{
    if (a.winding != 0) {
        wind_back(a);
        return false;
    }
    if (a.finished != 0)
        return false;
    // Frames are counted as unsigned 16-bit values; a run of no frames is
    // taken as one frame long.
    const unsigned frames = a.frames != 0 ? a.frames : 1u;
    const unsigned frame = static_cast<uint16_t>(a.frame);
    switch (a.kind) {
    case 3: case 8:
        // Tested before the timer, so the run ends on the first call after its last frame was
        // reached.
        if (frame == (a.mode == 1 ? frames * 2 - 1 : frames - 1))
            return end_run(a);
        break;
    case 6:
        if (frame >= 8)
            return end_run(a);
        break;
    case 11:
        if (frame > 0 || timer_is_due(a.next_step, now_ms))
            return end_run(a);
        break;
    default:
        break;
    }
    if (!timer_is_due(a.next_step, now_ms))
        return false;
    const unsigned next = frame + 1;
    if (a.kind == 5 || a.kind == 7) {
        // Counted runs go on without wrapping until their count.
        a.frame = static_cast<int16_t>(static_cast<uint16_t>(next));
        // The frame is left at the count itself; kind 5 with 4 frames ends on the step that sets
        // frame 4.
        if (next >= (a.kind == 5 ? frames : frames * 2))
            return end_run(a);
    } else {
        a.frame = static_cast<int16_t>(static_cast<uint16_t>(next % (a.mode == 1 ? frames * 2 : frames)));
    }
    a.next_step = now_ms + a.step_ms;
    return false;
}

void init_fade(fade_record& f, uint32_t kind)
{
    f.kind = kind;
    f.start_time = now_ms;
    f.step_ms = fade_step_ms;
    f.steps_left = static_cast<int16_t>(fade_steps);
    f.next_step = now_ms + fade_step_ms;
}

bool fade_step(fade_record& f, int& result)
{
    if (f.kind == 0)
        return false;
    result = f.kind == 2 ? 1 : f.kind == 3 ? 2 : 0;
    // Unsigned subtraction makes a clock wrap look like a huge elapsed time.
    if (now_ms - f.start_time > fade_limit_ms) {
        f.kind = 0;
        return true;
    }
    if (!timer_is_due(f.next_step, now_ms))
        return false;
    // Eight due steps end the fade, about 512 ms after init_fade.
    if (--f.steps_left <= 0) {
        f.kind = 0;
        return true;
    }
    f.next_step += f.step_ms;
    return false;
}

float fade_alpha(const fade_record& f)
{
    const float steps = static_cast<float>(f.steps_left);
    if (f.kind == 1)
        return (static_cast<float>(fade_steps) - steps) / static_cast<float>(fade_steps);
    if (f.kind == 2 || f.kind == 3)
        return steps / static_cast<float>(fade_steps);
    return 1.0f;
}
