/*
 * Loads numbered text strings from library script files on demand and hands out copies. Each
 * library's strings live in a heap array of text_library_string_count pointers kept in
 * text_libraries. load_text_library tokenizes the library file into a temporary script_object.
 * parse_text_library copies each `N = "text";` entry into the array, and the temporary script is
 * then freed. On failure the array is freed and the library is marked failed, so later requests
 * return at once until free_all_text_libraries clears both.
 */
#include "script/text_library.h"

#include <cstring>
#include <new>

#include "script/keywords.h"
#include "script/tokenizer.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/message_log.h"

char** text_libraries[text_library_count];

namespace {

// Set when a library's file could not be read or parsed; cleared with the
// libraries, so a broken file is reported once rather than on every request.
uint8_t text_library_failed[text_library_count];

// The position in this table is the library number; library 0 has no file, so loading it marks it
// failed.
constexpr const char* library_files[] = {
    nullptr,           "textskills.txt", "textfullskills.txt", "textcheevos.txt",
    "textdialogs.txt", "textstatus.txt", "textdocs.txt",       "textspecitems.txt",
    "textcodex.txt",   "texthints.txt",  "textplot.txt",       "textquests.txt",
};
constexpr int library_file_count = sizeof(library_files) / sizeof(library_files[0]);

bool parse_error(script_object& script, const char* message, int32_t index)
{
    int32_t i = index < script.token_count ? index : script.token_count - 1;
    log_script_error(script, message, i >= 0 ? script.tokens[i].line : 0);
    script.failed = 1;
    return false;
}

} // namespace

const char* text_library_file_name(int library)
{
    if (library < 0 || library >= library_file_count)
        return nullptr;
    return library_files[library];
}

void free_text_library(char** block)
{
    if (block == nullptr)
        return;
    // Every entry is deleted, including null ones, on which delete[] does nothing.
    for (int i = 0; i < text_library_string_count; ++i)
        delete[] block[i];
    delete[] block;
}

void free_all_text_libraries()
{
    for (int i = 0; i < text_library_count; ++i) {
        free_text_library(text_libraries[i]);
        text_libraries[i] = nullptr;
        // Clearing the flag lets a library that failed be tried again later.
        text_library_failed[i] = 0;
    }
}

bool parse_text_library(script_object& script)
{
    // The string array must already be stored under the owner, since entries are written there;
    // these cases return without logging.
    if (script.failed != 0 || script.owner < 0 || script.owner >= text_library_count ||
        text_libraries[script.owner] == nullptr)
        return false;
    if (script.kind != script_kind_text_library || script.tokens == nullptr || script.token_count < 1) {
        log_script_error(script, " Error: Tried to process invalid text library script.", -1, log_kind_warning);
        script.failed = 1;
        return false;
    }
    if (!token_is_value(script, 0, token_block_definer, bd_begintextlibrary) ||
        !token_is(script, 1, token_semicolon)) {
        log_script_error(script, " Error: Text library script bad header.", -1, log_kind_warning);
        script.failed = 1;
        return false;
    }
    char** block = text_libraries[script.owner];
    // Each number token starts an entry of four tokens; tokens between entries are passed over.
    for (int32_t i = 0; i < script.token_count; ++i) {
        if (script.tokens[i].type != token_number)
            continue;
        // For example, with 5 tokens, a number at index 2 gives 2+3 = 5, which is not below 5, so
        // the entry is cut short and reported as EOF.
        if (i + 3 >= script.token_count)
            return parse_error(script, "Text library error: Unexpected EOF in line ", i);
        // The value is read as int16_t, so values of 32768 and above turn negative and fail the
        // range check.
        auto n = static_cast<int16_t>(script.tokens[i].value);
        if (n < 0 || n >= text_library_string_count)
            return parse_error(script, "Text library error: String # out of range in line ", i);
        if (!token_is(script, i + 1, token_assign))
            return parse_error(script, "Text library error: Missing '=' in line ", i + 1);
        if (!token_is(script, i + 2, token_string_literal))
            return parse_error(script, "Text library error: Missing string in line ", i + 2);
        if (!token_is(script, i + 3, token_semicolon))
            return parse_error(script, "Text library error: Missing semicolon in line ", i + 2);
        // The array starts all null, so a second entry with the same number is refused.
        if (block[n] != nullptr)
            return parse_error(script, "Text library error: Duplicate string in line ", i);
        uint16_t slot = script.tokens[i + 2].value;
        const char* text = slot < script_literal_count ? script.string_literals[slot] : nullptr;
        // An empty literal leaves the entry null, and get_text_string then returns empty text for
        // it.
        if (text != nullptr && text[0] != 0) {
            block[n] = copy_text_to_heap(text, std::strlen(text));
            if (block[n] == nullptr)
                return parse_error(script, "Text library error: Missing string in line ", i + 2);
        }
        // This skips "=", the literal and ";", so the loop's increment lands just past the ";".
        i += 3;
    }
    return true;
}

bool load_text_library(int library)
{
    if (library < 0 || library >= text_library_count) {
        add_string_to_log("Error: Tried to load text library out of range.", log_kind_warning);
        return false;
    }
    if (text_libraries[library] != nullptr)
        return true;
    if (text_library_failed[library] != 0)
        return false;
    const char* file = text_library_file_name(library);
    if (file == nullptr) {
        text_library_failed[library] = 1;
        return false;
    }
    // The () zero-initialises the array, so every entry starts null, which the duplicate check
    // relies on.
    char** block = new (std::nothrow) char*[text_library_string_count]();
    auto* script = new (std::nothrow) script_object;
    if (block == nullptr || script == nullptr) {
        delete[] block;
        delete script;
        text_library_failed[library] = 1;
        return false;
    }
    init_script(*script);
    // The array is stored before parsing because parse_text_library finds it through the script's
    // owner.
    text_libraries[library] = block;
    script->owner = static_cast<int16_t>(library);
    bool ok = tokenize_script(*script, file, script_kind_text_library) && parse_text_library(*script);
    // The strings have been copied into the array, so the temporary script is freed whether
    // parsing worked or not.
    free_script_contents(*script);
    delete script;
    if (!ok) {
        free_text_library(block);
        text_libraries[library] = nullptr;
        text_library_failed[library] = 1;
    }
    return ok;
}

void read_present_text_libraries()
{
    // Testing for the file first skips absent libraries without marking them failed.
    for (int library = 1; library < library_file_count; ++library)
        if (text_libraries[library] == nullptr && text_library_failed[library] == 0 &&
            find_file_in_folder(scripts_folder(), library_files[library]))
            load_text_library(library);
}

void get_text_string(int number, int library, char* out)
{
    // The output is emptied first, so every early return leaves an empty text.
    out[0] = 0;
    if (number < 0 || number >= text_library_string_count) {
        add_string_to_log("Error: Text string out of range.", 0);
        return;
    }
    if (!load_text_library(library))
        return;
    const char* text = text_libraries[library][number];
    if (text == nullptr)
        return;
    std::size_t n = std::strlen(text);
    // For example, string 45 of library 3 at 512 characters or more logs 3045, and only its first
    // 255 characters are copied.
    if (n >= static_cast<std::size_t>(text_string_buffer_size)) {
        add_formatted_to_log("Error: String too long ", "", "", "", library * 1000 + number, "");
        std::memcpy(out, text, 255);
        out[255] = 0;
        return;
    }
    // The loop runs to n inclusive so the terminator is copied; each underscore becomes a double
    // quote, so "say _hi_" reads say "hi".
    for (std::size_t i = 0; i <= n; ++i)
        out[i] = text[i] == '_' ? '"' : text[i];
}
