// Small POSIX services the game library stands on: the monotonic clock, the
// program's own path, file status and starting a helper program.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Milliseconds of the monotonic clock, cut to 32 bits (wraps every ~49 days).
uint32_t monotonic_ms();

// Full path of the running executable (from /proc/self/exe); empty when it
// can't be read.
std::string executable_path();

// The current directory; empty when it can't be read.
std::string current_directory();

// True when the path names an existing file system entry.
bool path_exists(const char* path);

// True when the path names an existing folder.
bool is_folder(const char* path);

// True when the path names an existing regular file.
bool is_regular_file(const char* path);

// Starts `program` with the given arguments (argv[0] is the program, the list
// ends with nullptr), searched in PATH, without a shell and without waiting
// for it. The child is detached so it never becomes a zombie, and inherits
// none of this process's descriptors beyond standard input, output and
// error. Returns false when it could not be started.
bool launch_detached(const char* const argv[]);

// Sleeps the calling thread for the given number of milliseconds.
void sleep_ms(uint32_t ms);

// Replaces what sleep_ms does (tests: a fake clock that moves on by the time
// asked for); nullptr puts back the real sleep.
using sleep_function = void (*)(uint32_t ms);
void set_sleep_function(sleep_function sleep);

} // namespace platform
