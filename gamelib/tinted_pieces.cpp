#include "gamelib/tinted_pieces.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace {

struct PieceKey {
    const SDL_Texture* source;
    KPieceRect rect;
    uint32_t argb;
    bool premultiplied = false;

    bool operator==(const PieceKey& o) const
    {
        return source == o.source && rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w &&
               rect.h == o.rect.h && argb == o.argb && premultiplied == o.premultiplied;
    }
};

struct PieceKeyHash {
    size_t operator()(const PieceKey& k) const
    {
        uint64_t h = reinterpret_cast<uintptr_t>(k.source);
        for (uint32_t v : {static_cast<uint32_t>(k.rect.x), static_cast<uint32_t>(k.rect.y),
                           static_cast<uint32_t>(k.rect.w), static_cast<uint32_t>(k.rect.h), k.argb,
                           k.premultiplied ? 1u : 0u})
            h = (h ^ v) * 0x100000001B3ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

struct Piece {
    SDL_Texture* texture = nullptr;
    uint64_t lastUse = 0;
};

struct PieceStore {
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<PieceKey, Piece, PieceKeyHash> pieces;
    int64_t pixels = 0;
    uint64_t uses = 0;
    std::vector<uint32_t> scratch;
};

PieceStore store;

// The pieces kept in memory, for drawing straight onto the window.
struct MemoryPiece {
    std::vector<uint32_t> pixels;
    uint64_t lastUse = 0;
};

struct MemoryPieceStore {
    std::unordered_map<PieceKey, MemoryPiece, PieceKeyHash> pieces;
    int64_t pixels = 0;
    uint64_t uses = 0;
};

MemoryPieceStore memory;
bool pieces_on = true;

int64_t area_of(const KPieceRect& r)
{
    return static_cast<int64_t>(r.w) * r.h;
}

// Lets the least recently drawn pieces go until `wanted` more pixels fit in
// three quarters of the budget; a texture let go that has the size of
// `reuse` is handed back instead of destroyed.
SDL_Texture* make_room(int64_t wanted, const KPieceRect& reuse)
{
    if (store.pixels + wanted <= k_tinted_piece_pixel_budget)
        return nullptr;
    std::vector<std::pair<uint64_t, PieceKey>> by_age;
    by_age.reserve(store.pieces.size());
    for (const auto& [key, piece] : store.pieces)
        by_age.emplace_back(piece.lastUse, key);
    std::sort(by_age.begin(), by_age.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    SDL_Texture* kept = nullptr;
    for (const auto& [age, key] : by_age) {
        if (store.pixels + wanted <= k_tinted_piece_pixel_budget * 3 / 4)
            break;
        auto it = store.pieces.find(key);
        if (kept == nullptr && key.rect.w == reuse.w && key.rect.h == reuse.h)
            kept = it->second.texture;
        else
            SDL_DestroyTexture(it->second.texture);
        store.pixels -= area_of(key.rect);
        store.pieces.erase(it);
    }
    return kept;
}

// c * m / 255, rounded down, for each of the four bytes.
uint32_t tinted(uint32_t p, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((p >> 24) * a / 255) << 24 | ((p >> 16 & 0xFFu) * r / 255) << 16 | ((p >> 8 & 0xFFu) * g / 255) << 8 |
           (p & 0xFFu) * b / 255;
}

// Each colour times the pixel's alpha / 255, rounded down.
uint32_t premultiplied(uint32_t p)
{
    const uint32_t a = p >> 24;
    return tinted(p, 255, a, a, a);
}

// Lets the least recently drawn memory pieces go until `wanted` more pixels
// fit in three quarters of the budget.
void make_memory_room(int64_t wanted)
{
    if (memory.pixels + wanted <= k_tinted_piece_pixel_budget)
        return;
    std::vector<std::pair<uint64_t, PieceKey>> by_age;
    by_age.reserve(memory.pieces.size());
    for (const auto& [key, piece] : memory.pieces)
        by_age.emplace_back(piece.lastUse, key);
    std::sort(by_age.begin(), by_age.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [age, key] : by_age) {
        if (memory.pixels + wanted <= k_tinted_piece_pixel_budget * 3 / 4)
            break;
        memory.pixels -= area_of(key.rect);
        memory.pieces.erase(key);
    }
}

} // namespace

SDL_Texture* tinted_piece(SDL_Renderer* renderer, const SDL_Texture* source, const KPixelArea& area, KPieceRect rect,
                          uint32_t argb)
{
    if (renderer == nullptr || area.pixels == nullptr || rect.w < 1 || rect.h < 1 || rect.x < 0 || rect.y < 0 ||
        rect.x > area.width - rect.w || rect.y > area.height - rect.h)
        return nullptr;
    if (renderer != store.renderer) {
        forget_all_tinted_pieces();
        store.renderer = renderer;
    }
    const PieceKey key{source, rect, argb};
    if (auto found = store.pieces.find(key); found != store.pieces.end()) {
        found->second.lastUse = ++store.uses;
        return found->second.texture;
    }
    if (area_of(rect) > k_tinted_piece_pixel_budget / 4)
        return nullptr;
    SDL_Texture* texture = make_room(area_of(rect), rect);
    if (texture == nullptr)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rect.w, rect.h);
    if (texture == nullptr)
        return nullptr;
    const uint32_t a = argb >> 24, r = argb >> 16 & 0xFFu, g = argb >> 8 & 0xFFu, b = argb & 0xFFu;
    store.scratch.resize(static_cast<size_t>(area_of(rect)));
    uint32_t* to = store.scratch.data();
    for (int32_t y = 0; y < rect.h; ++y) {
        const uint32_t* from =
            area.pixels + static_cast<ptrdiff_t>(rect.y + y) * area.pitch + static_cast<ptrdiff_t>(rect.x);
        for (int32_t x = 0; x < rect.w; ++x)
            *to++ = tinted(from[x], a, r, g, b);
    }
    if (SDL_UpdateTexture(texture, nullptr, store.scratch.data(), rect.w * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    store.pieces.emplace(key, Piece{texture, ++store.uses});
    store.pixels += area_of(rect);
    return texture;
}

const uint32_t* tinted_pixels(const SDL_Texture* source, const KPixelArea& area, KPieceRect rect, uint32_t argb,
                              bool premultiply)
{
    if (area.pixels == nullptr || rect.w < 1 || rect.h < 1 || rect.x < 0 || rect.y < 0 ||
        rect.x > area.width - rect.w || rect.y > area.height - rect.h ||
        area_of(rect) > k_tinted_piece_pixel_budget / 4)
        return nullptr;
    const PieceKey key{source, rect, argb, premultiply};
    if (auto found = memory.pieces.find(key); found != memory.pieces.end()) {
        found->second.lastUse = ++memory.uses;
        return found->second.pixels.data();
    }
    make_memory_room(area_of(rect));
    MemoryPiece& piece = memory.pieces[key];
    piece.lastUse = ++memory.uses;
    piece.pixels.resize(static_cast<size_t>(area_of(rect)));
    const uint32_t a = argb >> 24, r = argb >> 16 & 0xFFu, g = argb >> 8 & 0xFFu, b = argb & 0xFFu;
    uint32_t* to = piece.pixels.data();
    for (int32_t y = 0; y < rect.h; ++y) {
        const uint32_t* from =
            area.pixels + static_cast<ptrdiff_t>(rect.y + y) * area.pitch + static_cast<ptrdiff_t>(rect.x);
        for (int32_t x = 0; x < rect.w; ++x) {
            const uint32_t p = tinted(from[x], a, r, g, b);
            *to++ = premultiply ? premultiplied(p) : p;
        }
    }
    memory.pixels += area_of(rect);
    return piece.pixels.data();
}

void use_tinted_pieces(bool on)
{
    pieces_on = on;
}

bool tinted_pieces_in_use()
{
    return pieces_on;
}

void forget_tinted_pieces(const SDL_Texture* source)
{
    for (auto it = memory.pieces.begin(); it != memory.pieces.end();) {
        if (it->first.source == source) {
            memory.pixels -= area_of(it->first.rect);
            it = memory.pieces.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = store.pieces.begin(); it != store.pieces.end();) {
        if (it->first.source == source) {
            SDL_DestroyTexture(it->second.texture);
            store.pixels -= area_of(it->first.rect);
            it = store.pieces.erase(it);
        } else {
            ++it;
        }
    }
}

void forget_all_tinted_pieces()
{
    memory.pieces.clear();
    memory.pixels = 0;
    for (auto& [key, piece] : store.pieces)
        SDL_DestroyTexture(piece.texture);
    store.pieces.clear();
    store.pixels = 0;
    store.renderer = nullptr;
}

int32_t tinted_piece_count()
{
    return static_cast<int32_t>(store.pieces.size());
}

int64_t tinted_piece_pixels()
{
    return store.pixels;
}
