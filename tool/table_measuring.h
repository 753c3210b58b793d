// The size of the table on the clipboard, counted the way a spreadsheet copies a block:
// a row per CR byte, the columns from the TAB-separated fields of the first line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// {rows, columns}: {0, 0} for no text, otherwise both at least 1.
using TableSize = std::array<int32_t, 2>;

// Overwrites both elements of size with the measure of the clipboard's text.
void MeasureClipboardTable(TableSize& size);

// The number of fields of data separated by the one-byte separator; a separator that is
// the last byte opens no further field, and empty data is one field. Saturates at INT32_MAX.
int32_t CountFields(std::string_view data, std::string_view separator);
