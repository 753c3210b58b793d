#include "tool/clipboard_export.h"

#include "runtime/table_text.h"
#include "runtime/text.h"

namespace {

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
    return scratch_;
}

size_t ExportCells::SizeSpecial(const CellText& cell) const {
    const std::string_view stripped = Stripped(cell.View());
    return NeedsQuotes(stripped) ? QuotedSize(stripped) : stripped.size();
}

size_t ExportCells::DroppedAtEnd(const CellText& cell) const {
    std::string_view text = cell.View();
    if (cell.HasByteBelow(kFirstPlainByte)) {
        text = Stripped(text);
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
