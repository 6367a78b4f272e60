// Drawing of the things in flight and the short visual events of the world:
// projectiles, special effects and text bubbles, timed effects and the marks
// that hang on characters. Each draws one entry of the draw list at its
// screen rectangle; all draw on the current map layer only.
#pragma once

#include "world/creature_mark.h"
#include "world/rect.h"

// Projectile i (0..199): a dark glow at its shadow point for glowing types,
// its halo when the type names a glowing nimbus, then its frame lifted by
// its height, turned and faded by its type (draw type 2 additively).
void draw_projectile(int i);

// Special effect record i (0..499): an effect's frame of its type's sheet
// (additive for particle movements 3 and 4), or a bubble's text.
void draw_sfx(int i);

// Timed effect record i (0..199): the missile sprite turned toward its
// target (kind 2) or the spell effect's frames tinted by kind (10..16).
void draw_effect(int i);

// One mark around an owner's screen rectangle: rings and nimbuses (pictures
// 134 and 301) in the back pass while their angle is below 1800, in the
// front pass from 1800; icons of picture 300 in the front pass.
void draw_mark(const creature_mark& m, bool front, rect owner);

// The effects a character owns (kinds below 1000): those whose footprints
// lie behind it (front false) or in front of it (front true).
void draw_owned_sfx(int owner, bool front);
