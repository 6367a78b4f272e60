#include "script/script_files.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "world/data_folder.h"
#include "world/file_names.h"

namespace {

constexpr int32_t text_slack = 25;

// Byte classes of the token bound.
constexpr int class_skipped = 0;
constexpr int class_word = 1;
constexpr int class_digit = 2;
constexpr int class_single = 3;

bool is_ascii_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int byte_class(unsigned char c, bool in_quotes)
{
    if (in_quotes && (c == ' ' || c == '.' || c == ','))
        return class_word;
    if (c == ' ' || c == '\r' || c == '\t')
        return class_skipped;
    if (c >= '0' && c <= '9')
        return class_digit;
    if (is_ascii_letter(c) || c == '_' || c == '"')
        return class_word;
    return class_single;
}

// byte_class of every byte, outside and inside quotes, and what a byte of
// each class adds to the bound after a byte of each class (or none).
struct byte_classes {
    uint8_t of[2][256];
    uint8_t adds[4][5];
    uint8_t special[256];  // "/", the double quote and the capitals
    byte_classes()
    {
        for (int c = 0; c < 256; ++c)
            special[c] = c == '/' || c == '"' || (c >= 'A' && c <= 'Z') ? 1 : 0;
        for (int q = 0; q < 2; ++q)
            for (int c = 0; c < 256; ++c)
                of[q][c] = static_cast<uint8_t>(byte_class(static_cast<unsigned char>(c), q != 0));
        for (int cls = 0; cls < 4; ++cls)
            for (int previous = 0; previous < 5; ++previous)
                adds[cls][previous] =
                    cls == class_single || ((cls == class_word || cls == class_digit) && cls != previous) ? 1 : 0;
    }
};

} // namespace

bool load_script_text(const char* file_name, char** text, int32_t* length, bool* out_of_memory)
{
    *text = nullptr;
    *length = 0;
    if (out_of_memory != nullptr)
        *out_of_memory = false;
    if (file_name == nullptr)
        return false;
    std::optional<std::string> path = find_file_in_folder(scripts_folder(), file_name);
    if (!path)
        return false;

    // Opened once: the length, then the text in one read.
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (f == nullptr)
        return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size < 0 || size > INT32_MAX - text_slack || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    if (size < 1) {
        std::fclose(f);
        return true;
    }

    char* buffer = new (std::nothrow) char[static_cast<std::size_t>(size) + text_slack];
    if (buffer == nullptr) {
        std::fclose(f);
        if (out_of_memory != nullptr)
            *out_of_memory = true;
        return false;
    }
    std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), f);
    std::fclose(f);
    if (got != static_cast<std::size_t>(size)) {
        delete[] buffer;
        return false;
    }
    buffer[size] = 0;
    *text = buffer;
    *length = static_cast<int32_t>(size);
    return true;
}

void free_script_text(char** text, int32_t* length)
{
    delete[] *text;
    *text = nullptr;
    *length = 0;
}

uint32_t preprocess_and_count(char* text, int32_t length)
{
    if (text == nullptr || length < 1)
        return 0;
    // One pass: each byte of a comment is blanked before it is looked at, and
    // every byte before the one in hand is already final, so the quote
    // parity (for the case and for the classes) is that of the cleaned text.
    static const byte_classes classes;
    uint32_t count = 0;
    unsigned in_quotes = 0;
    unsigned previous = 4;  // no byte yet
    for (int32_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (classes.special[c]) {
            if (c == '/' && i + 1 < length && text[i + 1] == '/') {
                // Blanks up to the line end; they are one word inside quotes
                // and nothing outside.
                int32_t end = i;
                while (end < length && text[end] != '\r' && text[end] != '\n')
                    text[end++] = ' ';
                const unsigned blank = classes.of[in_quotes][static_cast<unsigned char>(' ')];
                count += classes.adds[blank][previous];
                previous = blank;
                i = end - 1;
                continue;
            }
            if (c == '"')
                in_quotes ^= 1u;
            else if (in_quotes == 0 && c >= 'A' && c <= 'Z')
                text[i] = static_cast<char>(c - 'A' + 'a');
        }
        const unsigned cls = classes.of[in_quotes][c];
        count += classes.adds[cls][previous];
        previous = cls;
    }
    return count + 20;
}

void preprocess_script_text(char* text, int32_t length)
{
    preprocess_and_count(text, length);
}

uint32_t estimate_token_count(const char* text, int32_t length)
{
    if (text == nullptr || length < 1)
        return 0;
    static const byte_classes classes;
    uint32_t count = 0;
    unsigned in_quotes = 0;
    unsigned previous = 4;  // no byte yet
    for (int32_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        in_quotes ^= c == '"' ? 1u : 0u;
        const unsigned cls = classes.of[in_quotes][c];
        count += classes.adds[cls][previous];
        previous = cls;
    }
    return count + 20;
}
