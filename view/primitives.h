// The drawing primitives: blits, panels, frames, lines and filled rectangles.
#pragma once

class KGraphic;

// The picture that draws lines and filled rectangles.
extern KGraphic* primitive_graphic;
