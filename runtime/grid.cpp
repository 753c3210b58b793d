/*
 * Stores a table as blocks of rows, with one run of cells per block and column; a null run stands
 * for empty cells and costs no cell memory. Appending and deleting check or clamp their arguments,
 * clear the selection, rearrange the runs and then bring sizes, alignments and focus into line.
 * The selection is a bit map in row-major order with a count beside it, so it holds only for the
 * current shape. Changes to row or column sizes raise sizeRevision_, and mutations end in Changed,
 * whose notice a BatchUpdate can hold back until the outermost batch ends.
 */
#include "runtime/grid.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <utility>

// The appended column comes with kAppendedColumnWidth and centred; the reset then gives it the
// design's width and left alignment.
Grid::Grid(GridDesign design) : design_(design) {
    AppendRows(1);
    AppendColumns(1);
    ResetToDesign();
}

// Batches nest: only the outermost one reports, and once however many changes were made. The flag
// is cleared first, so a change made by the observer starts afresh.
Grid::BatchUpdate::~BatchUpdate() {
    if (--grid_.batchDepth_ == 0 && grid_.changedInBatch_) {
        grid_.changedInBatch_ = false;
        if (grid_.observer_)
            grid_.observer_->GridChanged();
    }
}

void Grid::NotifyChanged() {
    if (observer_)
        observer_->GridChanged();
}

// The counts are tested before the product: two values within the 32-bit range cannot overflow it
// in 64 bits.
void Grid::CheckBudget(int64_t rows, int64_t columns) const {
    constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
    if (rows > kMaxCount || columns > kMaxCount || rows * columns > cellBudget_) {
        throw std::bad_alloc();
    }
}

const CellText Grid::kEmptyCell;

// Makes every block long enough for the given number of rows. Growing from 3 to 5 rows within the
// first block asks for runs of bit_ceil(5) = 8 cells, or kBlockRows if that is less, so appending
// row by row seldom moves cells.
void Grid::EnsureRowCapacity(int64_t rows) {
    if (rows <= rowCapacity_)
        return;
    const size_t columns = static_cast<uint32_t>(columns_);
    const size_t oldBlocks = BlockCount();
    const size_t blocks = (static_cast<size_t>(rows) + kBlockRows - 1) >> kBlockRowsLog2;
    // Runs as long as the rows of their block need, to the next power of two.
    auto lengthFor = [&](int64_t blockStart) {
        return std::min<int64_t>(
            kBlockRows,
            static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(rows - blockStart))));
    };
    // The old last block grows, whole when blocks follow it; its cells are moved, and the
    // moves add up to less than the block.
    if (oldBlocks > 0) {
        const auto lastStart = static_cast<int64_t>(oldBlocks - 1) << kBlockRowsLog2;
        const int64_t oldLength = rowCapacity_ - lastStart;
        const int64_t length = blocks > oldBlocks ? kBlockRows : lengthFor(lastStart);
        if (length > oldLength) {
            for (size_t column = 0; column < columns; ++column) {
                // A null run needs no growing: its cells are all empty, and it stays null.
                Run& run = runs_[(oldBlocks - 1) * columns + column];
                if (!run)
                    continue;
                Run longer = NewRun(static_cast<size_t>(length), column);
                std::move(run.get(), run.get() + oldLength, longer.get());
                run = std::move(longer);
            }
        }
        // Raised only after every run of the block has grown; if an allocation throws midway, the
        // old capacity still holds for all of them.
        rowCapacity_ = lastStart + length;
    }
    if (blocks > oldBlocks) {
        runs_.reserve(std::max(blocks * columns, runs_.size() * 2));
        runs_.resize(blocks * columns);
        const auto lastStart = static_cast<int64_t>(blocks - 1) << kBlockRowsLog2;
        rowCapacity_ = lastStart + lengthFor(lastStart);
    }
}

// With 8-byte cells a line holds 8, so runs of 512 cells or more are skewed: column 3 starts 24
// cells in, column 64 at 0 again. The run points past the skew, so its release needs the skew to
// find the start of the array.
Grid::Run Grid::NewRun(size_t length, size_t column) {
    // Skewed by one cache line a column, over 64 lines: 4 KiB, where sets repeat in the
    // first-level cache. A short run gains nothing from it.
    constexpr size_t kLineCells = 64 / sizeof(CellText);
    const size_t skew = length >= 64 * kLineCells ? column % 64 * kLineCells : 0;
    CellText* const cells = new CellText[skew + length];
    return Run(cells + skew, RunRelease{skew});
}

