#include "gamelib/window_dx.h"

#include "gamelib/display_state.h"
#include "gamelib/graphic_dx.h"
#include "gamelib/input_device.h"
#include "gamelib/renderer_probe.h"
#include "gamelib/screenshot.h"
#include "gamelib/software_gl.h"
#include "gamelib/timer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

KDisplayState display_state;

uint64_t fold_into_note(uint64_t note, uint32_t word)
{
    return (note ^ word) * 0x100000001B3ull;
}

namespace {

uint64_t folded(uint64_t note, std::initializer_list<uint32_t> inputs)
{
    for (uint32_t word : inputs)
        note = fold_into_note(note, word);
    return note ^ (note >> 31);
}

} // namespace

bool draw_goes_ahead(std::initializer_list<uint32_t> inputs)
{
    if (display_state.noteFrame) {
        display_state.frameNote = folded(display_state.frameNote, inputs);
        if (display_state.skipFrame)
            return false;
    }
    if (display_state.noteDraws) {
        display_state.drawNote = folded(display_state.drawNote, inputs);
        if (display_state.skipDraws)
            return false;
    }
    settle_frame_clear();
    display_state.drawnSinceClear = true;
    return true;
}

void settle_frame_clear()
{
    if (!display_state.clearPending || display_state.renderer == nullptr)
        return;
    display_state.clearPending = false;
    const uint32_t c = display_state.clearColour;
    SDL_SetRenderDrawColor(display_state.renderer, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                           static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24));
    SDL_RenderClear(display_state.renderer);
}

uint32_t input_bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void set_display_view(float x, float y, float angle, float zoom)
{
    display_state.viewX = x;
    display_state.viewY = y;
    display_state.viewAngle = angle;
    display_state.viewZoom = zoom;
    // Turned and zoomed about the screen centre, then moved by (x, y).
    float cx = display_state.width * 0.5f, cy = display_state.height * 0.5f;
    display_state.view = turn_and_zoom_about(cx, cy, angle, zoom, cx + x, cy + y);
}

namespace {

bool accelerated_renderer_wanted(SDL_Renderer* renderer)
{
    // A render driver named by the player (SDL_RENDER_DRIVER) is kept as it is.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named != nullptr && named[0] != '\0')
        return true;
    // An OpenGL renderer drawing on the processor counts as no hardware:
    // SDL's software renderer draws the same frames for a fraction of the
    // time.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return true;
    return !names_software_rasteriser(current_gl_renderer());
}

} // namespace

KWindowDX::KWindowDX(bool depthBuffer_) : KWindowSDL(depthBuffer_)
{
    // SDL's renderer leaves the back buffer undefined after a present.
    presentDiscardsFrame = true;
}

KWindowDX::~KWindowDX()
{
    KInputDevice::FreeCursorPicture();
    ReleaseDisplay();
}

uint32_t KWindowDX::BackEndWindowFlags() const
{
    return 0;
}

bool KWindowDX::SetupDisplay()
{
    ReleaseDisplay();
    // Runs of quads of one texture go to the renderer as one batch.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The software renderer's frames go to the window as they are, not
    // through a second, OpenGL renderer that SDL would otherwise put in
    // between (a software OpenGL on machines without a GPU, costing more
    // than the drawing itself).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    uint32_t vsync = framePeriod >= 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
    // One the probe found drawing on the processor is not even tried: what
    // it loads would stay behind after it.
    if (KRendererProbe::Answer() != KAcceleratedRenderer::processor)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (renderer && !accelerated_renderer_wanted(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return false;
    display_state = KDisplayState{};
    display_state.window = window;
    display_state.renderer = renderer;
    display_state.owner = this;
    display_state.width = width;
    display_state.height = height;
    display_state.depth = depth < 1 ? 16 : depth;
    display_state.canDraw = true;
    SDL_RendererInfo info{};
    display_state.softwareRenderer =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ApplyFramePlacement();
    set_display_view(0.0f, 0.0f, 0.0f, 1.0f);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void KWindowDX::ApplyFramePlacement()
{
    // A frame scaled to fit the window is drawn whole at its own size into a
    // texture, which is shown scaled at each present: drawn piece by piece
    // at the window's scale, the pieces would part along their edges.
    if (!renderer)
        return;
    if (letterboxed && frameTexture == nullptr) {
        frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (frameTexture != nullptr)
            SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeLinear);
    } else if (!letterboxed && frameTexture != nullptr) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(frameTexture);
        frameTexture = nullptr;
    }
    if (frameTexture != nullptr)
        SDL_SetRenderTarget(renderer, frameTexture);
    display_state.lastTexture = nullptr;
}

void KWindowDX::ShowScaledFrame()
{
    if (!letterboxed || frameTexture == nullptr)
        return;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const KFrameBox box = fit_frame(outputWidth, outputHeight, width, height);
    const SDL_Rect to{box.x, box.y, box.w, box.h};
    SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, frameTexture, nullptr, &to);
}

