/*
 * Collects, while a frame is recorded, where each visible text was drawn and which covers and
 * buttons were drawn around it, then checks the texts for layout problems. start_text_record
 * clears the lists and turns recording on; the draw code then adds texts, covers and buttons until
 * stop_text_record. text_owner objects form a stack of enclosing boxes, and each recorded text or
 * button takes its layer from the innermost one. check_text_layout afterwards writes one line per
 * problem into the caller's buffer and returns their count.
 */
#include "view/text_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Fixed-size lists; once a list is full, further entries are dropped.
drawn_text drawn_texts[drawn_text_capacity];
int drawn_text_count = 0;
bool text_recording = false;
drawn_cover drawn_covers[drawn_cover_capacity];
int drawn_cover_count = 0;
drawn_button drawn_buttons[drawn_button_capacity];
int drawn_button_count = 0;

namespace {

// Owners nested deeper than this are counted but not stored.
constexpr int owner_depth = 8;
struct owner_entry {
    rect box;
    const char* name;
    int16_t layer;
};
owner_entry text_owners[owner_depth];
int text_owner_count = 0;
// The owner of any text recorded outside every text_owner.
rect record_screen{};

bool ink_overlaps(const rect& a, const rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool ink_holds(const rect& outer, const rect& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

void say(char* out, int capacity, int& used, const char* line)
{
    // Nothing more once the buffer holds capacity - 1 characters.
    if (out == nullptr || used >= capacity - 1)
        return;
    const int n = std::snprintf(out + used, static_cast<std::size_t>(capacity - used), "%s\n", line);
    // A truncated write counts only what fit: capacity 10, used 6 and a 6-character line give 7
    // from snprintf, and used becomes 9.
    used = std::min(capacity - 1, used + std::max(n, 0));
}

} // namespace

void start_text_record(rect screen)
{
    record_screen = screen;
    drawn_text_count = 0;
    drawn_cover_count = 0;
    drawn_button_count = 0;
    text_recording = true;
}

void stop_text_record()
{
    text_recording = false;
}

void record_drawn_text(const char* text, int length, rect ink, rect area, int16_t mode, int16_t size)
{
    if (!text_recording || drawn_text_count >= drawn_text_capacity)
        return;
    drawn_text& d = drawn_texts[drawn_text_count++];
    // Longer texts are cut to the entry's buffer, which always ends with a terminator.
    const int n = std::min<int>(length, static_cast<int>(sizeof d.text) - 1);
    std::memcpy(d.text, text, static_cast<std::size_t>(std::max(n, 0)));
    d.text[std::max(n, 0)] = 0;
    d.ink = ink;
    d.area = area;
    d.mode = mode;
    d.size = size;
    // The innermost owner's box, name and layer.
    if (text_owner_count > 0) {
        d.owner = text_owners[text_owner_count - 1].box;
        d.owner_name = text_owners[text_owner_count - 1].name;
        d.layer = text_owners[text_owner_count - 1].layer;
    } else {
        d.owner = record_screen;
        d.owner_name = "screen";
        d.layer = 0;
    }
}

void record_drawn_cover(rect box, const char* name)
{
    if (!text_recording || drawn_cover_count >= drawn_cover_capacity)
        return;
    // Remembers how many texts were already recorded; the check compares a cover only with those
    // texts.
    drawn_covers[drawn_cover_count++] = drawn_cover{box, name, drawn_text_count};
}

void record_drawn_button(rect button, rect face)
{
    if (!text_recording || drawn_button_count >= drawn_button_capacity)
        return;
    // The innermost stored owner's layer, or 0.
    const int16_t layer = text_owner_count > 0 && text_owner_count <= owner_depth
                              ? text_owners[text_owner_count - 1].layer
                              : int16_t{0};
    drawn_buttons[drawn_button_count++] = drawn_button{button, face, drawn_text_count, layer};
}

text_owner::text_owner(rect box, const char* name, int16_t layer)
{
    // A negative layer takes the enclosing owner's layer, or 0 at the top.
    if (layer < 0)
        layer = text_owner_count > 0 && text_owner_count <= owner_depth ? text_owners[text_owner_count - 1].layer
                                                                         : int16_t{0};
    if (text_owner_count < owner_depth)
        text_owners[text_owner_count] = owner_entry{box, name, layer};
    // Counted even past the depth so that each destructor undoes one constructor; owners must end
    // in the reverse order of their start.
    ++text_owner_count;
}

text_owner::~text_owner()
{
    --text_owner_count;
}

int check_text_layout(char* out, int capacity)
{
    int used = 0;
    if (out != nullptr && capacity > 0)
        out[0] = 0;
    int faults = 0;
    char line[400];
    for (int i = 0; i < drawn_text_count; ++i) {
        const drawn_text& d = drawn_texts[i];
        // The ink must lie wholly within its owner's box.
        if (!ink_holds(d.owner, d.ink)) {
            std::snprintf(line, sizeof line, "\"%.70s\" (%d,%d..%d,%d) leaves its %s (%d,%d..%d,%d)", d.text,
                          d.ink.left, d.ink.top, d.ink.right, d.ink.bottom, d.owner_name, d.owner.left,
                          d.owner.top, d.owner.right, d.owner.bottom);
            say(out, capacity, used, line);
            ++faults;
        }
        // A centred line or a wrapped text stays within its rectangle's
        // width; wrapped lines stay above its bottom too.
        const bool too_wide = (d.mode == 0 || d.mode == 1) &&
                              (d.ink.left < d.area.left - 1 || d.ink.right > d.area.right + 1);
        const bool too_deep = d.mode == 0 && d.ink.bottom > d.area.bottom + 2;
        if (too_wide || too_deep) {
            std::snprintf(line, sizeof line, "\"%.70s\" (%d,%d..%d,%d) runs out of its box (%d,%d..%d,%d) in %s",
                          d.text, d.ink.left, d.ink.top, d.ink.right, d.ink.bottom, d.area.left, d.area.top,
                          d.area.right, d.area.bottom, d.owner_name);
            say(out, capacity, used, line);
            ++faults;
        }
        for (int k = 0; k < drawn_cover_count; ++k) {
            const drawn_cover& c = drawn_covers[k];
            // Only texts recorded before the cover, in layers 0 and 1, are checked.
            if (c.first_text_after <= i || d.layer > 1 || !ink_overlaps(d.ink, c.box))
                continue;
            std::snprintf(line, sizeof line, "\"%.70s\" (%d,%d..%d,%d) lies under the %s (%d,%d..%d,%d)", d.text,
                          d.ink.left, d.ink.top, d.ink.right, d.ink.bottom, c.name, c.box.left, c.box.top,
                          c.box.right, c.box.bottom);
            say(out, capacity, used, line);
            ++faults;
        }
        // A label over a button stays on its face, off the border.
        for (int k = 0; k < drawn_button_count; ++k) {
            const drawn_button& b = drawn_buttons[k];
            // A text counts against a button recorded no later than it, in the same layer, whose
            // button box its ink overlaps but whose face does not hold it.
            if (b.first_text_after > i || b.layer != d.layer || !ink_overlaps(d.ink, b.button) ||
                ink_holds(b.face, d.ink))
                continue;
            std::snprintf(line, sizeof line, "\"%.70s\" (%d,%d..%d,%d) leaves the face of its button (%d,%d..%d,%d)",
                          d.text, d.ink.left, d.ink.top, d.ink.right, d.ink.bottom, b.face.left, b.face.top,
                          b.face.right, b.face.bottom);
            say(out, capacity, used, line);
            ++faults;
        }
        // Each pair of texts is compared once.
        for (int j = i + 1; j < drawn_text_count; ++j) {
            const drawn_text& e = drawn_texts[j];
            // A window of another layer hides what lies under it.
            if (e.layer != d.layer || !ink_overlaps(d.ink, e.ink))
                continue;
            // The same text drawn again in the same place is one text.
            if (std::strcmp(d.text, e.text) == 0 && std::abs(d.ink.left - e.ink.left) <= 2 &&
                std::abs(d.ink.top - e.ink.top) <= 2)
                continue;
            std::snprintf(line, sizeof line, "\"%.70s\" (%d,%d..%d,%d) and \"%.70s\" (%d,%d..%d,%d) overlap in %s", d.text,
                          d.ink.left, d.ink.top, d.ink.right, d.ink.bottom, e.text, e.ink.left, e.ink.top,
                          e.ink.right, e.ink.bottom, e.owner_name);
            say(out, capacity, used, line);
            ++faults;
        }
    }
    return faults;
}
