// The stuff-done flags the demo's scripts write, read from the scripts' text
// as a world author reads it: every writer, with the flag it names and the
// value it stores, and the writes whose flag the text does not name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace demo_flags {

namespace fs = std::filesystem;

using flag = std::pair<int, int>;

// The text of a script without its comments.
inline std::string without_comments(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            if (!quoted && line.compare(i, 2, "//") == 0) {
                line.resize(i);
                break;
            }
        }
        out << line << '\n';
    }
    return out.str();
}

// The arguments of the call whose "(" is at `open`, split at the commas
// outside inner brackets and strings, each trimmed.
inline std::vector<std::string> call_arguments(const std::string& text, std::size_t open)
{
    std::vector<std::string> out(1);
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        if (!quoted && c == ')' && depth == 0)
            break;
        if (!quoted && c == '(')
            ++depth;
        if (!quoted && c == ')')
            --depth;
        if (!quoted && c == ',' && depth == 0)
            out.emplace_back();
        else
            out.back() += c;
    }
    for (std::string& a : out) {
        a.erase(0, a.find_first_not_of(" \t\n"));
        a.erase(a.find_last_not_of(" \t\n") + 1);
    }
    return out;
}

// A plain number, as a reader sees one.
inline bool literal(const std::string& s)
{
    return !s.empty() && s.size() < 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Value of a write that raises a flag (inc_flag, mission_completed) rather
// than storing a number.
constexpr int raised = -1;

// Every write of a flag, and the writes whose flag a reader cannot tell from
// the text (a group or index that is not a plain number), each with its
// script's name.
struct flag_writes {
    std::map<flag, std::set<std::string>> writers;
    // What each write stores: its script and the value (`raised` for a
    // rise, -2 for a value that is not a plain number).
    std::map<flag, std::set<std::pair<std::string, int>>> values;
    std::vector<std::string> unnamed;

    // Whether some script stores v in f.
    bool stores(flag f, int v) const
    {
        const auto found = values.find(f);
        if (found == values.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(), [v](const auto& w) { return w.second == v; });
    }
};

// The writers: sf, set_flag and inc_flag name their flag; teach_codex(n)
// sets codex entry n's flag (101, n); mission_completed() raises the flags
// (100, id + 2) of the companions (ids 4..7) in the party; run_hardcode(1)
// and (2) award medals 8 and 9, whose flags (103, 8) and (103, 9) they set;
// a dialogue node's action set_sdf (2) a b c sets flag a, b to c, and its
// action set_to_1 (4) a b sets it to 1.
inline flag_writes flag_writers(const fs::path& folder)
{
    const std::regex call(R"(\b(sf|set_flag|inc_flag|teach_codex|mission_completed|run_hardcode)\s*\()");
    const std::regex action(R"(\baction\s*=\s*(set_sdf|set_to_1|2|4)\s+(\S+)\s+([^\s;]+)(?:\s+([^\s;]+))?)");
    flag_writes out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        const std::string name = entry.path().filename().string();
        const std::string text = without_comments(entry.path());
        auto write = [&](int group, int index, int value) {
            out.writers[{group, index}].insert(name);
            out.values[{group, index}].insert({name, value});
        };
        auto value_of = [](const std::string& v) { return literal(v) ? std::stoi(v) : -2; };
        auto unnamed = [&](const std::string& what) { out.unnamed.push_back(name + ": " + what); };
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
            const std::string f = (*m)[1];
            const auto args = call_arguments(text, static_cast<std::size_t>(m->position(0) + m->length(0) - 1));
            const std::string shown = f + "(" + args[0] + (args.size() > 1 ? ", " + args[1] : "") + ")";
            if (f == "mission_completed") {
                for (int id = 4; id <= 7; ++id)
                    write(100, id + 2, raised);
            } else if (f == "teach_codex" || f == "run_hardcode") {
                if (!literal(args[0]))
                    unnamed(shown);
                else if (f == "teach_codex")
                    write(101, std::stoi(args[0]), 1);
                else if (args[0] == "1" || args[0] == "2")
                    write(103, 7 + std::stoi(args[0]), 1);
            } else if (args.size() < 3 || !literal(args[0]) || !literal(args[1])) {
                unnamed(shown);
            } else {
                write(std::stoi(args[0]), std::stoi(args[1]), f == "inc_flag" ? raised : value_of(args[2]));
            }
        }
        for (std::sregex_iterator m(text.begin(), text.end(), action), end; m != end; ++m) {
            if (literal((*m)[2]) && literal((*m)[3]))
                write(std::stoi((*m)[2]), std::stoi((*m)[3]),
                      (*m)[1] == "set_to_1" || (*m)[1] == "4" ? 1 : value_of((*m)[4]));
            else
                unnamed(m->str());
        }
    }
    return out;
}

// The demo's scripts as the source holds them.
inline fs::path demo_scripts_folder()
{
    return fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts";
}

} // namespace demo_flags
