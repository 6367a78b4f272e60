// The message log (the last 60 one-line messages) and the notices shown to
// the player. Drawing them belongs to the log window; this is what they hold.
#pragma once

#include <cstdint>

#include "world/scroll_bar.h"
#include "world/geometry.h"

constexpr int log_line_count = 60;
constexpr int log_line_width = 79;

// Line kinds: their colours when drawn.
constexpr int16_t log_kind_normal = 0;
constexpr int16_t log_kind_warning = 1;
constexpr int16_t log_kind_highlight = 2;
constexpr int16_t log_kind_debug = 3;

extern char log_lines[log_line_count][log_line_width + 1];
extern uint16_t log_line_kinds[log_line_count];
extern uint16_t log_next_line;
// The log window's bar: every new line scrolls it to the newest lines.
extern scroll_bar log_scroll_bar;

extern char notice_text[512];
extern int16_t notice_kind;
// The map cell a placed notice refers to; (0, 0) for none. A notice of a
// positive kind is dropped once the current character is farther than that
// many tiles from it.
extern world_point notice_loc;
extern int16_t notice_timer;
extern char second_notice_text[512];
extern int16_t second_notice_timer;

// Clears every log line to an empty string (start-up).
void clear_message_log();

// The log and the notices as at program start: no lines, the next line at
// the top, no notice, the bar not set up.
void reset_message_log();

// Adds one line of the given kind. The caller's text is never changed: a
// copy is cleaned (codes 128 and up become plain characters or blanks).
void add_string_to_log(const char* text, int16_t kind);

// "%s%s%s%s%d%s" (or "%s%s%s%s%s" when number is negative), cut at 79.
void add_formatted_to_log(const char* s1, const char* s2, const char* s3, const char* s4, int number,
                          const char* s5);
void add_formatted_to_log_kind(const char* s1, const char* s2, const char* s3, const char* s4, int number,
                               const char* s5, int16_t kind);

// "Debug Nums: %d %d %d %d" with kind 3, after a sanity report line.
void log_debug_nums(int16_t a, int16_t b, int16_t c, int16_t d);

void show_notice(const char* text, int16_t kind);
void show_notice_2(const char* text, int16_t kind);
void show_notice_formatted(const char* s1, const char* s2, const char* s3, int number, const char* s5);
void show_notice_at(int16_t kind, const char* text, int32_t x, int32_t y);
void set_second_notice(const char* text);

// The plain form of a character as the log and the screen show it: a few
// typographic codes become their plain forms, every other code of 128 and up
// a blank.
char plain_char(unsigned char c);
