// Drawing a frame of textured quads on SDL's software renderer: 5,000 tiles
// (32 x 16 or 64 x 32) on a 1024 x 768 frame, of one sheet, then of five
// sheets taken in turn, through the pictures' blended blit; the yardstick draws the same tiles with SDL_RenderCopy
// straight from one texture. Each frame ends with the renderer carrying out
// every queued draw.
#include "gamelib/factory.h"
#include "gamelib/graphic_dx.h"
#include "gamelib/window_dx.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int screen_w = 1024, screen_h = 768;
constexpr int quads_per_frame = 5000;

struct Scene {
    std::unique_ptr<KWindowDX> window;
    std::vector<std::unique_ptr<KGraphic>> sheets;
};

// A window on the dummy video driver with the software renderer, and
// `count` 512 x 512 sheets of 64 x 32 tiles.
Scene make_scene(int count)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    Scene scene;
    scene.window.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
    scene.window->CreateGameWindow(screen_w, screen_h, 32, true, "bench");
    std::vector<uint32_t> pixels(512 * 512);
    for (int s = 0; s < count; ++s) {
        for (int i = 0; i < 512 * 512; ++i)
            pixels[i] = 0xFF000000u | (static_cast<uint32_t>((i * 2654435761u) >> (8 + s)) & 0x00FFFFFFu);
        scene.sheets.emplace_back(KFactory::CreateKGraphic());
        scene.sheets.back()->MakePictureFromArray(pixels.data(), 512, 512, false);
    }
    return scene;
}

// Where tile i goes this frame and which tile of the sheet it shows; tiles
// are tile_w x tile_h (the benchmark's argument is the height, the width
// twice that, like the isometric ground).
struct Tile {
    int16_t x, y;
    float sx, sy;
};

int tile_w = 64, tile_h = 32;

std::vector<Tile> tiles(int height)
{
    tile_h = height;
    tile_w = height * 2;
    std::vector<Tile> out;
    for (int i = 0; i < quads_per_frame; ++i) {
        Tile t;
        t.x = static_cast<int16_t>((i * 37) % (screen_w - tile_w));
        t.y = static_cast<int16_t>((i * 53) % (screen_h - tile_h));
        t.sx = static_cast<float>((i % (512 / tile_w)) * tile_w);
        t.sy = static_cast<float>(((i / 8) % (512 / tile_h)) * tile_h);
        out.push_back(t);
    }
    return out;
}

void draw_frames(benchmark::State& state, int sheetCount)
{
    Scene scene = make_scene(sheetCount);
    if (!scene.window->GetRenderer()) {
        state.SkipWithError("no renderer");
        return;
    }
    std::vector<Tile> layout = tiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.window->SetDefaultWorldView();
        for (int i = 0; i < quads_per_frame; ++i) {
            const Tile& t = layout[static_cast<size_t>(i)];
            KGraphic* sheet = scene.sheets[static_cast<size_t>(i * sheetCount / quads_per_frame)].get();
            sheet->BlitAlphaRectAt(t.sx, t.sy, t.sx + tile_w, t.sy + tile_h, t.x, t.y, false, false);
        }
        SDL_RenderFlush(scene.window->GetRenderer());
    }
    state.counters["quads_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * quads_per_frame, benchmark::Counter::kIsRate);
}

void BM_FrameOfQuadsOneSheet(benchmark::State& state)
{
    draw_frames(state, 1);
}
BENCHMARK(BM_FrameOfQuadsOneSheet)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_FrameOfQuadsFiveSheets(benchmark::State& state)
{
    draw_frames(state, 5);
}
BENCHMARK(BM_FrameOfQuadsFiveSheets)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Yardstick: the same tiles copied by SDL_RenderCopy from one texture.
void BM_YardstickRenderCopyOneTexture(benchmark::State& state)
{
    Scene scene = make_scene(0);
    SDL_Renderer* renderer = scene.window->GetRenderer();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 512, 512);
    std::vector<uint32_t> pixels(512 * 512, 0xFF808080u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 512 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<Tile> layout = tiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.window->SetDefaultWorldView();
        for (const Tile& t : layout) {
            SDL_Rect source{static_cast<int>(t.sx), static_cast<int>(t.sy), tile_w, tile_h};
            SDL_Rect destination{t.x, t.y, tile_w, tile_h};
            SDL_RenderCopy(renderer, texture, &source, &destination);
        }
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_YardstickRenderCopyOneTexture)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
