/*
 * Turns cells into spreadsheet text and puts it on the clipboard, either from a finished grid or
 * straight from the raw grid through a column layout. Both ways use ExportCells, so a cell comes
 * out the same in each. Sizing and writing strip and quote by the same steps and must stay in
 * agreement.
 */
#include "tool/clipboard_export.h"

#include <optional>

#include "runtime/table_text.h"
#include "runtime/text.h"

namespace {

// The last byte of a two-byte character can itself have a lead byte's value, so the trail test is
// needed to tell a whole character from half of one.
size_t LoneLeadAtEnd(std::string_view text) {
    return !text.empty() && IsLeadByte(static_cast<unsigned char>(text.back())) &&
                   !IsTrailByteAt(text, text.size() - 1)
               ? 1
               : 0;
}

}  // namespace

std::string_view ExportCells::Stripped(std::string_view text) const {
    scratch_.resize(text.size());
    // A lone lead byte at a cell's end takes the separator after it as its partner, so it
    // stays here; only the text's very last one goes.
    scratch_.resize(CopyWithoutByte(text, ' ', scratch_.data(), true));
    // The view points into scratch_ and holds only until the next call.
    return scratch_;
}

// For a "b" the stripped text a"b" has 4 bytes; two doubled quotes and the outer pair make 8.
size_t ExportCells::SizeSpecial(const CellText& cell) const {
    const std::string_view stripped = Stripped(cell.View());
    return NeedsQuotes(stripped) ? QuotedSize(stripped) : stripped.size();
}

size_t ExportCells::DroppedAtEnd(const CellText& cell) const {
    std::string_view text = cell.View();
    if (cell.HasByteBelow(kFirstPlainByte)) {
        text = Stripped(text);
        // A quoted cell ends in a quote, so no lead byte can come last.
        if (NeedsQuotes(text))
            return 0;
    }
    return LoneLeadAtEnd(text);
}

char* ExportCells::WriteSpecial(const CellText& cell, char* out) const {
    const std::string_view stripped = Stripped(cell.View());
    if (NeedsQuotes(stripped))
        return WriteQuoted(stripped, out);
    if (!stripped.empty())
        std::memcpy(out, stripped.data(), stripped.size());
    return out + stripped.size();
}

void ExportToClipboard(const Grid& grid) {
    CopyToClipboard(grid, ExportCells{});
}

void ExportLayoutToClipboard(const Grid& raw, const ColumnLayout& layout) {
    const int32_t groups = layout.GroupCount();
    const auto columns = static_cast<size_t>(layout.RawColumns());
    // As the copy walks a whole grid selected: TAB between columns, LF between rows; a group's
    // cells, then the empty column after it.
    auto walk = [&](int32_t from, int32_t to, auto sink) {
        ColumnLayout::RowCursor cursor = layout.RowsFrom(from);
        for (int32_t row = from; row < to; ++row, cursor.Next()) {
            for (int32_t group = 0; group < groups; ++group) {
                const int64_t rawRow = cursor.RawRow(group);
                std::optional<Grid::RowView> cells;
                // A group without a raw row here still gets its empty cells and TABs, which keeps
                // later groups in their columns.
                if (rawRow >= 0)
                    cells = raw.RowCells(static_cast<int32_t>(rawRow));
                const bool last = group + 1 == groups;
                for (size_t column = 0; column < columns; ++column) {
                    sink.PutCell(cells ? (*cells)[column] : Grid::kEmptyCell);
                    // No TAB follows the row's last cell: two groups of 3 columns make 7 cells and
                    // 6 TABs.
                    if (!last || column + 1 < columns)
                        sink.PutByte('\t');
                }
                if (!last) {
                    sink.PutCell(Grid::kEmptyCell);
                    sink.PutByte('\t');
                }
            }
            // Compared with the whole layout's row count, not with to, so a part's last row still
            // gets its LF when another part follows.
            if (row + 1 < layout.Rows())
                sink.PutByte('\n');
        }
        return sink;
    };
    OfferWrittenText([&](auto make) {
        WriteTextInParts(0, layout.Rows(), layout.Columns(), ExportCells{}, walk, make);
    });
}
