/*
 * Turns the text of a script file into the token array of its script_object in one pass.
 * tokenize_script loads the text, sizes the array from preprocess_and_count, indexes the variable
 * names the record already holds and runs tokenizer::scan, which hands each token to scan_word,
 * scan_number, scan_operator or scan_string. A variable-type keyword opens a declaration that a
 * semicolon closes. Inside it, unknown words become new variables, and the numbers, named
 * constants and strings after a name set that variable's initial value. An error is logged with
 * its line and leaves the record without tokens and marked failed.
 */
#include "script/tokenizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "script/keywords.h"
#include "script/script_program.h"
#include "script/script_files.h"
#include "world/message_log.h"
#include "world/byte_layout.h"

namespace {

// All byte tests are plain ASCII ranges: bytes of 128 and up are never
// letters, digits or blanks, whatever the locale.
bool is_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Letters, digits and "_", by byte.
struct word_chars {
    bool of[256];
    // Being constexpr, the table is filled at compile time, so is_word_char is a single array
    // read; it holds the bytes that may continue a word once scan has started one with a letter or
    // "_".
    constexpr word_chars() : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
};
constexpr word_chars word_char_table;

bool is_word_char(unsigned char c)
{
    return word_char_table.of[c];
}

// Value of tokenizer::declaring while no variable-type keyword is open; rows of the variable-type
// table are 0 or more, so it never matches one.
constexpr int16_t no_declaration = -1;

// The script's variables by name, with find_variable's answers: numeric,
// then location, then string names, the first slot of a name winning.
class variable_index {
public:
    // Empties all 128 slots, then adds numeric, location and string names in that order; since add
    // keeps the first entry for a name, a name found in two kinds answers as the earlier kind, the
    // same order find_variable follows.
    explicit variable_index(const script_object& script)
    {
        for (auto& e : entries_)
            e.name = nullptr;
        for (int i = 0; i < script_num_var_count; ++i)
            add_named(script.num_var_names[i], token_num_var, i);
        for (int i = 0; i < script_loc_var_count; ++i)
            add_named(script.loc_var_names[i], token_loc_var, i);
        for (int i = 0; i < script_str_var_count; ++i)
            add_named(script.str_var_names[i], token_str_var, i);
    }

    // `hash` is the word's word_hash.
    bool find(const char* word, int length, uint32_t hash, uint8_t* type, int16_t* slot) const
    {
        // Names that add_named would never store, empty or as long as the field, are turned away
        // before any probe.
        if (length < 1 || length >= script_var_name_size)
            return false;
        // lookup stops at the matching entry or at the first empty slot of the probe; an empty
        // slot means the name is absent.
        const entry* e = lookup(word, length, hash);
        if (e->name == nullptr)
            return false;
        *type = e->type;
        *slot = e->slot;
        return true;
    }

    // A name stored in the record (it ends in a NUL inside its field).
    void add(const char* name, int length, uint8_t type, int16_t slot)
    {
        // A duplicate name keeps its first slot; the later one is not indexed.
        entry* e = lookup(name, length, word_hash(name, length));
        if (e->name != nullptr)
            return;
        *e = entry{name, length, type, slot};
    }

private:
    // name points at the name field in the script record and is not copied; length counts the
    // bytes without the NUL; type is the numeric, location or string variable token type.
    struct entry {
        const char* name;  // null: empty
        int length;
        uint8_t type;
        int16_t slot;
    };
    // Indexes are masked with slot_count - 1, so the count must stay a power of two; while the
    // variables are fewer than the slots, every probe meets an empty slot, which is what ends the
    // loop in lookup.
    static constexpr uint32_t slot_count = 128;  // above the 50 variables

    // strnlen stops at the field's size, so a field without a NUL is measured as full and skipped,
    // as is an empty one.
    void add_named(const char* name, uint8_t type, int slot)
    {
        const auto length = static_cast<int>(strnlen(name, script_var_name_size));
        if (length > 0 && length < script_var_name_size)
            add(name, length, type, static_cast<int16_t>(slot));
    }

    // The const overload reuses the probing code below, which writes nothing.
    const entry* lookup(const char* word, int length, uint32_t hash) const
    {
        return const_cast<variable_index*>(this)->lookup(word, length, hash);
    }

