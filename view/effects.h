// Special effects, floating texts and marks: animated sparkles and flashes
// at a point or on a thing, held in the 500 effect records.
#pragma once

#include <cstdint>

// `count` effects of type 0..255 at a thing's feet (random offsets when
// count > 1); a type out of range is reported and makes nothing.
void make_sfx_on(int thing, int type, int count, int mode);

// An effect of a type at a world point in the first free record.
void create_sfx_at(int type, int32_t x, int32_t y);

// Every effect record that follows a thing loses its owner.
void release_sfx_owner(int thing);

// Frees the owner's text bubbles.
void clear_bubble_texts(int owner);
