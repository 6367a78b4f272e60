// Drawing of the things in flight and the short visual events of the world:
// projectiles, special effects and text bubbles, timed effects and the marks
// that hang on characters. Each draws one thing where its world position
// puts it on screen; the draw list calls them in depth order (their
// signatures are those of its drawer table). All draw on the current map
// layer only.
#pragma once

#include "world/creature_mark.h"
#include "world/projectiles.h"
#include "world/rect.h"
#include "world/sfx_records.h"

// A projectile: a dark glow at its shadow point for glowing types, its halo
// when the type names a glowing nimbus, then its frame lifted by its height,
// turned and faded by its type (draw type 2 additively).
void draw_projectile(projectile_record& p);

// A special effect's frame of its type's sheet (additive for particle
// movements 3 and 4), or a text bubble's text.
void draw_sfx(sfx_record& r);

// A timed effect: the missile sprite turned toward its target (kind 2) or
// the spell effect's frames tinted by kind (10..16).
void draw_effect(effect_record& r);

// One mark around its owner's screen rectangle: rings and nimbuses
// (pictures 134 and 301) in the back pass (front 0) while their angle is
// below 1800, in the front pass (front 1) from 1800; icons of picture 300 in
// the front pass.
void draw_mark(creature_mark& m, int front, rect owner);

// A text bubble's words centred in one line of the rectangle, in the
// bubble's colour, and the width they take with their outline and a margin.
void draw_bubble_text(const sfx_record& r, rect area);
int bubble_text_width(const sfx_record& r);
constexpr int bubble_line_rows = 16;

// Forgets where this frame's text bubbles went (the draw list's walk starts
// with it): each bubble is kept clear of those drawn before it.
void begin_bubble_layout();
