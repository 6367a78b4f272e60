// Drawing one whole frame: the world, the windows, hints, particles, the
// mouseover box and the cursor.
#pragma once

// Draws and presents one frame.
void draw_screen();
