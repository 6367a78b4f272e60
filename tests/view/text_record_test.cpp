// The layout check's rule for buttons: a text drawn over a button after it,
// in the button's window, lies wholly on the button's face.
#include "view/text_record.h"

#include <gtest/gtest.h>

namespace {

constexpr rect screen{0, 0, 600, 800};
constexpr rect button{100, 100, 146, 160};
constexpr rect face{104, 104, 142, 156};

struct label_case {
    const char* what;
    rect ink;
    bool drawn_before_the_button;
    int16_t window_layer;  // of the text's owner; the button lies in a modal window (2)
    int faults;
};

TEST(TextRecord, AButtonsLabelStaysOnItsFace)
{
    const label_case cases[] = {
        {"a label on the face", {115, 110, 130, 150}, false, 2, 0},
        {"a label as wide as the face", {115, 104, 130, 156}, false, 2, 0},
        {"a label over the button's border", {115, 102, 130, 158}, false, 2, 1},
        {"a label under the button", {138, 110, 150, 150}, false, 2, 1},
        {"a text beside the button", {115, 170, 130, 220}, false, 2, 0},
        {"a text the button covers", {115, 90, 130, 170}, true, 2, 0},
        {"a tooltip over the button", {115, 90, 130, 170}, false, 0, 0},
    };
    for (const label_case& c : cases) {
        start_text_record(screen);
        const rect window{50, 50, 300, 400};
        {
            const text_owner modal(window, "window", 2);
            if (!c.drawn_before_the_button)
                record_drawn_button(button, face);
            const text_owner owner(c.window_layer == 2 ? window : screen, "owner", c.window_layer);
            record_drawn_text("Cancel", 6, c.ink, c.ink, 2, 12);
            if (c.drawn_before_the_button)
                record_drawn_button(button, face);
        }
        stop_text_record();
        char out[2000];
        EXPECT_EQ(check_text_layout(out, sizeof out), c.faults) << c.what << "\n" << out;
    }
    start_text_record(screen);
    stop_text_record();
}

} // namespace
