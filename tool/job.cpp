#include "tool/job.h"

#include <new>

#include "runtime/grid_clipboard.h"
#include "tool/clipboard_export.h"

TableSize ImportTable(Grid& raw, std::string_view text, int32_t width) {
    const TableSize size = MeasureClipboardTable(text);
    if (int64_t{size.rows} * size.columns > raw.CellBudget())
        throw std::bad_alloc();
    // Built aside, so that raw keeps its table until the new one is whole.
    Grid table(raw.Design());
    table.SetCellBudget(raw.CellBudget());
    RebuildGrid(table, size.rows, size.columns, width, true);
    table.SelectRange(0, 0, 0, 0);
    if (table.Design().editable)
        PasteText(table, text);
    raw.SwapContents(table);
    return size;
}

void LayOutAndExport(const Grid& raw, Grid& result, const LayoutSettings& settings) {
    Grid laidOut(result.Design());
    laidOut.SetCellBudget(result.CellBudget());
    BuildColumnLayout(raw, laidOut, settings);
    laidOut.SelectRange(0, 0, laidOut.RowCount() - 1, laidOut.ColumnCount() - 1);
    ExportToClipboard(laidOut);
    result.SwapContents(laidOut);
    result.MoveFocus(0, 0);
}
