#include "bench/bench_support.h"

#include <array>
#include <fstream>
#include <string_view>

#include "tests/support/grid_fill.h"
#include "tool/column_layout.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

namespace {

// 北区 南区 东区 西区 and 中心 in GBK.
constexpr std::array<std::string_view, 5> kPlaces = {"\xB1\xB1\xC7\xF8", "\xC4\xCF\xC7\xF8",
                                                     "\xB6\xAB\xC7\xF8", "\xCE\xF7\xC7\xF8",
                                                     "\xD6\xD0\xD0\xC4"};
// 地区 and 项目 for the title row.
constexpr std::string_view kRegion = "\xB5\xD8\xC7\xF8";
constexpr std::string_view kItem = "\xCF\xEE\xC4\xBF";

// Every cell is a two-character name and three digits, 7 bytes; the last cell of a row has
// two digits, so with its TABs and CR LF a row is exactly 8 bytes a column.
void AppendCell(std::string& out, int32_t row, int32_t column, int32_t columns) {
    std::string_view name;
    int32_t number;
    if (row == 0) {
        name = column == 0 ? kRegion : kItem;
        number = column;
    } else if (column == 0) {
        int32_t block = (row - 1) / kBreakEvery;
        name = kPlaces[static_cast<size_t>(block) % kPlaces.size()];
        number = block;
    } else {
        name = kPlaces[static_cast<size_t>(row + column) % kPlaces.size()];
        number = static_cast<int32_t>((int64_t{row} * 7 + column * 13) % 1000);
    }
    out.append(name);
    // Zero-padded, written by hand: snprintf would dominate building a 64 MB table.
    const bool last = column == columns - 1;
    if (!last)
        out.push_back(static_cast<char>('0' + number / 100 % 10));
    out.push_back(static_cast<char>('0' + number / 10 % 10));
    out.push_back(static_cast<char>('0' + number % 10));
}

}  // namespace

void FillGrid(Grid& grid, int32_t rows, int32_t columns) {
    RebuildGrid(grid, rows, columns, 0, false);
    std::string text;
    test_support::FillGrid(grid, rows, columns, [&](int32_t row, int32_t column) {
        text.clear();
        AppendCell(text, row, column, columns);
        return std::string_view(text);
    });
}

std::string TableText(int32_t rows, int32_t columns) {
    std::string text;
    text.reserve(static_cast<size_t>(TableTextSize(rows, columns)));
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            if (column > 0)
                text.push_back('\t');
            AppendCell(text, row, column, columns);
        }
        text.append("\r\n");
    }
    return text;
}

int64_t TableTextSize(int32_t rows, int32_t columns) {
    return int64_t{rows} * columns * 8;
}

void ResetPeakMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ofstream("/proc/self/clear_refs") << "5";
}

int64_t PeakMemoryBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

}  // namespace bench
