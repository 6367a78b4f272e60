// Character creation, training and statistics: one big window (type 29,
// ui_mode 15) of three kinds. Kind 0 makes the main character (class and
// name), kind 1 trains a character after level-ups (base statistics, then a
// specialization when one is owed, then skills), kind 3 shows a character's
// statistics. The screen works on the live record and keeps a scratch copy
// to restore on Cancel.
#pragma once

#include <cstdint>

#include "ui/text_field.h"
#include "world/characters.h"
#include "world/rect.h"

constexpr int char_creation_window_type = 29;
constexpr int creation_class_count = 4;
constexpr int creation_name_max = 16;

struct creation_screen_state {
    int16_t kind;                // 0 creation, 1 training, 3 statistics
    int16_t character;           // party slot shown or edited
    int16_t stage;               // kind 1: 0 statistics, 1 specialization, 2 skills
    int16_t stat_points;         // base statistic raises still to place
    int16_t allowance[4];        // raises each base statistic may still take
    int16_t skill_points;        // skill points still to spend
    int16_t specs_owed;          // specialization picks still owed
    int16_t chosen_class;        // kind 0: 0..3
    int16_t previous_class;      // kind 0: the class shown before, -1 none
    int16_t cross_fade;          // 0..100
    char help[512];              // the instruction line
    text_field name;             // kind 0: the name typed (window-relative frame)
};
extern creation_screen_state creation;
// The record as it was when the screen opened (restored on Cancel) is
// creation_char (world/characters.h).

// The classes: name, creature type and default name of class 0..3.
const char* class_name(int cls);
int16_t class_creature_type(int cls);
const char* class_default_name(int cls);

// Stat shown in skill cell 0..12 of class 0..3.
int skill_cell_stat(int cls, int cell);
// Experience needed for the next level from a level below 30; -1 at 30.
int32_t experience_for_next_level(int level);

// Opens the window of a kind (0 creation, 1 training, 3 statistics) for a
// character.
void open_char_creation_window(int kind, int c);
// Closes it (only while ui_mode is 15), applying or undoing the changes.
void close_char_creation_window(bool cancelled);

// Its click routine (100 OK, 101 Cancel; in kind 3, 101 acts as OK).
void handle_char_creation_click(int key, int x, int y);

// The skill rules; with report set a refusal's reason goes to the help line.
bool can_raise_skill(int cell, int stat, bool report);
bool can_lower_skill(int cell, int stat);

// The name field while the main character is being made (kind 0 open);
// null otherwise.
text_field* creation_name_field();

// Draws the window into its rectangle.
void draw_char_creation_window(rect window);
// The window's step of each drawn frame while it is shown, taken once the
// frame is composed: the class picture fades further from the class shown
// before to the chosen one.
void step_char_creation_window();

// One 46-pixel icon of the 10-per-row sheet of interface picture 132,
// centred in the rectangle, with a number badge when number or flag is
// above 0.
void draw_portrait_cell(int icon, int number, int flag, int x, int y, rect r);

// Screen state and pictures back to the start of a run.
void reset_char_creation();
