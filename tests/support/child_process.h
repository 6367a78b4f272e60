// Programs a test starts (an X server, the game): each dies with the test
// process, even when the test is killed or ends the process early, and its
// output goes to a log file the test can print when something failed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// Starts `argv` with its standard output and error appended to `log_path`.
// `in_child` runs in the child just before the program starts (to set its
// environment or folder); it returns false to abandon the start. Returns the
// child's process id, or -1 when it could not be started.
pid_t start_child_process(const std::vector<std::string>& argv, const std::string& log_path,
                          const std::function<bool()>& in_child = {});

// Ends the child (SIGKILL) and reaps it; nothing when `pid` is not positive.
void kill_child_process(pid_t pid);

// The last `max_bytes` of a log file ("" when it can't be read).
std::string tail_of_file(const std::string& path, std::size_t max_bytes = 8192);