void KWindowDX::ReleaseDisplay()
{
    if (!renderer)
        return;
    // The textures go with the renderer: the pictures let theirs go first.
    ForgetKeptLayer();
    if (frameTexture != nullptr)
        SDL_DestroyTexture(frameTexture);
    frameTexture = nullptr;
    KGraphicDX::LoseAllTextures();
    if (display_state.renderer == renderer)
        display_state = KDisplayState{};
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

void KWindowDX::RecoverLostDisplay()
{
    // A reset device loses its textures: set the display up anew (a new
    // window has just done so), then rebuild every live picture from its file.
    bool lost = displayLost != 0;
    displayLost = 0;
    keptLayerValid = false;
    if (lost && !SetupDisplay())
        return;
    KGraphicDX::ReloadAll();
}

void KWindowDX::SetDefaultWorldView()
{
    SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
}

void KWindowDX::SetWorldView(float x, float y, float angle, float zoom, bool clear)
{
    set_display_view(x, y, angle, zoom);
    if (!renderer)
        return;
    if (display_state.noteFrame)
        display_state.frameNote = fold_into_note(display_state.frameNote, clear ? 0xC2u : 0xC3u);
    if (display_state.skipFrame)
        return;
    SDL_RenderSetClipRect(renderer, nullptr);
    if (clear) {
        display_state.drawnSinceClear = false;
        display_state.clearColour = clearColor;
        // A frame like the last, which a kept layer covered whole first,
        // needs no clear unless something else draws first. A clear put off
        // with nothing drawn since (the view reset after a present, then the
        // next frame's own clear) stays put off.
        const bool putOff = (openedWithKeptLayer || display_state.clearPending) && !letterboxed;
        openedWithKeptLayer = false;
        display_state.clearPending = putOff;
        if (putOff)
            return;
        SDL_SetRenderDrawColor(renderer, static_cast<uint8_t>(clearColor >> 16), static_cast<uint8_t>(clearColor >> 8),
                               static_cast<uint8_t>(clearColor), static_cast<uint8_t>(clearColor >> 24));
        SDL_RenderClear(renderer);
    }
}

void KWindowDX::DrawFade()
{
    SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, FadeAlpha());
    SDL_Rect all{0, 0, width, height};
    SDL_RenderFillRect(renderer, &all);
    display_state.lastTexture = nullptr;
}

uint64_t KWindowDX::FrameNoteSeed() const
{
    return fold_into_note(fold_into_note(0xCBF29CE484222325ull, clearColor),
                          static_cast<uint32_t>(width) << 16 ^ static_cast<uint32_t>(height) ^
                              static_cast<uint32_t>(letterboxed) << 31);
}

uint64_t KWindowDX::FinishedFrameNote() const
{
    uint64_t note = fold_into_note(display_state.frameNote, FadeAlpha());
    if (softwareCursor) {
        note = fold_into_note(note, static_cast<uint32_t>(KInputDevice::GetMouseX()));
        note = fold_into_note(note, static_cast<uint32_t>(KInputDevice::GetMouseY()));
    }
    return note;
}

