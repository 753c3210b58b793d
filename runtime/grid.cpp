#include "runtime/grid.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <utility>

Grid::Grid(GridDesign design) : design_(design) {
    AppendRows(1);
    AppendColumns(1);
    ResetToDesign();
}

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

void Grid::CheckBudget(int64_t rows, int64_t columns) const {
    constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
    if (rows > kMaxCount || columns > kMaxCount || rows * columns > cellBudget_) {
        throw std::bad_alloc();
    }
}

void Grid::EnsureRowCapacity(int64_t rows) {
    if (rows <= rowCapacity_)
        return;
    const size_t chunkRows = size_t{1} << chunkRowsLog2_;
    const size_t columns = static_cast<uint32_t>(columns_);
    // Below one chunk the grid holds its rows in one block that doubles as it fills, so a
    // small grid costs what it holds; the copies add up to less than one chunk.
    if (chunks_.size() <= 1 && static_cast<size_t>(rowCapacity_) < chunkRows) {
        size_t firstRows = std::min(chunkRows, std::bit_ceil(static_cast<size_t>(rows)));
        auto first = std::make_unique<CellText[]>(firstRows * columns);
        if (!chunks_.empty()) {
            CellText* old = chunks_[0].get();
            std::move(old, old + static_cast<size_t>(rowCapacity_) * columns, first.get());
            chunks_[0] = std::move(first);
        } else {
            chunks_.push_back(std::move(first));
        }
        rowCapacity_ = static_cast<int64_t>(firstRows);
    }
    size_t needed = (static_cast<size_t>(rows) + chunkRows - 1) >> chunkRowsLog2_;
    if (needed > chunks_.size())
        chunks_.reserve(std::max(needed, chunks_.size() * 2));
    while (chunks_.size() < needed) {
        chunks_.push_back(std::make_unique<CellText[]>(chunkRows * columns));
        rowCapacity_ += static_cast<int64_t>(chunkRows);
    }
}

namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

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

int Grid::ChunkRowsLog2(int32_t columns) {
    int columnsLog2 = std::bit_width(static_cast<uint32_t>(std::max(columns, 1) - 1));
    return std::max(0, kChunkCellsLog2 - columnsLog2);
}

// Moves every cell into a layout of newColumns columns: new column c takes old column
// sourceOf(c), or stays empty when that is negative. Built aside, then swapped in.
template <class SourceOf>
void Grid::Reshape(int32_t newColumns, SourceOf sourceOf) {
    int newLog2 = ChunkRowsLog2(newColumns);
    size_t chunkRows = size_t{1} << newLog2;
    size_t chunkCount = (static_cast<size_t>(rows_) + chunkRows - 1) >> newLog2;
    // A grid of one chunk gets a first block of its own size, as EnsureRowCapacity grows it.
    size_t firstRows = std::min(chunkRows, std::bit_ceil(static_cast<size_t>(rows_)));
    std::vector<std::unique_ptr<CellText[]>> fresh;
    fresh.reserve(chunkCount);
    for (size_t i = 0; i < chunkCount; ++i) {
        fresh.push_back(std::make_unique<CellText[]>((i == 0 ? firstRows : chunkRows) *
                                                     static_cast<uint32_t>(newColumns)));
    }
    for (int64_t row = 0; row < rows_; ++row) {
        CellText* target = &fresh[static_cast<size_t>(row >> newLog2)]
                                 [static_cast<size_t>((row & (chunkRows - 1)) * newColumns)];
        for (int32_t column = 0; column < newColumns; ++column) {
            int32_t source = sourceOf(column);
            if (source >= 0)
                target[column] = std::move(Cell(row, source));
        }
    }
    chunks_ = std::move(fresh);
    chunkRowsLog2_ = newLog2;
    columns_ = newColumns;
    rowCapacity_ =
        chunkCount == 0 ? 0 : static_cast<int64_t>(firstRows + (chunkCount - 1) * chunkRows);
}

