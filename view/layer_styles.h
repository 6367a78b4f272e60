// The drawing words of a map layer: which graphic templates draw its ground,
// its blending edges and its walls, its weather and its colour adjustments.
// docs/file-formats.md gives where each word lies in the layer record.
#pragma once

#include <cstdint>

struct layer_map;

constexpr int edge_bit_count = 7;             // floor-flag bits 0..6 have edges
constexpr int ground_overlay_style_count = 4;
constexpr int edge_style_count = 21;
constexpr int wall_style_count = 11;

// Templates by style number; -1 names none.
extern const int16_t ground_overlay_templates[ground_overlay_style_count];
extern const int16_t edge_style_templates[edge_style_count];
// The first template of each wall style's pair (the second is the next one).
extern const int16_t wall_style_templates[wall_style_count];

// The layer's ground overlay template; -1 for a style outside 0..3.
int ground_overlay_template(const layer_map& m);
// The edge template of floor-flag bit 0..6; -1 for none or a bad style.
int edge_template(const layer_map& m, int bit);
// The first template of wall style one (which 0) or two (which 1); -1 for a
// style outside the table.
int wall_template(const layer_map& m, int which);
// The weather kind 0..7 (0 none).
int layer_weather_kind(const layer_map& m);
// The ground style read by the weather (0 open ground, 1 snow-covered).
int layer_ground_style(const layer_map& m);
// The colour adjustment of channel 0..2 (red, green, blue) added to every
// cell's light, signed.
int layer_colour_adjustment(const layer_map& m, int channel);
