/*
 * Turns one zone's text into the game's zone record and writes the scenario data file image from
 * all zones built so far. `zone_parser` reads the text line by line: each line's first word picks
 * a handler that fills the current layer of the `zone_data` held in `scenario_build`. It also
 * counts the areas, notes, labels and placements already used, and keeps in `lines_` the line each
 * checked thing came from. The "zone" line must come before any other, a legend character before
 * the map rows that use it, and "layer" before the lines meant for that layer. Once the text ends,
 * `check_zone` judges the whole zone. `scenario_file_image` then lays the header and the zone
 * blocks end to end as raw bytes.
 */
#include "zone_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "world/definitions.h"
#include "world/file_names.h"
#include "zone_checks.h"

scenario_build::scenario_build() : header(std::make_unique<scenario_header>())
{
    // The header starts from the game's reset values; zones_in_use stays 0 until
    // `scenario_file_image` counts the zones.
    reset_scenario_header(*header);
    header->zones_in_use = 0;
}

namespace {

// What one legend character writes into a map cell: the *_set flags say which of floor, terrain
// and light it overwrites, while `flags` is written to every cell it marks, even when it is 0.
struct legend_entry {
    bool floor_set = false, terrain_set = false, light_set = false;
    uint8_t floor = 0, terrain = 0, light = 0, flags = 0;
};

// Splits a line into words; a word in double quotes may hold spaces.
bool split_words(std::string_view line, std::vector<std::string>& words, std::string& fault)
{
    // Runs of spaces or tabs separate words. A quote opens a word that ends at the next quote, so
    // `"a b"` gives one word, `""` gives an empty word, and `"a"b` gives two words, a and b. A
    // quote inside an unquoted word stays part of that word.
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                fault = "unclosed quote";
                return false;
            }
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

class zone_parser {
public:
    zone_parser(const std::string& source, scenario_build& build, const std::string& scripts)
        : source_(source), build_(build), scripts_(scripts)
    {
    }

    // Loads the definitions first, then feeds each line to `handle_line` and stops at the first
    // line fault. Only then does it run the whole-zone checks, which need the finished zone.
    bool run(std::string_view text, std::string& error)
    {
        // Loads the definitions before any line is read, so the type checks on placements and the
        // script file lookups see them.
        if (!scripts_.empty() && !load_world_definitions(scripts_, error))
            return false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
            // A trailing carriage return is dropped, so text with CRLF line ends reads the same as
            // text with LF; line numbers start at 1.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++line_no_;
            if (!handle_line(line)) {
                error = source_ + ":" + std::to_string(line_no_) + ": " + fault_;
                return false;
            }
            // Text that ends in a newline stops here without an extra empty line; text without one
            // still gets its last line read.
            if (end == std::string_view::npos)
                break;
            pos = end + 1;
        }
        if (map_rows_ >= 0) {
            error = source_ + ":" + std::to_string(line_no_) + ": map without \"end\"";
            return false;
        }
        if (zone_ == nullptr) {
            error = source_ + ": no \"zone\" line";
            return false;
        }
        // What only the whole zone shows; every such fault is said.
        for (const zone_fault& f : check_zone(*zone_, lines_, scripts_)) {
            // Each whole-zone fault is given on its own line. The result is true only when no
            // fault was added.
            if (!error.empty())
                error += "\n";
            error += source_ + ":" + std::to_string(f.line) + ": " + f.what;
        }
        return error.empty();
    }

private:
    // Keeps the message for `run` to prefix with source and line, and returns false so handlers
    // can end with `return fail(...)`.
    bool fail(std::string what)
    {
        fault_ = std::move(what);
        return false;
    }

    // `from_chars` has to consume the whole word, so "12x", "+5" and a value too big for long all
    // count as not a number. "-3" parses and then fails the range check when lo is 0.
    std::optional<long> number(const std::string& word, long lo, long hi)
    {
        long v = 0;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        if (ec != std::errc() || p != word.data() + word.size()) {
            fault_ = "\"" + word + "\" is not a number";
            return std::nullopt;
        }
        if (v < lo || v > hi) {
            fault_ = word + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
            return std::nullopt;
        }
        return v;
    }

