#include "view/graphics_files.h"

// Not built yet: frees every sheet picture and clears the slots.
void clear_sheet_library() {}

// Not built yet: pictures 132, 136, 133, 134, 300, 301, 128, 135, 137.
void load_interface_pictures() {}

// Not built yet: picture 290 into the font slot.
void load_font_picture() {}
