/*
 * Manages the heap contents of a script record, its error reports and its saved-game image.
 * init_script zeroes a record. free_script_contents releases the literals, the tokens, the
 * prepared program and the string-variable texts, and keeps the numeric and location variables.
 * The error helpers build one line from pieces, log it, keep it in last_script_error and echo it
 * to the terminal. write_script_image and read_script_image store the record field by field, with
 * zeros in the pointer slots. Reading checks everything in a scratch record first, and the caller
 * must tokenize the script file again.
 */
#include "script/script_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "script/script_program.h"
#include "world/byte_layout.h"
#include "world/data_faults.h"
#include "world/message_log.h"

script_object blank_script;
char last_script_error[last_script_error_size];

void init_script(script_object& script)
{
    // Every byte is zeroed, padding too; the pointers are then nulled by name so the record does
    // not rely on all-zero bits meaning null.
    std::memset(static_cast<void*>(&script), 0, sizeof(script));
    // The memset left kind at 0, which is the scenario-data kind, so "none" must be set
    // explicitly.
    script.kind = script_kind_none;
    script.tokens = nullptr;
    script.program = nullptr;
    for (auto& p : script.str_var_values)
        p = nullptr;
    for (auto& p : script.string_literals)
        p = nullptr;
}

void free_script_contents(script_object& script)
{
    // Most scripts hold few literals: a block of free slots is passed over
    // after one look at all of it.
    constexpr int block = 76;
    // The assert keeps the inner loops inside the array: 1900 literals give 25 blocks of 76, and a
    // script using only slots 0..2 frees block 0 and merely ORs through the other 24.
    static_assert(script_literal_count % block == 0);
    char** literals = script.string_literals;
    for (int i = 0; i < script_literal_count; i += block) {
        // The OR of a block's pointers is zero only when every pointer in it is null.
        uintptr_t any = 0;
        for (int k = i; k < i + block; ++k)
            any |= reinterpret_cast<uintptr_t>(literals[k]);
        if (any == 0)
            continue;
        for (int k = i; k < i + block; ++k) {
            delete[] literals[k];
            literals[k] = nullptr;
        }
    }
    // The prepared program indexes this token array, so it is dropped together with it.
    free_script_program(script);
    delete[] script.tokens;
    script.tokens = nullptr;
    // With the count at 0, token_is answers false for every index afterwards.
    script.token_count = 0;
    for (int i = 0; i < script_str_var_count; ++i) {
        if (script.str_var_values[i] == nullptr)
            continue;
        delete[] script.str_var_values[i];
        script.str_var_values[i] = nullptr;
        // Only slots that hold a text have their name emptied; a named slot whose value is null
        // keeps its name.
        std::memset(script.str_var_names[i], 0, script_var_name_size);
    }
    // Clearing failed lets a re-read script run again.
    script.failed = 0;
}