    // Reads words[first .. first + n - 1] as numbers in lo..hi.
    bool numbers(std::size_t first, std::size_t n, long lo, long hi, long* out)
    {
        // Only checks that enough words are present; `exact` is what rejects extra words.
        // words_[0] always exists, because blank lines never get here.
        if (words_.size() < first + n)
            return fail("\"" + words_[0] + "\" needs " + std::to_string(n) + " numbers");
        for (std::size_t i = 0; i < n; ++i) {
            auto v = number(words_[first + i], lo, hi);
            if (!v)
                return false;
            out[i] = *v;
        }
        return true;
    }

    bool exact(std::size_t n)
    {
        // The count includes the keyword, so exact(2) means one value, and the message reports n -
        // 1.
        if (words_.size() != n)
            return fail("\"" + words_[0] + "\" takes " + std::to_string(n - 1) + " values");
        return true;
    }

    // Checks the length, that the name is a plain file name and, with a scripts folder, that
    // "<name>.txt" is there. Only then is the name copied into the 16-byte field. Zone scripts are
    // held to 12 characters and placement scripts to 15.
    bool script_name(const std::string& name, std::size_t max_len, char (&field)[16])
    {
        if (name.size() > max_len)
            return fail("script name \"" + name + "\" is longer than " + std::to_string(max_len) + " characters");
        if (!is_safe_file_name(name))
            return fail("script name \"" + name + "\" is not a plain file name");
        // The zone script "NullZoneSc" stands for none.
        if (!scripts_.empty() && name != "NullZoneSc" && !find_file_in_folder(scripts_, name + ".txt"))
            return fail("script \"" + name + "\" has no file " + name + ".txt in " + scripts_);
        kelmor::copy_string(field, name);
        return true;
    }

    // The layer chosen by the last "layer" line, 0 until one is given.
    layer_map& layer() { return zone_->layers[layer_]; }

