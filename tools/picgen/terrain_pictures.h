// The ground of the demo world: the ground overlay and floor sheets, the
// auto-tiling edge sheets of water and lava, and the animated edge overlay
// (picture 138). Terrain sheets are cut in 119 x 81 cells from (1, 1), four
// frames to a row.
#pragma once

#include <string>

#include "templates.h"

constexpr int terrain_frames_per_row = 4;

// Templates with 118 x 80 icons are cut as terrain sheets.
bool is_terrain_template(const TemplateInfo& t);

// Writes picture 138 into the core folder and the sheet of every terrain
// template; false on failure.
bool write_terrain_pictures(const DemoTemplates& demo, const std::string& core_folder, const std::string& folder_a,
                            const std::string& folder_b);
