// Drawing of characters and creatures in the world: the frame of the
// animation sheet by animation and facing, placed on the footprint, tinted by
// light and status, scaled; with the selection ring, marks, attached effects
// and the combat health bar.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/rect.h"

struct char_record;

// Which frame of which sheet a character shows now.
struct creature_frame {
    int sheet;   // 0..9
    int row;
    int column;
    bool flip;   // mirrored (templates whose right facings mirror the left)
};

// The sheet, row and column of the character's frame now; false when its
// type or template is out of range.
bool choose_creature_frame(const char_record& c, creature_frame& out);

// The drawing scale in percent: the type's scaling times the character's
// size percent / 100 when that is set.
int creature_scale_percent(const char_record& c);

// Whether an idle character shows its fidget (sheet 6) now: exploring,
// standing idle, and for a short while every 64 idle frames.
bool creature_idle_fidgets(const char_record& c);

// Draws character 0..229. Mode 0 normal; 1 highlighted (again at alpha 0.7
// on top, then its health bar in combat); 2 and 3 the combat health bar only
// (2 at alpha 0.6).
void draw_creature(int ch, int mode);

// The creature type's idle frame centred in two framed panels, cut to 100
// pixels high (the conversation window).
void draw_creature_portrait(int creature_type, rect area);

// The light the character carries, drawn with the glows.
void draw_creature_effects(int ch);

// The label of a character shown by its off-screen arrow: its name and
// health ("%s (%d/%d)") and the text style of its attitude (hostile 1,
// friendly 2, else 0); false when there is no character.
bool creature_name_label(int ch, char* text, std::size_t size, int16_t& style);

// Frames of an animation kind (5 death, 7 hit) on the character's sprite
// sheets; 0 when its sprite has no such animation.
int sprite_anim_frames(int ch, int anim_kind);
