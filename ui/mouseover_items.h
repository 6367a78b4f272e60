// What the mouseover box says about the things a player points at: items
// (in the pack, on the body, on the ground, in a shop, on the quick bar) and
// the creatures and objects of the world.
#pragma once

#include "world/item_instance.h"
#include "world/rect.h"

// The width of the text column of an item's box.
constexpr int item_mouseover_width = 300;

// True when the pointer lies inside the screen rectangle.
bool pointer_over(const rect& r);

// Begins the box beside the anchor (a screen rectangle) on the side, with
// the item's name and its description lines as the viewer (a character
// slot) sees them. With compare, an item worn in an equipment slot is
// followed by "Currently Using:" and the viewer's item of that slot.
void item_mouseover(const item_instance& item, int viewer, const rect& anchor, int side, bool compare);

// A box holding one line (a bare label) is made as wide as its text, so
// that it stands centred on its anchor.
void fit_mouseover_to_label();

// The thing under the pointer in the world (hover_thing): its name over it;
// the thing last looked at with the right button gets the whole box.
void world_mouseover();

// The right button's look at a thing (a creature 0..229 or an object
// 1000 + index; -1 none): its box stays up while the pointer rests on it.
void look_at_thing(int thing);
extern int16_t looked_at_thing;
