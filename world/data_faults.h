// Faults of a world's data found while it is played: an area trigger with no
// state to run, a teleport past the zone's bounds, a picture a definition
// names that cannot be had. Each is said to the world's author in the
// message log and on standard error, once per cause, so a fault met every
// frame fills neither.
#pragma once

#include <cstdint>
#include <string_view>

// The causes already said since the world was reset: a hash of each cause's
// text, 0 for a free entry. When all are taken the oldest is forgotten.
constexpr int said_fault_capacity = 256;
extern uint32_t said_fault_keys[said_fault_capacity];
extern uint16_t said_fault_next;

// True the first time a cause (a short text naming it, such as
// "area 0 0 110") is asked about since the world was reset.
bool first_report_of(std::string_view cause);

// Writes one line for the world's author on standard error, as
// "Kelmor: script error: <line>" (control characters become blanks).
void say_on_terminal(std::string_view line);

// Says a fault: `line` and then `more` (when given) each as a line of the
// message log (kind 1, cut to 79 characters), and both on one line of
// standard error.
void report_data_fault(const char* line, const char* more = nullptr);

// The same, only the first time its cause is met.
void report_data_fault_once(std::string_view cause, const char* line, const char* more = nullptr);

// Every cause forgotten (the world's reset).
void forget_said_faults();
