/*
 * Turns a map layer's drawing words into graphic template numbers and drawing settings. Each style
 * word indexes a fixed template table, and an out-of-range style gives -1 instead of reading past
 * the table. Weather, ground style and colour adjustment are read straight from their words, each
 * with its own range rule.
 */
#include "view/layer_styles.h"

#include "world/zone_data.h"

const int16_t ground_overlay_templates[ground_overlay_style_count] = {90, 91, 92, 93};
// Style 0 of an edge is -1, meaning no edge. For example, edge style 3 draws with template 99.
const int16_t edge_style_templates[edge_style_count] = {-1,  97,  98,  99,  100, 101, 90,  119, 105, 106, 107,
                                                        108, 109, 110, 111, 112, 113, 114, 115, 116, 117};
const int16_t wall_style_templates[wall_style_count] = {130, 136, 148, 134, 130, 140, 142, 146, 132, 144, 140};

namespace {

// The six drawing words at 87424.
enum drawing_word { ground_overlay_word = 0, wall_one_word = 1, wall_two_word = 2, weather_word = 3, ground_word = 4 };

int from_table(const int16_t* table, int size, int index)
{
    // The callers narrow the word to int16_t first, so a stored value of 32768 or more becomes
    // negative and is refused here.
    return index >= 0 && index < size ? table[index] : -1;
}

} // namespace

int ground_overlay_template(const layer_map& m)
{
    return from_table(ground_overlay_templates, ground_overlay_style_count,
                      static_cast<int16_t>(m.drawing_words[ground_overlay_word]));
}

int edge_template(const layer_map& m, int bit)
{
    // Bits outside 0..6 give -1 without reading the layer.
    if (bit < 0 || bit >= edge_bit_count)
        return -1;
    // Bits 0..5 in the six terrain drawing words, bit 6 in the word after.
    const uint16_t style = bit < 6 ? m.terrain_drawing[bit] : m.terrain_drawing_word;
    return from_table(edge_style_templates, edge_style_count, static_cast<int16_t>(style));
}

int wall_template(const layer_map& m, int which)
{
    // Any value of which other than 0 reads wall word two.
    const uint16_t style = m.drawing_words[which == 0 ? wall_one_word : wall_two_word];
    return from_table(wall_style_templates, wall_style_count, static_cast<int16_t>(style));
}

int layer_weather_kind(const layer_map& m)
{
    const int kind = m.drawing_words[weather_word];
    // Values above 7 read as 0, no weather.
    return kind <= 7 ? kind : 0;
}

int layer_ground_style(const layer_map& m)
{
    // Returned as stored, with no range check.
    return m.drawing_words[ground_word];
}

int layer_colour_adjustment(const layer_map& m, int channel)
{
    // Read as signed 16 bits, so a stored 65526 gives -10. A channel outside 0..2 gives 0.
    return channel >= 0 && channel < 3 ? static_cast<int16_t>(m.tint[channel]) : 0;
}
