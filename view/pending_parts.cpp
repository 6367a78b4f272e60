// Functions of the world view that other parts of the game already call but
// that are not built yet. Each is an empty stand-in until its real version
// lands.
#include "view/animation.h"
#include "view/floating_text.h"
#include "view/particles.h"

// Not built yet: a text bubble over a present character.
void float_text(int, const char*) {}

// Not built yet: particles thrown over a screen rectangle.
void spawn_particles(int, int, int, int, int, int, int, rect) {}

// Not built yet: starts the idle run, winding back a cut walking loop.
void set_anim_idle(anim_record&) {}
