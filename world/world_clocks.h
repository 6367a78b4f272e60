// The world's clocks: every periodic deadline of the frame loop and the
// world, the catch-up rule, the party view's refresh request.
#pragma once

#include <cstdint>

#include "world/characters.h"
#include "world/zone_objects.h"

// Set when more than 1000 ms passed between two readings of the clock.
extern uint8_t long_pause;

extern uint32_t next_anim_tick;     // 32 ms animation tick
extern uint32_t next_second_tick;   // 1000 ms tick
extern uint32_t next_frame_time;    // earliest next drawing
extern uint32_t next_world_tick;    // 32 ms world tick
extern uint32_t next_missile_tick;  // 16 ms projectile tick
extern uint32_t next_scroll_tick;   // 32 ms scroll and drag tick
extern uint32_t next_view_refresh;  // 250 ms party-view refresh
// Per character slot, the deadline of its next real-time turn.
extern uint32_t creature_turn_due[char_count];
extern uint32_t last_creature_due;
// Per zone object, the deadline of its next script run.
extern uint32_t object_script_due[zone_object_count];
extern uint32_t last_object_due;

// Set while a script cutscene runs.
extern uint8_t cutscene_active;

// Recompute the party view at the next pass even if it is not yet due.
extern uint8_t view_refresh_requested;

// Reads the clock into now_ms, setting long_pause when more than 1000 ms
// passed since the last reading; true when it did so now.
bool read_frame_clock();

// Sets every deadline anew from the clock (on entering the frame loop, after
// a load, and when a screen that stopped the world closes). A clock within
// 32 ms of wrapping is taken as 0; creature turns are spread over a second
// and object scripts over two.
void reset_all_timers();

// The catch-up rule of the animation, one-second and world ticks: runs
// `step` while the deadline is due, advancing the deadline by one period
// from its old value; a fifth due step in one call is dropped with the rest
// and the deadline becomes now_ms + period. Returns the steps run.
int run_catching_up(uint32_t& deadline, uint32_t period, void (*step)());

// One pass of the world's clocks: creature turns, object scripts, the world,
// projectile and scroll ticks, the party view and the draw list.
void update_world_time();

// Runs zone object i's script state when it is intact, has a script and lies
// within reach of the party (or its script asked to run anyway); its pending
// message is then cleared.
void run_object_script_near_party(int i);

// Milliseconds from `now` until the earliest deadline a pass of the frame
// loop acts on: the next frame, the animation and one-second ticks, and
// while the world runs, its ticks, the party view, the characters' turns
// and the objects' scripts on deadlines of their own; 0 when one is due.
uint32_t ms_until_next_deadline(uint32_t now, bool world_runs);

// Whether the mouse is polled this frame.
bool input_is_allowed();

// Clears every clock global (the start-up state).
void reset_world_clocks();