    entry* lookup(const char* word, int length, uint32_t hash)
    {
        // Linear probing from the hash's low seven bits: a hash of 300 starts at 300 & 127 = 44,
        // then tries 45, 46 and so on, wrapping from 127 to 0.
        for (uint32_t at = hash & (slot_count - 1);; at = (at + 1) & (slot_count - 1)) {
            entry& e = entries_[at];
            if (e.name == nullptr ||
                (e.length == length && std::memcmp(e.name, word, static_cast<std::size_t>(length)) == 0))
                return &e;
        }
    }

    entry entries_[slot_count];
};

// State of one pass over the text. declaring, declared_type and declared_slot carry a declaration
// across tokens: the keyword sets declaring, a declared name sets the other two, a comma clears
// only the name and a semicolon clears all three.
struct tokenizer {
    script_object& script;
    const char* text;
    int32_t length;
    variable_index variables;            // the script's variable names, by hash
    // pos is the index of the next unread byte; line is the 1-based line that errors and new
    // tokens carry.
    int32_t pos = 0;
    int line = 1;
    int16_t declaring = no_declaration;  // variable-type row of the open declaration
    uint8_t declared_type = 0;           // current declared variable: token type and slot
    int16_t declared_slot = -1;
    int first_free_literal = 0;          // no free literal slot lies before it

    // Reads as 0 at or past the end, so look-aheads such as at(pos + 1) need no bound check and
    // meet the same stop as a NUL in the text.
    unsigned char at(int32_t i) const { return i < length ? static_cast<unsigned char>(text[i]) : 0; }

    // Logs at the current line and returns false, so a scanner can end with return fail(...).
    bool fail(const char* message)
    {
        log_script_error(script, message, line);
        return false;
    }

    void end_declared_variable()
    {
        declared_type = 0;
        declared_slot = -1;
    }

    bool push(uint8_t type, uint16_t value, int token_line)
    {
        // The capacity comes from preprocess_and_count; running past it is logged without a line
        // and stops the pass.
        if (script.token_count >= script.token_capacity) {
            log_script_error(script, " internal error: Token stack overflow in ", -1);
            return false;
        }
        script_token& t = script.tokens[script.token_count++];
        t.type = type;
        t.spare = 0;
        // The line is kept in 16 bits, so a line past 65535 wraps in the token.
        t.line = static_cast<uint16_t>(token_line);
        t.value = value;
        return true;
    }

