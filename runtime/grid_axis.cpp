/*
 * Maps positions along one grid axis to item indices and back, for painting, stepping and
 * scrolling. Lookups go through IndexAt's binary search over ascending offsets, so zero-size items
 * are skipped.
 */
#include "runtime/grid_axis.h"

#include <algorithm>

int32_t GridAxis::IndexAt(int64_t p) const {
    if (p < 0)
        return -1;
    // With offsets 0, 10, 10, 30, position 10 gives index 2, passing zero-size item 1.
    auto after = std::upper_bound(offsets_.begin(), offsets_.end(), p);
    return static_cast<int32_t>(after - offsets_.begin()) - 1;
}

void GridAxis::Visible(int64_t offset, int64_t extent, std::vector<int32_t>& indices) const {
    indices.clear();
    for (int64_t p = std::max<int64_t>(offset, 0); p < offset + extent;) {
        int32_t i = IndexAt(p);
        if (i >= Count())
            break;
        indices.push_back(i);
        p = End(i);
    }
}

int32_t GridAxis::NextVisible(int32_t i) const {
    int64_t end = End(i);
    return end < Total() ? IndexAt(end) : -1;
}

int32_t GridAxis::PreviousVisible(int32_t i) const {
    int64_t start = Start(i);
    return start > 0 ? IndexAt(start - 1) : -1;
}

int64_t GridAxis::NextBoundary(int64_t p) const {
    int32_t i = IndexAt(std::max<int64_t>(p, 0));
    return i < Count() ? End(i) : std::max(p, Total());
}

int64_t GridAxis::PreviousBoundary(int64_t p) const {
    if (p <= 0 || Total() == 0)
        return 0;
    // The -1 makes a position already on a boundary step back a whole item.
    return Start(IndexAt(std::min(p, Total()) - 1));
}

int64_t GridAxis::ScrollToShow(int32_t i, int64_t offset, int64_t extent) const {
    int64_t start = Start(i);
    int64_t end = End(i);
    if (start < offset)
        return start;
    if (end > offset + extent)
        return std::min(start, end - extent);
    return offset;
}

int64_t GridAxis::ClampScroll(int64_t offset, int64_t extent) const {
    // The inner max keeps clamp's bounds ordered when everything fits.
    return std::clamp<int64_t>(offset, 0, std::max<int64_t>(0, Total() - extent));
}
