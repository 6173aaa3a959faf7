// A grid of square cells laid over an extent, for the indexes that find the
// few paths or boxes near a point or a frame among many: about one cell per
// item, never more than a bound across, and never smaller than a least cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

class GridCells {
  public:
    GridCells() = default;
    GridCells(double left, double bottom, double right, double top, size_t items, double leastCell) {
        const double width = right - left, height = top - bottom;
        const double perItem = std::sqrt(width * height / static_cast<double>(std::max<size_t>(items, 1)));
        cell_ = std::max({perItem, std::max(width, height) / kMostCellsAcross, leastCell});
        left_ = left;
        bottom_ = bottom;
        across_ = static_cast<int32_t>(width / cell_) + 1;
        up_ = static_cast<int32_t>(height / cell_) + 1;
    }

    // The column and row a coordinate falls in, those past an edge in the edge's.
    int32_t Column(double h) const {
        return std::clamp(static_cast<int32_t>(std::floor((h - left_) / cell_)), 0, across_ - 1);
    }
    int32_t Row(double v) const {
        return std::clamp(static_cast<int32_t>(std::floor((v - bottom_) / cell_)), 0, up_ - 1);
    }
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(across_) + static_cast<size_t>(x);
    }
    size_t Count() const { return static_cast<size_t>(across_) * static_cast<size_t>(up_); }
    // Whether a box from column x0 to x1 and row y0 to y1 covers more cells than an item should be listed in.
    static bool Wide(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        return int64_t{x1 - x0 + 1} * int64_t{y1 - y0 + 1} > kMostCellsPerItem;
    }
    double Cell() const { return cell_; }
    int32_t Across() const { return across_; }
    int32_t Up() const { return up_; }

  private:
    static constexpr double kMostCellsAcross = 4096;
    static constexpr int64_t kMostCellsPerItem = 64;

    double cell_ = 1, left_ = 0, bottom_ = 0;
    int32_t across_ = 0, up_ = 0;
};