    bool handle_line(std::string_view line)
    {
        // While a map is open, every line is a map row, blank and '#' lines included, until a line
        // that is exactly "end".
        if (map_rows_ >= 0)
            return map_line(line);
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            return true;
        if (!split_words(line, words_, fault_))
            return false;
        const std::string& key = words_[0];
        // Handled before the zone check so that it may be the first line; every other key needs
        // the zone record it creates.
        if (key == "zone")
            return zone_line();
        if (zone_ == nullptr)
            return fail("the first line must be \"zone <number>\"");
        if (key == "name") {
            if (!exact(2))
                return false;
            if (words_[1].size() > 31)
                return fail("zone name longer than 31 characters");
            kelmor::copy_string(build_.header->zones[zone_index_].name, words_[1]);
            return true;
        }
        if (key == "script") {
            if (!exact(2))
                return false;
            return script_name(words_[1], 12, zone_->script_name);
        }
        // Shared buffer for every key below; the most any of them uses is six values, for
        // region_rect.
        long v[8];
        if (key == "travel_entry") {
            if (!exact(2) || !numbers(1, 1, 0, 3, v))
                return false;
            build_.header->zones[zone_index_].travel_entry = static_cast<uint16_t>(v[0]);
            return true;
        }
        if (key == "travel_icon") {
            // The zone's own place on the travel map: region, the icon's top
            // left on the region's picture, the icon's image on the sheet.
            if (!exact(5) || !numbers(1, 1, 0, travel_region_count - 1, v) ||
                !numbers(2, 1, 0, travel_map_width - travel_icon_width, v + 1) ||
                !numbers(3, 1, 0, travel_map_height - travel_icon_height, v + 2) ||
                !numbers(4, 1, 0, travel_icon_images - 1, v + 3))
                return false;
            zone_info& info = build_.header->zones[zone_index_];
            // The text counts regions from 0 and the record stores them one higher: region 2 is
            // written as 3. The x and y ranges keep the whole icon inside the region's picture.
            info.travel_region = static_cast<uint8_t>(v[0] + 1);
            info.travel_x = static_cast<uint16_t>(v[1]);
            info.travel_y = static_cast<uint16_t>(v[2]);
            info.travel_image = static_cast<uint8_t>(v[3]);
            return true;
        }
        if (key == "respawn_chance") {
            if (!exact(2) || !numbers(1, 1, 0, 100, v))
                return false;
            zone_->respawn_chance = static_cast<uint16_t>(v[0]);
            return true;
        }
        if (key == "crime_tolerance") {
            if (!exact(2) || !numbers(1, 1, 0, 255, v))
                return false;
            zone_->crime_tolerance = static_cast<uint16_t>(v[0]);
            return true;
        }
        if (key == "zone_field") {
            if (!exact(3) || !numbers(1, 1, 0, 19, v) || !numbers(2, 1, 0, 65535, v + 1))
                return false;
            zone_->zone_fields[v[0]] = static_cast<uint16_t>(v[1]);
            return true;
        }
        if (key == "entry") {
            if (!exact(4) || !numbers(1, 1, 0, entry_point_count - 1, v) || !numbers(2, 2, 0, 127, v + 1))
                return false;
            zone_->entry_points[v[0]] = cell_point{static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2])};
            // Kept so `check_zone` can name this line for a fault of this entry point.
            lines_.entries[v[0]] = line_no_;
            return true;
        }
        if (key == "layer") {
            if (!exact(2) || !numbers(1, 1, 0, 1, v))
                return false;
            layer_ = static_cast<int>(v[0]);
            return true;
        }
        if (key == "bounds") {
            if (!exact(5) || !numbers(1, 4, 0, 127, v))
                return false;
            layer().bounds = world_rect{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
            bounds_given_[layer_] = true;
            // Rechecks the map rows already read, so a bounds line given after the map still
            // catches a row that runs past it.
            return map_within_bounds(map_extent_[layer_]);
        }
        if (key == "darkness") {
            if (!exact(2) || !numbers(1, 1, 0, 1, v))
                return false;
            layer().darkness = static_cast<uint16_t>(v[0]);
            return true;
        }
        if (key == "tint") {
            if (!exact(4) || !numbers(1, 3, 0, 65535, v))
                return false;
            for (int i = 0; i < 3; ++i)
                layer().tint[i] = static_cast<uint16_t>(v[i]);
            return true;
        }
        if (key == "drawing") {
            if (!exact(3) || !numbers(1, 1, 0, 5, v) || !numbers(2, 1, 0, 65535, v + 1))
                return false;
            layer().drawing_words[v[0]] = static_cast<uint16_t>(v[1]);
            return true;
        }
        if (key == "legend")
            return legend_line();
        if (key == "map") {
            if (!exact(3) || !numbers(1, 2, 0, 127, v))
                return false;
            map_x_ = static_cast<int>(v[0]);
            map_y_ = static_cast<int>(v[1]);
            // map_rows_ 0 enters map mode: the following lines are rows starting at cell (map_x_,
            // map_y_), one row further down each.
            map_rows_ = 0;
            return true;
        }
        if (key == "region") {
            if (!exact(6) || !numbers(1, 1, 0, zone_region_count - 1, v) || !numbers(2, 4, 0, 127, v + 1))
                return false;
            layer().regions[v[0]] = world_rect{int32_t(v[1]), int32_t(v[2]), int32_t(v[3]), int32_t(v[4])};
            return true;
        }
        if (key == "area") {
            if (!exact(6) || !numbers(1, 1, 0, 32767, v) || !numbers(2, 4, 0, 127, v + 1))
                return false;
            // Areas are appended in the order given, counted per layer, up to `area_rect_count`.
            int& used = areas_used_[layer_];
            if (used >= area_rect_count)
                return fail("more than 120 areas on one layer");
            layer().area_ids[used] = static_cast<int16_t>(v[0]);
            layer().area_rects[used] = world_rect{int32_t(v[1]), int32_t(v[2]), int32_t(v[3]), int32_t(v[4])};
            lines_.areas[layer_][used] = line_no_;
            ++used;
            return true;
        }
        if (key == "region_rect") {
            // The id must be 1..255; 0 is refused.
            if (!exact(7) || !numbers(1, 1, 0, region_rect_count - 1, v) || !numbers(2, 1, 1, 255, v + 1) ||
                !numbers(3, 4, 0, 127, v + 2))
                return false;
            layer().region_rects[v[0]] = world_rect{int32_t(v[2]), int32_t(v[3]), int32_t(v[4]), int32_t(v[5])};
            layer().region_ids[v[0]] = static_cast<int16_t>(v[1]);
            return true;
        }
        if (key == "waypoint")
            return waypoint_line();
        if (key == "path")
            return path_line();
        if (key == "script_point") {
            if (!exact(4) || !numbers(1, 1, 0, script_point_count - 1, v) || !numbers(2, 2, 0, 127, v + 1))
                return false;
            layer().script_points[v[0]] = cell_point{int32_t(v[1]), int32_t(v[2])};
            return true;
        }
        if (key == "note" || key == "label")
            return note_line(key == "note");
        if (key == "item")
            return item_line();
        if (key == "object")
            return object_line();
        if (key == "creature")
            return creature_line();
        return fail("unknown line \"" + key + "\"");
    }

    bool zone_line()
    {
        long v[1];
        if (zone_ != nullptr)
            return fail("one zone per file");
        if (!exact(2) || !numbers(1, 1, 0, max_zones - 1, v))
            return false;
        zone_index_ = static_cast<int>(v[0]);
        if (build_.zones.count(zone_index_))
            return fail("zone " + std::to_string(zone_index_) + " is described twice");
        auto z = std::make_unique<zone_data>();
        construct_zone_data(*z);
        zone_ = z.get();
        lines_.zone = line_no_;
        build_.zones.emplace(zone_index_, std::move(z));
        return true;
    }

    bool legend_line()
    {
        // The character must be one byte; a quoted one such as `"#"` also works. A quoted space
        // would be accepted, but map rows skip spaces, so it never marks a cell.
        if (words_.size() < 3 || words_[1].size() != 1)
            return fail("\"legend\" needs one character and what it stands for");
        legend_entry e;
        for (std::size_t i = 2; i < words_.size(); ++i) {
            const std::string& w = words_[i];
            // "water" and "lava" set their bits, and "flags n" ORs n in, so the order of these
            // words doesn't matter. With `legend ~ floor 3 water`, "~" sets floor 3 and the water
            // bit and leaves terrain and light as they are.
            if (w == "water") {
                e.flags |= 1u << cell_bit_water;
                continue;
            }
            if (w == "lava") {
                e.flags |= 1u << cell_bit_lava;
                continue;
            }
            if (i + 1 >= words_.size())
                return fail("\"" + w + "\" needs a value");
            // The value is read before the word is known, so "foo 3" reports an unknown word,
            // while a trailing "foo" reports a missing value.
            auto v = number(words_[i + 1], 0, 255);
            if (!v)
                return false;
            ++i;
            if (w == "floor") {
                e.floor = static_cast<uint8_t>(*v);
                e.floor_set = true;
            } else if (w == "terrain") {
                e.terrain = static_cast<uint8_t>(*v);
                e.terrain_set = true;
            } else if (w == "light") {
                e.light = static_cast<uint8_t>(*v);
                e.light_set = true;
            } else if (w == "flags") {
                e.flags = static_cast<uint8_t>(e.flags | *v);
            } else {
                return fail("unknown legend word \"" + w + "\"");
            }
        }
        // A character given again replaces its entry for later rows only; rows already read keep
        // what they wrote. The legend is shared by both layers.
        legend_[static_cast<unsigned char>(words_[1][0])] = e;
        return true;
    }

    bool map_line(std::string_view line)
    {
        if (line == "end") {
            map_rows_ = -1;
            return true;
        }
        // The row's y is the map's top y plus the rows read so far: a map at y 126 can hold rows
        // 126 and 127, and a third row fails here.
        int y = map_y_ + map_rows_;
        if (y > 127)
            return fail("map row outside the 128 x 128 cells");
        for (std::size_t i = 0; i < line.size(); ++i) {
            unsigned char ch = static_cast<unsigned char>(line[i]);
            // A space leaves the cell as earlier maps or the defaults left it.
            if (ch == ' ')
                continue;
            int x = map_x_ + static_cast<int>(i);
            if (x > 127)
                return fail("map row outside the 128 x 128 cells");
            auto it = legend_.find(ch);
            if (it == legend_.end())
                return fail(std::string("map character '") + static_cast<char>(ch) + "' has no legend");
            const legend_entry& e = it->second;
            if (e.floor_set)
                layer().floor[x][y] = e.floor;
            if (e.terrain_set)
                layer().terrain[x][y] = e.terrain;
            if (e.light_set)
                layer().light[x][y] = e.light;
            layer().flags[x][y] = e.flags;
            // The rightmost x any row of this layer has reached, checked against the bounds after
            // each row.
            map_extent_[layer_].right = std::max(map_extent_[layer_].right, x);
        }
        ++map_rows_;
        return map_within_bounds(map_extent_[layer_]);
    }

    // The farthest cell the layer's map rows reach (-1: no row yet).
    struct map_extent {
        int right = -1;
    };

    // Map rows may reach the zone's right bound but not run past it: cells
    // past it can never be reached, so a longer row is a slip of the author.
    bool map_within_bounds(const map_extent& e)
    {
        // Until the layer has bounds there is nothing to check against; the bounds line does the
        // check later.
        if (!bounds_given_[layer_])
            return true;
        const world_rect& b = layer().bounds;
        if (e.right > b.right)
            return fail("map row reaches cell x " + std::to_string(e.right) + ", past the zone's bounds (right " +
                        std::to_string(b.right) + ")");
        return true;
    }

    bool waypoint_line()
    {
        long v[3];
        // With fewer than four words this gives the general message; otherwise the number that
        // failed has already set the fault.
        if (words_.size() < 4 || !numbers(1, 1, 0, waypoint_count - 1, v) || !numbers(2, 2, 0, 127, v + 1))
            return words_.size() < 4 ? fail("\"waypoint\" needs an index and a cell") : false;
        waypoint& w = layer().waypoints[v[0]];
        w.used = 1;
        lines_.waypoints[layer_][v[0]] = line_no_;
        w.x = static_cast<int32_t>(v[1]);
        w.y = static_cast<int32_t>(v[2]);
        // Words past the cell are optional: "links" followed by 0 to 8 waypoint numbers. "waypoint
        // 3 10 12 links 4 5" sets links[0] = 4 and links[1] = 5.
        std::size_t links = words_.size() - 4;
        if (links > 0 && words_[4] == "links")
            --links;
        else if (links > 0)
            return fail("after the cell a waypoint takes \"links\" and up to 8 waypoint numbers");
        if (links > waypoint_link_count)
            return fail("a waypoint has at most 8 links");
        for (std::size_t i = 0; i < links; ++i) {
            auto link = number(words_[5 + i], 0, waypoint_count - 1);
            if (!link)
                return false;
            w.links[i] = static_cast<int16_t>(*link);
        }
        return true;
    }

    bool path_line()
    {
        long v[1];
        // The words are "path", the index, then x y pairs, so their count minus 2 must be even.
        // Four words give one point.
        if (words_.size() < 4 || (words_.size() - 2) % 2 != 0)
            return fail("\"path\" needs an index and pairs of cells");
        if (!numbers(1, 1, 0, script_path_count - 1, v))
            return false;
        std::size_t points = (words_.size() - 2) / 2;
        if (points > script_path_points)
            return fail("a path has at most 24 points");
        script_path& p = layer().paths[v[0]];
        p.defined = 1;
        // Every point is reset to (-1, -1) first, so a path given again is replaced whole and its
        // unused points are marked.
        for (int i = 0; i < script_path_points; ++i)
            p.points[i] = cell_point{-1, -1};
        for (std::size_t i = 0; i < points; ++i) {
            long xy[2];
            if (!numbers(2 + 2 * i, 2, 0, 127, xy))
                return false;
            p.points[i] = cell_point{int32_t(xy[0]), int32_t(xy[1])};
        }
        return true;
    }

    bool note_line(bool note)
    {
        long v[2];
        if (!exact(4) || !numbers(1, 2, 0, 127, v))
            return false;
        int& used = note ? notes_used_[layer_] : labels_used_[layer_];
        // The counts are per layer; notes and labels fill their tables in the order given.
        if (used >= (note ? map_note_count : map_label_count))
            return fail(note ? "more than 10 notes on one layer" : "more than 10 labels on one layer");
        // The text is one word, so text with spaces must be quoted.
        std::size_t max = note ? 255 : 39;
        if (words_[3].size() > max)
            return fail("text longer than " + std::to_string(max) + " characters");
        if (note) {
            layer().note_points[used] = cell_point{int32_t(v[0]), int32_t(v[1])};
            kelmor::copy_string(layer().note_texts[used], words_[3]);
        } else {
            layer().label_points[used] = cell_point{int32_t(v[0]), int32_t(v[1])};
            kelmor::copy_string(layer().label_texts[used], words_[3]);
        }
        ++used;
        return true;
    }

    // Options after the fixed words: "name value" pairs and single flags.
    template <typename F>
    bool options(std::size_t first, F&& take)
    {
        // `take` returns how many words it used: 1 for a flag, 2 for a name and its value, 0 for
        // an unknown word, -1 when it has set the fault. The loop skips past what was used.
        for (std::size_t i = first; i < words_.size(); ++i) {
            int used = take(words_[i], i + 1 < words_.size() ? &words_[i + 1] : nullptr);
            if (used < 0)
                return false;
            if (used == 0)
                return fail("unknown option \"" + words_[i] + "\"");
            i += static_cast<std::size_t>(used - 1);
        }
        return true;
    }

    int option_number(const std::string* value, long lo, long hi, long& out)
    {
        if (value == nullptr) {
            fault_ = "option without a value";
            return -1;
        }
        auto v = number(*value, lo, hi);
        if (!v)
            return -1;
        out = *v;
        // 2: the option's name and its value.
        return 2;
    }

    // The fixed words of a placement line: type and cell; fails when the
    // table of placements is full or, with the world's scripts at hand, when
    // no definition has the type.
    bool placement_head(const char* what, long type_count, bool (*defined)(int), int used, int capacity,
                        long (&v)[3])
    {
        // The type is range-checked against the table size before the definitions are asked. The
        // placement's line is recorded before its options are read, with the kind as the first
        // letter of `what` ('i', 'o' or 'c') and its index in the table.
        if (words_.size() < 4)
            return fail(std::string("\"") + what + "\" needs a type and a cell");
        if (!numbers(1, 1, 0, type_count - 1, v) || !numbers(2, 2, 0, 127, v + 1))
            return false;
        if (!scripts_.empty() && !defined(static_cast<int>(v[0])))
            return fail(std::string(what) + " type " + std::to_string(v[0]) +
                        " is defined by none of the scenario data scripts");
        if (used >= capacity)
            return fail("more than " + std::to_string(capacity) + " " + what + "s");
        lines_.placements.push_back({what[0], used, line_no_});
        return true;
    }

    int script_option(const std::string* value, char (&field)[16])
    {
        if (value == nullptr) {
            fault_ = "option without a value";
            return -1;
        }
        // Placement scripts may have up to 15 characters.
        return script_name(*value, 15, field) ? 2 : -1;
    }

    bool item_line()
    {
        long v[3];
        if (!placement_head("item", item_type_count, item_type_defined, items_, item_placement_count, v))
            return false;
        item_placement& p = zone_->items[items_];
        p.item_type = static_cast<int16_t>(v[0]);
        p.layer = static_cast<uint16_t>(layer_);
        // Positions are in 256ths of a cell. Items sit 64 in, so cell (3, 5) becomes (832, 1344);
        // objects sit on the cell's corner and creatures 128 in.
        p.x = static_cast<int32_t>(v[1] * 256 + 64);
        p.y = static_cast<int32_t>(v[2] * 256 + 64);
        bool ok = options(4, [&](const std::string& w, const std::string* value) -> int {
            long n = 0;
            int r = 0;
            // "hidden" is a flag with no value and sets bit value 2.
            if (w == "hidden") {
                p.flags = static_cast<uint8_t>(p.flags | 2);
                return 1;
            }
            // When the name matches but the value is bad, r is -1 and is returned as is. When no
            // name matches, r stays 0 and the option counts as unknown.
            if (w == "amount" && (r = option_number(value, 0, 32767, n)) > 0)
                p.amount = static_cast<int16_t>(n);
            else if (w == "enhancement" && (r = option_number(value, 0, 10, n)) > 0)
                p.enhancement = static_cast<uint8_t>(n);
            return r;
        });
        // The slot is counted even when an option fails; the run stops on that fault anyway.
        ++items_;
        return ok;
    }

    bool object_line()
    {
        long v[3];
        if (!placement_head("object", object_type_count, object_type_defined, objects_, object_placement_count, v))
            return false;
        object_placement& p = zone_->objects[objects_];
        p.object_type = static_cast<int16_t>(v[0]);
        p.layer = static_cast<uint16_t>(layer_);
        p.x = static_cast<int32_t>(v[1] * 256);
        p.y = static_cast<int32_t>(v[2] * 256);
        bool ok = options(4, [&](const std::string& w, const std::string* value) -> int {
            long n = 0;
            int r = 0;
            if (w == "script")
                return script_option(value, p.script_name);
            // "word0" to "word4" take a signed 32-bit value, from -2147483647 to 2147483647.
            if (w.size() == 5 && w.compare(0, 4, "word") == 0 && w[4] >= '0' && w[4] <= '4' &&
                     (r = option_number(value, -2147483647L, 2147483647L, n)) > 0)
                p.words[w[4] - '0'] = static_cast<int32_t>(n);
            return r;
        });
        ++objects_;
        return ok;
    }

    bool creature_line()
    {
        long v[3];
        if (!placement_head("creature", creature_type_count, creature_type_defined, creatures_,
                            creature_placement_count, v))
            return false;
        creature_placement& p = zone_->creatures[creatures_];
        p.creature_type = static_cast<int16_t>(v[0]);
        p.layer = static_cast<uint16_t>(layer_);
        p.x = static_cast<int32_t>(v[1] * 256 + 128);
        p.y = static_cast<int32_t>(v[2] * 256 + 128);
        bool ok = options(4, [&](const std::string& w, const std::string* value) -> int {
            long n = 0;
            int r = 0;
            if (w == "script")
                return script_option(value, p.script_name);
            // "roaming_roll" fills word_66; each value is range-checked before it is stored.
            if (w == "hidden_group" && (r = option_number(value, 0, 32767, n)) > 0)
                p.hidden_group = static_cast<int16_t>(n);
            else if (w == "roaming_group" && (r = option_number(value, 0, 99, n)) > 0)
                p.roaming_group = static_cast<uint16_t>(n);
            else if (w == "roaming_roll" && (r = option_number(value, 0, 65535, n)) > 0)
                p.word_66 = static_cast<uint16_t>(n);
            else if (w == "respawn_exempt" && (r = option_number(value, 0, 65535, n)) > 0)
                p.respawn_exempt = static_cast<uint16_t>(n);
            return r;
        });
        ++creatures_;
        return ok;
    }

    std::string source_;
    scenario_build& build_;
    // A scripts folder also turns on the definition loading and the type checks.
    std::string scripts_;  // folder every named script must lie in; empty: not checked
    zone_data* zone_ = nullptr;
    int zone_index_ = 0;
    int layer_ = 0;
    int line_no_ = 0;
    std::string fault_;
    std::vector<std::string> words_;
    std::map<unsigned char, legend_entry> legend_;
    // -1 when no map is open; otherwise the number of rows read since the map line.
    int map_rows_ = -1;
    int map_x_ = 0, map_y_ = 0;
    int areas_used_[2] = {0, 0};
    bool bounds_given_[2] = {false, false};
    map_extent map_extent_[2];
    int notes_used_[2] = {0, 0};
    int labels_used_[2] = {0, 0};
    int items_ = 0, objects_ = 0, creatures_ = 0;
    // The lines handed to `check_zone`, so each of its faults can name a line.
    zone_lines lines_;
};

} // namespace

