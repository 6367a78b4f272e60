/*
 * Reports faults in the world's data to the message log and standard error. It keeps a fixed ring
 * of cause hashes so each cause is said only once until forget_said_faults. first_report_of
 * searches every entry, then writes at said_fault_next, wrapping so a new cause past the capacity
 * replaces the oldest.
 */
#include "world/data_faults.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "world/message_log.h"

uint32_t said_fault_keys[said_fault_capacity];
uint16_t said_fault_next;

namespace {

uint32_t cause_key(std::string_view cause)
{
    // FNV-1a; 0 marks a free entry, so no cause takes it.
    uint32_t h = 2166136261u;
    for (char c : cause) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h == 0 ? 1 : h;
}

} // namespace

void say_on_terminal(std::string_view line)
{
    std::string shown(line);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    std::fprintf(stderr, "Kelmor: script error: %s\n", shown.c_str());
}

bool first_report_of(std::string_view cause)
{
    const uint32_t key = cause_key(cause);
    // Causes whose hashes match count as one cause.
    if (std::find(std::begin(said_fault_keys), std::end(said_fault_keys), key) != std::end(said_fault_keys))
        return false;
    said_fault_keys[said_fault_next % said_fault_capacity] = key;
    said_fault_next = static_cast<uint16_t>((said_fault_next + 1) % said_fault_capacity);
    return true;
}

void report_data_fault(const char* line, const char* more)
{
    std::string whole = line != nullptr ? line : "";
    add_string_to_log(whole.c_str(), log_kind_warning);
    if (more != nullptr && more[0] != 0) {
        add_string_to_log(more, log_kind_warning);
        std::string_view rest(more);
        // Leading spaces of `more` are dropped on the stderr line only. A `more` made only of
        // spaces leaves an empty rest.
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        whole += ' ';
        whole += rest;
    }
    say_on_terminal(whole);
}

void report_data_fault_once(std::string_view cause, const char* line, const char* more)
{
    if (first_report_of(cause))
        report_data_fault(line, more);
}

void forget_said_faults()
{
    std::fill(std::begin(said_fault_keys), std::end(said_fault_keys), 0u);
    said_fault_next = 0;
}
