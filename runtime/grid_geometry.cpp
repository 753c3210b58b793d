/*
 * Maps client-area points and navigation keys to cells and grid lines. The point functions add the
 * scroll offset to get a pixel on each axis and let GridAxis::IndexAt search there; keys start
 * from a cell and step over the same axes. Rows and columns are worked out independently, and
 * nothing is kept between calls, so the caller applies the result.
 */
#include "runtime/grid_geometry.h"

#include <algorithm>

std::optional<CellPosition> CellAt(const GridGeometry& geometry, int64_t x, int64_t y) {
    // IndexAt answers -1 before the axis and Count() past it; Contains turns both into nullopt.
    CellPosition cell{geometry.rows.IndexAt(geometry.scrollY + y),
                      geometry.columns.IndexAt(geometry.scrollX + x)};
    if (!geometry.Contains(cell))
        return std::nullopt;
    return cell;
}

CellPosition NearestCell(const GridGeometry& geometry, int64_t x, int64_t y) {
    auto nearest = [](const GridAxis& axis, int64_t scroll, int64_t mouse, int64_t extent) {
        // One pixel beyond either edge at most: with scroll 100 and extent 50, a mouse at 400
        // gives 150 and one at -30 gives 99.
        int64_t p = scroll + std::clamp<int64_t>(mouse, -1, std::max<int64_t>(extent, 0));
        p = std::clamp<int64_t>(p, 0, std::max<int64_t>(axis.Total() - 1, 0));
        // When every size is 0, IndexAt(0) is Count(), which becomes the last index.
        return std::clamp(axis.IndexAt(p), 0, axis.Count() - 1);
    };
    return {nearest(geometry.rows, geometry.scrollY, y, geometry.height),
            nearest(geometry.columns, geometry.scrollX, x, geometry.width)};
}

std::optional<Border> BorderAt(const GridGeometry& geometry, int64_t x, int64_t y,
                               bool resizeColumns, bool resizeRows) {
    // The line of row (column) i is the pixel just before End(i).
    auto nearest = [](const GridAxis& axis, int64_t p) -> int32_t {
        // A negative p would make IndexAt return -1, no index for End or Start.
        int32_t under = axis.IndexAt(std::max<int64_t>(p, 0));
        // The end comes first, so it wins in a cell so narrow that both lines are within reach.
        int64_t candidates[] = {under < axis.Count() ? axis.End(under) : axis.Total(),
                                under < axis.Count() ? axis.Start(under) : axis.Total()};
        for (int64_t boundary : candidates) {
            int64_t linePixel = boundary - 1;
            if (p < linePixel - kResizeSlop || p > linePixel + kResizeSlop)
                continue;
            // Sizes 50, 0, 70 put two ends at 50; IndexAt(50) is 2, so index 1, the hidden one, is
            // taken.
            int32_t index = axis.IndexAt(boundary) - 1;
            if (index >= 0)
                return index;
        }
        return -1;
    };
    // Where both kinds of line are in reach, the column wins.
    if (resizeColumns) {
        int32_t column = nearest(geometry.columns, geometry.scrollX + x);
        if (column >= 0)
            return Border{true, column};
    }
    if (resizeRows) {
        int32_t row = nearest(geometry.rows, geometry.scrollY + y);
        if (row >= 0)
            return Border{false, row};
    }
    return std::nullopt;
}

CellPosition KeyTarget(const GridGeometry& geometry, NavigationKey key, bool ctrl,
                       CellPosition from) {
    const GridAxis& rows = geometry.rows;
    const GridAxis& columns = geometry.columns;
    if (!geometry.Contains(from))
        return {std::max(rows.FirstVisible(), 0), std::max(columns.FirstVisible(), 0)};
    auto orStay = [](int32_t index, int32_t stay) { return index >= 0 ? index : stay; };
    // At least 1, so that paging keeps its direction whatever the height.
    const int64_t page = std::max<int64_t>(geometry.height, 1);
    CellPosition to = from;
    switch (key) {
        case NavigationKey::Left:
            to.column = orStay(columns.PreviousVisible(from.column), from.column);
            break;
        case NavigationKey::Right:
            to.column = orStay(columns.NextVisible(from.column), from.column);
            break;
        case NavigationKey::Up:
            to.row = orStay(rows.PreviousVisible(from.row), from.row);
            break;
        case NavigationKey::Down:
            to.row = orStay(rows.NextVisible(from.row), from.row);
            break;
        case NavigationKey::PageDown: {
            int32_t row = rows.IndexAt(rows.Start(from.row) + page);
            if (row >= rows.Count())
                row = rows.LastVisible();
            // A row taller than the page would otherwise hold the key in place.
            if (row == from.row)
                row = rows.NextVisible(from.row);
            to.row = orStay(row, from.row);
            break;
        }
        case NavigationKey::PageUp: {
            int64_t p = rows.Start(from.row) - page;
            // With rows of 20 and a page of 100, row 3 gives -40 and so the first visible row.
            int32_t row = p < 0 ? rows.FirstVisible() : rows.IndexAt(p);
            if (row == from.row)
                row = rows.PreviousVisible(from.row);
            to.row = orStay(row, from.row);
            break;
        }
        case NavigationKey::Home:
            to.column = orStay(columns.FirstVisible(), from.column);
            if (ctrl)
                to.row = orStay(rows.FirstVisible(), from.row);
            break;
        case NavigationKey::End:
            to.column = orStay(columns.LastVisible(), from.column);
            if (ctrl)
                to.row = orStay(rows.LastVisible(), from.row);
            break;
    }
    return to;
}
