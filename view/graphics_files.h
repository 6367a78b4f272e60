// Numbered graphics files, the interface pictures and the sheet library.
//
// Picture n is the file "Kelmor Files/Graphics Core/G<n>" (n below 1000),
// "Graphics A" (1000..2499) or "Graphics B" (2500 and up) beside the
// program, with ".bmp", ".png" or ".jpg" tried in that order. A picture slot
// is a KGraphic pointer, null when empty, filled only by load_graphic or
// load_graphic_file.
//
// The sheet library caches the animation sheets of the world's sprites,
// keyed by graphic template and sheet (picture 10 x (template + 100) +
// sheet). Slots 0..4 hold templates 50..54, sheet 0, for the whole run;
// slots 0..count-1 are always filled, with no holes.
#pragma once

#include <cstddef>
#include <cstdint>

class KGraphic;

// The interface pictures, loaded at start-up and kept for the run.
extern KGraphic* ui_graphic_132;
extern KGraphic* ui_graphic_136;
extern KGraphic* ui_graphic_133;
extern KGraphic* ui_graphic_134;
extern KGraphic* ui_graphic_300;
extern KGraphic* ui_graphic_301;
extern KGraphic* ui_graphic_128;
extern KGraphic* ui_graphic_135;
extern KGraphic* ui_graphic_137;
// The font picture (290).
extern KGraphic* font_graphic;

struct sheet_key {
    uint16_t graphic_template;  // 0..399
    uint16_t sheet;             // 0..9
    uint32_t variant;           // always 0 in the library
};

constexpr int sheet_library_size = 220;
constexpr int permanent_sheet_count = 5;
constexpr int first_permanent_template = 50;
constexpr uint16_t permanent_sheet_icon_size = 36;
// A lookup that finds this many sheets purges first.
constexpr int sheet_purge_threshold = 215;
// Failed first loads (less successes) after which the program ends.
constexpr int graphic_failure_limit = 10;
// What happens when a picture is refused because too many failed to load
// before it, told the picture and the path tried: the shell's start-up makes
// it end the program; until then the picture is just refused.
void set_picture_failure_handler(void (*handler)(int picture, const char* tried_path));

extern KGraphic* sheet_graphics[sheet_library_size];
extern sheet_key sheet_keys[sheet_library_size];
extern uint16_t sheet_icon_width[sheet_library_size];
extern uint16_t sheet_icon_height[sheet_library_size];
extern uint16_t sheet_in_use[sheet_library_size];
extern int16_t num_sheets_in_library;
extern uint16_t graphic_load_failures;

// The relative file name of picture n with one of the extensions (".bmp",
// ".png", ".jpg"), e.g. "Kelmor Files/Graphics A/G1500.png". False when it
// doesn't fit.
bool graphic_file_name(int n, const char* extension, char* out, size_t out_size);

// The picture number of a sheet: 10 x (template + 100) + sheet.
int sheet_picture_number(int graphic_template, int sheet);

// Loads file n into an empty slot. False when the slot is filled, no file of
// that number exists or the picture can't be loaded (the slot stays null).
// A number found without a file is remembered and not looked for again
// until the library is cleared.
bool load_graphic_file(KGraphic*& slot, int16_t n);

// The guarded load of every screen: a filled slot is logged as a duplicate;
// one failure frees the zone's sheets and retries once; too many failures
// set quit_flag. A picture already known to have no file fails at once,
// uncounted.
bool load_graphic(KGraphic*& slot, int16_t n);

// Deletes the slot's picture and sets it to null.
void free_graphic(KGraphic*& slot);

// The picture's width and height in whole pixels; 0, 0 for null.
void graphic_size(KGraphic* picture, int16_t& width, int16_t& height);

// Fills the nine interface slots; false as soon as one load fails.
bool load_interface_pictures();

// Loads the font picture (290, black transparent) unless it is loaded, and
// the font metric tables that go with it ("Font290.dat").
void load_font_picture();

// The slot holding the key (template, sheet, variant 0), marked in use; -1
// when absent. The key's variant is set to 0.
int16_t find_sheet(sheet_key& key);

// The slot of the sheet, loading it when absent; -1 when it can't be had.
// Only the first look-up of a sheet with no file reloads the library.
int16_t get_sheet(sheet_key key);

// Loads one sheet into the next free slot (true when it is there already).
bool load_sheet(uint16_t icon_width, uint16_t icon_height, sheet_key key);

// Frees every sheet above the permanent ones (loading those when the
// library is empty), then, with load_characters in exploring or combat,
// loads the sheets of the characters on the current layer. The second flag
// is not read. Always true.
bool reload_zone_sheets(bool load_characters, bool unused);

// Drops every non-permanent sheet not found since the last purge, then marks
// the sheets the zone still needs. Only in exploring or combat.
void purge_unused_sheets();

// Empties the sheet library: every picture freed, count 0, the pictures
// known to have no file forgotten (start-up and tests).
void clear_sheet_library();
