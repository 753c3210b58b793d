// The column layout: a raw table laid out for printing, page by page, in side-by-side
// column groups under a repeated title row; and RebuildGrid, which empties and sizes a grid.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/grid.h"

// Empties the grid and makes it max(rows, 1) x max(columns, 1); every column gets width when
// setWidth is true and width is above 1.
void RebuildGrid(Grid& grid, int32_t rows, int32_t columns, int32_t width, bool setWidth);

// The window's settings as a command read them when it started.
struct LayoutSettings {
    int32_t groupCount = 2;
    int32_t rowsPerPage = 46;
    // 1-based; 0 or less (or beyond the table) turns breaks off.
    int32_t breakColumn = 0;
    // Applied only when above 1.
    int32_t columnWidth = 0;
    bool fillWithBlankRows = false;
};

// Where the layout puts raw's rows, worked out before anything is written. Bounds:
// rowsPerPage below 2 gives 46, groupCount below 2 gives 2. A page takes data rows until it
// holds groupCount x rowsPerPage of them or the break column's value changes; its rows go
// down its first group, then the next; a page cut short in its first group by a break is
// filled up with blank rows when the settings say so. Row 0 is the title row in every group,
// and an empty column follows each group but the last.
class ColumnLayout {
  public:
    // A result of more than cellBudget cells, or beyond 32-bit counts, throws std::bad_alloc.
    ColumnLayout(const Grid& raw, const LayoutSettings& settings, int64_t cellBudget);

    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    int32_t GroupCount() const { return groupCount_; }
    int32_t RawColumns() const { return rawColumns_; }
    // A group's first column: the groups before it and an empty column after each.
    int32_t GroupStart(int32_t group) const { return group * (rawColumns_ + 1); }

    // The result's rows in order from one of them: which raw row each group shows.
    class RowCursor {
      public:
        // The raw row group shows in the current row; -1 for none.
        int64_t RawRow(int32_t group) const;
        void Next();

      private:
        friend class ColumnLayout;
        RowCursor(const ColumnLayout& layout, int32_t row, size_t page)
            : layout_(&layout), row_(row), page_(page) {}
        const ColumnLayout* layout_;
        int32_t row_;
        size_t page_;
    };
    RowCursor RowsFrom(int32_t row) const;

  private:
    struct Page {
        int64_t firstRow;     // in the result
        int64_t firstRawRow;  // the raw row its first group starts with
        int64_t rawRows;      // how many it holds
    };
    int32_t rowsPerPage_;
    int32_t groupCount_;
    int32_t rawColumns_;
    int32_t rows_ = 1;
    int32_t columns_ = 1;
    std::vector<Page> pages_;
};

// Rebuilds result as layout lays raw out, every column width wide when width is above 1.
void FillColumnLayout(const Grid& raw, const ColumnLayout& layout, int32_t width, Grid& result);

// Rebuilds result from raw, which is only read. The result's size is known before it is
// built: one too large for result's cell budget throws std::bad_alloc before result changes.
void BuildColumnLayout(const Grid& raw, Grid& result, const LayoutSettings& settings);
