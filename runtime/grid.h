// The grid control's table model: cell texts, row heights, column widths, alignment,
// selection, focus cell and design settings. It never calls Windows; a view learns of
// changes through GridObserver.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/cell_text.h"
#include "runtime/parallel.h"

// The colours and switches a grid is designed with. The tool never changes them.
struct GridDesign {
    int32_t rowHeight = 24;          // 行高
    int32_t columnWidth = 50;        // 列宽
    bool editable = true;            // 是否可编辑
    bool blockSelection = true;      // 允许选择块
    bool resizeRows = true;          // 允许调整行高
    bool resizeColumns = true;       // 允许调整列宽
    uint32_t lineColour = 0xC0C0C0;  // 0xRRGGBB
    uint32_t backgroundColour = 0xFFFFFF;
    uint32_t textColour = 0x000000;
    uint32_t focusTextColour = 0x000000;
    uint32_t selectionBackground = 0x316AC5;
    uint32_t selectionTextColour = 0x000000;
};

// Width of an appended column: its empty heading plus a 9-pixel margin on each side.
inline constexpr int32_t kAppendedColumnWidth = 18;

enum class CellAlignment : uint8_t { Left, Centred };

struct CellPosition {
    int32_t row = -1;
    int32_t column = -1;
    friend bool operator==(CellPosition, CellPosition) = default;
};

// What a view needs to hear from its model. Calls arrive on the thread that changes the model.
class GridObserver {
  public:
    virtual ~GridObserver() = default;
    // Cells, sizes or selection changed: repaint. Coalesced by Grid::BatchUpdate.
    virtual void GridChanged() = 0;
    // The cell should be scrolled into view.
    virtual void ScrollIntoView(CellPosition cell) = 0;
};

class Grid {
  public:
    explicit Grid(GridDesign design = {});
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    const GridDesign& Design() const { return design_; }
    void SetObserver(GridObserver* observer) { observer_ = observer; }

    // The most cells the grid will hold; growing past it throws std::bad_alloc before
    // anything is allocated or changed. A new grid takes the default, which the program
    // sets from the machine's memory.
    int64_t CellBudget() const { return cellBudget_; }
    void SetCellBudget(int64_t cells) { cellBudget_ = cells; }
    static constexpr int64_t kDefaultCellBudget = int64_t{1} << 26;
    static void SetDefaultCellBudget(int64_t cells) { defaultCellBudget_ = cells; }

