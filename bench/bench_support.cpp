#include "bench/bench_support.h"

#include <array>
#include <fstream>
#include <string_view>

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

void AppendCell(std::string& out, int32_t row, int32_t column) {
    if (row == 0) {
        out.append(column == 0 ? kRegion : kItem);
        out.append(std::to_string(column));
        return;
    }
    if (column == 0) {
        int32_t block = (row - 1) / kBreakEvery;
        out.append(kPlaces[static_cast<size_t>(block) % kPlaces.size()]);
        out.append(std::to_string(block % 1000));
        return;
    }
    out.append(kPlaces[static_cast<size_t>(row + column) % kPlaces.size()]);
    out.append(std::to_string((int64_t{row} * 7 + column * 13) % 10'000'000));
}

}  // namespace

std::string CellTextAt(int32_t row, int32_t column) {
    std::string text;
    AppendCell(text, row, column);
    return text;
}

void FillGrid(Grid& grid, int32_t rows, int32_t columns) {
    RebuildGrid(grid, rows, columns, 0, false);
    std::string text;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            text.clear();
            AppendCell(text, row, column);
            grid.SetCellData(row, column, Grid::kPlainCell, text);
        }
    }
}

std::string TableText(int32_t rows, int32_t columns) {
    std::string text;
    text.reserve(static_cast<size_t>(TableTextSize(rows, columns)));
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            if (column > 0)
                text.push_back('\t');
            AppendCell(text, row, column);
        }
        text.append("\r\n");
    }
    return text;
}

int64_t TableTextSize(int32_t rows, int32_t columns) {
    int64_t size = 0;
    std::string text;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            text.clear();
            AppendCell(text, row, column);
            size += static_cast<int64_t>(text.size());
        }
    }
    return size + int64_t{rows} * (columns - 1) + int64_t{rows} * 2;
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
