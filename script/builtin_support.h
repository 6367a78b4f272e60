// What the built-in functions and procedures share: their error lines, the
// resolving of `me` and creature groups, and the texts of string arguments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "script/builtins.h"
#include "script/script_object.h"
#include "world/characters.h"
#include "world/rect.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

// Logs "<file><message>" with the line and "." and marks the script failed.
void builtin_error(script_object& script, const char* message, int line);

// A value to store in a stuff-done flag, kept within 0..255 (as inc_flag
// keeps a sum); a value outside is reported with the file and line, and the
// script goes on.
int flag_value_kept(const script_object& script, int value, int line);

// The text of a character's text bubble, or nullptr when it is longer than
// a bubble holds (39 characters): that is said once for each place in a
// script, with the file and line, and no bubble shows.
const char* bubble_text_that_fits(const script_object& script, const char* text, int line);

// A character argument with `me` resolved to the running script's owner
// (creature scripts only); -1 when it is not a slot 0..229.
int resolve_char(const script_object& script, int16_t value);

// The running script's own character, or nullptr outside creature scripts.
char_record* script_owner_char(const script_object& script);

// The running script's own zone object, or nullptr outside object scripts.
zone_object* script_owner_object(const script_object& script);

// The ten memory cells of an object: its twenty bytes of script values
// read as 16-bit words. Cells outside 0..9 read 0 and are never written.
int16_t object_memory_cell(const zone_object& o, int cell);
void set_object_memory_cell(zone_object& o, int cell, int16_t value);

// The world point at the centre of the running script's owner (character
// or object); false for zone and dialogue scripts or an owner not in use.
bool script_owner_point(const script_object& script, world_point& out);

// The centre of a character's rectangle.
world_point char_centre(const char_record& c);

// Distance in whole cells between two world points (fast_dist / 256).
int cell_distance(world_point a, world_point b);

// Where the character's zone placement brought it into play (its placement
// words, world units). False when it has no start (made from its type
// alone) or the words lie off the map (a damaged save).
bool char_start_point(const char_record& c, world_point& out);

// The characters a character-or-group argument names: `me` or a slot
// 0..229 gives one; 1000 + g gives group g's entries 0..9 up to the first
// empty one. The list is taken before any of them is acted on, so a member
// dying on the way changes nothing for the later ones. False when the
// argument names neither.
struct named_chars {
    int slots[creature_group_size];
    int count = 0;
};
bool chars_named_by(const script_object& script, int16_t who, bool skip_empty, named_chars& out);

// The text of string argument i of a procedure call ("" when unset).
const char* proc_string_arg(const script_object& script, const procedure_args& args, int i);

// The same, but nullptr when the literal or variable has no text.
const char* proc_string_or_null(const script_object& script, const procedure_args& args, int i);

// The number of argument i as a signed 16-bit value.
inline int16_t proc_number_arg(const procedure_args& args, int i)
{
    return static_cast<int16_t>(args.values[i]);
}

// A body table filled from listed rows, so each table reads like the list
// of its built rows: unlisted rows stay null (not built).
template <typename Body>
struct body_row {
    int row;
    Body body;
};

// Rows listed in another file, added to a table when it is made.
template <typename Body>
struct body_rows {
    const body_row<Body>* rows;
    std::size_t count;
};

template <typename Body, std::size_t N>
void add_body_rows(std::array<Body, N>& table, body_rows<Body> listed)
{
    for (std::size_t i = 0; i < listed.count; ++i)
        table[static_cast<std::size_t>(listed.rows[i].row)] = listed.rows[i].body;
}

template <typename Body, std::size_t N, std::size_t M>
constexpr std::array<Body, N> make_body_table(const body_row<Body> (&listed)[M])
{
    std::array<Body, N> table{};
    for (const auto& r : listed)
        table[static_cast<std::size_t>(r.row)] = r.body;
    return table;
}

// Rows of the movement and sight functions (builtin_movement.cpp).
extern const body_rows<unary_body> movement_unary_rows;
extern const body_rows<binary_body> movement_binary_rows;
extern const body_rows<trinary_body> movement_trinary_rows;
// Procedure rows of the other families (builtin_*_procedures.cpp).
extern const body_rows<procedure_body> world_procedure_rows;
extern const body_rows<character_step_body> character_step_rows;
