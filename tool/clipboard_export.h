// The export: the result grid as text for the spreadsheet, every space removed, written once
// into the clipboard's memory and placed once.
#pragma once

#include <string>

#include "runtime/grid.h"
#include "runtime/grid_clipboard.h"
#include "tool/column_layout.h"

// How the export writes a cell: its text without a space byte outside two-byte characters,
// nothing for an empty cell; in quotes with each quote doubled when what is left holds a TAB,
// CR, LF or quote, so that the spreadsheet reads it back as one cell. A lead byte alone at
// the very end of the text is dropped.
class ExportCells {
  public:
    // Most cells hold no byte that needs a look, and are sized and written here, inline.
    size_t Size(const CellText& cell) const {
        return cell.HasByteBelow(kFirstPlainByte) ? SizeSpecial(cell) : cell.Size();
    }
    size_t DroppedAtEnd(const CellText& cell) const;
    char* Write(const CellText& cell, char* out, const char* limit) const {
        return cell.HasByteBelow(kFirstPlainByte) ? WriteSpecial(cell, out)
                                                  : cell.CopyTo(out, limit);
    }

  private:
    // TAB, LF, CR, space and the quote all lie below this byte: a text without such bytes is
    // written as it is.
    static constexpr unsigned char kFirstPlainByte = '"' + 1;
    size_t SizeSpecial(const CellText& cell) const;
    char* WriteSpecial(const CellText& cell, char* out) const;
    // The text with its spaces removed, for a cell that may need stripping or quotes.
    std::string_view Stripped(std::string_view text) const;
    mutable std::string scratch_;
};

// The grid's selected block in export form as the clipboard's only content. Throws when the
// clipboard refuses it or memory runs out; the clipboard then keeps what it held.
void ExportToClipboard(const Grid& grid);

// The text ExportToClipboard gives for the whole result grid that layout fills from raw, read
// from raw through the layout without the grid, and offered the same way.
void ExportLayoutToClipboard(const Grid& raw, const ColumnLayout& layout);
