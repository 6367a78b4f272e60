// Numbered graphics files, the interface pictures and the sheet library.
#pragma once

class KGraphic;

// Empties the sheet library: every slot's picture and in-use mark cleared.
void clear_sheet_library();

// Loads the nine interface pictures into their slots (start-up).
void load_interface_pictures();

// Loads the font picture (290, black transparent) unless it is loaded.
void load_font_picture();
