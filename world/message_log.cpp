/*
 * Holds the 60-line message log as a ring buffer, with log_next_line naming the line written next,
 * plus a main notice with its kind, location and fade timer, and a second notice. Every log write
 * goes through add_string_to_log. The show_notice family sends short texts to the log when the
 * player's option is on and puts the rest in the main notice through replace_notice_text, which
 * restarts the fade only when the text changes.
 */
#include "world/message_log.h"

#include <cstring>

#include "world/byte_layout.h"
#include "world/world_state.h"

char log_lines[log_line_count][log_line_width + 1];
uint16_t log_line_kinds[log_line_count];
uint16_t log_next_line;
scroll_bar log_scroll_bar;

char notice_text[512];
int16_t notice_kind = -1;
world_point notice_loc;
int16_t notice_timer;
char second_notice_text[512];
int16_t second_notice_timer;

namespace {

// Short notices go to the log when the player chose so.
int16_t notices_option()
{
    return world.notices_to_log;
}

// Texts of 70 characters or more always become notices, even with the option on.
constexpr std::size_t notice_short_limit = 70;

const char* or_empty(const char* text)
{
    return text != nullptr ? text : "";
}


// Copies text into a notice buffer (cut to fit) unless it already holds the
// same text; a new text restarts the fade-in.
template <std::size_t N>
void replace_notice_text(char (&buffer)[N], int16_t& timer, const char* text)
{
    char fitted[N];
    kelmor::copy_string(fitted, or_empty(text));
    // The comparison uses the cut copy, so posting the same over-long text again does not restart
    // the timer either.
    if (std::strcmp(fitted, buffer) == 0)
        return;
    std::memcpy(buffer, fitted, N);
    timer = 0;
}

void show_plain_notice(const char* text)
{
    // A plain notice has no location and kind -1.
    notice_loc = {0, 0};
    notice_kind = -1;
    replace_notice_text(notice_text, notice_timer, text);
}

// "%s%s%s%s%d%s", or "%s%s%s%s%s" when the number is negative.
template <std::size_t N>
void format_pieces(char (&out)[N], const char* s1, const char* s2, const char* s3, const char* s4, int number,
                   const char* s5)
{
    // Callers pass -1 to print the text pieces only.
    if (number < 0)
        KELMOR_FORMAT(out, "%s%s%s%s%s", or_empty(s1), or_empty(s2), or_empty(s3), or_empty(s4), or_empty(s5));
    else
        KELMOR_FORMAT(out, "%s%s%s%s%d%s", or_empty(s1), or_empty(s2), or_empty(s3), or_empty(s4), number,
                      or_empty(s5));
}

} // namespace

char plain_char(unsigned char c)
{
    // Codes below 128 pass unchanged; of the rest, only the listed codes get a plain form.
    if (c < 128)
        return static_cast<char>(c);
    switch (c) {
    case 196:
    case 208:
        return '-';
    case 210:
    case 211:
        return '"';
    case 212:
    case 213:
        return '\'';
    default:
        return ' ';
    }
}

void clear_message_log()
{
    // Only the text is emptied; the kinds, the next-line index and the bar are kept.
    for (auto& line : log_lines)
        line[0] = 0;
}

void reset_message_log()
{
    std::memset(log_lines, 0, sizeof log_lines);
    std::memset(log_line_kinds, 0, sizeof log_line_kinds);
    log_next_line = 0;
    log_scroll_bar = scroll_bar{};
    std::memset(notice_text, 0, sizeof notice_text);
    notice_kind = -1;
    notice_loc = world_point{};
    notice_timer = 0;
    std::memset(second_notice_text, 0, sizeof second_notice_text);
    second_notice_timer = 0;
}

void add_string_to_log(const char* text, int16_t kind)
{
    if (text == nullptr || text[0] == 0)
        return;

    // Clean a copy of what fits on the line; the caller's text stays as it is.
    char cleaned[log_line_width + 1];
    std::size_t n = 0;
    for (; n < log_line_width && text[n] != 0; ++n)
        cleaned[n] = plain_char(static_cast<unsigned char>(text[n]));
    cleaned[n] = 0;

    uint16_t line = log_next_line < log_line_count ? log_next_line : 0;
    // Pads or cuts to exactly 79 characters, so every stored line is blank-filled to full width.
    KELMOR_FORMAT(log_lines[line], "%-79.79s", cleaned);
    log_line_kinds[line] = static_cast<uint16_t>(kind);
    log_next_line = static_cast<uint16_t>(line + 1 >= log_line_count ? 0 : line + 1);

    // When the bar is set up, its first visible line moves to total minus visible, kept within
    // 0..10000, which shows the newest lines.
    if (log_scroll_bar.active) {
        int excess = log_scroll_bar.total - log_scroll_bar.visible;
        if (excess > 10000)
            excess = 10000;
        log_scroll_bar.first = static_cast<int16_t>(excess > 0 ? excess : 0);
    }
}

void add_formatted_to_log(const char* s1, const char* s2, const char* s3, const char* s4, int number,
                          const char* s5)
{
    add_formatted_to_log_kind(s1, s2, s3, s4, number, s5, log_kind_normal);
}

void add_formatted_to_log_kind(const char* s1, const char* s2, const char* s3, const char* s4, int number,
                               const char* s5, int16_t kind)
{
    char line[log_line_width + 1];
    format_pieces(line, s1, s2, s3, s4, number, s5);
    add_string_to_log(line, kind);
}

void log_debug_nums(int16_t a, int16_t b, int16_t c, int16_t d)
{
    char line[log_line_width + 1];
    KELMOR_FORMAT(line, "Debug Nums: %d %d %d %d", a, b, c, d);
    add_string_to_log(line, log_kind_debug);
}

void show_notice(const char* text, int16_t kind)
{
    text = or_empty(text);
    if (notices_option() > 0 && std::strlen(text) < notice_short_limit) {
        add_string_to_log(text, kind);
        return;
    }
    show_plain_notice(text);
}

void show_notice_2(const char* text, int16_t kind)
{
    show_notice(text, kind);
}

void show_notice_formatted(const char* s1, const char* s2, const char* s3, int number, const char* s5)
{
    // Built at notice size only to measure it; the log path formats again and cuts at 79.
    char built[sizeof notice_text];
    format_pieces(built, s1, s2, s3, "", number, s5);
    if (notices_option() > 0 && std::strlen(built) < notice_short_limit) {
        add_formatted_to_log(s1, s2, s3, "", number, s5);
        return;
    }
    show_plain_notice(built);
}

void show_notice_at(int16_t kind, const char* text, int32_t x, int32_t y)
{
    // The kind and location change even when the text is the same and the fade is not restarted.
    notice_kind = kind;
    notice_loc = {x, y};
    replace_notice_text(notice_text, notice_timer, text);
}

void set_second_notice(const char* text)
{
    replace_notice_text(second_notice_text, second_notice_timer, text);
}
