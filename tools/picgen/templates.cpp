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
        TemplateInfo* current = nullptr;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, creature))
                out.creature_templates.insert(std::stoi(m[1]));
            if (std::regex_search(line, m, begin)) {
                TemplateInfo next = out.templates.empty() ? TemplateInfo{} : out.templates.back();
                next.number = std::stoi(m[1]);
                for (bool& set : next.icons_set_here)
                    set = false;
                out.templates.push_back(next);
                current = &out.templates.back();
            } else if (std::regex_search(line, m, other_block)) {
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
    return out;
}