bool KWindowDX::BeginFrameTest()
{
    display_state.noteFrame = false;
    display_state.skipFrame = false;
    frameUnchanged = false;
    if (!testFrames || !renderer || !display_state.canDraw)
        return false;
    display_state.noteFrame = true;
    display_state.frameNote = FrameNoteSeed();
    // While frames move (two in a row changed), each is drawn once, as it
    // is noted; otherwise (a still frame, or a single change, as an
    // animation that steps now and then makes) the next one is noted first.
    const bool test = shownNoteValid && changedRun < 2 && !redrawWanted && !ScreenshotKeysHeld();
    display_state.skipFrame = test;
    return test;
}

bool KWindowDX::FrameUnchanged()
{
    display_state.skipFrame = false;
    if (!display_state.noteFrame)
        return false;
    if (shownNoteValid && !redrawWanted && FinishedFrameNote() == shownNote) {
        display_state.noteFrame = false;
        frameUnchanged = true;
        changedRun = 0;
        ++framesLeftOut;
        return true;
    }
    display_state.frameNote = FrameNoteSeed();
    return false;
}

void KWindowDX::FlipBackBuffer(bool waitWhileInactive, bool resetView)
{
    if (frameUnchanged && renderer) {
        // The frame on screen stays; the window still waits as after a
        // present.
        frameUnchanged = false;
        ProcessEvents();
        if (fullScreen)
            CountIdleSecond();
        PaceFrame(KTimer::GetMilliseconds());
        if (waitWhileInactive)
            WaitWhileInactive();
        return;
    }
    frameUnchanged = false;
    frameDrawn = true;
    ProcessEvents();
    frameDrawn = false;
    if (!renderer)
        return;
    const bool noted = display_state.noteFrame;
    display_state.noteFrame = false;
    display_state.skipFrame = false;
    bool drawn = display_state.canDraw;
    if (drawn) {
        settle_frame_clear();
        if (softwareCursor) {
            SetWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
            KInputDevice::DrawCursor();
        }
        if (FadeAlpha() > 0)
            DrawFade();
    }
    if (fullScreen && drawn)
        CountIdleSecond();
    uint32_t now = KTimer::GetMilliseconds();
    if (drawn) {
        ShowScaledFrame();
        SDL_RenderPresent(renderer);
        if (frameTexture != nullptr)
            SDL_SetRenderTarget(renderer, frameTexture);
        display_state.lastTexture = nullptr;
    }
    const uint64_t note = FinishedFrameNote();
    const bool still = noted && drawn && shownNoteValid && note == shownNote;
    changedRun = still ? 0 : std::min(changedRun + 1, 2);
    shownNoteValid = noted && drawn;
    shownNote = note;
    redrawWanted = false;
    if (resetView)
        SetDefaultWorldView();
    PaceFrame(now);
    if (waitWhileInactive)
        WaitWhileInactive();
}

void KWindowDX::SetMaxFrameRate(int32_t rate)
{
    KWindowSDL::SetMaxFrameRate(rate);
    if (renderer)
        SDL_RenderSetVSync(renderer, framePeriod >= 0 ? 1 : 0);
}

bool KWindowDX::ToggleFullScreen(bool toFullScreen)
{
    if (fullScreen && toFullScreen)
        return true;
    if (!fullScreen && !toFullScreen)
        return false;
    SwitchFullScreen(toFullScreen);
    return true;
}

bool KWindowDX::ApplyTextureQuality()
{
    return true;
}

bool KWindowDX::IsAccelerated()
{
    return true;
}

void KWindowDX::SetTextureQuality(bool) {}

void KWindowDX::SaveBackBuffer(const char* path, int32_t format, int32_t outWidth, int32_t outHeight)
{
    if (!renderer || width < 1 || height < 1)
        return;
    // The frame's pixels, drawn at its own size (into its texture when it is
    // shown scaled).
    SDL_Rect all{0, 0, width, height};
    settle_frame_clear();
    std::vector<uint8_t> pixels(static_cast<size_t>(all.w) * static_cast<size_t>(all.h) * 4u);
    if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ABGR8888, pixels.data(), all.w * 4) != 0)
        return;
    save_frame_pixels(path, format, pixels.data(), all.w, all.h, outWidth, outHeight);
}

