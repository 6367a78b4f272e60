// One whole frame of the busiest view of the Sunken Ruins (bench/ruins_scene.h)
// in a 1280 x 1024 window on SDL's software renderer: the frame drawer's
// composition (what draw_screen draws before presenting; its pacing to the
// display's rate is left out) with the whole interface up, every creature and
// object round the view in sight, and effects, bubbles, marks and particles
// running; then presented. The busiest view is found by measuring: the view
// whose draw list is longest. Beside it, each pass alone (terrain, draw list
// build and sort, sprites, interface) and the yardsticks: the very quads the
// frame drew (same textures, source and destination rectangles) as bare
// SDL_RenderCopy calls, then presented; for the still frame and for the
// frame scrolled, each with its own quads. The quads are caught by standing in,
// in this executable only, for SDL's drawing entry points, passing each call
// on to SDL. A yardstick records its quads just before it replays them (the
// other cases free and make textures: tinted pieces, the kept ground), and
// stops with an error when a copy fails, so that it measures the frame it
// names whatever ran before it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ruins_scene.h"
#include "bench/software_window.h"
#include "gamelib/factory.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_blend.h"
#include "gamelib/window_dx.h"
#include "shell/frame_loop.h"
#include "shell/presentation_install.h"
#include "shell/startup.h"
#include "ui/hints.h"
#include "ui/layout_rects.h"
#include "ui/map_window.h"
#include "ui/mouseover.h"
#include "ui/roster.h"
#include "ui/screen_composition.h"
#include "ui/window_manager.h"
#include "view/draw_list.h"
#include "view/effects.h"
#include "view/floating_text.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/terrain_drawing.h"
#include "view/terrain_scrolling.h"
#include "world/creature_mark.h"
#include "world/selection.h"
#include "world/settings_record.h"

namespace {

constexpr int width = 1280, height = 1024;

// A quad the frame drew: its texture (null: a filled rectangle), and where
// from and to.
struct drawn_quad {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_Rect dest;
};

bool recording = false;
std::vector<drawn_quad> recorded;

SDL_Rect bounds_of(const SDL_Vertex* v, int n, bool texture_space, SDL_Texture* texture)
{
    int tw = 1, th = 1;
    if (texture_space && texture != nullptr)
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < n; ++i) {
        const float x = texture_space ? v[i].tex_coord.x * tw : v[i].position.x;
        const float y = texture_space ? v[i].tex_coord.y * th : v[i].position.y;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), std::max(1, static_cast<int>(x1 - x0)),
                    std::max(1, static_cast<int>(y1 - y0))};
}

template <typename F>
F real_sdl(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// SDL's entry points as this executable sees them: recorded, then passed on.
extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int num_vertices, const int* indices, int num_indices)
{
    static const auto real = real_sdl<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>(
        "SDL_RenderGeometry");
    if (recording && num_vertices > 0)
        recorded.push_back(drawn_quad{texture, bounds_of(vertices, num_vertices, true, texture),
                                      bounds_of(vertices, num_vertices, false, nullptr)});
    return real(renderer, texture, vertices, num_vertices, indices, num_indices);
}

extern "C" int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                              const SDL_Rect* dest)
{
    static const auto real =
        real_sdl<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
    if (recording && source != nullptr && dest != nullptr)
        recorded.push_back(drawn_quad{texture, *source, *dest});
    return real(renderer, texture, source, dest);
}

extern "C" int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                                 const SDL_FRect* dest, double angle, const SDL_FPoint* centre,
                                 SDL_RendererFlip flip)
{
    static const auto real = real_sdl<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                                              const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
    if (recording && source != nullptr && dest != nullptr)
        recorded.push_back(drawn_quad{texture, *source,
                                      SDL_Rect{static_cast<int>(dest->x), static_cast<int>(dest->y),
                                               static_cast<int>(dest->w), static_cast<int>(dest->h)}});
    return real(renderer, texture, source, dest, angle, centre, flip);
}

namespace {

struct frame_scene {
    KWindowDX* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* white = nullptr;  // the yardstick's stand-in for filled rectangles
    int things_in_view = 0;
    bool ready = false;
};

// The party standing round cell c, and everything within 14 cells of it in
// sight.
void stand_party_at(cell_point c)
{
    for (int s = 0; s < 6; ++s) {
        char_record& p = chars[s];
        map_position_init(p.pos, (c.x - 1 + s % 3) * 256 + 96, (c.y + s / 3) * 256 + 96, 64, 64);
    }
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y)
            visible_map[x][y] = std::abs(x - c.x) <= 14 && std::abs(y - c.y) <= 14 ? 2 : 0;
    set_view_center(chars[0].pos.x, chars[0].pos.y);
}

