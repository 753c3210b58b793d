// The rows or the columns of a grid view as cumulative pixel offsets: which row or column lies
// at a pixel, where each starts and ends, and how far to scroll to show one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GridAxis {
  public:
    // Takes the sizes of count rows (columns); a negative size counts as 0.
    template <class SizeOf>
    void Rebuild(int32_t count, SizeOf sizeOf) {
        size_t entries = static_cast<size_t>(count > 0 ? count : 0) + 1;
        if (offsets_.capacity() > 2 * entries + 1024)
            std::vector<int64_t>().swap(offsets_);
        offsets_.resize(entries);
        int64_t sum = 0;
        offsets_[0] = 0;
        for (int32_t i = 0; i < count; ++i) {
            int32_t size = sizeOf(i);
            sum += size > 0 ? size : 0;
            offsets_[static_cast<size_t>(i) + 1] = sum;
        }
    }

    int32_t Count() const { return static_cast<int32_t>(offsets_.size() - 1); }
    int64_t Total() const { return offsets_.back(); }
    int64_t Start(int32_t i) const { return offsets_[static_cast<size_t>(i)]; }
    int64_t End(int32_t i) const { return offsets_[static_cast<size_t>(i) + 1]; }

    // The row (column) whose pixels hold p, never one of size 0; -1 for p < 0 and Count() at
    // or past the total.
    int32_t IndexAt(int64_t p) const;

    // The rows (columns) of size above 0 that show in a view of extent pixels from offset.
    void Visible(int64_t offset, int64_t extent, std::vector<int32_t>& indices) const;

    // The nearest row (column) of size above 0 after / before i, or -1.
    int32_t NextVisible(int32_t i) const;
    int32_t PreviousVisible(int32_t i) const;
    int32_t FirstVisible() const { return Total() > 0 ? IndexAt(0) : -1; }
    int32_t LastVisible() const { return Total() > 0 ? IndexAt(Total() - 1) : -1; }

    // The next (previous) start of a row or column beyond p, or p itself at either end.
    int64_t NextBoundary(int64_t p) const;
    int64_t PreviousBoundary(int64_t p) const;

    // The offset nearest to offset at which a view of extent pixels shows all of i, or as
    // much of it as fits, starting at its start.
    int64_t ScrollToShow(int32_t i, int64_t offset, int64_t extent) const;
    // offset kept within 0 .. Total() - extent.
    int64_t ClampScroll(int64_t offset, int64_t extent) const;

  private:
    std::vector<int64_t> offsets_{0};
};
