#include "tool/job.h"

#include <new>
#include <vector>

#include "runtime/grid_clipboard.h"
#include "runtime/table_text.h"
#include "tool/clipboard_export.h"

TableSize ImportTable(Grid& raw, std::string_view text, int32_t width) {
    std::vector<size_t> lineStarts;
    const TableSize size = MeasureClipboardTable(text, Grid::kRowsPerBlock, lineStarts);
    if (int64_t{size.rows} * size.columns > raw.CellBudget())
        throw std::bad_alloc();
    // Built aside, so that raw keeps its table until the new one is whole.
    Grid table(raw.Design());
    table.SetCellBudget(raw.CellBudget());
    RebuildGrid(table, size.rows, size.columns, width, true);
    if (table.Design().editable)
        PasteTableInParts(table, text, lineStarts);
    // As a paste after selecting the first cell: the cell keeps its selection unless a field
    // landed on it, which the first line's first field does.
    table.SelectRange(0, 0, 0, 0);
    if (table.Design().editable && !text.empty())
        table.Deselect(0, 0);
    raw.SwapContents(table);
    return size;
}

void LayOutAndExport(const Grid& raw, Grid& result, const LayoutSettings& settings) {
    const ColumnLayout layout(raw, settings, result.CellBudget());
    // The text first, read from raw through the layout: the clipboard lets its old text go
    // before the result grid takes its memory.
    ExportLayoutToClipboard(raw, layout);
    Grid laidOut(result.Design());
    laidOut.SetCellBudget(result.CellBudget());
    FillColumnLayout(raw, layout, settings.columnWidth, laidOut);
    result.SwapContents(laidOut);
    result.MoveFocus(0, 0);
}
