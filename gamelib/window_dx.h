// The default display back-end: SDL's 2D renderer (accelerated when the
// system offers it, else software) drawing into the window.
#pragma once

#include "gamelib/window_sdl.h"

struct SDL_Renderer;
struct SDL_Texture;

class KWindowDX : public KWindowSDL {
public:
    explicit KWindowDX(bool depthBuffer);
    ~KWindowDX() override;

    void SetDefaultWorldView() override;
    void SetWorldView(float x, float y, float angle, float zoom, bool clear) override;
    bool ToggleFullScreen(bool fullScreen) override;
    void FlipBackBuffer(bool waitWhileInactive, bool resetView) override;
    void SetMaxFrameRate(int32_t rate) override;
    bool ApplyTextureQuality() override;
    bool IsAccelerated() override;
    void SetTextureQuality(bool high) override;
    void SaveBackBuffer(const char* path, int32_t format, int32_t width, int32_t height) override;
    void SetClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    // On the software renderer, a layer is kept as a copy of the frame's
    // pixels once drawn.
    bool BeginKeptLayer() override;
    bool KeptLayerUnchanged() override;
    void EndKeptLayer() override;
    bool BeginFrameTest() override;
    bool FrameUnchanged() override;
    // Whether frames the same as the one on screen are left out (on unless
    // switched off), and how many were.
    void TestFrames(bool on) { testFrames = on; }
    int32_t FramesLeftOut() const { return framesLeftOut; }
    // Whether layers are kept (on unless switched off, to draw the same frame
    // anew and compare), and how often a kept layer was shown again.
    void KeepLayers(bool on) { keepLayers = on; }
    int32_t KeptLayerReuses() const { return keptLayerReuses; }
    // How many frames a kept layer covered whole before their clear was made.
    int32_t ClearsSaved() const { return clearsSaved; }

    SDL_Renderer* GetRenderer() const { return renderer; }

protected:
    uint32_t BackEndWindowFlags() const override;
    bool SetupDisplay() override;
    void ReleaseDisplay() override;
    void RecoverLostDisplay() override;
    void ApplyFramePlacement() override;

private:
    void DrawFade();
    // Shows the frame drawn into its texture scaled to fit the window, when
    // it is scaled.
    void ShowScaledFrame();
    // The frame drawn at its own size while it is shown scaled; null else.
    SDL_Texture* frameTexture = nullptr;
    void ShowKeptLayer();
    void ForgetKeptLayer();
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* keptLayer = nullptr;
    // The note of the draws the kept layer holds.
    uint64_t keptLayerNote = 0;
    bool keptLayerValid = false;
    // The layer is being drawn: draws go into it.
    bool keptLayerDrawing = false;
    bool keepLayers = true;
    // The last frame began with a kept layer (which covered it whole).
    bool openedWithKeptLayer = false;
    int32_t keptLayerReuses = 0;
    int32_t clearsSaved = 0;
    // The frame test: the seed of a frame's note; the note with what the
    // window itself puts on the frame (fade, software cursor).
    uint64_t FrameNoteSeed() const;
    uint64_t FinishedFrameNote() const;
    bool testFrames = true;
    // The note of the frame on screen (valid when it was noted whole), and
    // how many frames in a row changed up to it (0: it stood still; counted
    // up to 2).
    uint64_t shownNote = 0;
    bool shownNoteValid = false;
    int32_t changedRun = 2;
    // The frame test found this frame the same as the one on screen.
    bool frameUnchanged = false;
    // The frame note when a kept layer began (its draws are noted once).
    uint64_t frameNoteAtLayer = 0;
    int32_t framesLeftOut = 0;
};
