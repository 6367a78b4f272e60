// Drawing of characters and creatures in the world.
#pragma once

// Frames of an animation kind (5 death, 7 hit) on the character's sprite
// sheets; 0 when its sprite has no such animation.
int sprite_anim_frames(int ch, int anim_kind);