// An empty source never allocates the target run; it only empties a cell that is already there. A
// moved cell leaves the source empty, as the move clears it.
void Grid::MoveCell(int64_t row, int64_t fromRow, int32_t column) {
    CellText* from = runs_[RunIndex(fromRow, column)].get();
    Run& to = runs_[RunIndex(row, column)];
    if (from && !from[RowInBlock(fromRow)].Empty()) {
        if (!to)
            AllocateRun(to, row);
        to[RowInBlock(row)] = std::move(from[RowInBlock(fromRow)]);
    } else if (to) {
        to[RowInBlock(row)] = CellText();
    }
}

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

// Sets the bits in [from, to) word by word: 60 to 70 takes 4 bits of word 0, then 6 of word 1. A
// full word has its own mask, as shifting by 64 is undefined.
void SetBits(std::vector<uint64_t>& bits, size_t from, size_t to) {
    for (size_t i = from; i < to;) {
        size_t word = i >> 6;
        size_t bit = i & 63;
        size_t take = std::min<size_t>(64 - bit, to - i);
        uint64_t mask = take == 64 ? ~uint64_t{0} : ((uint64_t{1} << take) - 1) << bit;
        bits[word] |= mask;
        i += take;
    }
}

// The first (last) set bit in [from, to), or kNone.
size_t FirstSetBit(const std::vector<uint64_t>& bits, size_t from, size_t to) {
    // The shift drops the bits before from. Bits past to in the last word are not masked, so a hit
    // there counts as none.
    for (size_t i = from; i < to;) {
        uint64_t word = bits[i >> 6] >> (i & 63);
        if (word != 0) {
            size_t hit = i + static_cast<size_t>(std::countr_zero(word));
            return hit < to ? hit : kNone;
        }
        i = ((i >> 6) + 1) << 6;
    }
    return kNone;
}

// Walks down from to - 1. For [0, 70) the first word is masked to its bits 0 to 5, which are 64 to
// 69; then end becomes 64 and word 0 is read whole.
size_t LastSetBit(const std::vector<uint64_t>& bits, size_t from, size_t to) {
    for (size_t end = to; end > from;) {
        size_t last = end - 1;
        size_t bit = last & 63;
        uint64_t word = bits[last >> 6] & (bit == 63 ? ~uint64_t{0} : (uint64_t{2} << bit) - 1);
        if (word != 0) {
            size_t hit = ((last >> 6) << 6) + 63 - static_cast<size_t>(std::countl_zero(word));
            return hit >= from ? hit : kNone;
        }
        end = (last >> 6) << 6;
    }
    return kNone;
}

}  // namespace

// Rebuilds the runs for newColumns columns: new column c takes the runs of old column
// sourceOf(c), or none when that is negative.
template <class SourceOf>
void Grid::Reshape(int32_t newColumns, SourceOf sourceOf) {
    // The new table is allocated before any run moves, so a failure leaves the grid unchanged.
    // sourceOf must not name an old column twice, as its runs are moved out; runs that no new
    // column takes are released with the old table.
    const size_t blocks = BlockCount();
    const auto columns = static_cast<size_t>(newColumns);
    std::vector<Run> fresh(blocks * columns);
    for (size_t block = 0; block < blocks; ++block) {
        for (size_t column = 0; column < columns; ++column) {
            const int32_t source = sourceOf(static_cast<int32_t>(column));
            if (source >= 0)
                fresh[block * columns + column] = std::move(
                    runs_[RunIndex(static_cast<int64_t>(block) << kBlockRowsLog2, source)]);
        }
    }
    runs_ = std::move(fresh);
    columns_ = newColumns;
}

void Grid::AppendRows(int64_t count) {
    if (count <= 0)
        return;
    CheckBudget(rows_ + count, columns_);
    // The bit map is sized and indexed for the old shape, so the selection goes before the shape
    // changes. The budget check comes first: a refused append leaves the selection alone.
    ClearSelection();
    EnsureRowCapacity(rows_ + count);
    // New rows take the height of the first row, not the design's, once there is one.
    int32_t height = rows_ > 0 ? rowHeights_[0] : design_.rowHeight;
    rowHeights_.resize(rowHeights_.size() + static_cast<size_t>(count), height);
    ++sizeRevision_;
    rows_ += static_cast<int32_t>(count);
    Changed();
}