void Grid::AppendRows(int64_t count) {
    if (count <= 0)
        return;
    CheckBudget(rows_ + count, columns_);
    ClearSelection();
    EnsureRowCapacity(rows_ + count);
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
    count = std::min({count, rows_ - first, rows_ - 1});
    if (count <= 0)
        return;
    ClearSelection();
    int32_t newRows = rows_ - count;
    for (int64_t row = first; row < newRows; ++row) {
        for (int32_t column = 0; column < columns_; ++column) {
            Cell(row, column) = std::move(Cell(row + count, column));
        }
    }
    // Whole chunks past the new last row go; the rest of the last one kept is emptied,
    // ready for the next append.
    size_t chunkRows = size_t{1} << chunkRowsLog2_;
    size_t keptChunks = (static_cast<size_t>(newRows) + chunkRows - 1) >> chunkRowsLog2_;
    chunks_.resize(keptChunks);
    rowCapacity_ = std::min(rowCapacity_, static_cast<int64_t>(keptChunks * chunkRows));
    int64_t keptEnd = std::min<int64_t>(rows_, static_cast<int64_t>(keptChunks * chunkRows));
    for (int64_t row = newRows; row < keptEnd; ++row) {
        for (int32_t column = 0; column < columns_; ++column)
            Cell(row, column) = CellText();
    }
    rowHeights_.erase(rowHeights_.begin() + first, rowHeights_.begin() + first + count);
    ++sizeRevision_;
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
    Reshape(columns_ - count,
            [first, count](int32_t column) { return column < first ? column : column + count; });
    columnWidths_.erase(columnWidths_.begin() + first, columnWidths_.begin() + first + count);
    ++sizeRevision_;
    alignments_.erase(alignments_.begin() + first, alignments_.begin() + first + count);
    MoveFocusAfterDeletion();
    Changed();
}

void Grid::ResetToDesign() {
    ClearSelection();
    for (int64_t row = 0; row < rows_; ++row) {
        for (int32_t column = 0; column < columns_; ++column) {
            CellText& cell = Cell(row, column);
            if (!cell.View().empty())
                cell = CellText();
        }
    }
    rowHeights_.assign(static_cast<size_t>(rows_), design_.rowHeight);
    columnWidths_.assign(static_cast<size_t>(columns_), design_.columnWidth);
    ++sizeRevision_;
    alignments_.assign(static_cast<size_t>(columns_), CellAlignment::Left);
    focus_.reset();
    scrollX_ = scrollY_ = 0;
    Changed();
}

void Grid::SwapContents(Grid& other) noexcept {
    std::swap(rows_, other.rows_);
    std::swap(columns_, other.columns_);
    std::swap(chunkRowsLog2_, other.chunkRowsLog2_);
    std::swap(rowCapacity_, other.rowCapacity_);
    chunks_.swap(other.chunks_);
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

bool Grid::CopyCellsFrom(int32_t row, int32_t column, const Grid& source, int64_t sourceRow,
                         int64_t sourceColumn, int32_t count) {
    if (count <= 0)
        return count == 0;
    if (!Contains(row, column) || !Contains(row, int64_t{column} + count - 1) ||
        !source.Contains(sourceRow, sourceColumn) ||
        !source.Contains(sourceRow, sourceColumn + count - 1)) {
        return false;
    }
    CellText* target = &Cell(row, column);
    const CellText* from = &source.Cell(sourceRow, sourceColumn);
    for (int32_t i = 0; i < count; ++i)
        target[i] = from[i];
    Changed();
    return true;
}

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
    int64_t lastRow = std::min<int64_t>(row2.value_or(row1), rows_ - 1);
    int64_t lastColumn = std::min<int64_t>(column2.value_or(column1), columns_ - 1);
    if (!design_.blockSelection)
        return;
    bool block = 0 <= row1 && row1 <= lastRow && 0 <= column1 && column1 <= lastColumn;
    if (block) {
        ClearSelectionBits();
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
    return FirstSetBit(selection_, BitIndex(row, 0), BitIndex(row, columns_)) != kNone;
}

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
