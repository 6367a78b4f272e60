// One call that puts every global of the rules (world and scripts) back to
// its start-up state: scripts and text libraries freed, every table built
// anew, the message log and notices empty, the data folder, its listings, the
// clock source, the busy-wait pass and the presentation table at their
// defaults, the random generator seeded with 1, the clock at 0, the title
// screen with no interface mode. Start-up, the new-game path, tests and
// benchmarks use it.
#pragma once

void reset_rules();
