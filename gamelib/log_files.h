// The library's log object. Mode 1 writes four text logs (information,
// errors, fatal errors, diagnostics) in the program folder; any other mode
// opens none. The library's own object is built with mode 2, so this program
// never creates a log file.
#pragma once

#include <cstdint>
#include <cstdio>

class KLogFiles {
public:
    explicit KLogFiles(int32_t mode);
    ~KLogFiles();
    KLogFiles(const KLogFiles&) = delete;
    KLogFiles& operator=(const KLogFiles&) = delete;

    static constexpr int file_count = 4;

    int32_t mode;
    FILE* files[file_count];
    uint8_t enabled[file_count];
};

// The library's single log object (mode 2: no files).
extern KLogFiles library_log;
