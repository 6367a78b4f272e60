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

extern sfx_record sfx_records[sfx_record_count];
extern effect_record effects[effect_record_count];

// Start-up: every record zeroed and free (kind and owner -1).
void construct_sfx_records();
void construct_effect_records();

// Every timed effect record free (kind -1).
void free_effect_records();

// One 32 ms step of a special effect or text bubble.
void animate_sfx(sfx_record& r);
