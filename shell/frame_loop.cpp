#include "shell/frame_loop.h"

#include <cstdio>

uint8_t quit_flag = 0;

bool scenario_read_or_quit(scenario_read result)
{
    switch (result) {
    case scenario_read::ok:
        return true;
    case scenario_read::out_of_range:
        return false;
    case scenario_read::missing:
    case scenario_read::too_short:
        break;
    }
    quit_flag = 1;
    std::fprintf(stderr, "Kelmor: can't read the scenario data file \"%s\" (%s)\n", scenario_file_path().c_str(),
                 result == scenario_read::missing ? "missing" : "too short");
    return false;
}