void Grid::AppendColumns(int64_t count) {
    if (count <= 0)
        return;
    CheckBudget(rows_, columns_ + count);
    ClearSelection();
    int32_t oldColumns = columns_;
    // Reserved ahead of Reshape, so that once columns_ has changed the resizes below cannot fail
    // and leave the lists shorter than the columns.
    columnWidths_.reserve(static_cast<size_t>(oldColumns + count));
    alignments_.reserve(static_cast<size_t>(oldColumns + count));
    Reshape(static_cast<int32_t>(oldColumns + count),
            [oldColumns](int32_t column) { return column < oldColumns ? column : -1; });
    columnWidths_.resize(static_cast<size_t>(columns_), kAppendedColumnWidth);
    ++sizeRevision_;
    alignments_.resize(static_cast<size_t>(columns_), CellAlignment::Centred);
    Changed();
}

bool Grid::DeleteRow(int32_t row) {
    if (row < 0 || row >= rows_ || rows_ == 1)
        return false;
    DeleteRows(row, 1);
    return true;
}

bool Grid::DeleteColumn(int32_t column) {
    if (column < 0 || column >= columns_ || columns_ == 1)
        return false;
    DeleteColumns(column, 1);
    return true;
}

// Each single deletion moves a focus cell in the last row (column) up (left) by one, so
// after any number of them it lies at most in the new last row (column).
void Grid::MoveFocusAfterDeletion() {
    if (!focus_)
        return;
    focus_->row = std::min(focus_->row, rows_ - 1);
    focus_->column = std::min(focus_->column, columns_ - 1);
}

void Grid::DeleteRows(int32_t first, int32_t count) {
    if (first < 0 || first >= rows_)
        return;
    // At least one row stays. Of 5 rows, 9 from row 3 on become 2; 5 from row 0 on become 4, and
    // the old last row is the one left.
    count = std::min({count, rows_ - first, rows_ - 1});
    if (count <= 0)
        return;
    ClearSelection();
    int32_t newRows = rows_ - count;
    // Upwards, so each row is read before the loop overwrites it.
    for (int64_t row = first; row < newRows; ++row) {
        for (int32_t column = 0; column < columns_; ++column)
            MoveCell(row, row + count, column);
    }
    // Whole blocks past the new last row go; the rest of the last one kept is emptied, ready
    // for the next append.
    const size_t keptBlocks = (static_cast<size_t>(newRows) + kBlockRows - 1) >> kBlockRowsLog2;
    if (keptBlocks < BlockCount()) {
        runs_.resize(keptBlocks * static_cast<size_t>(columns_));
        rowCapacity_ = static_cast<int64_t>(keptBlocks) << kBlockRowsLog2;
    }
    // rows_ is still the old count here; rows past the capacity went with their blocks.
    const int64_t keptEnd = std::min<int64_t>(rows_, rowCapacity_);
    for (int64_t row = newRows; row < keptEnd; ++row) {
        for (int32_t column = 0; column < columns_; ++column) {
            if (CellText* cell = runs_[RunIndex(row, column)].get())
                cell[RowInBlock(row)] = CellText();
        }
    }
    rowHeights_.erase(rowHeights_.begin() + first, rowHeights_.begin() + first + count);
    ++sizeRevision_;
    // Set before the focus is clamped, which goes by the new count.
    rows_ = newRows;
    MoveFocusAfterDeletion();
    Changed();
}

void Grid::DeleteColumns(int32_t first, int32_t count) {
    if (first < 0 || first >= columns_)
        return;
    count = std::min({count, columns_ - first, columns_ - 1});
    if (count <= 0)
        return;
    ClearSelection();
    // Runs change their column without a cell being touched: deleting 2 columns from column 1 of 5
    // gives the new columns 0, 1, 2 the runs of the old 0, 3, 4.
    Reshape(columns_ - count,
            [first, count](int32_t column) { return column < first ? column : column + count; });
    columnWidths_.erase(columnWidths_.begin() + first, columnWidths_.begin() + first + count);
    ++sizeRevision_;
    alignments_.erase(alignments_.begin() + first, alignments_.begin() + first + count);
    MoveFocusAfterDeletion();
    Changed();
}

