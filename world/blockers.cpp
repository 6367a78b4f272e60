// The blocker lists and the queries over them. The pass maps and the combat
// grid are in pass_maps.cpp.
#include "world/blockers.h"

#include <algorithm>
#include <cstring>

#include "world/blockers_internal.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/things.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

blocker_list sight_blockers[blocker_block_count];
blocker_list move_blockers[blocker_block_count];
world_rect blocker_dirty_rect{};
uint8_t blocker_dirty_flag = 0;

namespace blockers_detail {

// Refreshed by summarise at the end of each rebuild_block. clear_collision_data sets count 0,
// which makes every query skip the block until it is rebuilt.
block_summary sight_summary[blocker_block_count];
block_summary move_summary[blocker_block_count];

} // namespace blockers_detail

using namespace blockers_detail;

namespace {

// The end marker of a list, and the fill for unused entries, so that summarise stops right after
// the last live entry.
constexpr world_rect no_blocker{-1, -1, -1, -1};

bool is_end(const world_rect& r)
{
    return r.top == -1 && r.left == -1 && r.bottom == -1 && r.right == -1;
}

// Saturates a 64-bit sum into int32, so a data edge near INT32_MAX plus a tile or box offset pins
// at the limit instead of wrapping.
int32_t clamp_i32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// One list being filled: its entries and how many are in use.
struct list_fill {
    blocker_list& list;
    int count;

    void add(const world_rect& r)
    {
        // Once a block holds blockers_per_block entries, further tile and object shapes for it are
        // dropped without notice.
        if (count < blockers_per_block)
            list.rects[count++] = r;
    }