bool parse_zone_text(std::string_view text, const std::string& source, scenario_build& build, std::string& error,
                     const std::string& scripts_folder)
{
    // Each text gets a fresh parser, so the legend, layer and counters do not carry from one
    // zone's text to the next; only the build is shared.
    zone_parser parser(source, build, scripts_folder);
    return parser.run(text, error);
}

std::vector<uint8_t> scenario_file_image(scenario_build& build)
{
    // The map is ordered, so the last key is the highest zone. Zones {0, 3} give 4 blocks, with 1
    // and 2 as default blocks; an empty build still gives one.
    int in_use = build.zones.empty() ? 1 : build.zones.rbegin()->first + 1;
    build.header->zones_in_use = static_cast<uint16_t>(in_use);
    std::vector<uint8_t> image(sizeof(scenario_header) + static_cast<std::size_t>(in_use) * sizeof(zone_data));
    // The header and the zone blocks are copied as raw bytes, so the file's layout is the structs'
    // memory layout.
    std::memcpy(image.data(), build.header.get(), sizeof(scenario_header));
    auto blank = std::make_unique<zone_data>();
    construct_zone_data(*blank);
    for (int z = 0; z < in_use; ++z) {
        auto it = build.zones.find(z);
        const zone_data* block = it != build.zones.end() ? it->second.get() : blank.get();
        std::memcpy(image.data() + sizeof(scenario_header) + static_cast<std::size_t>(z) * sizeof(zone_data), block,
                    sizeof(zone_data));
    }
    return image;
}