// Keeps the row and column counts and the row capacity; releasing the runs is what empties the
// cells.
void Grid::ResetToDesign() {
    ClearSelection();
    for (Run& run : runs_)
        run.reset();
    rowHeights_.assign(static_cast<size_t>(rows_), design_.rowHeight);
    columnWidths_.assign(static_cast<size_t>(columns_), design_.columnWidth);
    ++sizeRevision_;
    alignments_.assign(static_cast<size_t>(columns_), CellAlignment::Left);
    focus_.reset();
    scrollX_ = scrollY_ = 0;
    Changed();
}

// The design, observer, cell budget and batch state stay with their own grid, so each observer
// hears of its grid's new contents.
void Grid::SwapContents(Grid& other) noexcept {
    std::swap(rows_, other.rows_);
    std::swap(columns_, other.columns_);
    std::swap(rowCapacity_, other.rowCapacity_);
    runs_.swap(other.runs_);
    rowHeights_.swap(other.rowHeights_);
    columnWidths_.swap(other.columnWidths_);
    alignments_.swap(other.alignments_);
    selection_.swap(other.selection_);
    std::swap(selectedCount_, other.selectedCount_);
    std::swap(focus_, other.focus_);
    std::swap(scrollX_, other.scrollX_);
    std::swap(scrollY_, other.scrollY_);
    // Both differ from every revision either had, so no view keeps sizes it derived before.
    sizeRevision_ = other.sizeRevision_ = std::max(sizeRevision_, other.sizeRevision_) + 1;
    Changed();
    other.Changed();
}

// A count of 0 succeeds whatever the positions are, a negative one fails. The cells lie in one
// row, so checking both ends covers those between; the sums are 64-bit so that they cannot wrap.
bool Grid::CopyCellsFrom(int32_t row, int32_t column, const Grid& source, int64_t sourceRow,
                         int64_t sourceColumn, int32_t count) {
    if (count <= 0)
        return count == 0;
    if (!Contains(row, column) || !Contains(row, int64_t{column} + count - 1) ||
        !source.Contains(sourceRow, sourceColumn) ||
        !source.Contains(sourceRow, sourceColumn + count - 1)) {
        return false;
    }
    CopyRun(row, column, source, sourceRow, sourceColumn, count);
    Changed();
    return true;
}

void Grid::CopyRun(int32_t row, int32_t column, const Grid& source, int64_t sourceRow,
                   int64_t sourceColumn, int32_t count) {
    // The runs of one block lie side by side by column, so target[i] is that of column + i.
    Run* target = &runs_[RunIndex(row, column)];
    const size_t offset = RowInBlock(row);
    const RowView from = source.RowCells(static_cast<int32_t>(sourceRow));
    for (int32_t i = 0; i < count; ++i) {
        const CellText& cell = from[static_cast<size_t>(sourceColumn + i)];
        Run& run = target[i];
        // An empty cell is skipped only where the run is null; in an existing run it must
        // overwrite the old text.
        if (!run) {
            if (cell.Empty())
                continue;
            AllocateRun(run, row);
        }
        run[offset] = cell;
    }
}

// Zero is a valid width. A refused call leaves the revision alone and reports no change.
bool Grid::SetColumnWidth(int32_t column, int32_t width) {
    if (column < 0 || column >= columns_ || width < 0)
        return false;
    columnWidths_[static_cast<size_t>(column)] = width;
    ++sizeRevision_;
    Changed();
    return true;
}

bool Grid::SetRowHeight(int32_t row, int32_t height) {
    if (row < 0 || row >= rows_ || height < 0)
        return false;
    rowHeights_[static_cast<size_t>(row)] = height;
    ++sizeRevision_;
    Changed();
    return true;
}

void Grid::ClearSelectionBits() {
    // The swap gives the memory back, which clear() would keep.
    std::vector<uint64_t>().swap(selection_);
    selectedCount_ = 0;
}

void Grid::ClearSelection() {
    if (selectedCount_ == 0)
        return;
    ClearSelectionBits();
    Changed();
}

