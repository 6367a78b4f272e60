// The graphic templates of the demo world, read from its scenario data
// scripts: icon sizes and icon counts, and which templates creatures use.
#pragma once

#include <set>
#include <string>
#include <vector>

struct TemplateInfo {
    int number = -1;
    std::string name;
    int icon_width = 0;
    int icon_height = 0;
    int num_icons[10] = {};
    // Icon counts set in the template's own block (not copied).
    bool icons_set_here[10] = {};
};

struct DemoTemplates {
    std::vector<TemplateInfo> templates;
    std::set<int> creature_templates;
};

// Reads every "*.txt" of the folder. A template block starts as a copy of
// the previous one, as the game's loader does.
DemoTemplates read_demo_templates(const std::string& scripts_folder);