char* copy_text_to_heap(const char* text, std::size_t length)
{
    // The nothrow form returns null instead of throwing, and callers test for null.
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void report_script_error(const char* s1, const char* s2, const char* s3, const char* s4, int number, const char* s5,
                         int16_t kind)
{
    add_formatted_to_log_kind(s1, s2, s3, s4, number, s5, kind);
    // The whole line, uncut, for the world's author; one line whatever the
    // pieces hold.
    std::string line;
    // Null pieces are skipped, and a negative number is left out, which is how log_script_error
    // omits the line.
    for (const char* piece : {s1, s2, s3, s4}) {
        if (piece != nullptr)
            line += piece;
    }
    if (number >= 0)
        line += std::to_string(number);
    if (s5 != nullptr)
        line += s5;
    kelmor::copy_string(last_script_error, line);
    say_on_terminal(line);
}

void log_script_error(const script_object& script, const char* message, int line, int16_t kind)
{
    // The file name and the message are kept apart by one blank.
    const char* gap = message != nullptr && message[0] != ' ' ? " " : "";
    report_script_error(script.name, gap, message, "", line < 0 ? -1 : line, line < 0 ? "" : ".", kind);
}

void log_script_sentence(const script_object& script, const char* sentence, int line, int16_t kind)
{
    std::string_view text = sentence != nullptr ? sentence : "";
    // When the sentence is all blanks, find_first_not_of returns npos; min clips it to the size so
    // the view becomes empty instead of overrunning.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const std::string whole(text);
    report_script_error(script.name, " ", whole.c_str(), " In line ", line, ".", kind);
}

int missing_semicolon_line(const script_object& script, int32_t index)
{
    if (script.tokens == nullptr || script.token_count < 1)
        return 0;
    // The statement that lacks its ";" ends at the token before the one
    // found in its place.
    int32_t i = index - 1;
    if (i >= script.token_count)
        i = script.token_count - 1;
    if (i < 0)
        i = 0;
    return script.tokens[i].line;
}

// ---------------------------------------------------------------------------
// Saved-game image

namespace {

// Offset of the string-variable pointers; everything before it is data.
constexpr std::size_t image_str_values_at = 1156;
// Pointer slots are four bytes whatever the native pointer size, so the layout stays fixed: 36
// header bytes + 400 + 40 + 200 + 80 + 400 reach 1156, then 80 + 7600 reach 8836.
constexpr std::size_t pointer_slot_size = 4;

bool valid_kind(uint16_t kind)
{
    return kind <= script_kind_text_library || kind == script_kind_none;
}

template <std::size_t N, std::size_t M>
bool all_end_inside(const char (&names)[N][M])
{
    for (const auto& n : names)
        if (!kelmor::has_nul(n))
            return false;
    return true;
}

} // namespace

void write_script_image(const script_object& script, uint8_t (&image)[script_image_size])
{
    kelmor::byte_writer w;
    w.chars(script.name);
    w.u16(script.kind);
    w.zeros(2);                  // padding
    w.zeros(pointer_slot_size);  // tokens
    // The capacity is saved but token_count is not, because the tokens are rebuilt after loading.
    w.i32(script.token_capacity);
    w.u8(script.failed);
    w.zeros(1);                  // padding
    w.i16(script.owner);
    for (const auto& n : script.num_var_names)
        w.chars(n);
    for (int16_t v : script.num_var_values)
        w.i16(v);
    for (const auto& n : script.loc_var_names)
        w.chars(n);
    for (const auto& loc : script.loc_var_values) {
        w.i32(loc.x);
        w.i32(loc.y);
    }
    for (const auto& n : script.str_var_names)
        w.chars(n);
    w.zeros(pointer_slot_size * script_str_var_count);
    w.zeros(pointer_slot_size * script_literal_count);
    std::memcpy(image, w.bytes().data(), script_image_size);
}

bool read_script_image(const uint8_t* image, std::size_t size, script_object& script)
{
    if (image == nullptr || size != script_image_size)
        return false;

    // Checked into scratch first so a damaged image changes nothing.
    script_object scratch;
    init_script(scratch);
    kelmor::byte_reader r(std::span<const uint8_t>(image, size));
    r.raw(scratch.name, sizeof(scratch.name));
    scratch.kind = r.u16();
    r.skip(2 + pointer_slot_size);
    scratch.token_capacity = r.i32();
    scratch.failed = r.u8();
    r.skip(1);
    scratch.owner = r.i16();
    for (auto& n : scratch.num_var_names)
        r.raw(n, sizeof(n));
    for (auto& v : scratch.num_var_values)
        v = r.i16();
    for (auto& n : scratch.loc_var_names)
        r.raw(n, sizeof(n));
    for (auto& loc : scratch.loc_var_values) {
        loc.x = r.i32();
        loc.y = r.i32();
    }
    for (auto& n : scratch.str_var_names)
        r.raw(n, sizeof(n));
    // The position check confirms that the data part has exactly the expected layout before the
    // pointer slots are skipped.
    if (r.position() != image_str_values_at)
        return false;
    r.skip(pointer_slot_size * (script_str_var_count + script_literal_count));
    // The reader must have stayed in range and used every byte of the image.
    if (!r.ok() || r.remaining() != 0)
        return false;

    if (!valid_kind(scratch.kind) || !kelmor::has_nul(scratch.name) || !all_end_inside(scratch.num_var_names) ||
        !all_end_inside(scratch.loc_var_names) || !all_end_inside(scratch.str_var_names))
        return false;

    // These fields are cleared explicitly so the caller sees no tokens and must tokenize the file
    // again.
    scratch.tokens = nullptr;
    scratch.token_count = 0;
    scratch.program = nullptr;
    // The whole record is overwritten without freeing its old blocks.
    std::memcpy(static_cast<void*>(&script), &scratch, sizeof(script));
    return true;
}
