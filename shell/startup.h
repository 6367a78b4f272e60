// The program's start and end: the start-up steps in order, the game window,
// the part of the window that shows the world, the start state and the
// window's key events.
#pragma once

#include <cstdint>

#include "world/rect.h"

#include "gamelib/window.h"

// The one window, created once.
extern KWindow* game_window;
// screen_rect inset by 5 pixels on each side.
extern rect screen_inner_rect;
// Where the world is drawn, the same inset by 5, and whether it differs from
// the whole window.
extern rect game_area;
extern rect game_area_inner;
extern uint8_t game_area_cut;
// No 32-bit display mode was found; the start-up dialog lists 16-bit modes.
extern uint8_t only_16_bit_modes;
// Arrow keys held, from key events.
extern uint16_t arrow_up_held;
extern uint16_t arrow_left_held;
extern uint16_t arrow_down_held;
extern uint16_t arrow_right_held;
// Ctrl+Q was pressed; the key handler turns it into a close request.
extern uint8_t quit_key_pressed;
// Set while the loading screen draws: key events are swallowed.
extern uint8_t ignore_key_events;

// The start-up state as at program start: no window, the game area and the
// screen's inset the default screen's, no display modes listed, no key held.
void reset_startup_state();

// The window size asked for in a window on a desktop of the given size:
// width at most desktop - 100, height desktop - 120 when at least that, then
// at least 1000 x 590.
void windowed_size(int desktop_width, int desktop_height, int& width, int& height);

// A size and kind of window to open.
struct window_attempt {
    int width;
    int height;
    bool windowed;
};
// The window the settings ask for on a desktop of the given size: in a
// window as windowed_size makes it, in full screen cut to the desktop.
window_attempt stored_window_attempt(int desktop_width, int desktop_height);
// A window of the default size (the desktop's, as windowed_size makes it).
window_attempt default_window_attempt(int desktop_width, int desktop_height);

// game_area from the game-area-size setting within screen_rect (0: 1600 x
// 1200, 1: 1280 x 960, centred and cut to the window; 2: the whole window;
// any other value keeps it), then game_area_inner.
void compute_game_area();

// The start-up dialog when asked, then the window at the size the settings
// give (cut to the display in full screen); when it can't open, the
// desktop's size in full screen, then a window of the default size, and the
// dialog shows at the next start. Sets screen_rect, screen_inner_rect and
// the game area. Sets quit_flag when the program is to end.
void open_game_window();

// The start state before the title screen.
void init_game();

// The window's event callback: arrows held, Ctrl+Q, every key press to the
// key handler. False swallows the event.
bool handle_window_event(KWindowEvent* event);

// Checks, before anything is shown, that the game can run: the data folder
// is there, the scenario data file reads and a display can be reached. A
// failure ends the program with its one line on standard error.
bool game_can_start();

// The whole run: start-up, the frame loop until the program is to end, and
// shutdown. Returns the process's exit code: 1 when the program ended
// because something failed, else 0.
int game_main();
