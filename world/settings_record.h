// The game's settings: one 416-byte record written whole to the settings file
// and read whole from it. It holds the options, the 80 key bindings with
// their modifiers and the 15 medals earned on this installation (medals
// belong to the installation, not to a saved game). Reading and writing the
// file belong to the shell; the rules keep the record and the medals.
#pragma once

#include <cstdint>

#include "world/byte_layout.h"

constexpr int key_command_count = 80;
constexpr int medal_count = 15;

struct settings_record {
    uint32_t version;                 // 0: always 1 when written
    uint16_t sound_volume;            // 4: 0 off, 1 half, 2 full
    uint16_t word_6;                  // 6: 1 from the defaults, read nowhere
    uint16_t skip_startup_dialog;     // 8: always start in the chosen mode
    uint16_t zero_10;                 // 10
    uint16_t larger_text;             // 12: line height 15 instead of 10
    uint16_t zero_14;                 // 14
    uint16_t typed_commands_off;      // 16
    uint16_t background_sounds_off;   // 18
    uint16_t scroll_speed;            // 20: 0 -> 16 pixels, 1 -> 32, 2 -> 8
    uint16_t no_end_turn_confirm;     // 22
    uint16_t window_width;            // 24
    uint16_t window_height;           // 26
    uint16_t windowed;                // 28: 1 windowed, 0 full screen
    uint16_t graphics_detail;         // 30: 0 all, 1 partial, 2 minimum
    uint16_t zero_32;                 // 32
    uint16_t dialog_detail_word;      // 34: set by the start-up dialog, read nowhere
    uint16_t game_area_size;          // 36: 0 1600 x 1200, 1 1280 x 960, 2 whole window
    uint16_t show_combat_grid;        // 38
    uint8_t reserved_40[8];           // 40
    uint8_t zero_48[16];              // 48
    uint16_t key_bindings[key_command_count];      // 64
    uint16_t key_binding_mods[key_command_count];  // 224: 0 none, 1 Shift, 2 Control, 3 Alt, 4 any
    uint16_t load_marker;             // 384: 5 after every load
    uint16_t medals[medal_count];     // 386: 1 when earned
};
KELMOR_RECORD_SIZE(settings_record, 416);
KELMOR_FIELD_AT(settings_record, sound_volume, 4);
KELMOR_FIELD_AT(settings_record, skip_startup_dialog, 8);
KELMOR_FIELD_AT(settings_record, larger_text, 12);
KELMOR_FIELD_AT(settings_record, typed_commands_off, 16);
KELMOR_FIELD_AT(settings_record, scroll_speed, 20);
KELMOR_FIELD_AT(settings_record, no_end_turn_confirm, 22);
KELMOR_FIELD_AT(settings_record, window_width, 24);
KELMOR_FIELD_AT(settings_record, window_height, 26);
KELMOR_FIELD_AT(settings_record, windowed, 28);
KELMOR_FIELD_AT(settings_record, graphics_detail, 30);
KELMOR_FIELD_AT(settings_record, dialog_detail_word, 34);
KELMOR_FIELD_AT(settings_record, game_area_size, 36);
KELMOR_FIELD_AT(settings_record, show_combat_grid, 38);
KELMOR_FIELD_AT(settings_record, reserved_40, 40);
KELMOR_FIELD_AT(settings_record, zero_48, 48);
KELMOR_FIELD_AT(settings_record, key_bindings, 64);
KELMOR_FIELD_AT(settings_record, key_binding_mods, 224);
KELMOR_FIELD_AT(settings_record, load_marker, 384);
KELMOR_FIELD_AT(settings_record, medals, 386);

// The settings in use.
extern settings_record settings;

// The default key bindings: every binding and modifier cleared, then the
// default key of each command; command 2 takes Shift.
void set_default_settings(settings_record& s);

// The whole record at its defaults, the window the size of the desktop.
void set_all_default_settings(settings_record& s, int desktop_width, int desktop_height);

// Tests the medal conditions (on the lead character's turn) and grants each
// one whose condition holds. Keeps the world's lowest difficulty used.
void check_medals();

// Grants medal n once: its stuff-done flag (group 103), the medal, the notice
// "Medal Earned: <name>" at the main character, and the settings saved.
// Medals outside 0..14 set only their flag.
void award_medal(int n);
