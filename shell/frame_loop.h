// The frame loop's switches read and set all over the shell.
#pragma once

#include <cstdint>

#include "world/scenario_file.h"

// The program is to end at the end of this frame.
extern uint8_t quit_flag;

// Ends the program when reading the scenario data file failed for good (the
// file missing or too short): sets quit_flag and writes one line naming the
// path to standard error. Answers whether the read succeeded.
bool scenario_read_or_quit(scenario_read result);
