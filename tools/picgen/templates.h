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

// The armed figures of a creature template t: templates t + 1 to t + 3 named
// as t with "1H", "2H" or "Bow" after it (in combat a party member is
// drawn from its class's template + 1 with a one-handed weapon, + 2 with
// another melee weapon and + 3 in missile mode).
constexpr const char* armed_figure_suffixes[3] = {"1H", "2H", "Bow"};

// What a figure holds, from its template's name.
enum class Held { Nothing, Blade, Heavy, Bow, Hammer };
Held held_by(const std::string& template_name);
// The name a figure's colours come from: the template's name less its
// armed-figure suffix, so a class looks the same with any weapon.
std::string figure_family(const std::string& template_name);

// Reads every "*.txt" of the folder. A template block starts as a copy of
// the previous one, as the game's loader does.
DemoTemplates read_demo_templates(const std::string& scripts_folder);
