// The mouseover box: the one tooltip, up to 32 lines beside the thing under
// the pointer, rebuilt every frame.
#pragma once

// Adds a text line ("Too many lines in mouseover text." when 32 are in use;
// an empty text adds nothing).
void add_mouseover_line(const char* text);