// The busiest view, found by measuring: of the views centred on every
// second cell, the one whose draw list is longest.
cell_point busiest_cell()
{
    int best = -1;
    cell_point at{64, 64};
    for (int cx = 8; cx < zone_cells - 8; cx += 2)
        for (int cy = 8; cy < zone_cells - 8; cy += 2) {
            stand_party_at(cell_point{cx, cy});
            build_draw_list();
            if (draw_list_count > best) {
                best = draw_list_count;
                at = cell_point{cx, cy};
            }
        }
    return at;
}

// The party moved to the busiest place, everything round it in sight, with
// effects, bubbles, marks and particles running.
void busiest_view()
{
    const cell_point c = busiest_cell();
    stand_party_at(c);
    compute_party_view();
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y)
            if (std::abs(x - c.x) <= 14 && std::abs(y - c.y) <= 14)
                visible_map[x][y] = 2;
    select_whole_party(false);
    int effects_made = 0;
    for (int i = party_slot_count; i < char_count && effects_made < 40; ++i)
        if (chars[i].type >= 0 && std::abs(chars[i].pos.cell_x - c.x) <= 12 &&
            std::abs(chars[i].pos.cell_y - c.y) <= 12) {
            make_sfx_on(i, effects_made % 5, 2, 0);
            float_text(i, "Ouch!");
            init_creature_mark(chars[i].marks[0], 1000 + effects_made % 8, 1, 45 * effects_made, 22, 1, 3, 1, 1,
                               100, 5, 0);
            effects_made += 2;
        }
    for (int s = 0; s < 6; ++s)
        init_creature_mark(chars[s].marks[0], 2000 + s, 0, 60 * s, 18, 0, 4, 0, 0, 60, 10, 0);
    spawn_particle_burst(40, width / 2, height / 2, 15, 10);
    spawn_particle_burst(40, width / 3, height / 3, 1003, 0);
    build_draw_list();
}

// The quads of one frame, drawn through the renderer (not straight onto the
// window), so that every quad is seen.
std::vector<drawn_quad> recorded_frame()
{
    use_window_blends(false);
    recorded.clear();
    recording = true;
    compose_screen();
    recording = false;
    use_window_blends(true);
    return recorded;
}

// The quads of the busiest frame as it is drawn now: the view still (the
// ground kept from the frame before), or scrolled by two pixels (the ground
// drawn anew). The view is left still.
std::vector<drawn_quad> quads_now(bool scrolling)
{
    build_draw_list();
    compose_screen();
    if (!scrolling)
        return recorded_frame();
    scroll_view(2, 0);
    build_draw_list();
    std::vector<drawn_quad> quads = recorded_frame();
    scroll_view(-2, 0);
    build_draw_list();
    return quads;
}

frame_scene& the_scene()
{
    static frame_scene s;
    if (s.ready)
        return s;
    if (!bench::set_up_ruins())
        return s;
    s.window = bench::open_software_window(width, height);
    if (s.window == nullptr)
        return s;
    game_window = s.window;
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    screen_rect = rect{0, 0, height, width};
    screen_inner_rect = rect{5, 5, height - 5, width - 5};
    compute_game_area();
    init_quick_bar_rects();
    init_inventory_layout();
    settings.graphics_detail = 0;
    clear_sheet_library();
    if (!load_interface_pictures())
        return s;
    load_font_picture();
    install_presentation();
    windows_reset();
    busiest_view();
    reload_zone_sheets(true, true);
    s.renderer = s.window->GetRenderer();
    const uint32_t white = 0xFFFFFFFFu;
    s.white = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    SDL_UpdateTexture(s.white, nullptr, &white, 4);
    SDL_SetTextureBlendMode(s.white, SDL_BLENDMODE_BLEND);
    // Frames to load every sheet the frame wants, then the draw list built
    // anew with them, as every case finds it.
    compose_screen();
    compose_screen();
    build_draw_list();
    compose_screen();
    s.things_in_view = draw_list_count;
    s.ready = s.renderer != nullptr;
    return s;
}

#define KELMOR_FRAME_SCENE(s)                                  \
    frame_scene& s = the_scene();                              \
    if (!s.ready) {                                            \
        state.SkipWithError("no window or no demo world");     \
        return;                                                \
    }

// The size of the frame: its quads and the pixels they cover, and the
// things in its draw list.
void counters(benchmark::State& state, const frame_scene& s, const std::vector<drawn_quad>& quads)
{
    double pixels = 0;
    for (const drawn_quad& q : quads)
        pixels += static_cast<double>(q.dest.w) * q.dest.h;
    state.counters["quads"] = static_cast<double>(quads.size());
    state.counters["megapixels"] = pixels / 1e6;
    state.counters["draw_list"] = s.things_in_view;
}

