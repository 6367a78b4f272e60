// The default display back-end: SDL's 2D renderer (accelerated when the
// system offers it, else software) drawing into the window.
#pragma once

#include "gamelib/window_sdl.h"

struct SDL_Renderer;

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

    SDL_Renderer* GetRenderer() const { return renderer; }

protected:
    uint32_t BackEndWindowFlags() const override;
    bool SetupDisplay() override;
    void ReleaseDisplay() override;
    void RecoverLostDisplay() override;
    void ApplyFramePlacement() override;
    bool DisplayMapsPointerMessages() const override { return true; }

private:
    void DrawFade();
    SDL_Renderer* renderer = nullptr;
};
