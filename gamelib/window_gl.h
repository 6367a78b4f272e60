// The OpenGL display back-end: an OpenGL 1.1 context on the SDL window. The
// game never selects it; it keeps the interface's operations and order.
#pragma once

#include "gamelib/window_sdl.h"

class KWindowGL : public KWindowSDL {
public:
    explicit KWindowGL(bool depthBuffer);
    ~KWindowGL() override;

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

protected:
    uint32_t BackEndWindowFlags() const override;
    bool SetupDisplay() override;
    void ReleaseDisplay() override;
    void RecoverLostDisplay() override;
    bool ScreenshotOnF12() const override { return true; }
    bool WaitsWhileMinimized() const override { return false; }
    void ApplyFramePlacement() override;

    // Where the frame lies in the drawable area, in GL's coordinates.
    KFrameBox FrameBox() const;

private:
    // Reads what the driver offers: swap control, texture rectangles, and
    // whether drawing is done by the graphics hardware.
    void RunDriverChecks();

    void* context = nullptr;
    uint8_t textureRectangle = 0;
    uint8_t swapControl = 0;
    uint8_t accelerated = 0;
    uint8_t driverChecked = 0;
    uint8_t textureQuality = 0;
};
