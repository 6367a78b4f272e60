// The demo's big zone, the Sunken Ruins (zone 4), as the benchmarks of the
// view and the shell see it: the ruins' world (bench/ruins_world.h) with the
// draw list emptied. Runs outside the timed loops.
#pragma once

#include "bench/ruins_world.h"
#include "view/draw_list.h"

namespace bench {

// The ruins entered; `extra` (when given) adds things before the blockers,
// light and view are computed. False when the demo data is missing.
inline bool set_up_ruins(void (*extra)() = nullptr)
{
    if (!set_up_ruins_world(extra))
        return false;
    reset_draw_list();
    return true;
}

} // namespace bench
