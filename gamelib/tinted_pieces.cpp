#include "gamelib/tinted_pieces.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

struct PieceKey {
    const SDL_Texture* source;
    KPieceRect rect;
    uint32_t argb;
    bool premultiplied = false;
    // Kept as pixels in memory, not as a texture.
    bool inMemory = false;

    bool operator==(const PieceKey& o) const
    {
        return source == o.source && rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w &&
               rect.h == o.rect.h && argb == o.argb && premultiplied == o.premultiplied && inMemory == o.inMemory;
    }
};

struct PieceKeyHash {
    size_t operator()(const PieceKey& k) const
    {
        uint64_t h = reinterpret_cast<uintptr_t>(k.source);
        for (uint32_t v : {static_cast<uint32_t>(k.rect.x), static_cast<uint32_t>(k.rect.y),
                           static_cast<uint32_t>(k.rect.w), static_cast<uint32_t>(k.rect.h), k.argb,
                           (k.premultiplied ? 1u : 0u) | (k.inMemory ? 2u : 0u)})
            h = (h ^ v) * 0x100000001B3ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A piece: a texture, or pixels in memory for drawing straight onto the
// window.
struct Piece {
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> pixels;
    uint64_t lastUse = 0;
};

// Both kinds of piece share one budget of pixels.
struct PieceStore {
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<PieceKey, Piece, PieceKeyHash> pieces;
    int64_t pixels = 0;
    uint64_t uses = 0;
};

PieceStore store;
bool pieces_on = true;

int64_t area_of(const KPieceRect& r)
{
    return static_cast<int64_t>(r.w) * r.h;
}

// Lets the piece go; a texture is destroyed unless `keep` is set, when it is
// handed back.
SDL_Texture* let_piece_go(std::unordered_map<PieceKey, Piece, PieceKeyHash>::iterator it, bool keep = false)
{
    SDL_Texture* texture = it->second.texture;
    if (texture != nullptr && !keep)
        SDL_DestroyTexture(texture);
    store.pixels -= area_of(it->first.rect);
    store.pieces.erase(it);
    return keep ? texture : nullptr;
}

// Lets the least recently drawn pieces of either kind go until `wanted` more
// pixels fit in three quarters of the budget; a texture let go that has the
// size of `reuse` (when given) is handed back instead of destroyed.
SDL_Texture* make_room(int64_t wanted, const KPieceRect* reuse)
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
        const bool same_size = reuse != nullptr && !key.inMemory && key.rect.w == reuse->w && key.rect.h == reuse->h;
        SDL_Texture* handed = let_piece_go(store.pieces.find(key), kept == nullptr && same_size);
        if (handed != nullptr)
            kept = handed;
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

bool piece_inside(const KPixelArea& area, const KPieceRect& rect)
{
    return area.pixels != nullptr && rect.w >= 1 && rect.h >= 1 && rect.x >= 0 && rect.y >= 0 &&
           rect.x <= area.width - rect.w && rect.y <= area.height - rect.h &&
           area_of(rect) <= k_tinted_piece_pixel_budget / 4;
}

// The piece's pixels, tinted (and premultiplied when asked), into `to`.
void tint_piece(const KPixelArea& area, const KPieceRect& rect, uint32_t argb, bool premultiply, uint32_t* to)
{
    const uint32_t a = argb >> 24, r = argb >> 16 & 0xFFu, g = argb >> 8 & 0xFFu, b = argb & 0xFFu;
    for (int32_t y = 0; y < rect.h; ++y) {
        const uint32_t* from =
            area.pixels + static_cast<ptrdiff_t>(rect.y + y) * area.pitch + static_cast<ptrdiff_t>(rect.x);
        for (int32_t x = 0; x < rect.w; ++x) {
            const uint32_t p = tinted(from[x], a, r, g, b);
            *to++ = premultiply ? premultiplied(p) : p;
        }
    }
}

// The kept piece of the key, marked as drawn now; null when none is kept.
Piece* kept_piece(const PieceKey& key)
{
    auto found = store.pieces.find(key);
    if (found == store.pieces.end())
        return nullptr;
    found->second.lastUse = ++store.uses;
    return &found->second;
}

} // namespace

SDL_Texture* tinted_piece(SDL_Renderer* renderer, const SDL_Texture* source, const KPixelArea& area, KPieceRect rect,
                          uint32_t argb)
{
    if (renderer == nullptr || !piece_inside(area, rect))
        return nullptr;
    if (renderer != store.renderer) {
        forget_all_tinted_pieces();
        store.renderer = renderer;
    }
    const PieceKey key{source, rect, argb};
    if (Piece* piece = kept_piece(key))
        return piece->texture;
    SDL_Texture* texture = make_room(area_of(rect), &rect);
    if (texture == nullptr)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rect.w, rect.h);
    if (texture == nullptr)
        return nullptr;
    // Tinted in a buffer that goes with the call: what stays is the texture.
    std::vector<uint32_t> buffer(static_cast<size_t>(area_of(rect)));
    tint_piece(area, rect, argb, false, buffer.data());
    if (SDL_UpdateTexture(texture, nullptr, buffer.data(), rect.w * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    store.pieces.emplace(key, Piece{texture, {}, ++store.uses});
    store.pixels += area_of(rect);
    return texture;
}

const uint32_t* tinted_pixels(const SDL_Texture* source, const KPixelArea& area, KPieceRect rect, uint32_t argb,
                              bool premultiply)
{
    if (!piece_inside(area, rect))
        return nullptr;
    const PieceKey key{source, rect, argb, premultiply, true};
    if (Piece* piece = kept_piece(key))
        return piece->pixels.data();
    make_room(area_of(rect), nullptr);
    Piece& piece = store.pieces[key];
    piece.lastUse = ++store.uses;
    piece.pixels.resize(static_cast<size_t>(area_of(rect)));
    tint_piece(area, rect, argb, premultiply, piece.pixels.data());
    store.pixels += area_of(rect);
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
    for (auto it = store.pieces.begin(); it != store.pieces.end();) {
        auto next = std::next(it);
        if (it->first.source == source)
            let_piece_go(it);
        it = next;
    }
}

void forget_all_tinted_pieces()
{
    for (auto& [key, piece] : store.pieces)
        if (piece.texture != nullptr)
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
