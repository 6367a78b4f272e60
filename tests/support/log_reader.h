// Reading back the message log in tests.
#pragma once

#include <string>
#include <vector>

#include "world/message_log.h"

namespace test_log {

// The log line `back` lines before the newest (0: the newest), without its
// padding.
inline std::string last_line(int back = 0)
{
    int at = ((log_next_line - 1 - back) % log_line_count + log_line_count) % log_line_count;
    std::string s = log_lines[at];
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Every line in the log since it was last reset, oldest first, without
// padding.
inline std::vector<std::string> lines()
{
    std::vector<std::string> out;
    for (int i = 0; i < log_line_count; ++i) {
        std::string s = log_lines[(log_next_line + i) % log_line_count];
        s.erase(s.find_last_not_of(' ') + 1);
        if (!s.empty())
            out.push_back(s);
    }
    return out;
}

} // namespace test_log