    bool scan();
    bool scan_word();
    bool declare_variable(const char* word, int n);
    bool scan_number();
    void warn_about_number(int32_t start, bool negative, uint64_t whole, bool octal_stopped, int16_t read_as) const;
    bool scan_operator();
    bool scan_string();
    void apply_initial_value(uint16_t number);
};

bool tokenizer::scan()
{
    // previous is the last byte consumed, used only to tell the LF of a CR LF pair from a line end
    // of its own.
    unsigned char previous = 0;
    while (pos < length) {
        unsigned char c = at(pos);
        // A NUL byte ends the text early, and the pass counts as a success.
        if (c == 0)
            return true;
        // CR LF counts once, at the CR; a lone CR, a lone LF, or LF followed by CR counts each
        // byte as a line end.
        if (c == '\r' || c == '\n') {
            // A CR LF pair ends one line.
            if (!(c == '\n' && previous == '\r'))
                ++line;
            previous = c;
            ++pos;
            continue;
        }
        if (c == ' ' || c == '\t') {
            // A run of blanks at once.
            do
                previous = static_cast<unsigned char>(text[pos++]);
            while (pos < length && (text[pos] == ' ' || text[pos] == '\t'));
            continue;
        }
        previous = c;
        bool ok = true;
        switch (c) {
        case '(':
            ok = push(token_open_paren, 0, line);
            ++pos;
            break;
        case ')':
            ok = push(token_close_paren, 0, line);
            ++pos;
            break;
        case '{':
            ok = push(token_open_brace, 0, line);
            ++pos;
            break;
        case '}':
            ok = push(token_close_brace, 0, line);
            ++pos;
            break;
        case ';':
            ok = push(token_semicolon, 0, line);
            // A semicolon closes the declaration: later words are looked up again and unknown ones
            // are errors.
            declaring = no_declaration;
            end_declared_variable();
            ++pos;
            break;
        case ',':
            ok = push(token_comma, 0, line);
            // A comma inside a declaration ends only the current name, so the next unknown word is
            // declared with the same type and values after the comma no longer reach the earlier
            // variable.
            if (declaring != no_declaration)
                end_declared_variable();
            ++pos;
            break;
        case '"':
            ok = scan_string();
            break;
        default:
            // A "-" begins a number only when a digit follows at once; otherwise it is left to the
            // operator test, and failing that it is an invalid symbol.
            if (is_letter(c) || c == '_')
                ok = scan_word();
            else if (is_digit(c) || (c == '-' && is_digit(at(pos + 1))))
                ok = scan_number();
            else if (c == '+' || is_operator_char(static_cast<char>(c)))
                ok = scan_operator();
            else
                ok = fail(" script failure: Invalid symbol in line ");
            break;
        }
        // A failed token stops the pass; otherwise previous becomes the token's last byte, which
        // keeps the CR LF rule right after any token.
        if (!ok)
            return false;
        // Multi-byte tokens may have crossed line ends (string literals).
        previous = at(pos - 1);
    }
    return true;
}

bool tokenizer::scan_word()
{
    // The word's hash is built while its bytes are read, and that one value serves both the
    // keyword lookup and the variable index.
    const char* word = text + pos;
    int n = 0;
    uint32_t hash = word_hash_start;
    while (pos + n < length && is_word_char(at(pos + n))) {
        hash = word_hash_step(hash, at(pos + n));
        ++n;
    }
    // The length test comes before every lookup, so no word longer than keyword_max_length is
    // accepted, not even a variable name; it also keeps the copy into shown below within its
    // buffer.
    if (n > keyword_max_length)
        return fail(" script failure: Token longer than max length in line ");
    pos += n;

    // For scenario data the three field tables are asked and the procedure, unary and binary
    // function tables are skipped.
    const bool scen = script.kind == script_kind_scen_data;
    // One lookup gives the word's row in every table; the tables are then
    // asked in their fixed order, the first that holds the word wins.
    const keyword_word* keyword = find_keyword_word(word, n, hash);
    auto row_in = [keyword](keyword_table_id table) -> int16_t { return keyword != nullptr ? keyword->row(table) : -1; };
    int16_t row = row_in(keyword_table_id::block_definer);
    if (row >= 0)
        return push(token_block_definer, static_cast<uint16_t>(row), line);
    if (scen) {
        if ((row = row_in(keyword_table_id::scen_value_field)) >= 0)
            return push(token_scen_value_field, static_cast<uint16_t>(row), line);
        if ((row = row_in(keyword_table_id::scen_array_field)) >= 0)
            return push(token_scen_array_field, static_cast<uint16_t>(row), line);
        if ((row = row_in(keyword_table_id::scen_string_field)) >= 0)
            return push(token_scen_string_field, static_cast<uint16_t>(row), line);
    }
    // A variable-type keyword opens a declaration and drops any declared name, even when a
    // declaration is already open.
    if ((row = row_in(keyword_table_id::var_type)) >= 0) {
        declaring = row;
        end_declared_variable();
        return push(token_var_type, static_cast<uint16_t>(row), line);
    }
    uint8_t var_type = 0;
    int16_t slot = -1;
    // Names the record holds are matched before named constants and the function tables, so such a
    // name reads as its variable; only block definers, scenario fields and variable types come
    // before it.
    if (variables.find(word, n, hash, &var_type, &slot)) {
        // A string variable named again in a string declaration (a script
        // read back from a saved game) takes its declared value again.
        if (declaring == var_type_string && var_type == token_str_var) {
            declared_type = var_type;
            declared_slot = slot;
        }
        return push(var_type, static_cast<uint16_t>(slot), line);
    }
    if ((row = row_in(keyword_table_id::named_constant)) >= 0) {
        // A named constant is a number token, initial values included.
        auto number = static_cast<uint16_t>(named_constant_values[row]);
        apply_initial_value(number);
        return push(token_number, number, line);
    }
    if (!scen && (row = row_in(keyword_table_id::procedure)) >= 0)
        return push(token_procedure, static_cast<uint16_t>(row), line);
    if ((row = row_in(keyword_table_id::zero_arg_function)) >= 0)
        return push(token_zero_arg_function, static_cast<uint16_t>(row), line);
    if (!scen && (row = row_in(keyword_table_id::unary_function)) >= 0)
        return push(token_unary_function, static_cast<uint16_t>(row), line);
    if ((row = row_in(keyword_table_id::flow_keyword)) >= 0)
        return push(token_flow, static_cast<uint16_t>(row), line);
    if (!scen && (row = row_in(keyword_table_id::binary_function)) >= 0)
        return push(token_binary_function, static_cast<uint16_t>(row), line);
    if ((row = row_in(keyword_table_id::trinary_function)) >= 0)
        return push(token_trinary_function, static_cast<uint16_t>(row), line);
    // A location function is pushed with the zero-argument token type, carrying its row in the
    // location-function table.
    if ((row = row_in(keyword_table_id::location_function)) >= 0)
        return push(token_zero_arg_function, static_cast<uint16_t>(row), line);

    // Outside a declaration an unknown word is an error; the copy into shown fits because n was
    // checked against keyword_max_length.
    if (declaring == no_declaration) {
        char shown[keyword_max_length + 1];
        std::memcpy(shown, word, static_cast<std::size_t>(n));
        shown[n] = 0;
        report_script_error(script.name, " script failure: Invalid identifier ", shown, " in line ", line, ".");
        return false;
    }
    // Inside a declaration an unknown word becomes a new variable of the declared type.
    return declare_variable(word, n);
}

bool tokenizer::declare_variable(const char* word, int n)
{
    // The name may be at most script_var_name_size - 2 bytes, so at least two bytes of the field
    // stay zero.
    if (n >= script_var_name_size - 1)
        return fail(" script failure: Variable name too long in line ");
    // Numeric is the default: any variable-type row other than string or location declares a
    // numeric variable.
    char (*names)[script_var_name_size] = script.num_var_names;
    int count = script_num_var_count;
    uint8_t type = token_num_var;
    if (declaring == var_type_string) {
        names = script.str_var_names;
        count = script_str_var_count;
        type = token_str_var;
    } else if (declaring == var_type_location) {
        names = script.loc_var_names;
        count = script_loc_var_count;
        type = token_loc_var;
    }
    // The first slot whose name is empty is taken; zeroing the field before the copy leaves the
    // name NUL-terminated, and adding it to the index lets later words in this script find it.
    for (int slot = 0; slot < count; ++slot) {
        if (names[slot][0] != 0)
            continue;
        std::memset(names[slot], 0, script_var_name_size);
        std::memcpy(names[slot], word, static_cast<std::size_t>(n));
        variables.add(names[slot], n, type, static_cast<int16_t>(slot));
        // The new variable becomes the declared one, so a number or string that follows gives its
        // initial value.
        declared_type = type;
        declared_slot = static_cast<int16_t>(slot);
        return push(type, static_cast<uint16_t>(slot), line);
    }
    // Every slot of that kind already has a name.
    return fail(" script failure: Too many variables defined in line ");
}

void tokenizer::apply_initial_value(uint16_t number)
{
    // Values count only inside a declaration and after a name; once a comma or semicolon has
    // cleared declared_slot they are ignored.
    if (declaring == no_declaration || declared_slot < 0)
        return;
    if (declared_type == token_num_var) {
        script.num_var_values[declared_slot] = static_cast<int16_t>(number);
    } else if (declared_type == token_loc_var) {
        // This runs before the number's own token is pushed, so the last token is the one before
        // it: a number right after another number sets y, any other sets x. After a location name,
        // 3 then 4 give x = 3 and y = 4.
        bool after_number = script.token_count > 0 && script.tokens[script.token_count - 1].type == token_number;
        script_location& loc = script.loc_var_values[declared_slot];
        if (after_number)
            loc.y = static_cast<int16_t>(number);
        else
            loc.x = static_cast<int16_t>(number);
    } else if (declared_type == token_str_var) {
        // A number for a string variable is logged, but the pass goes on and the number token is
        // still pushed.
        log_script_error(script, " internal error: Bad initialization in ", -1);
    }
}

// A number that does not read as written is read all the same, as the
// language's rules say, and said on standard error with its file and line.
void tokenizer::warn_about_number(int32_t start, bool negative, uint64_t whole, bool octal_stopped,
                                  int16_t read_as) const
{
    // The text shown includes the minus sign when there is one; numbers in range and without an
    // octal stop print nothing. Negative numbers may reach 32768 because -32768 fits in 16 bits.
    const std::string written(text + start - (negative ? 1 : 0), text + pos);
    // Example: 09 stops at the 9 and reads as 0.
    if (octal_stopped)
        std::fprintf(stderr,
                     "Kelmor: script warning: %s line %d: the number %s begins with 0, so it is read in octal, "
                     "which has no digit 8 or 9: it reads as %d.\n",
                     script.name, line, written.c_str(), read_as);
    else if (whole > (negative ? 32768u : 32767u))
        std::fprintf(stderr,
                     "Kelmor: script warning: %s line %d: the number %s lies outside -32768 to 32767: it reads as "
                     "%d.\n",
                     script.name, line, written.c_str(), read_as);
}

bool tokenizer::scan_number()
{
    // scan only calls this with a "-" when a digit follows it.
    bool negative = false;
    if (at(pos) == '-') {
        negative = true;
        ++pos;
    }
    // The whole digit run is taken; a leading 0 reads it as octal, stopping
    // at the first 8 or 9.
    int32_t start = pos;
    // The whole digit run is consumed even when octal reading stops early: 0789 is one token
    // reading 7, its 8 and 9 dropped.
    while (pos < length && is_digit(at(pos)))
        ++pos;
    // value is cut to 16 bits at the end, so 70000 reads as 70000 - 65536 = 4464; whole is capped
    // at 2^20 so it cannot overflow yet still exceeds both limits warn_about_number tests.
    uint32_t value = 0;
    uint64_t whole = 0;  // the run's value before the cut to 16 bits, capped
    bool octal = at(start) == '0';
    bool stopped = false;
    for (int32_t i = start; i < pos; ++i) {
        uint32_t d = at(i) - '0';
        if (octal && d > 7) {
            stopped = true;
            break;
        }
        value = value * (octal ? 8u : 10u) + d;
        whole = std::min<uint64_t>(whole * (octal ? 8u : 10u) + d, 1u << 20);
    }
    // Negating in unsigned arithmetic gives the 16-bit two's complement after the cut: -5 becomes
    // 65531, read back as -5, and -32768 becomes 0x8000.
    if (negative)
        value = 0u - value;
    auto number = static_cast<uint16_t>(value);
    warn_about_number(start, negative, whole, stopped, static_cast<int16_t>(number));
    // The initial value is applied before the push so that apply_initial_value still sees the
    // token before this number.
    apply_initial_value(number);
    return push(token_number, number, line);
}

bool tokenizer::scan_operator()
{
    // The run takes every following operator byte, so two operators written without a space form
    // one run.
    int32_t start = pos;
    while (pos < length && (at(pos) == '+' || is_operator_char(static_cast<char>(at(pos)))))
        ++pos;
    int n = pos - start;
    // Runs of three or more bytes are rejected before the table is asked.
    if (n > 2)
        return fail(" script failure: Overlong operator in line ");
    int16_t row = find_operator(text + start, n);
    if (row >= 0)
        return push(token_operator, static_cast<uint16_t>(row), line);
    // A single "=" that the operator table does not hold is an assignment.
    if (n == 1 && text[start] == '=')
        return push(token_assign, 0, line);
    report_script_error(script.name, " script failure: Invalid operator ", " in line ", "", line, ".");
    return false;
}

bool tokenizer::scan_string()
{
    // start is the first byte after the opening quote.
    int start_line = line;
    int32_t start = pos + 1;
    int32_t end = start;
    // The literal ends at the next double quote, or a NUL before it.
    if (start < length) {
        const auto* quote = static_cast<const char*>(std::memchr(text + start, '"', static_cast<std::size_t>(length - start)));
        end = quote != nullptr ? static_cast<int32_t>(quote - text) : length;
        const auto* nul = static_cast<const char*>(std::memchr(text + start, 0, static_cast<std::size_t>(end - start)));
        if (nul != nullptr)
            end = static_cast<int32_t>(nul - text);
    }
    int32_t n = end - start;
    // A NUL before the closing quote, no closing quote, or a body over script_literal_max_length
    // bytes fails, reported at the line the literal began.
    if (end >= length || at(end) != '"' || n > script_literal_max_length) {
        line = start_line;
        return fail(" script failure: Overlong or unending string in line ");
    }
    // Line ends inside the literal still count.
    for (int32_t i = start; i < end; ++i)
        if (at(i) == '\r' || (at(i) == '\n' && (i == start || at(i - 1) != '\r')))
            ++line;
    pos = end + 1;
    const char* body = text + start;

    // A literal after a name in a string declaration becomes that variable's value and pushes no
    // token; a value already set is kept, and a failed copy is reported as too many strings.
    if (declaring == var_type_string && declared_type == token_str_var && declared_slot >= 0) {
        char*& value = script.str_var_values[declared_slot];
        if (value == nullptr) {
            value = copy_text_to_heap(body, static_cast<std::size_t>(n));
            if (value == nullptr)
                return fail(" script failure: Too many strings in line ");
        }
        return true;
    }
    // Literals are only added while tokenizing: the first free slot is never
    // before the one after the last literal stored.
    for (int slot = first_free_literal; slot < script_literal_count; ++slot) {
        if (script.string_literals[slot] != nullptr)
            continue;
        // first_free_literal moves past a slot only once a literal is stored there; a failed copy
        // leaves it at this slot and ends the search.
        first_free_literal = slot;
        script.string_literals[slot] = copy_text_to_heap(body, static_cast<std::size_t>(n));
        if (script.string_literals[slot] == nullptr)
            break;
        first_free_literal = slot + 1;
        // The token carries the line where the literal began, even when the literal spans lines.
        return push(token_string_literal, static_cast<uint16_t>(slot), start_line);
    }
    // Every slot is taken or the copy failed.
    line = start_line;
    return fail(" script failure: Too many strings in line ");
}

} // namespace

