// Drawing the ground of the demo's big zone (the Sunken Ruins, zone 4, 128 x
// 128 cells, set up by bench/ruins_scene.h) on SDL's software renderer in a
// 1600 x 1200 window, against a yardstick: the same number of plain
// SDL_RenderCopy calls of one 118 x 80 texture to the same cells. A second pair shows that the cost does not grow
// with the part of the zone that is off screen: the whole zone seen against
// only the cells in view seen, with the same picture on screen.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ruins_scene.h"
#include "bench/software_window.h"
#include "gamelib/factory.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_sdl.h"
#include "script/scenario_loader.h"
#include "view/graphics_files.h"
#include "view/layer_styles.h"
#include "view/primitives.h"
#include "view/terrain_drawing.h"
#include "view/terrain_edges.h"
#include "view/terrain_scrolling.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/scenario_file.h"
#include "world/screen_projection.h"
#include "world/world_state.h"
#include "world/zone_data.h"

namespace {

constexpr int width = 1600, height = 1200;

struct scene {
    std::unique_ptr<KWindowDX> window;
    SDL_Texture* yardstick = nullptr;
    bool ready = false;
};

scene& the_scene()
{
    static scene s;
    if (s.ready)
        return s;
    if (!bench::set_up_ruins())
        return s;
    s.window.reset(bench::open_software_window(width, height));
    if (s.window == nullptr)
        return s;
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    if (!load_interface_pictures())
        return s;
    game_mode = game_mode_exploring;
    screen_rect = rect{0, 0, height, width};
    game_area = screen_rect;
    view_center = screen_point{width / 2, height / 2};
    set_view_center(64 * 256, 64 * 256);
    std::vector<uint32_t> pixels(118 * 80, 0xFF406030u);
    s.yardstick = SDL_CreateTexture(s.window->GetRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 118, 80);
    SDL_UpdateTexture(s.yardstick, nullptr, pixels.data(), 118 * 4);
    SDL_SetTextureBlendMode(s.yardstick, SDL_BLENDMODE_BLEND);
    s.ready = true;
    return s;
}

// Every cell seen (the whole zone), or only the drawn square and the ring
// around it (so the drawn cells have the same neighbours either way).
void see(bool whole_zone)
{
    view_tile_from_origin();
    const int reach = view_half_size() + 2;
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y) {
            const bool near = std::abs(x - view_tile_x) <= reach && std::abs(y - view_tile_y) <= reach;
            const uint8_t v = whole_zone || near ? 1 : 0;
            explored_map[x][y] = v;
            visible_map[x][y] = static_cast<uint8_t>(v * 2);
        }
}

// The pieces one frame of terrain draws: ground, edges and floor of every
// seen cell on screen.
std::vector<rect> pieces_drawn()
{
    std::vector<rect> out;
    build_edge_map();
    const layer_map& m = current_zone_data.layers[0];
    const int reach = view_half_size() + 1;
    for (int x = view_tile_x - reach; x <= view_tile_x + reach; ++x)
        for (int y = view_tile_y - reach; y <= view_tile_y + reach; ++y) {
            if (x < 0 || y < 0 || x >= zone_cells || y >= zone_cells || tile_explored(x, y) == 0)
                continue;
            const rect r = tile_screen_rect(x, y);
            if (!rects_overlap16(r, screen_rect))
                continue;
            const bool floor_shown = terrain_types[m.terrain[x][y]].tr_suppress_floor == 0;
            int n = floor_shown ? 1 : 0;
            for (int bit = 0; bit < edge_bit_count && floor_shown; ++bit)
                n += edge_map_at(x, y, bit) >= 0 ? 1 : 0;
            n += m.floor[x][y] > 0 ? 1 : 0;
            for (int i = 0; i < n; ++i)
                out.push_back(r);
        }
    return out;
}

void BM_DrawTerrain(benchmark::State& state)
{
    scene& s = the_scene();
    if (!s.ready) {
        state.SkipWithError("no window or no demo world");
        return;
    }
    see(state.range(0) != 0);
    SDL_Renderer* renderer = s.window->GetRenderer();
    for (auto _ : state) {
        draw_terrain();
        SDL_RenderFlush(renderer);
    }
    state.counters["pieces"] = static_cast<double>(pieces_drawn().size());
}
BENCHMARK(BM_DrawTerrain)->Arg(1)->ArgName("whole_zone_seen")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTerrain)->Arg(0)->ArgName("whole_zone_seen")->Unit(benchmark::kMicrosecond);

// The yardstick: one plain copy of a 118 x 80 texture per piece drawn.
void BM_PlainRenderCopies(benchmark::State& state)
{
    scene& s = the_scene();
    if (!s.ready) {
        state.SkipWithError("no window or no demo world");
        return;
    }
    see(true);
    const std::vector<rect> pieces = pieces_drawn();
    SDL_Renderer* renderer = s.window->GetRenderer();
    for (auto _ : state) {
        for (const rect& r : pieces) {
            const SDL_Rect dest{r.left, r.top, 118, 80};
            SDL_RenderCopy(renderer, s.yardstick, nullptr, &dest);
        }
        SDL_RenderFlush(renderer);
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_PlainRenderCopies)->Unit(benchmark::kMicrosecond);

} // namespace