    // 行数 and 列数.
    int32_t RowCount() const { return rows_; }
    int32_t ColumnCount() const { return columns_; }
    bool Contains(int64_t row, int64_t column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    // The cell's text; nullopt (the boolean false) outside the grid. Valid until the grid
    // next changes.
    std::optional<std::string_view> CellTextView(int64_t row, int64_t column) const {
        if (!Contains(row, column))
            return std::nullopt;
        return CellAt(row, column).View();
    }

    // The empty text, as every cell of a run not yet allocated reads.
    static const CellText kEmptyCell;

  private:
    // A run's cells start some cache lines into their memory, more for each column: runs are
    // of one power-of-two size, and unskewed the cells of a row, one in each run, would all
    // fall in the same few cache sets and evict each other.
    struct RunRelease {
        size_t skew = 0;
        void operator()(CellText* cells) const { delete[](cells - skew); }
    };
    using Run = std::unique_ptr<CellText[], RunRelease>;

  public:
    // The cells of a row inside the grid, read by column; valid until the grid next changes.
    class RowView {
      public:
        const CellText& operator[](size_t column) const {
            const CellText* run = runs_[column].get();
            return run ? run[offset_] : kEmptyCell;
        }

      private:
        friend class Grid;
        RowView(const Run* runs, size_t offset) : runs_(runs), offset_(offset) {}
        const Run* runs_;
        size_t offset_;
    };
    RowView RowCells(int32_t row) const { return {&runs_[RunIndex(row, 0)], RowInBlock(row)}; }
    // Stores the text exactly; false and no change outside the grid.
    bool SetCellText(int32_t row, int32_t column, std::string_view text) {
        if (!Contains(row, column))
            return false;
        Store(runs_[RunIndex(row, column)], row, text);
        Changed();
        return true;
    }
    // SetCellText with the texts of count of source's cells side by side in a row, without
    // going through views of them; false and no change when any cell lies outside its grid.
    bool CopyCellsFrom(int32_t row, int32_t column, const Grid& source, int64_t sourceRow,
                       int64_t sourceColumn, int32_t count);

    // Appends count empty rows at the bottom / columns at the right.
    void AppendRows(int64_t count);
    void AppendColumns(int64_t count);
    // Remove a row / column; false and no change outside the grid.
    bool DeleteRow(int32_t row);
    bool DeleteColumn(int32_t column);
    // The same as count deletions at first, in one step; count is cut to what is there.
    void DeleteRows(int32_t first, int32_t count);
    void DeleteColumns(int32_t first, int32_t count);

    // Empties every cell at the current size and restores the design settings.
    void ResetToDesign();

    // Trades contents (cells, sizes, selection, focus, scroll) with other, which has the same
    // design; each keeps its observer and budget. A table built aside replaces this one at
    // once, so that a failure while building leaves this one as it was.
    void SwapContents(Grid& other) noexcept;

    int32_t RowHeight(int32_t row) const { return rowHeights_[row]; }
    int32_t ColumnWidth(int32_t column) const { return columnWidths_[column]; }
    CellAlignment Alignment(int32_t column) const { return alignments_[column]; }
    // Exactly the given width; false for a column outside the grid or a negative width.
    bool SetColumnWidth(int32_t column, int32_t width);
    // The user dragging a row border; false outside the grid or for a negative height.
    bool SetRowHeight(int32_t row, int32_t height);
    // Grows at every change of a count, a row height or a column width, so that a view can
    // keep what it derives from the sizes until they change.
    uint64_t SizeRevision() const { return sizeRevision_; }

    // Selection.
    void SelectRange(int32_t row1, int32_t column1, std::optional<int32_t> row2 = std::nullopt,
                     std::optional<int32_t> column2 = std::nullopt);
    bool IsSelected(int64_t row, int64_t column) const {
        if (selectedCount_ == 0 || !Contains(row, column))
            return false;
        size_t index = BitIndex(row, column);
        return (selection_[index >> 6] >> (index & 63)) & 1;
    }
    bool HasSelection() const { return selectedCount_ > 0; }
    int64_t SelectedCount() const { return selectedCount_; }
    void Deselect(int32_t row, int32_t column) {
        if (IsSelected(row, column))
            DeselectSelected(row, column);
    }
    void ClearSelection();
    // Least and greatest row and column over the selected cells: {first, last}.
    std::optional<std::pair<CellPosition, CellPosition>> SelectionBounds() const;

    // Focus cell.
    void MoveFocus(int32_t row, int32_t column);
    std::optional<CellPosition> Focus() const { return focus_; }

    // The view's scroll offsets in pixels, kept here because the paste starts from them.
    int64_t ScrollX() const { return scrollX_; }
    int64_t ScrollY() const { return scrollY_; }
    void SetScroll(int64_t x, int64_t y) {
        scrollX_ = x;
        scrollY_ = y;
    }

    // While one is alive, change notices are held back; one notice follows at the end.
    class BatchUpdate {
      public:
        explicit BatchUpdate(Grid& grid) : grid_(grid) { ++grid_.batchDepth_; }
        BatchUpdate(const BatchUpdate&) = delete;
        BatchUpdate& operator=(const BatchUpdate&) = delete;
        ~BatchUpdate();

      private:
        Grid& grid_;
    };

    // Sets cells of one row in bulk, each as SetCellText and then Deselect would;
    // the grid hears of the change once, when the writer ends. Nothing else may change the
    // grid while one is alive.
    class RowWriter {
      public:
        // row must lie inside the grid.
        RowWriter(Grid& grid, int32_t row)
            : grid_(grid),
              row_(row),
              runs_(&grid.runs_[grid.RunIndex(row, 0)]),
              selectionInRow_(grid.selectedCount_ > 0 && grid.AnySelectedInRow(row)) {}
        RowWriter(const RowWriter&) = delete;
        RowWriter& operator=(const RowWriter&) = delete;
        ~RowWriter() { grid_.Changed(); }

        // column must lie inside the grid.
        void Set(int32_t column, std::string_view text) {
            grid_.Store(runs_[column], row_, text);
            if (selectionInRow_)
                grid_.Deselect(row_, column);
        }

      private:
        Grid& grid_;
        int32_t row_;
        Run* runs_;
        bool selectionInRow_;
    };

    // Writes cells of rows [firstRow, endRow) in parts side by side: write(writer, from, to)
    // once a part, the parts splitting the rows where blocks of runs meet, so that no two
    // parts share memory. A part sets cells of its own rows only, through its writer. The
    // grid must have no selection, and nothing else may touch it meanwhile; it hears of the
    // change once, at the end.
    class PartWriter {
      public:
        void Set(int32_t row, int32_t column, std::string_view text) {
            grid_.Store(grid_.runs_[grid_.RunIndex(row, column)], row, text);
        }
        // count of source's cells side by side into this row from column, as CopyCellsFrom.
        void CopyCells(int32_t row, int32_t column, const Grid& source, int64_t sourceRow,
                       int64_t sourceColumn, int32_t count) {
            grid_.CopyRun(row, column, source, sourceRow, sourceColumn, count);
        }

      private:
        friend class Grid;
        explicit PartWriter(Grid& grid) : grid_(grid) {}
        Grid& grid_;
    };
    template <class Write>
    void WriteInParts(int32_t firstRow, int32_t endRow, Write write) {
        const int64_t rows = std::max(0, endRow - firstRow);
        const size_t parts =
            std::min<size_t>(PartsFor(rows * columns_), static_cast<size_t>(rows / kBlockRows + 1));
        auto partStart = [&](size_t part) {
            if (part == parts)
                return endRow;
            const int64_t at =
                firstRow + rows * static_cast<int64_t>(part) / static_cast<int64_t>(parts);
            return static_cast<int32_t>(std::max<int64_t>(firstRow, at & ~(kBlockRows - 1)));
        };
        RunParts(parts, [&](size_t part) {
            PartWriter writer(*this);
            write(writer, partStart(part), partStart(part + 1));
        });
        Changed();
    }
    // A run of a block is a mebibyte: the system hands out blocks that large as fresh pages,
    // which threads can fill side by side, where smaller ones come from a shared heap.
    static constexpr int32_t kRowsPerBlock = 1 << 17;

  private:
    // Cells live in runs, one column of a block of rows each, allocated when a cell of the run
    // is first written: the columns a table leaves empty (the result's columns between groups,
    // a group that page breaks leave empty) cost a null pointer a block, and adding or
    // removing columns moves no cell. A grid within one block has runs only as long as its
    // rows need, doubling as it grows, so a small grid costs what it holds; so does the last
    // block of a larger one.
    static constexpr int kBlockRowsLog2 = std::countr_zero(unsigned{kRowsPerBlock});
    static constexpr int64_t kBlockRows = kRowsPerBlock;
    size_t RunIndex(int64_t row, int64_t column) const {
        return static_cast<size_t>(row >> kBlockRowsLog2) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }
    static size_t RowInBlock(int64_t row) { return static_cast<size_t>(row & (kBlockRows - 1)); }
    // The number of cells in each run of the block that holds row: a whole block's, but for
    // the last block.
    size_t RunLength(int64_t row) const {
        const int64_t blockStart = row & ~(kBlockRows - 1);
        return static_cast<size_t>(std::min(rowCapacity_ - blockStart, kBlockRows));
    }
    size_t BlockCount() const {
        return static_cast<size_t>((rowCapacity_ + kBlockRows - 1) >> kBlockRowsLog2);
    }
    const CellText& CellAt(int64_t row, int64_t column) const {
        const CellText* run = runs_[RunIndex(row, column)].get();
        return run ? run[RowInBlock(row)] : kEmptyCell;
    }
    // The cell of row in run, allocating the run; an empty text needs no run.
    void Store(Run& run, int64_t row, std::string_view text) {
        if (!run) {
            if (text.empty())
                return;
            AllocateRun(run, row);
        }
        run[RowInBlock(row)].Assign(text);
    }
    static Run NewRun(size_t length, size_t column);
    // The run, of the block that holds row, allocated.
    void AllocateRun(Run& run, int64_t row) const {
        const auto index = static_cast<size_t>(&run - runs_.data());
        run = NewRun(RunLength(row), index % static_cast<size_t>(columns_));
    }
    // CopyCellsFrom's copying, for cells known to lie inside both grids.
    void CopyRun(int32_t row, int32_t column, const Grid& source, int64_t sourceRow,
                 int64_t sourceColumn, int32_t count);
    // Moves the cell at (fromRow, column) to (row, column), leaving it empty.
    void MoveCell(int64_t row, int64_t fromRow, int32_t column);
    void DeselectSelected(int32_t row, int32_t column);
    bool AnySelectedInRow(int32_t row) const;
    void EnsureRowCapacity(int64_t rows);
    template <class SourceOf>
    void Reshape(int32_t newColumns, SourceOf sourceOf);
    void CheckBudget(int64_t rows, int64_t columns) const;
    void MoveFocusAfterDeletion();
    void Changed() {
        if (batchDepth_ > 0)
            changedInBatch_ = true;
        else
            NotifyChanged();
    }
    void NotifyChanged();
    size_t BitIndex(int64_t row, int64_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }
    void ClearSelectionBits();

    GridDesign design_;
    GridObserver* observer_ = nullptr;
    static inline int64_t defaultCellBudget_ = kDefaultCellBudget;
    int64_t cellBudget_ = defaultCellBudget_;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    int64_t rowCapacity_ = 0;  // rows the blocks hold
    // The run of block b and column c at b * columns_ + c; null while all its cells are empty.
    std::vector<Run> runs_;
    std::vector<int32_t> rowHeights_;
    std::vector<int32_t> columnWidths_;
    std::vector<CellAlignment> alignments_;
    // One bit a cell, row by row; empty while nothing is selected.
    std::vector<uint64_t> selection_;
    int64_t selectedCount_ = 0;
    std::optional<CellPosition> focus_;
    int64_t scrollX_ = 0;
    int64_t scrollY_ = 0;
    uint64_t sizeRevision_ = 0;
    int batchDepth_ = 0;
    bool changedInBatch_ = false;
};
