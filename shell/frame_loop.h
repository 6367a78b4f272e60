// The frame loop: one frame per pass, until play stops or the program is to
// end; the window's close request.
#pragma once

#include <cstdint>

#include "world/game_clock.h"
#include "world/scenario_file.h"

// The program is to end at the end of this frame.
extern uint8_t quit_flag;
// run_game_frames loops while it is set.
extern uint8_t play_running;
// The program is ending because something failed: its exit status is 1.
extern uint8_t quit_failed;

// Ends the program with a failure at the end of this frame: one line goes
// to standard error, "Kelmor: " and the text (what failed, the paths tried
// and what to do), quit_flag and quit_failed are set.
void quit_with_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Fade-in level of opening screens: +10 per animation tick while below 100.
extern int16_t window_fade_level;
// Flash counters of the quick-bar buttons.
extern int16_t quick_bar_flash[15];
// -1 per one-second tick while positive.
extern int16_t ambient_sound_delay;
// The pointer lies outside the window (tested each second).
extern uint8_t mouse_outside_window;
// Frames drawn since the count started, and when (frames_per_second, the
// last full second's count, is in world/game_clock.h).
extern uint16_t frames_this_second;
extern uint32_t frame_count_start;
// A close request (the close button, Alt+F4, Ctrl+Q) that could not be asked
// yet: the quit question opens once the player can answer it.
extern uint8_t quit_request_pending;
// The shortest time between the starts of two drawn frames: one refresh of
// the display, so an idle game never draws frames no one can see.
extern uint32_t frame_interval_ms;

// The display's refresh rate in Hz (0 or less: unknown, taken as 60) sets
// frame_interval_ms (whole milliseconds rounded up, at least 5).
void set_display_refresh_rate(int hz);

// Ends the program when reading the scenario data file failed for good (the
// file missing or too short): quit_with_error with a line naming the path
// and what to do. Answers whether the read succeeded.
bool scenario_read_or_quit(scenario_read result);

// The end of the program when too many pictures failed to load: one line
// naming the picture and the path tried (said once: the game is already
// ending after it).
void quit_for_picture_failures(int picture, const char* tried_path);

// The frame loop; returns when play_running is clear or quit_flag is set at
// the end of a frame, or after opening the closing story.
void run_game_frames();

// How long the frame loop sleeps after a pass (waking early for input):
// until the next frame or the next deadline of a clock that runs now; a
// millisecond while combat's control acts on every pass.
uint32_t idle_wait_ms();

// One step of the 32 ms animation tick and of the one-second tick.
void animation_tick_step();
void second_tick_step();

// The 32 ms scroll tick: the drag rectangle while the left button is held,
// edge scrolling while the pointer is in the window (and the window has the
// keyboard), and the held arrow keys scrolling the view.
void scroll_tick_step();
// Whether the pointer at (x, y) of the window's pixels may scroll the view
// at the window's edge at clock time `now`: not while a modal screen is up,
// nor after one closes or after a while away from play (over 250 ms since
// the last scroll tick asked) while the pointer has not moved from where it
// was left.
bool edge_scroll_wanted(int x, int y, uint32_t now);

// The reaction to the window's close request: the title screen ends the
// program; in exploring or combat the quit question opens, at once when the
// player can answer it, else once the cutscene, the ability's run or the
// open screen is over.
void handle_quit_request();

// The frame's close requests: the window's new one goes to
// handle_quit_request; one held from play is asked about once the player can
// answer, and dropped once play has gone back to the title.
void handle_close_requests();

// The game in play, or any other mode with the world loaded (exploring,
// combat, the travel map).
bool in_play();

// The end asked for by a stop signal: in play the game is saved in the
// autosave slot first (said on standard error either way); the program then
// ends without asking anything, with a failure status when that save failed.
void end_for_stop_signal(int signal);

// Puts every frame-loop global back to its start-up state.
void reset_frame_loop();
