// The order in which the route searches take their open entries: the lowest
// total f first, among equal totals the entry stored first (the lowest entry
// number), exactly as a scan of the open list from its front finds it. Both
// orders below keep (f, entry number) for every open entry; the search tells
// them each change of the list:
//   add(entry, f)            an entry appended with total f
//   take_best()              the best entry, removed from the order
//   renumber(from, to, f)    entry `from` moved to the lower number `to`
//   lower(entry, old, new)   an entry's total fell from `old` to `new`
//   holds(f)                 whether a total can be kept
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "world/path_finding.h"

// A binary heap of keys f << 16 | entry, so a comparison reads nothing else;
// any total from 0 up.
class open_heap {
public:
    void clear() { size_ = 0; }
    static bool holds(int32_t f) { return f >= 0; }

    void add(int entry, int32_t f)
    {
        set(size_++, key(entry, f));
        sift_up(size_ - 1);
    }

    int take_best()
    {
        const int entry = entry_of(heap_[0]);
        if (--size_ > 0) {
            set(0, heap_[size_]);
            sift_down(0);
        }
        return entry;
    }

    // The moved entry keeps its total and now stands earlier: its key can
    // only fall.
    void renumber(int from, int to, int32_t f)
    {
        const int at = pos_[from];
        set(at, key(to, f));
        sift_up(at);
    }

    void lower(int entry, int32_t, int32_t f)
    {
        const int at = pos_[entry];
        set(at, key(entry, f));
        sift_up(at);
    }

private:
    static uint64_t key(int entry, int32_t f)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(f)) << 16 | static_cast<uint64_t>(entry);
    }
    static int entry_of(uint64_t key) { return static_cast<int>(key & 0xFFFF); }

    void set(int at, uint64_t key)
    {
        heap_[at] = key;
        pos_[entry_of(key)] = static_cast<int16_t>(at);
    }

    void sift_up(int at)
    {
        const uint64_t k = heap_[at];
        while (at > 0) {
            const int parent = (at - 1) / 2;
            if (heap_[parent] <= k)
                break;
            set(at, heap_[parent]);
            at = parent;
        }
        set(at, k);
    }

    void sift_down(int at)
    {
        const uint64_t k = heap_[at];
        for (;;) {
            int child = 2 * at + 1;
            if (child >= size_)
                break;
            if (child + 1 < size_ && heap_[child + 1] < heap_[child])
                ++child;
            if (k <= heap_[child])
                break;
            set(at, heap_[child]);
            at = child;
        }
        set(at, k);
    }

    uint64_t heap_[path_list_size] = {};
    int16_t pos_[path_list_size] = {};
    int size_ = 0;
};

// One bucket per total below `totals`, each a bit set of entry numbers, and
// a bit set of the buckets in use: taking the best is finding the first
// bucket in use and its first entry. For the combat grid's search, whose
// open list grows long and whose totals are small: a cost below 768 keeps
// every node fewer than 48 cells (larger axis) from the start, so fewer than
// 84 from the goal, and its estimate below 16 x 119; totals stay below 2700.
class open_buckets {
public:
    static constexpr int totals = 4096;

    void clear()
    {
        for (int w = 0; w < totals / 64; ++w)
            for (uint64_t used = in_use_[w]; used != 0; used &= used - 1) {
                const int f = w * 64 + std::countr_zero(used);
                std::fill(std::begin(entries_[f]), std::end(entries_[f]), uint64_t{0});
                count_[f] = 0;
            }
        std::fill(std::begin(in_use_), std::end(in_use_), uint64_t{0});
        low_ = totals;
    }
    static bool holds(int32_t f) { return f >= 0 && f < totals; }

    void add(int entry, int32_t f)
    {
        entries_[f][entry >> 6] |= uint64_t{1} << (entry & 63);
        if (count_[f]++ == 0)
            in_use_[f >> 6] |= uint64_t{1} << (f & 63);
        low_ = std::min(low_, f);
    }

    int take_best()
    {
        // No bucket below low_ is in use, and some bucket is.
        int w = low_ >> 6;
        uint64_t used = in_use_[w] & (~uint64_t{0} << (low_ & 63));
        while (used == 0)
            used = in_use_[++w];
        const int32_t f = w * 64 + std::countr_zero(used);
        low_ = f;
        int word = 0;
        while (entries_[f][word] == 0)
            ++word;
        const int entry = word * 64 + std::countr_zero(entries_[f][word]);
        drop(entry, f);
        return entry;
    }

    void renumber(int from, int to, int32_t f)
    {
        entries_[f][from >> 6] &= ~(uint64_t{1} << (from & 63));
        entries_[f][to >> 6] |= uint64_t{1} << (to & 63);
    }

    void lower(int entry, int32_t old_f, int32_t f)
    {
        drop(entry, old_f);
        add(entry, f);
    }

private:
    void drop(int entry, int32_t f)
    {
        entries_[f][entry >> 6] &= ~(uint64_t{1} << (entry & 63));
        if (--count_[f] == 0)
            in_use_[f >> 6] &= ~(uint64_t{1} << (f & 63));
    }

    static constexpr int words = (path_list_size + 63) / 64;
    uint64_t entries_[totals][words] = {};
    uint16_t count_[totals] = {};
    uint64_t in_use_[totals / 64] = {};
    int32_t low_ = totals;
};
