#include "view/particles.h"

// Not built yet: particles thrown over a screen rectangle.
void spawn_particles(int, int, int, int, int, int, int, rect) {}

// Not built yet: one step of every particle.
void update_particles() {}
