// One call that puts every global of the view back to its start-up state:
// every picture it holds freed (sheets, interface pictures, the font, the
// cached and scratch pictures), the draw state, the draw list, the particles,
// the terrain edge map and the frame-rate meter.
#pragma once

void reset_view();
