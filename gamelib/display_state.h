// What the window's display set-up hands to the picture back-end: the
// renderer, the screen size and depth, the 2D view transform of the following
// draws, and the texture last drawn with (reset whenever something draws
// untextured). The window fills it at every display set-up.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

struct KDisplayState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    // The view: a pixel (px, py) lands at (px + viewX, py + viewY) with angle 0
    // and zoom 1; angle (degrees) and zoom turn and scale about the screen centre.
    float viewX = 0.0f;
    float viewY = 0.0f;
    float viewAngle = 0.0f;
    float viewZoom = 1.0f;
    // False while the display can't draw (no renderer, or lost until rebuilt).
    bool canDraw = false;
    const void* lastTexture = nullptr;
};

extern KDisplayState display_state;
