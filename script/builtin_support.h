// What the built-in functions and procedures share: their error lines, the
// resolving of `me` and creature groups, and the texts of string arguments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "script/builtins.h"
#include "script/script_object.h"
#include "world/characters.h"

// Logs "<file><message>" with the line and "." and marks the script failed.
void builtin_error(script_object& script, const char* message, int line);

// A built-in whose world-model side is not built yet: logs
// "<file> Error: <name> is not built yet in line <n>." and marks the script
// failed. Nothing else happens.
void builtin_not_built(script_object& script, const char* name, int line);

// A character argument with `me` resolved to the running script's owner
// (creature scripts only); -1 when it is not a slot 0..229.
int resolve_char(const script_object& script, int16_t value);

// The running script's own character, or nullptr outside creature scripts.
char_record* script_owner_char(const script_object& script);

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

template <typename Body, std::size_t N, std::size_t M>
constexpr std::array<Body, N> make_body_table(const body_row<Body> (&listed)[M])
{
    std::array<Body, N> table{};
    for (const auto& r : listed)
        table[static_cast<std::size_t>(r.row)] = r.body;
    return table;
}
