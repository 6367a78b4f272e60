/*
 * Reads the graphic templates from the scenario data scripts by matching each line against regular
 * expressions, and derives a figure's held item and colour family from a template's name. The
 * folder's text files are read in sorted path order, so the first template of a file copies the
 * last template of the file before. The creature set is filled in two steps: first the templates
 * that creature lines name, then the armed figures that follow each of them.
 */
#include "templates.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

DemoTemplates read_demo_templates(const std::string& scripts_folder)
{
    DemoTemplates out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(scripts_folder))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::regex begin(R"(^\s*begindefinetemplate\s+(\d+)\s*;)");
    const std::regex other_block(R"(^\s*begindefine\w+)");
    const std::regex field(R"re(^\s*(tmp_icon_width|tmp_icon_height|tmp_name)\s*=\s*"?([^";]*)"?\s*;)re");
    const std::regex icons(R"(^\s*tmp_num_icons\s+(\d+)\s*=\s*(-?\d+)\s*;)");
    // Creatures are drawn with their graphic template, and some with their
    // missile-mode template while exploring.
    const std::regex creature(R"(cr_(?:graphic|alt_missile)_template\s*=\s*(\d+)\s*;)");
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string line;
        // Reset for each file, so field lines before a file's first template block, or after
        // another block opens, are skipped.
        TemplateInfo* current = nullptr;
        while (std::getline(in, line)) {
            std::smatch m;
            // Tested on every line with no anchor, inside a template block or not, so a creature
            // reference anywhere counts.
            if (std::regex_search(line, m, creature))
                out.creature_templates.insert(std::stoi(m[1]));
            if (std::regex_search(line, m, begin)) {
                // The new template takes the previous one's name, sizes and counts, or the
                // defaults if it is the first; clearing icons_set_here makes it record only the
                // counts this block sets.
                TemplateInfo next = out.templates.empty() ? TemplateInfo{} : out.templates.back();
                next.number = std::stoi(m[1]);
                for (bool& set : next.icons_set_here)
                    set = false;
                out.templates.push_back(next);
                current = &out.templates.back();
            } else if (std::regex_search(line, m, other_block)) {
                // Any other definition block ends the template; begindefinetemplate lines also
                // match other_block, so they must be caught by the branch before this one.
                current = nullptr;
            } else if (current != nullptr && std::regex_search(line, m, field)) {
                if (m[1] == "tmp_name")
                    current->name = m[2];
                else if (m[1] == "tmp_icon_width")
                    current->icon_width = std::stoi(m[2]);
                else
                    current->icon_height = std::stoi(m[2]);
            } else if (current != nullptr && std::regex_search(line, m, icons)) {
                const int a = std::stoi(m[1]);
                if (a >= 0 && a < 10)
                {
                    current->num_icons[a] = std::stoi(m[2]);
                    current->icons_set_here[a] = true;
                }
            }
        }
    }
    // A referenced template brings its armed figures.
    for (const TemplateInfo& base : out.templates) {
        if (out.creature_templates.count(base.number) == 0)
            continue;
        // For template 20 named Guard, this adds 21 Guard1H, 22 Guard2H and 23 GuardBow, but only
        // where a template has both that number and that name.
        for (int k = 0; k < 3; ++k)
            for (const TemplateInfo& t : out.templates)
                if (t.number == base.number + 1 + k && t.name == base.name + armed_figure_suffixes[k])
                    out.creature_templates.insert(t.number);
    }
    return out;
}

namespace {

bool ends_with(const std::string& s, const std::string& tail)
{
    // The name must be strictly longer than the tail, so a name that is only a suffix, such as
    // Bow, does not end with it.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

Held held_by(const std::string& name)
{
    // Suffixes are tested before whole names, so Guard2H is Heavy, and Bandit, Archer and Smith
    // match only as whole names.
    if (ends_with(name, armed_figure_suffixes[0]))
        return Held::Blade;
    if (ends_with(name, armed_figure_suffixes[1]))
        return Held::Heavy;
    if (name == "Bandit")
        return Held::Blade;
    if (ends_with(name, armed_figure_suffixes[2]) || name == "Archer")
        return Held::Bow;
    if (name == "Smith")
        return Held::Hammer;
    return Held::Nothing;
}

std::string figure_family(const std::string& name)
{
    // The first suffix that matches, in array order, is removed, so Guard1H gives Guard; a name
    // with no suffix comes back unchanged.
    for (const char* suffix : armed_figure_suffixes)
        if (ends_with(name, suffix))
            return name.substr(0, name.size() - std::string(suffix).size());
    return name;
}
