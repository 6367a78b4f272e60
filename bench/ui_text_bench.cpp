// A full 1024 x 768 screen of wrapped text in the demo's font 12: twenty
// paragraphs of about 450 characters, each laid out in a 1000-pixel-wide
// rectangle and drawn glyph by glyph (about 60 lines, 7,000 glyphs), on SDL's
// software renderer. The yardstick blits the same glyphs from the same font
// picture at positions worked out beforehand, with no layout; the layout
// alone is measured too. Each frame ends with the renderer carrying out
// every queued draw.
#include "gamelib/factory.h"
#include "gamelib/graphic.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window size; game_area below is set from the same two numbers, so text drawing covers the
// whole 1024 x 768 screen.
constexpr int screen_w = 1024, screen_h = 768;
constexpr int paragraphs = 20;

const char* const paragraph =
    "The road to Ashford winds past the old mill, where the river turns the wheel day and night. Travellers "
    "who stop at the inn hear of wolves in the wilds to the east, of lights in the ruins after dark, and of "
    "a forge whose runestones make a blade sing. Mira keeps the forge; she will trade with anyone who brings "
    "her iron, and she listens to every rumour that passes her door. Whether the tales are true, no one in "
    "town will say for certain, but the guards double their watch when the moon is new.";

// Owns the window through a unique_ptr, so each benchmark's window is deleted when its Scene goes
// out of scope.
struct Scene {
    std::unique_ptr<KWindowDX> window;
};

Scene make_scene(benchmark::State& state)
{
    // setenv with 0 as its last argument keeps any driver the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    Scene scene;
    scene.window.reset(static_cast<KWindowDX*>(KFactory::CreateKWindow(false, false)));
    scene.window->CreateGameWindow(screen_w, screen_h, 32, true, "bench");
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    load_font_picture();
    game_area = rect{0, 0, screen_h, screen_w};
    absolute_coords = 0;
    // After SkipWithError the benchmark's timing loop runs no iterations, so a missing renderer or
    // font ends the case before any draw.
    if (!scene.window->GetRenderer() || font_graphic == nullptr || string_width("A") == 0)
        state.SkipWithError("no renderer or no demo font");
    return scene;
}

// Row band i of 38 pixels, columns 10 to 1010 (1000 wide); for example i = 19 gives rows 722 to
// 760, so the twenty bands stay inside the 768-row screen.
rect block(int i)
{
    return rect{static_cast<int16_t>(i * 38), 10, static_cast<int16_t>(i * 38 + 38), 1010};
}

void BM_WrappedTextScreen(benchmark::State& state)
{
    Scene scene = make_scene(state);
    // Each frame resets the view, lays out and draws all twenty paragraphs, then flushes so the
    // queued draws are timed inside the frame.
    for (auto _ : state) {
        scene.window->SetDefaultWorldView();
        for (int i = 0; i < paragraphs; ++i)
            draw_text_in_rect(0, paragraph, 12, 31, 29, 29, block(i));
        SDL_RenderFlush(scene.window->GetRenderer());
    }
}
BENCHMARK(BM_WrappedTextScreen)->Unit(benchmark::kMillisecond);

void BM_WrappedTextLayoutOnly(benchmark::State& state)
{
    Scene scene = make_scene(state);
    // One layout is reused by every paragraph and iteration; each layout_text call overwrites it,
    // and DoNotOptimize on line_count keeps the layout work from being dropped.
    static text_layout layout;
    for (auto _ : state) {
        for (int i = 0; i < paragraphs; ++i)
            layout_text(0, paragraph, 12, block(i), layout);
        benchmark::DoNotOptimize(layout.line_count);
    }
}
BENCHMARK(BM_WrappedTextLayoutOnly)->Unit(benchmark::kMillisecond);

// Yardstick: the same glyph blits, their places computed once.
void BM_YardstickPlainGlyphBlits(benchmark::State& state)
{
    Scene scene = make_scene(state);
    // One glyph copy: its source rectangle in the font picture and the screen position of its
    // top-left corner.
    struct blit {
        float sx1, sy1, sx2, sy2;
        int16_t x, y;
    };
    std::vector<blit> blits;
    static text_layout layout;
    // The layout and glyph lookups run once, before timing, so the loop below measures only the
    // blits.
    for (int i = 0; i < paragraphs; ++i) {
        layout_text(0, paragraph, 12, block(i), layout);
        const font_metric_table& font = font_tables[0];
        for (int l = 0; l < layout.line_count; ++l) {
            const text_line& line = layout.lines[l];
            // Glyph start offsets for the line's characters, indexed by c - line.from.
            int32_t starts[max_text_length], ends[max_text_length];
            glyph_positions(layout.text + line.from, line.to - line.from, starts, ends);
            for (int c = line.from; c < line.to; ++c) {
                const int16_t g = char_to_glyph[static_cast<unsigned char>(layout.text[c])];
                // Blank glyphs produce no blit, so the glyphs counter counts only drawn glyphs.
                if (g == blank_glyph)
                    continue;
                const font_glyph& glyph = font.glyphs[g];
                // Source top is the glyph's row in the font picture times font_line_rows plus
                // glyph_top; the height is glyph_bottom - glyph_top for every glyph.
                const float top = static_cast<float>(font_line_rows * glyph_line(g) + font.glyph_top);
                blits.push_back(blit{static_cast<float>(glyph.left), top, static_cast<float>(glyph.right),
                                     top + static_cast<float>(font.glyph_bottom - font.glyph_top),
                                     static_cast<int16_t>(line.x + starts[c - line.from]),
                                     static_cast<int16_t>(line.y)});
            }
        }
    }
    for (auto _ : state) {
        scene.window->SetDefaultWorldView();
        // The tint 1, 29/31, 29/31 corresponds to the 31, 29, 29 passed to draw_text_in_rect; it
        // is set back to white before the flush so later blits are not tinted.
        font_graphic->SetBlitColor(1.0f, 29.0f / 31.0f, 29.0f / 31.0f, 1.0f);
        for (const blit& b : blits)
            font_graphic->BlitAlphaRectAt(b.sx1, b.sy1, b.sx2, b.sy2, b.x, b.y, false, false);
        font_graphic->SetBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
        SDL_RenderFlush(scene.window->GetRenderer());
    }
    state.counters["glyphs"] = static_cast<double>(blits.size());
}
BENCHMARK(BM_YardstickPlainGlyphBlits)->Unit(benchmark::kMillisecond);

} // namespace
