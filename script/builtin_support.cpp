/*
 * Turns raw script arguments into checked world references and texts, and reports faults through
 * log_script_error. builtin_error is the only helper here that also sets script.failed;
 * flag_value_kept and bubble_text_that_fits log and let the run go on, the bubble one only once
 * per script place through first_report_of. Characters and objects are reached by owner or slot
 * index only after a range check, which yields -1, nullptr or false on failure. Object memory
 * cells are 16-bit words copied in and out of the object's script_values bytes.
 */
#include "script/builtin_support.h"

#include <cstdio>
#include <cstring>

#include "world/blockers.h"
#include "world/byte_layout.h"
#include "world/data_faults.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/sfx_records.h"
#include "world/world_state.h"

void builtin_error(script_object& script, const char* message, int line)
{
    log_script_error(script, message, line);
    // Setting failed after logging is what makes this error end the run. The flag and bubble
    // helpers below log without it.
    script.failed = 1;
}

int flag_value_kept(const script_object& script, int value, int line)
{
    // The value is compared with what sdf_value_in_range keeps. Only a difference is logged, and
    // the kept value is returned either way.
    const int kept = sdf_value_in_range(value);
    if (kept != value) {
        char message[96];
        std::snprintf(message, sizeof message, " Error: Flag value %d outside 0..%d (kept as %d) in line ", value,
                      sdf_value_most, kept);
        log_script_error(script, message, line);
    }
    return kept;
}

const char* bubble_text_that_fits(const script_object& script, const char* text, int line)
{
    // Strictly less than sfx_bubble_text_size leaves room for the terminating zero, so a text
    // exactly that long is turned down.
    if (std::strlen(text) < sfx_bubble_text_size)
        return text;
    char cause[64];
    // The key is the script name plus the line, so first_report_of lets each place in each script
    // warn once. Repeats stay silent but still return nullptr.
    std::snprintf(cause, sizeof cause, "bubble %s %d", script.name, line);
    if (first_report_of(cause)) {
        char message[96];
        std::snprintf(message, sizeof message, " Error: Text bubble longer than %d characters in line ",
                      sfx_bubble_text_size - 1);
        log_script_error(script, message, line, log_kind_warning);
    }
    return nullptr;
}

int resolve_char(const script_object& script, int16_t value)
{
    int ch = value;
    // builtin_me is replaced only in creature scripts; in any other script it is range-checked as
    // the number it is.
    if (ch == builtin_me && script.kind == script_kind_creature)
        ch = script.owner;
    return kelmor::in_range(ch, 0, char_count - 1) ? ch : -1;
}

char_record* script_owner_char(const script_object& script)
{
    return script.kind == script_kind_creature ? char_at(script.owner) : nullptr;
}

const char* proc_string_or_null(const script_object& script, const procedure_args& args, int i)
{
    if (!kelmor::in_range(i, 0, procedure_arg_count - 1))
        return nullptr;
    const uint16_t slot = args.values[i];
    // Each kind is checked against its own table size. Any other argument kind, or a slot past the
    // table, gives nullptr.
    if (args.kinds[i] == proc_arg_literal && slot < script_literal_count)
        return script.string_literals[slot];
    if (args.kinds[i] == proc_arg_string_var && slot < script_str_var_count)
        return script.str_var_values[slot];
    return nullptr;
}

const char* proc_string_arg(const script_object& script, const procedure_args& args, int i)
{
    const char* text = proc_string_or_null(script, args, i);
    return text != nullptr ? text : "";
}

zone_object* script_owner_object(const script_object& script)
{
    return script.kind == script_kind_object ? zone_object_at(script.owner) : nullptr;
}

world_point char_centre(const char_record& c)
{
    const world_rect& r = c.pos.world_area;
    return world_point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool char_start_point(const char_record& c, world_point& out)
{
    // On a false return out is left untouched, so callers must not read it then.
    const int32_t x = c.placement_words[0], y = c.placement_words[1];
    if (!kelmor::in_range(x, 0, map_world_size - 1) || !kelmor::in_range(y, 0, map_world_size - 1))
        return false;
    out = world_point{x, y};
    return true;
}

bool script_owner_point(const script_object& script, world_point& out)
{
    // A creature owner wins over an object owner. The object centre uses the same integer halving
    // as char_centre: left 100 and right 355 give 227.
    if (const char_record* c = script_owner_char(script)) {
        out = char_centre(*c);
        return true;
    }
    if (const zone_object* o = script_owner_object(script)) {
        const world_rect& r = o->pos.world_area;
        out = world_point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return true;
    }
    return false;
}

int cell_distance(world_point a, world_point b)
{
    // The division truncates, so 767 world units count as 2 cells.
    return fast_dist(a.x, a.y, b.x, b.y) / 256;
}

bool chars_named_by(const script_object& script, int16_t who, bool skip_empty, named_chars& out)
{
    out.count = 0;
    // Any value at or above builtin_group_base is read as a group. A group past the last one
    // returns false with count left at 0.
    if (who >= builtin_group_base) {
        const int group = who - builtin_group_base;
        if (group >= creature_group_count)
            return false;
        for (int k = 0; k < creature_group_size; ++k) {
            const int ch = world.char_groups[group][k];
            // Without skip_empty the list stops at the first entry outside the character range;
            // with it, such entries are passed over and later ones are still taken.
            if (kelmor::in_range(ch, 0, char_count - 1))
                out.slots[out.count++] = ch;
            else if (!skip_empty)
                break;
        }
        return true;
    }
    const int ch = resolve_char(script, who);
    if (ch < 0)
        return false;
    out.slots[out.count++] = ch;
    return true;
}

namespace {
constexpr std::size_t object_memory_bytes = sizeof(zone_object::script_values);
// Half the byte size of script_values, rounded down, is the number of whole 16-bit cells.
constexpr int object_memory_cells = static_cast<int>(object_memory_bytes / 2);
}

int16_t object_memory_cell(const zone_object& o, int cell)
{
    int16_t value = 0;
    // memcpy reads the word at byte offset cell * 2 whatever the element type or alignment of
    // script_values. Cell 3, for example, is bytes 6 and 7.
    if (kelmor::in_range(cell, 0, object_memory_cells - 1))
        std::memcpy(&value, reinterpret_cast<const unsigned char*>(o.script_values) + cell * sizeof(int16_t),
                    sizeof value);
    return value;
}

void set_object_memory_cell(zone_object& o, int cell, int16_t value)
{
    // An out-of-range cell is ignored without any report; the caller does its own check.
    if (kelmor::in_range(cell, 0, object_memory_cells - 1))
        std::memcpy(reinterpret_cast<unsigned char*>(o.script_values) + cell * sizeof(int16_t), &value,
                    sizeof value);
}
