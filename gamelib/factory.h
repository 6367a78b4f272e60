// Makes the window and the pictures of the display back-end chosen once, when
// the window is made.
#pragma once

class KGraphic;
class KWindow;

class KFactory {
public:
    // Stores the back-end (OpenGL or the default SDL renderer), runs
    // KSystemTools::Init, and returns a new window of that back-end.
    static KWindow* CreateKWindow(bool useOpenGL, bool depthBuffer);

    // A new picture of the back-end chosen by CreateKWindow; null when it
    // can't be made. Pictures must not be made before the window.
    static KGraphic* CreateKGraphic();
};
