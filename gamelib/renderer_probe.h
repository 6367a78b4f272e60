// What SDL's accelerated renderer draws with on this display, asked in a
// child process before the video starts in this one: an OpenGL driver that
// draws on the processor (Mesa's llvmpipe under Xvfb, say) is rejected for
// SDL's software renderer, and one tried here would stay behind after it
// went (its libraries, tens of megabytes, and its threads). Asked in a child,
// it never loads here.
#pragma once

enum class KAcceleratedRenderer {
    unknown,    // not asked (a render or video driver named, or video already started)
    hardware,   // a renderer that draws on a graphics device
    processor,  // none, or one that draws on the processor
};

class KRendererProbe {
public:
    // Asks once, unless SDL's video has started in this process already (a
    // child would share its display connection) or the player named a
    // render driver (SDL_RENDER_DRIVER) or an invisible video driver.
    static void Run();
    // The answer of the last Run.
    static KAcceleratedRenderer Answer();
    // Forgets the answer (tests).
    static void Reset();
};
