// What the window's display set-up hands to the picture back-end: the
// renderer, the screen size and depth, the 2D view transform of the following
// draws, the texture last drawn with (reset whenever something draws
// untextured) and the blend mode last set on the renderer. The window fills
// it at every display set-up.
#pragma once

#include "gamelib/affine2d.h"

#include <cstdint>
#include <initializer_list>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
class KWindow;

struct KDisplayState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The window whose display this is (it keeps the kept layer).
    KWindow* owner = nullptr;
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
    // The kept layer (KWindowDX): while `noteDraws` is set, every draw folds
    // its inputs into `drawNote`; while `skipDraws` is set too, draws are
    // noted only, not made.
    bool noteDraws = false;
    bool skipDraws = false;
    uint64_t drawNote = 0;
    // The frame test (KWindowDX): while `noteFrame` is set, every draw folds
    // its inputs into `frameNote` as well, so that a frame the same as the
    // one on screen is known without drawing it; while `skipFrame` is set
    // too, draws are noted only, not made.
    bool noteFrame = false;
    bool skipFrame = false;
    uint64_t frameNote = 0;
    // Something was drawn since the frame was last cleared.
    bool drawnSinceClear = false;
    // The frame's clear is put off until something draws or reads it (a kept
    // layer shown first covers the frame whole and makes it needless), in
    // this colour (0xAARRGGBB).
    bool clearPending = false;
    uint32_t clearColour = 0;
};

extern KDisplayState display_state;

// Called by every draw just before it draws, with everything that decides
// what it draws: notes them for the kept layer. False when the draw is to be
// left out (only noted).
bool draw_goes_ahead(std::initializer_list<uint32_t> inputs);
// Folds a number into a note of draws.
uint64_t fold_into_note(uint64_t note, uint32_t word);
// Makes a clear put off, before anything draws or reads the frame.
void settle_frame_clear();
// A number's bits, as a draw's input.
uint32_t input_bits(float value);

// Sets the view transform of the following draws.
void set_display_view(float x, float y, float angle, float zoom);
