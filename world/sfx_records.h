// The records of special effects and text bubbles (500, `sfx_records`) and
// of timed effects (200, `effects`). Both tables are saved raw with a game,
// so the layouts are file formats (docs/file-formats.md).
#pragma once

#include <cstdint>

#include "world/byte_layout.h"
#include "world/map_position.h"

constexpr int sfx_record_count = 500;
constexpr int effect_record_count = 200;

struct sfx_record {
    int16_t kind;          // 0: 0..255 an effect type; 1000..1005 a text bubble; -1 free
    int16_t owner;         // 2: character 0..229 or 1000 + object; -1 none
    map_position pos;      // 4
    char text[40];         // 56: bubble text, NUL-terminated
    uint32_t next_step;    // 96: ms
    int16_t step;          // 100
    int16_t mode;          // 102
    int16_t height;        // 104: above the ground in pixels
    uint8_t zero_106[6];   // 106
};
KELMOR_RECORD_SIZE(sfx_record, 112);
KELMOR_FIELD_AT(sfx_record, owner, 2);
KELMOR_FIELD_AT(sfx_record, pos, 4);
KELMOR_FIELD_AT(sfx_record, text, 56);
KELMOR_FIELD_AT(sfx_record, next_step, 96);
KELMOR_FIELD_AT(sfx_record, step, 100);
KELMOR_FIELD_AT(sfx_record, mode, 102);
KELMOR_FIELD_AT(sfx_record, height, 104);
KELMOR_FIELD_AT(sfx_record, zero_106, 106);

struct effect_record {
    int16_t kind;          // 0: 2 missile sprite, 10..16 spell effects; -1 free
    int16_t owner;         // 2: character
    map_position pos;      // 4: start point, direction toward the target
    uint16_t countdown;    // 56: 32 ms world ticks
    uint8_t zero_58[2];    // 58
};
KELMOR_RECORD_SIZE(effect_record, 60);
KELMOR_FIELD_AT(effect_record, owner, 2);
KELMOR_FIELD_AT(effect_record, pos, 4);
KELMOR_FIELD_AT(effect_record, countdown, 56);

constexpr int16_t sfx_bubble_plain = 1000;     // kinds 1001..1005: coloured bubbles 0..4
constexpr int16_t sfx_bubble_coloured = 1001;
constexpr int sfx_bubble_steps = 20;
constexpr int sfx_bubble_text_size = 40;

extern sfx_record sfx_records[sfx_record_count];
extern effect_record effects[effect_record_count];

// Start-up: every record zeroed and free (kind and owner -1).
void construct_sfx_records();
void construct_effect_records();

// Every timed effect record free (kind -1).
void free_effect_records();

// The first free special effect record, -1 when all 500 are in use.
int first_free_sfx();

// Fills record `record` (-1: the first free one; nothing when it is in use)
// with an effect of type 0..255 or a bubble of kind 1000..1005 at a world
// point: the first step, text (bubbles), height above the ground and mode.
// Bubbles stand 128 units further on both axes. The first step is due now.
void create_sfx(int owner, int kind, int record, int first_step, const char* text, int start_height, int mode,
                int32_t x, int32_t y);

// One 32 ms step of a special effect or text bubble when its next step is
// due: bubbles rise and end after 20 steps (80 ms apart for kind 1000, 32 ms
// for the coloured ones); effects advance a frame every ms_per_step, play
// their sound at step 1, strike around them at their special step, and end
// after their frames (longer in modes 2 and 3, which fall from higher).
void animate_sfx(sfx_record& r);

// A text bubble of kind 1000..1005 over a present character at its
// position; coloured bubbles stand 7 pixels above the highest earlier
// coloured bubble of the same character. False when the character is not
// present, the kind or text is wrong or no record is free.
bool add_bubble(int ch, int kind, const char* text);

// Frames of an effect type's sheet (at least 1).
int sfx_type_frames(int type);

// A timed effect: kind 2 (missile sprite) or 10..16 (spell effects) in
// record `index`, counting down `countdown` world ticks, from a start point
// with its direction toward a target point.
void setup_effect_record(int index, int kind, int countdown, int owner, int32_t start_x, int32_t start_y,
                         int32_t target_x, int32_t target_y);

// Frees the owner's earlier timed effects, then fills the first free of the
// 200 records; -1 when none is free.
int add_effect(int owner, int kind, int countdown, int32_t start_x, int32_t start_y, int32_t target_x,
               int32_t target_y);

// add_effect from the creature's position toward the point, when the
// creature is present in the zone in play.
void spawn_effect_at_creature(int c, int kind, int countdown, int32_t target_x, int32_t target_y);

