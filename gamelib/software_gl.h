// Whether an OpenGL renderer string names a rasteriser that draws on the
// processor (Mesa's llvmpipe, softpipe or swrast): such an "accelerated"
// display is no faster than SDL's software renderer and costs several cores.
#pragma once

bool names_software_rasteriser(const char* glRenderer);

// The GL_RENDERER string of the OpenGL context current on this thread, or
// empty when there is none.
const char* current_gl_renderer();