void Grid::SelectRange(int32_t row1, int32_t column1, std::optional<int32_t> row2,
                       std::optional<int32_t> column2) {
    // A missing end means the start's own row or column; an end past the grid is cut to the last
    // one.
    int64_t lastRow = std::min<int64_t>(row2.value_or(row1), rows_ - 1);
    int64_t lastColumn = std::min<int64_t>(column2.value_or(column1), columns_ - 1);
    if (!design_.blockSelection)
        return;
    bool block = 0 <= row1 && row1 <= lastRow && 0 <= column1 && column1 <= lastColumn;
    if (block) {
        ClearSelectionBits();
        // Rounded up to whole words: 5 rows of 30 columns are 150 bits, so 3 words.
        selection_.assign((static_cast<size_t>(rows_) * static_cast<size_t>(columns_) + 63) / 64,
                          0);
        for (int64_t row = row1; row <= lastRow; ++row) {
            SetBits(selection_, BitIndex(row, column1), BitIndex(row, lastColumn) + 1);
        }
        selectedCount_ = (lastRow - row1 + 1) * (lastColumn - column1 + 1);
    } else if (selectedCount_ > 0) {
        // No block to select: only the cells outside the given rectangle lose their state.
        for (int64_t row = 0; row < rows_; ++row) {
            for (int32_t column = 0; column < columns_; ++column) {
                // Rows -1 to 2 are no block, but selected cells in rows 0 to 2 can stay; a start
                // past the last row deselects everything.
                bool inside =
                    row >= row1 && row <= lastRow && column >= column1 && column <= lastColumn;
                if (!inside && IsSelected(row, column)) {
                    selection_[BitIndex(row, column) >> 6] &=
                        ~(uint64_t{1} << (BitIndex(row, column) & 63));
                    --selectedCount_;
                }
            }
        }
        if (selectedCount_ == 0)
            ClearSelectionBits();
    }
    Changed();
}

bool Grid::AnySelectedInRow(int32_t row) const {
    // The index of column columns_ is that of the next row's first cell, which serves as the
    // exclusive end.
    return FirstSetBit(selection_, BitIndex(row, 0), BitIndex(row, columns_)) != kNone;
}

// The cell must be selected: the count drops unconditionally, and a wrong count would free the
// bits too early.
void Grid::DeselectSelected(int32_t row, int32_t column) {
    size_t index = BitIndex(row, column);
    selection_[index >> 6] &= ~(uint64_t{1} << (index & 63));
    if (--selectedCount_ == 0)
        ClearSelectionBits();
    Changed();
}

std::optional<std::pair<CellPosition, CellPosition>> Grid::SelectionBounds() const {
    if (selectedCount_ == 0)
        return std::nullopt;
    // In row-major order the outermost set bits give the rows, but the columns need a look at each
    // row. With 10 columns, cells (1, 7) and (3, 2) are bits 17 and 32: rows 1 to 3, columns 2 to
    // 7. The corners returned need not be selected themselves.
    size_t total = static_cast<size_t>(rows_) * static_cast<size_t>(columns_);
    size_t first = FirstSetBit(selection_, 0, total);
    size_t last = LastSetBit(selection_, 0, total);
    auto firstRow = static_cast<int32_t>(first / static_cast<size_t>(columns_));
    auto lastRow = static_cast<int32_t>(last / static_cast<size_t>(columns_));
    int32_t firstColumn = columns_;
    int32_t lastColumn = -1;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        size_t rowStart = BitIndex(row, 0);
        size_t rowEnd = rowStart + static_cast<size_t>(columns_);
        size_t hit = FirstSetBit(selection_, rowStart, rowEnd);
        if (hit == kNone)
            continue;
        firstColumn = std::min(firstColumn, static_cast<int32_t>(hit - rowStart));
        lastColumn = std::max(
            lastColumn, static_cast<int32_t>(LastSetBit(selection_, rowStart, rowEnd) - rowStart));
    }
    return std::pair{CellPosition{firstRow, firstColumn}, CellPosition{lastRow, lastColumn}};
}

// A position outside the grid leaves it without a focus. Otherwise the observer is asked to scroll
// while no focus is set, and the new one is stored afterwards.
void Grid::MoveFocus(int32_t row, int32_t column) {
    ClearSelection();
    focus_.reset();
    if (!Contains(row, column)) {
        Changed();
        return;
    }
    CellPosition cell{row, column};
    if (observer_)
        observer_->ScrollIntoView(cell);
    focus_ = cell;
    Changed();
}
