// Font picture 290: five fonts of 96 glyphs drawn from DejaVu Sans in white
// on a transparent (black-keyed) background, and their metric tables.
#pragma once

#include <string>

#include "view/font_metrics.h"

// Words of one metric table (for readers of the file written here).
constexpr int font_table_words = static_cast<int>(sizeof(font_metric_table) / 2);

// Draws the picture into `png_path` and writes the five metric tables (one
// font_metric_table per band, in band order) into `metrics_path`.
bool write_font_picture(const std::string& png_path, const std::string& metrics_path);