    // Joins entries that share a whole edge until a pass joins nothing. A
    // joined pair keeps the first place; the last entry moves into the
    // second's place.
    void merge()
    {
        bool merged = true;
        while (merged) {
            merged = false;
            for (int i = 0; i < count; ++i) {
                for (int j = i + 1; j < count; ++j) {
                    world_rect joined;
                    if (!merge_rects(joined, list.rects[i], list.rects[j]))
                        continue;
                    list.rects[i] = joined;
                    // The last entry fills slot j, but j still advances, so the moved entry is not
                    // compared with i in this pass; the outer repeat catches it.
                    list.rects[j] = list.rects[count - 1];
                    // Clearing the vacated slot keeps an end marker directly after the live
                    // entries, which summarise relies on.
                    list.rects[count - 1] = no_blocker;
                    --count;
                    merged = true;
                }
            }
        }
    }
};

// Sends a rectangle to the lists its blockage type names.
void add_by_blockage(list_fill& sight, list_fill& move, const world_rect& r, int blockage)
{
    // Any blockage value other than these three adds to neither list.
    if (blockage == blockage_sight || blockage == blockage_both)
        sight.add(r);
    if (blockage == blockage_move || blockage == blockage_both)
        move.add(r);
}

// A blocking rectangle given relative to a tile's corner, placed at the
// tile. A rectangle whose right edge is 0 or less blocks nothing.
void add_shape(list_fill& sight, list_fill& move, int32_t top, int32_t left, int32_t bottom, int32_t right,
               int blockage, int tile_x, int tile_y)
{
    if (right <= 0)
        return;
    // Tiles are 256 units wide: tile (3, 5) with rectangle top 0, left 0, bottom 128, right 256
    // becomes top 1280, left 768, bottom 1408, right 1024.
    const int64_t ox = static_cast<int64_t>(tile_x) * 256;
    const int64_t oy = static_cast<int64_t>(tile_y) * 256;
    add_by_blockage(sight, move,
                    world_rect{clamp_i32(top + oy), clamp_i32(left + ox), clamp_i32(bottom + oy), clamp_i32(right + ox)},
                    blockage);
}

const layer_map& layer_in_play()
{
    // Only current_layer 1 selects the second layer map; every other value, out-of-range ones
    // included, reads layer 0.
    return current_zone_data.layers[world.current_layer == 1 ? 1 : 0];
}

// The rectangles of one tile: cell flags, floor, terrain, in that order.
void add_tile_shapes(list_fill& sight, list_fill& move, const layer_map& m, int x, int y)
{
    const terrain_type& terrain = terrain_types[m.terrain[x][y]];
    // A terrain with trait 20 cancels the cell-flag block and the floor shapes, but its own
    // terrain shapes below are still added.
    const bool plain_terrain = terrain.tr_terrain_trait != 20;
    // Either bit of mask 0x18 blocks movement over the whole tile.
    if ((m.flags[x][y] & 0x18) != 0 && plain_terrain)
        add_shape(sight, move, 0, 0, 256, 256, blockage_move, x, y);

    const int floor = m.floor[x][y];
    if (floor >= 1 && terrain.tr_suppress_floor == 0 && plain_terrain) {
        const floor_type& f = floor_types[floor];
        add_shape(sight, move, f.fl_block_rect1_top, f.fl_block_rect1_left, f.fl_block_rect1_bottom,
                  f.fl_block_rect1_right, f.fl_blockage_type1, x, y);
        add_shape(sight, move, f.fl_block_rect2_top, f.fl_block_rect2_left, f.fl_block_rect2_bottom,
                  f.fl_block_rect2_right, f.fl_blockage_type2, x, y);
    }

    // Terrain 0 adds no shapes, although its type entry was already read above for the trait and
    // floor checks.
    if (m.terrain[x][y] >= 1) {
        add_shape(sight, move, terrain.tr_block_rect1_top, terrain.tr_block_rect1_left, terrain.tr_block_rect1_bottom,
                  terrain.tr_block_rect1_right, terrain.tr_blockage_type1, x, y);
        add_shape(sight, move, terrain.tr_block_rect2_top, terrain.tr_block_rect2_left, terrain.tr_block_rect2_bottom,
                  terrain.tr_block_rect2_right, terrain.tr_blockage_type2, x, y);
    }
}

void rebuild_block(int bx, int by)
{
    const int index = bx * blocker_blocks + by;
    list_fill sight{sight_blockers[index], 0};
    list_fill move{move_blockers[index], 0};
    // Every entry is reset before filling, so no shape from the previous build survives past the
    // new count.
    std::fill(std::begin(sight.list.rects), std::end(sight.list.rects), no_blocker);
    std::fill(std::begin(move.list.rects), std::end(move.list.rects), no_blocker);

    const layer_map& m = layer_in_play();
    // 2048 / 256 gives 8 tiles per block side, 64 tiles per block; x is the column, matching block
    // bx.
    const int tiles = blocker_block_size / 256;
    for (int x = bx * tiles; x < (bx + 1) * tiles; ++x)
        for (int y = by * tiles; y < (by + 1) * tiles; ++y)
            add_tile_shapes(sight, move, m, x, y);
    // Merging runs before objects are added, so tile shapes joined here free slots for the objects
    // that follow.
    sight.merge();
    move.merge();

    // Object rectangles are never merged.
    const world_rect block{by * blocker_block_size, bx * blocker_block_size, (by + 1) * blocker_block_size,
                           (bx + 1) * blocker_block_size};
    // Every slot of zone_objects is walked. A slot is skipped when object_type_at gives null, when
    // it is on another layer, or when its blockage is 0. The list type then comes from the object
    // type, not from o.blockage.
    for (const zone_object& o : zone_objects) {
        const object_type* t = object_type_at(o.type);
        if (t == nullptr || o.pos.layer != world.current_layer || o.blockage == 0)
            continue;
        // An object spanning several blocks is added whole to each block it overlaps.
        if (rects_overlap32(o.pos.world_area, block))
            add_by_blockage(sight, move, o.pos.world_area, t->ob_blockage_type);
    }

    // Summaries come last so that their box also covers the object entries.
    summarise(sight_summary[index], sight.list);
    summarise(move_summary[index], move.list);
}

} // namespace

namespace blockers_detail {

void summarise(block_summary& s, const blocker_list& list)
{
    s.count = 0;
    // The box starts inverted so that the first entry sets it. With no entries it stays inverted
    // at count 0, and queries test count before the box.
    s.box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    while (s.count < blockers_per_block && !is_end(list.rects[s.count])) {
        const world_rect& r = list.rects[s.count];
        s.box.top = std::min(s.box.top, r.top);
        s.box.left = std::min(s.box.left, r.left);
        s.box.bottom = std::max(s.box.bottom, r.bottom);
        s.box.right = std::max(s.box.right, r.right);
        ++s.count;
    }
}

bool clip_to_map(world_rect& r)
{
    r = intersect_rect(r, whole_map_rect);
    // Width and height must stay positive: a rectangle touching the map only along an edge is
    // empty.
    return r.right > r.left && r.bottom > r.top;
}

block_span blocks_of(const world_rect& r)
{
    // Integer division puts an edge lying on a border in the next block: right 4096 gives block 2,
    // and right 32768 gives 16, clamped to 15. A negative left clamps to 0.
    return {std::clamp(r.left / blocker_block_size, 0, blocker_blocks - 1),
            std::clamp(r.top / blocker_block_size, 0, blocker_blocks - 1),
            std::clamp(r.right / blocker_block_size, 0, blocker_blocks - 1),
            std::clamp(r.bottom / blocker_block_size, 0, blocker_blocks - 1)};
}

bool move_blocker_overlaps(const world_rect& r)
{
    const block_span s = blocks_of(r);
    for (int bx = s.x0; bx <= s.x1; ++bx) {
        for (int by = s.y0; by <= s.y1; ++by) {
            const int index = bx * blocker_blocks + by;
            const block_summary& sum = move_summary[index];
            // The summary rules out most blocks; only the survivors are tested entry by entry, and
            // the first overlap ends the search.
            if (sum.count == 0 || !rects_overlap32(sum.box, r))
                continue;
            const world_rect* rects = move_blockers[index].rects;
            for (int i = 0; i < sum.count; ++i)
                if (rects_overlap32(rects[i], r))
                    return true;
        }
    }
    return false;
}

} // namespace blockers_detail

