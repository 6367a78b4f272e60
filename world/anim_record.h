// The animation state of one character or zone object, stepped against the
// frame clock. It is saved inside those records, so its layout is a file
// format (docs/file-formats.md).
#pragma once

#include <cstdint>

#include "world/byte_layout.h"

struct anim_record {
    uint16_t kind;            // 0: 0 idle, 1 walking loop, 3 and 8 one-shot, 5 and 7 counted, 6 eight frames, 11 until a deadline
    uint16_t finished;        // 2: 1 once a one-shot run has ended
    int16_t frame;            // 4
    uint16_t mode;            // 6: 1 = forth and back (2 x frames steps)
    uint16_t frames;          // 8
    uint16_t winding;         // 10: 1 while an interrupted walking loop winds back
    uint16_t winding_frame;   // 12
    uint16_t winding_frames;  // 14
    uint32_t winding_time;    // 16: next winding step (ms)
    uint16_t parameter;       // 20: the caller's value (a target or a sound)
    uint16_t padding;         // 22
    uint32_t start_time;      // 24: now_ms when the run started
    uint32_t step_ms;         // 28: ms per frame
    uint32_t next_step;       // 32: deadline of the next frame
};
KELMOR_RECORD_SIZE(anim_record, 36);
KELMOR_FIELD_AT(anim_record, kind, 0);
KELMOR_FIELD_AT(anim_record, finished, 2);
KELMOR_FIELD_AT(anim_record, frame, 4);
KELMOR_FIELD_AT(anim_record, mode, 6);
KELMOR_FIELD_AT(anim_record, frames, 8);
KELMOR_FIELD_AT(anim_record, winding, 10);
KELMOR_FIELD_AT(anim_record, winding_frame, 12);
KELMOR_FIELD_AT(anim_record, winding_frames, 14);
KELMOR_FIELD_AT(anim_record, winding_time, 16);
KELMOR_FIELD_AT(anim_record, parameter, 20);
KELMOR_FIELD_AT(anim_record, padding, 22);
KELMOR_FIELD_AT(anim_record, start_time, 24);
KELMOR_FIELD_AT(anim_record, step_ms, 28);
KELMOR_FIELD_AT(anim_record, next_step, 32);

// Starts a run at frame 0 now: kind, frame count, the caller's value, mode
// (1 = forth and back) and ms per frame; the next step is due now + ms. A
// walking loop cut off away from its rest frames (0 and frames / 2) is
// remembered so that it winds back instead of jumping.
void set_anim(anim_record& a, uint16_t kind, uint16_t frames, uint16_t parameter, uint16_t mode, uint32_t step_ms);

// The idle run: kind 0, 1000 frames, 120 ms a frame, from now.
void set_anim_idle(anim_record& a);

// One step of the run against now_ms: an interrupted walking loop first winds
// back to its nearer rest frame (60 ms a frame), then the run takes its due
// frame. True on the call in which the run ends (finished is then 1; a
// finished run holds its frame until the next set_anim).
//
// The end is reported once: every later call on a finished run gives false,
// where the run's end test alone would find it ended again on each call. So
// whatever a caller does at the end of a run (an object going idle and
// running its script, a creature's next action step) happens once per run,
// however long the record waits before its next set_anim.
bool advance_anim(anim_record& a);

// An eight-step fade of 64 ms steps: kind 0 none, 1 in, 2 and 3 out.
struct fade_record {
    uint32_t kind;
    uint32_t start_time;
    uint32_t step_ms;
    uint32_t next_step;
    int16_t steps_left;
};

void init_fade(fade_record& f, uint32_t kind);

// True when the fade ended in this call; result is then 0 for a fade in, 1
// for kind 2 and 2 for kind 3. A fade still running 8000 ms after its start
// (or across a clock wrap) ends at once.
bool fade_step(fade_record& f, int& result);

// The alpha of the faded thing: rising for kind 1, falling for kinds 2 and 3.
float fade_alpha(const fade_record& f);