void KWindowDX::SetClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!renderer || !draw_goes_ahead({0xC1u, static_cast<uint32_t>(x1), static_cast<uint32_t>(y1),
                                       static_cast<uint32_t>(x2), static_cast<uint32_t>(y2)}))
        return;
    SDL_Rect rect{x1, y1, x2 > x1 ? x2 - x1 : 0, y2 > y1 ? y2 - y1 : 0};
    SDL_RenderSetClipRect(renderer, &rect);
}

namespace {

// What every note of the layer starts from: the frame it is drawn on.
uint64_t layer_note_seed(uint32_t clearColor, int32_t width, int32_t height)
{
    return (0xCBF29CE484222325ull ^ clearColor) * 0x100000001B3ull ^
           (static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 | static_cast<uint32_t>(height));
}

} // namespace

bool KWindowDX::BeginKeptLayer()
{
    // Only the software renderer gains from it; the layer replaces the
    // cleared frame whole, so nothing may be on it yet, and it is a copy of
    // the window's pixels, so the window must be the frame's size (not so
    // once a window manager has resized it).
    if (!keepLayers || !renderer || !display_state.canDraw || !display_state.softwareRenderer || letterboxed ||
        display_state.skipFrame ||
        display_state.drawnSinceClear || display_state.noteDraws || SDL_RenderIsClipEnabled(renderer) ||
        SDL_GetRenderTarget(renderer) != nullptr)
        return false;
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || outputWidth != width ||
        outputHeight != height)
        return false;
    display_state.noteDraws = true;
    display_state.skipDraws = true;
    display_state.drawNote = layer_note_seed(clearColor, width, height);
    frameNoteAtLayer = display_state.frameNote;
    openedWithKeptLayer = true;
    return true;
}

bool KWindowDX::KeptLayerUnchanged()
{
    display_state.skipDraws = false;
    if (!display_state.noteDraws)
        return false;
    if (keptLayerValid && display_state.drawNote == keptLayerNote) {
        display_state.noteDraws = false;
        ShowKeptLayer();
        ++keptLayerReuses;
        return true;
    }
    // Drawn anew onto the frame (noted again: those are the draws kept),
    // then taken from it.
    settle_frame_clear();
    keptLayerValid = false;
    keptLayerDrawing = true;
    display_state.drawNote = layer_note_seed(clearColor, width, height);
    display_state.frameNote = frameNoteAtLayer;
    return false;
}

void KWindowDX::EndKeptLayer()
{
    display_state.noteDraws = false;
    display_state.skipDraws = false;
    if (!keptLayerDrawing)
        return;
    keptLayerDrawing = false;
    keptLayerNote = display_state.drawNote;
    // The software renderer draws into the window's own pixels: the layer
    // is a copy of them.
    SDL_RenderFlush(renderer);
    SDL_Surface* frame = SDL_GetWindowSurface(window);
    if (frame == nullptr || frame->w != width || frame->h != height)
        return;
    int layerW = 0, layerH = 0;
    uint32_t layerFormat = 0;
    if (keptLayer != nullptr && (SDL_QueryTexture(keptLayer, &layerFormat, nullptr, &layerW, &layerH) != 0 ||
                                 layerW != width || layerH != height || layerFormat != frame->format->format))
        ForgetKeptLayer();
    if (keptLayer == nullptr)
        keptLayer = SDL_CreateTexture(renderer, frame->format->format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (keptLayer == nullptr || SDL_MUSTLOCK(frame) ||
        SDL_UpdateTexture(keptLayer, nullptr, frame->pixels, frame->pitch) != 0)
        return;
    keptLayerValid = true;
}

void KWindowDX::ShowKeptLayer()
{
    // First on the frame, it covers it whole, clear colour and all.
    if (display_state.clearPending)
        ++clearsSaved;
    display_state.clearPending = false;
    SDL_SetTextureBlendMode(keptLayer, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, keptLayer, nullptr, nullptr);
    display_state.lastTexture = nullptr;
    display_state.drawnSinceClear = true;
}

void KWindowDX::ForgetKeptLayer()
{
    if (keptLayer != nullptr)
        SDL_DestroyTexture(keptLayer);
    keptLayer = nullptr;
    keptLayerValid = false;
    keptLayerDrawing = false;
}