void clear_collision_data()
{
    for (int i = 0; i < blocker_block_count; ++i) {
        std::fill(std::begin(sight_blockers[i].rects), std::end(sight_blockers[i].rects), no_blocker);
        std::fill(std::begin(move_blockers[i].rects), std::end(move_blockers[i].rects), no_blocker);
        // The summaries are zeroed along with the lists, so the two agree (nothing blocks) until
        // the next rebuild.
        sight_summary[i] = block_summary{};
        move_summary[i] = block_summary{};
    }
    std::memset(pass_bits_all, 0, sizeof pass_bits_all);
    std::memset(pass_bits_walls, 0, sizeof pass_bits_walls);
    std::memset(cell_grid, 0, sizeof cell_grid);
}

void add_dirty_rect(const world_rect& r)
{
    // The flag alone says whether an area is pending, so the first call overwrites the old rect.
    // Growing takes the box around both: (0, 0, 100, 100) then (500, 500, 600, 600) gives (0, 0,
    // 600, 600).
    if (blocker_dirty_flag == 0) {
        blocker_dirty_rect = r;
        blocker_dirty_flag = 1;
        return;
    }
    world_rect& d = blocker_dirty_rect;
    d.top = std::min(d.top, r.top);
    d.left = std::min(d.left, r.left);
    d.bottom = std::max(d.bottom, r.bottom);
    d.right = std::max(d.right, r.right);
}

void rebuild_blockers(const world_rect& r)
{
    world_rect clipped = r;
    // A rectangle with no part inside the map rebuilds nothing, pass maps included.
    if (!clip_to_map(clipped))
        return;
    const block_span s = blocks_of(clipped);
    for (int bx = s.x0; bx <= s.x1; ++bx)
        for (int by = s.y0; by <= s.y1; ++by)
            rebuild_block(bx, by);
    // The pass maps follow the lists, over the clipped rectangle itself rather than whole blocks.
    rebuild_pass_maps(clipped);
}

bool rect_is_clear(int16_t* out, int include_chars, const world_rect& r)
{
    if (out != nullptr)
        *out = -1;
    // An empty rectangle is clear even outside the map, because this test comes before the map
    // check.
    if (r.right <= r.left || r.bottom <= r.top)
        return true;
    if (!rect_within(r, whole_map_rect) || move_blocker_overlaps(r)) {
        if (out != nullptr) {
            // The object comes from a separate object_at_rect search over r, not from the blocker
            // entry that hit.
            const int object = object_at_rect(r);
            *out = static_cast<int16_t>(object >= 0 ? thing_object_base + object : -1);
        }
        return false;
    }
    // Characters are tested only when no blocker hit, so *out names a character only in that case.
    if (include_chars != 0)
        return !character_at_rect(out, r);
    return true;
}

