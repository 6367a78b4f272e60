// Where the texts of a frame went, for the layout check and the screen
// gallery: while recording is on, every text drawn through the text routines
// leaves its ink box (the pixels its glyphs cover), the rectangle it was laid
// out in and the box it belongs to: the window, button or cell its drawer
// named with a text_owner, else the window being drawn, else the screen.
#pragma once

#include <cstdint>

#include "world/rect.h"

struct drawn_text {
    char text[72];        // the start of the text as drawn
    rect ink;             // screen pixels the glyphs cover (outline included)
    rect area;            // the rectangle it was laid out in, on screen
    rect owner;           // the box it belongs to, on screen
    const char* owner_name;
    int16_t mode;         // the layout mode (0 wrapped, 1 centred, 2 one line)
    int16_t size;         // the size drawn
    int16_t layer;        // of its owner: 0 the world, 1 heads-up windows, 2 modal windows
};

// A heads-up window drawn over what was drawn before it: a text drawn
// earlier under it is hidden.
struct drawn_cover {
    rect box;
    const char* name;
    int first_text_after;  // drawn_text_count when it was drawn
};
constexpr int drawn_cover_capacity = 40;
extern drawn_cover drawn_covers[drawn_cover_capacity];
extern int drawn_cover_count;

// A button drawn: a text over it is its label, which belongs on its face,
// inside the border of the button's picture.
struct drawn_button {
    rect button;
    rect face;
    int first_text_after;  // drawn_text_count when it was drawn
    int16_t layer;         // of the window it lies in
};
constexpr int drawn_button_capacity = 40;
extern drawn_button drawn_buttons[drawn_button_capacity];
extern int drawn_button_count;

constexpr int drawn_text_capacity = 1500;
extern drawn_text drawn_texts[drawn_text_capacity];
extern int drawn_text_count;
// On between start_text_record and stop_text_record.
extern bool text_recording;

// Forgets what was recorded and starts recording; texts drawn outside every
// text_owner belong to the screen.
void start_text_record(rect screen);
void stop_text_record();
// Records a heads-up window's box as it is drawn (when recording).
void record_drawn_cover(rect box, const char* name);
// Records a button as it is drawn (when recording): the whole button and its
// face, the part inside the border of its picture.
void record_drawn_button(rect button, rect face);
// Records one text (when recording): its owner is the innermost text_owner.
void record_drawn_text(const char* text, int length, rect ink, rect area, int16_t mode, int16_t size);

// While one lives, the texts drawn belong to its box (screen coordinates).
// Nested owners: the innermost one counts.
class text_owner {
public:
    // Layer 0 the world, 1 a heads-up window, 2 a modal window; a button or
    // cell keeps the layer of the owner around it (layer -1).
    text_owner(rect box, const char* name, int16_t layer = -1);
    ~text_owner();
    text_owner(const text_owner&) = delete;
    text_owner& operator=(const text_owner&) = delete;
};

// Texts of the record that break the layout, one line each in `out`
// (capacity bytes): a text not wholly inside its owner, a centred or wrapped
// text wider than the rectangle it was laid out in, two texts of one layer
// whose ink overlaps, a text hidden under a heads-up window drawn after it, a
// text drawn over a button that does not lie wholly on the button's face.
// Answers how many faults were found.
int check_text_layout(char* out, int capacity);