// Gives the same answers as variable_index::find but without the index: every name field is
// compared by strlen, so fields must be NUL-terminated, and an empty word or one as long as the
// field never matches.
bool find_variable(const script_object& script, const char* word, int length, uint8_t* type, int16_t* slot)
{
    auto match = [&](const char* name) {
        return length > 0 && length < script_var_name_size && std::strlen(name) == static_cast<std::size_t>(length) &&
               std::memcmp(name, word, static_cast<std::size_t>(length)) == 0;
    };
    for (int i = 0; i < script_num_var_count; ++i)
        if (match(script.num_var_names[i])) {
            *type = token_num_var;
            *slot = static_cast<int16_t>(i);
            return true;
        }
    for (int i = 0; i < script_loc_var_count; ++i)
        if (match(script.loc_var_names[i])) {
            *type = token_loc_var;
            *slot = static_cast<int16_t>(i);
            return true;
        }
    for (int i = 0; i < script_str_var_count; ++i)
        if (match(script.str_var_names[i])) {
            *type = token_str_var;
            *slot = static_cast<int16_t>(i);
            return true;
        }
    return false;
}

bool tokenize_script(script_object& script, const char* file_name, uint16_t kind)
{
    // The kind is reset and the old contents freed first, so a call that fails early leaves a
    // record of no kind.
    script.kind = script_kind_none;
    free_script_contents(script);
    script.token_capacity = 0;

    std::size_t name_length = file_name != nullptr ? std::strlen(file_name) : 0;
    // The name must fit script.name with its NUL.
    if (name_length < 1 || name_length >= static_cast<std::size_t>(script_name_size)) {
        report_script_error("Script name empty or too long.", "", "", "", -1, "");
        script.failed = 1;
        return false;
    }
    kelmor::copy_string(script.name, file_name);

    char* text = nullptr;
    int32_t length = 0;
    bool out_of_memory = false;
    if (!load_script_text(file_name, &text, &length, &out_of_memory)) {
        log_script_error(script, out_of_memory ? "Failed to allocate script memory." : "Failed to load script text.", -1);
        script.failed = 1;
        return false;
    }
    // The token array gets two more slots than preprocess_and_count reports; push fails the pass
    // if the tokens outrun it.
    uint32_t capacity = preprocess_and_count(text, length) + 2;
    // The () zero-fills every token; nothrow turns a failed allocation into a null, checked below.
    script.tokens = new (std::nothrow) script_token[capacity]();
    if (script.tokens == nullptr) {
        log_script_error(script, "Failed to allocate memory for token list.", -1);
        free_script_text(&text, &length);
        script.failed = 1;
        return false;
    }
    script.token_capacity = static_cast<int32_t>(capacity);
    script.token_count = 0;
    script.kind = kind;

    // The variable index is built from whatever names the record holds after free_script_contents.
    tokenizer t{script, text, length, variable_index(script)};
    bool ok = t.scan();
    // The text is freed whether or not the pass succeeded: tokens keep no pointers into it, since
    // names are copied into the record and literals and string values onto the heap.
    free_script_text(&text, &length);
    if (!ok) {
        // On failure the tokens are dropped and the record is marked failed.
        delete[] script.tokens;
        script.tokens = nullptr;
        script.token_count = 0;
        script.failed = 1;
        return false;
    }
    // The scripts that run are prepared now, so no run pays for it; the
    // others (scenario data, text libraries) are read token by token once.
    if (kind >= script_kind_dialogue && kind <= script_kind_zone)
        prepare_script(script);
    return true;
}