// The same for the frame as recorded now.
void counters(benchmark::State& state, const frame_scene& s, bool scrolling = false)
{
    counters(state, s, quads_now(scrolling));
}

void BM_draw_screen_busiest_ruins(benchmark::State& state)
{
    KELMOR_FRAME_SCENE(s)
    for (auto _ : state) {
        compose_screen();
        SDL_RenderPresent(s.renderer);
    }
    counters(state, s);
}
BENCHMARK(BM_draw_screen_busiest_ruins)->Unit(benchmark::kMillisecond);

// The same frame while the view scrolls (two pixels a frame, to and fro):
// the ground changes every frame and is drawn anew each time.
void BM_draw_screen_busiest_ruins_scrolling(benchmark::State& state)
{
    KELMOR_FRAME_SCENE(s)
    int step = 2;
    for (auto _ : state) {
        scroll_view(step, 0);
        step = -step;
        build_draw_list();
        compose_screen();
        SDL_RenderPresent(s.renderer);
    }
    // The view still again, for whatever runs next.
    if (step < 0) {
        scroll_view(-2, 0);
        build_draw_list();
    }
    counters(state, s, true);
}
BENCHMARK(BM_draw_screen_busiest_ruins_scrolling)->Unit(benchmark::kMillisecond);

// The yardsticks: the same quads as bare copies, those of the still frame
// and those of a scrolled one.
void yardstick(benchmark::State& state, bool scrolling)
{
    KELMOR_FRAME_SCENE(s)
    const std::vector<drawn_quad> quads = quads_now(scrolling);
    for (auto _ : state) {
        SDL_RenderClear(s.renderer);
        int failed = 0;
        for (const drawn_quad& q : quads)
            failed += SDL_RenderCopy(s.renderer, q.texture != nullptr ? q.texture : s.white,
                                     q.texture != nullptr ? &q.source : nullptr, &q.dest) != 0;
        SDL_RenderPresent(s.renderer);
        if (failed > 0) {
            const std::string why = std::to_string(failed) + " of " + std::to_string(quads.size()) +
                                    " copies failed: " + SDL_GetError();
            state.SkipWithError(why.c_str());
            break;
        }
    }
    counters(state, s, quads);
}

void BM_yardstick_same_quads_as_render_copies(benchmark::State& state)
{
    yardstick(state, false);
}
BENCHMARK(BM_yardstick_same_quads_as_render_copies)->Unit(benchmark::kMillisecond);

void BM_yardstick_scrolling_quads_as_render_copies(benchmark::State& state)
{
    yardstick(state, true);
}
BENCHMARK(BM_yardstick_scrolling_quads_as_render_copies)->Unit(benchmark::kMillisecond);

// The passes alone. The ground is drawn on a cleared frame, as the frame
// draws it (which lets the window keep it while it stays the same).
void BM_pass_terrain(benchmark::State& state)
{
    KELMOR_FRAME_SCENE(s)
    for (auto _ : state) {
        begin_frame_view();
        draw_terrain();
        SDL_RenderFlush(s.renderer);
    }
    counters(state, s);
}
BENCHMARK(BM_pass_terrain)->Unit(benchmark::kMillisecond);

void BM_pass_draw_list_build_and_sort(benchmark::State& state)
{
    KELMOR_FRAME_SCENE(s)
    for (auto _ : state) {
        build_draw_list();
        benchmark::DoNotOptimize(draw_list_count);
    }
    counters(state, s);
}
BENCHMARK(BM_pass_draw_list_build_and_sort)->Unit(benchmark::kMillisecond);

void BM_pass_sprites(benchmark::State& state)
{
    KELMOR_FRAME_SCENE(s)
    for (auto _ : state) {
        draw_draw_list();
        draw_object_glows();
        SDL_RenderFlush(s.renderer);
    }
    counters(state, s);
}
BENCHMARK(BM_pass_sprites)->Unit(benchmark::kMillisecond);

void BM_pass_interface(benchmark::State& state)
{
    KELMOR_FRAME_SCENE(s)
    for (auto _ : state) {
        update_hud_windows();
        begin_mouseover_text();
        update_quick_bar();
        draw_offscreen_arrows();
        draw_windows();
        draw_hint_boxes();
        draw_particles();
        draw_mouseover_text();
        update_cursor();
        SDL_RenderFlush(s.renderer);
    }
    counters(state, s);
}
BENCHMARK(BM_pass_interface)->Unit(benchmark::kMillisecond);

} // namespace
