// What the window's display set-up hands to the picture back-end: the
// renderer, the screen size and depth, the 2D view transform of the following
// draws, the texture last drawn with (reset whenever something draws
// untextured) and the blend mode last set on the renderer. The window fills
// it at every display set-up.
#pragma once

#include "gamelib/affine2d.h"

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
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
    KAffine2D view;
    // False while the display can't draw (no renderer, or lost until rebuilt).
    bool canDraw = false;
    // The renderer draws in system memory with the processor (SDL's software
    // renderer): tinted and see-through draws are worth preparing for it.
    bool softwareRenderer = false;
    // The texture cache: the texture last set for drawing.
    const SDL_Texture* lastTexture = nullptr;
    // The blend mode (an SDL_BlendMode) last used by a draw; points plotted
    // without a picture's own factors use it.
    int32_t currentBlend = 1;
};

extern KDisplayState display_state;

// Sets the view transform of the following draws.
void set_display_view(float x, float y, float angle, float zoom);
