// Where a grid view's cells and borders lie: the cell under a point or nearest to it, the
// border a press would drag, and the cell a navigation key moves to. Pure arithmetic on the
// two axes, so that it is tested without a window.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/grid.h"
#include "runtime/grid_axis.h"

// The view's axes, scrolled by the offsets, in a client area of width x height pixels.
struct GridGeometry {
    const GridAxis& rows;
    const GridAxis& columns;
    int64_t scrollX = 0;
    int64_t scrollY = 0;
    int64_t width = 0;
    int64_t height = 0;

    bool Contains(CellPosition cell) const {
        return cell.row >= 0 && cell.row < rows.Count() && cell.column >= 0 &&
               cell.column < columns.Count();
    }
};

// How far from a grid line a press still takes the line.
inline constexpr int kResizeSlop = 3;

struct Border {
    bool column;  // a vertical line between columns, else a horizontal one between rows
    int32_t index;
    friend bool operator==(Border, Border) = default;
};

enum class NavigationKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// The cell whose pixels hold the point of the client area, or nullopt.
std::optional<CellPosition> CellAt(const GridGeometry& geometry, int64_t x, int64_t y);

// The cell under the point, or the nearest one when the point lies beyond the client area or
// the grid; outside the client area it is the cell just beyond its edge, so that dragging
// scrolls.
CellPosition NearestCell(const GridGeometry& geometry, int64_t x, int64_t y);

// The grid line a press at the point would drag, among the kinds that may be resized. The row
// (column) it resizes is the last one ending there, so that one of size 0 can be pulled open.
std::optional<Border> BorderAt(const GridGeometry& geometry, int64_t x, int64_t y,
                               bool resizeColumns, bool resizeRows);

// Where the key moves from the cell, over rows and columns of size 0; Home and End with ctrl
// go to the first or last row too. From outside the grid any key goes to the first cell.
CellPosition KeyTarget(const GridGeometry& geometry, NavigationKey key, bool ctrl,
                       CellPosition from);
