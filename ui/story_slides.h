// The story window (type 37, ui_mode 28): full-size pictures with up to six
// lines of text fading in line by line. Kinds 10..15 are the opening pages
// of a new game, after which the new campaign is made; 4 and 5 the pictures
// of a defeated party; 20 the closing slides of a finished campaign. All
// texts come from the story text library.
#pragma once

#include <cstdint>

#include "world/rect.h"

constexpr int story_slide_count = 30;
constexpr int story_slide_lines = 6;

struct story_slide {
    int16_t picture;
    int16_t texts[story_slide_lines];  // -1 none
};

struct story_window_state {
    int16_t kind;
    int16_t picture;       // given by the opener
    int16_t fade;          // 0..100
    int16_t page_phase;    // the animation phase at which the page began
    int16_t slide;         // closing slides: the slide shown
    int16_t shown_picture; // the picture in the two story slots, -1 none
    rect continue_area;    // screen rectangle of the continue button
    story_slide slides[story_slide_count];
};
extern story_window_state story;

// Opens the story window of a kind with its picture.
void open_story_window(int kind, int picture);

// The story window's click routine: Return (100) or a click in the
// continue area goes on.
void handle_story_click(int key, int x, int y);

// The next page or slide; after the last opening page the new campaign,
// after the last closing slide (or a defeat picture) the title screen.
void advance_story_slides();

// The picture of the page or slide shown now.
int story_picture();
// Text number of line 0..5 of the page or slide shown now (-1 none).
int story_text_number(int line);

// Fills the closing-slide table from the story's stuff-done flags.
void build_closing_slides();

// The new campaign: the scenario data, the main character and the four
// companions made anew, and play started in zone 0.
void start_new_campaign();

// Draws the window into its rectangle.
void draw_story_window(rect window);
// The window's step of each drawn frame while it is shown, taken once the
// frame is composed: once the animation has moved on from the page's start,
// the lines fade in further.
void step_story_window();

// State and pictures back to the start of a run.
void reset_story_window();
