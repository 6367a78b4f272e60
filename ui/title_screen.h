// The title screen with its buttons: game_mode 0, an animated picture with
// six buttons (new game, load game, instructions, settings, medals, quit)
// over which the screens of those choices open.
#pragma once

#include <cstdint>

#include "world/rect.h"

class KGraphic;

constexpr int title_button_count = 6;
constexpr int title_width = 1280;
constexpr int title_height = 960;
// Frames the intro lasts before a click chooses anything.
constexpr int title_intro_frames = 256;

// The backdrop of the middle-sized windows (picture 140): loaded with the
// title pictures and kept in play, where the game menu and the other
// middle-sized windows draw it; freed only by reset_title_screen.
extern KGraphic* mid_window_picture;

struct title_screen_state {
    int16_t intro;             // 0..512
    int16_t cycle;             // 0..3799
    int16_t slow;              // 0..9999
    int16_t hovered;           // button lit up in the last frame drawn, -1 none
    int32_t mouse_x, mouse_y;  // the remembered pointer position
    rect buttons[title_button_count];  // relative to the title area's origin
};
extern title_screen_state title;

// The title area: 1280 x 960 centred on the screen.
rect title_area();

// Opens the title screen (start-up and the return from play).
void setup_title_screen();

// The scenario data scripts loaded once and the scenario header read, as
// play needs them; false (and the program ends) when the header can't be read.
bool ready_scenario_for_play();

// Leaves the title screen for play: the title pictures freed (the middle
// windows' backdrop kept), the scenario data loaded once, the scenario
// header read and play started (loaded: a saved game was just loaded).
void leave_title_screen(bool loaded);

// One step of the title screen's animation.
void animate_title_screen();

// Draws the title area, the button under the pointer lit up.
void draw_title_screen();
// The title's step of each drawn frame, taken once the frame is composed:
// the button under the pointer sparkles (and sounds when the pointer has just
// come onto it).
void step_title_screen();

// A click (key -1) or a key (200 any key, 100 + n button n) on the title
// screen.
void title_click(int key, int x, int y);

// Every title counter and picture back to the start of a run.
void reset_title_screen();