namespace {

bool rect_inside(const world_rect& r, const world_rect& outer)
{
    // Shared edges count as inside, so a rectangle equal to own is passed over.
    return r.left >= outer.left && r.right <= outer.right && r.top >= outer.top && r.bottom <= outer.bottom;
}

// segment_blocked; with PastOwn, the rectangles lying wholly within `own`
// are passed over.
template <bool PastOwn>
bool line_blocked(int32_t y_offset, int kind, int chars_too, int32_t x_offset, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2, const world_rect& own)
{
    // Coinciding points return before the map check, so they pass even outside the map.
    if (x1 == x2 && y1 == y2)
        return false;
    const int64_t ax = static_cast<int64_t>(x1) + x_offset;
    const int64_t ay = static_cast<int64_t>(y1) + y_offset;
    const int64_t bx = static_cast<int64_t>(x2) + x_offset;
    const int64_t by = static_cast<int64_t>(y2) + y_offset;
    // After offsets each end must lie in 0..32767; an end at 32768 is outside and blocks.
    auto in_map = [](int64_t v) { return v >= 0 && v < map_world_size; };
    if (!in_map(ax) || !in_map(ay) || !in_map(bx) || !in_map(by))
        return true;
    const int64_t dx = bx - ax;
    const int64_t dy = by - ay;
    // Compared squared in 64 bits: dx 4096 with dy 0 is already blocked.
    if (dx * dx + dy * dy >= static_cast<int64_t>(segment_too_long) * segment_too_long)
        return true;

    const int32_t sx1 = static_cast<int32_t>(ax), sy1 = static_cast<int32_t>(ay);
    const int32_t sx2 = static_cast<int32_t>(bx), sy2 = static_cast<int32_t>(by);
    // The segment's closed box: a rectangle whose closed box misses it is
    // never hit.
    const world_rect seg_box{std::min(sy1, sy2), std::min(sx1, sx2), std::max(sy1, sy2) + 1,
                             std::max(sx1, sx2) + 1};
    // The ends were checked to lie inside the map, so these block indices stay within 0..15
    // without clamping.
    const int bx0 = std::min(sx1, sx2) / blocker_block_size, bx1 = std::max(sx1, sx2) / blocker_block_size;
    const int by0 = std::min(sy1, sy2) / blocker_block_size, by1 = std::max(sy1, sy2) / blocker_block_size;

    auto scan = [&](const blocker_list* lists, const block_summary* sums) {
        for (int cx = bx0; cx <= bx1; ++cx) {
            for (int cy = by0; cy <= by1; ++cy) {
                const int index = cx * blocker_blocks + cy;
                const block_summary& sum = sums[index];
                if (sum.count == 0 || !rects_overlap32(sum.box, seg_box))
                    continue;
                const world_rect* rects = lists[index].rects;
                for (int i = 0; i < sum.count; ++i) {
                    // The segment's box missing the rectangle's is the
                    // first answer segment_hits_rect gives; most rectangles
                    // end here without the call.
                    const world_rect& r = rects[i];
                    if (!(seg_box.right > r.left && seg_box.left < r.right && seg_box.bottom > r.top &&
                          seg_box.top < r.bottom))
                        continue;
                    if constexpr (PastOwn) {
                        if (rect_inside(r, own))
                            continue;
                    }
                    if (segment_hits_rect(sx1, sy1, sx2, sy2, r))
                        return true;
                }
            }
        }
        return false;
    };
    // The movement lists are scanned before the sight lists; line_both stops at the first hit in
    // either.
    if ((kind == line_move || kind == line_both) && scan(move_blockers, move_summary))
        return true;
    if ((kind == line_sight || kind == line_both) && scan(sight_blockers, sight_summary))
        return true;
    if (chars_too >= 1) {
        // Characters get no block screening: each slot is tested directly against the segment.
        for (int slot = 0; slot < char_count; ++slot)
            if (char_is_obstacle(slot) && segment_hits_rect(sx1, sy1, sx2, sy2, chars[slot].pos.world_area))
                return true;
    }
    return false;
}

} // namespace

bool segment_blocked(int32_t y_offset, int kind, int chars_too, int32_t x_offset, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2)
{
    // With PastOwn false, own is never read; whole_map_rect only fills the argument.
    return line_blocked<false>(y_offset, kind, chars_too, x_offset, x1, y1, x2, y2, whole_map_rect);
}

bool sight_blocked_past(const world_rect& own, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return line_blocked<true>(0, line_sight, 0, 0, x1, y1, x2, y2, own);
}

bool box_path_clear(int32_t width, int32_t height, int chars_too, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2 && y1 == y2)
        return true;
    // In 64 bits: a box wider than the map is simply blocked at its far edge.
    const int64_t w = width, h = height;
    // A 64 x 32 box gives offsets (0, 0), (63, 0), (0, 31), (32, 16), (63, 31). Each first value
    // is x_offset and each second is y_offset, passed in segment_blocked's y-first order.
    const int64_t offsets[5][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w / 2, h / 2}, {w - 1, h - 1}};
    for (const auto& o : offsets)
        if (segment_blocked(clamp_i32(o[1]), line_move, chars_too, clamp_i32(o[0]), x1, y1, x2, y2))
            return false;
    return true;
}

bool point_in_rect(int32_t x, int32_t y, const world_rect& r)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool point_in_zone_bounds(int32_t x, int32_t y)
{
    const world_rect& b = layer_in_play().bounds;
    // The 64-bit products keep (right + 1) * 256 from overflowing. Bounds left 3, right 12, top 2,
    // bottom 10 admit x 768..3327 and y 512..2815.
    return static_cast<int64_t>(b.left) * 256 <= x && x < (static_cast<int64_t>(b.right) + 1) * 256 &&
           static_cast<int64_t>(b.top) * 256 <= y && y < (static_cast<int64_t>(b.bottom) + 1) * 256;
}
