#include "view/creature_drawing.h"

// Not built yet: the icon count of the animation's sheet in the character's
// graphic template.
int sprite_anim_frames(int, int) { return 0; }
