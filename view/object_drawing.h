// Drawing of the zone objects in the world.
#pragma once

// Draws zone object 0..599: the special effects attached to it, its icon by
// state and animation frame, tinted by the light of its cell. Highlighted
// (nonzero) is the second drawing over the pointer's thing, tinted by the
// caller. Nothing for an object outside the party's region on map layer 1.
void draw_object(int object, int highlighted);

// The debug view's label of zone object 0..599 in play: "Num = <index>"
// centred above its screen rectangle. Nothing for a free slot or an object
// on the other layer.
void draw_object_debug_label(int object);
