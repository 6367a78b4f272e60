// The steps a footprint of 64-unit cells can take across a passability bit
// map (pass_bits_all or pass_bits_walls): from its top-left cell, `step`
// cells in each of the eight neighbour directions. A step is clear when the
// new cell lies on the map and no cell of the box swept from the old
// footprint to the new one (from the smaller corner to the larger corner
// + size - 1 on each axis) is set in the bit map; cells past the map count
// as set.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/blockers.h"
#include "world/geometry.h"

class footprint_steps {
public:
    footprint_steps(const uint8_t* bits, int32_t step, int32_t width, int32_t height)
        : bits_(bits), step_(step), width_(width), height_(height), span_x_(2 * step + width),
          span_y_(2 * step + height)
    {
        // The whole neighbourhood of a cell is read as one window of
        // span_x x span_y cells, row by row, when it fits in 64 bits and a
        // row in three bytes of a bit-map column; each direction's swept box
        // is then a fixed mask of that window.
        windowed_ = span_x_ <= 16 && span_x_ * span_y_ <= 64;
        if (!windowed_)
            return;
        for (int k = 0; k < 8; ++k) {
            const int32_t dx = neighbour_dx[k] * step, dy = neighbour_dy[k] * step;
            const int32_t x0 = std::min(0, dx) + step, x1 = std::max(0, dx) + step + width - 1;
            const int32_t y0 = std::min(0, dy) + step, y1 = std::max(0, dy) + step + height - 1;
            uint64_t mask = 0;
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x)
                    mask |= uint64_t{1} << (y * span_x_ + x);
            box_[k] = mask;
        }
    }

    // Bit k set when the step in direction k (neighbour_dx/dy) from the
    // footprint at cell (x, y) is clear.
    uint8_t clear_steps(int32_t x, int32_t y) const
    {
        const int32_t ox = x - step_, oy = y - step_;
        // The window's rows are read three column bytes at a time: the
        // third byte must lie on the map too.
        if (!windowed_ || ox < 0 || oy < 0 || (ox >> 3) + 2 >= pass_cells / 8 || ox + span_x_ > pass_cells ||
            oy + span_y_ > pass_cells) {
            uint8_t steps = 0;
            for (int k = 0; k < 8; ++k)
                if (step_clear(x, y, x + neighbour_dx[k] * step_, y + neighbour_dy[k] * step_))
                    steps = static_cast<uint8_t>(steps | 1u << k);
            return steps;
        }
        // Row r of the window: the bits of cells ox .. ox + span_x - 1 at
        // y = oy + r, gathered from three column bytes.
        const int32_t shift = ox & 7;
        const uint32_t row_mask = (1u << span_x_) - 1;
        const uint8_t* column = bits_ + (ox >> 3) * pass_cells + oy;
        uint64_t window = 0;
        for (int32_t r = 0; r < span_y_; ++r) {
            const uint32_t row = column[r] | static_cast<uint32_t>(column[r + pass_cells]) << 8 |
                                 static_cast<uint32_t>(column[r + 2 * pass_cells]) << 16;
            window |= static_cast<uint64_t>((row >> shift) & row_mask) << (r * span_x_);
        }
        unsigned steps = 0;
        for (int k = 0; k < 8; ++k)
            steps |= static_cast<unsigned>((window & box_[k]) == 0) << k;
        return static_cast<uint8_t>(steps);
    }

    // One step, from the footprint at (x, y) to the one at (nx, ny), tested
    // cell by cell.
    bool step_clear(int32_t x, int32_t y, int32_t nx, int32_t ny) const
    {
        if (nx < 0 || nx >= pass_cells || ny < 0 || ny >= pass_cells)
            return false;
        const int32_t x0 = std::min(x, nx), x1 = std::max(x, nx) + width_ - 1;
        const int32_t y0 = std::min(y, ny), y1 = std::max(y, ny) + height_ - 1;
        if (x0 < 0 || y0 < 0 || x1 >= pass_cells || y1 >= pass_cells)
            return false;
        for (int32_t cx = x0; cx <= x1; ++cx) {
            const uint8_t* column = bits_ + (cx >> 3) * pass_cells;
            const uint8_t bit = static_cast<uint8_t>(1u << (cx & 7));
            for (int32_t cy = y0; cy <= y1; ++cy)
                if ((column[cy] & bit) != 0)
                    return false;
        }
        return true;
    }

private:
    const uint8_t* bits_;
    int32_t step_, width_, height_;
    int32_t span_x_, span_y_;
    bool windowed_ = false;
    uint64_t box_[8] = {};
};
