// The column layout as a model that thinks in whole pages: a page takes data rows until it
// holds groups x rowsPerPage of them or the break column's value changes, and is then dealt
// out in groups of rowsPerPage. The fuzz target's and the tests' oracle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/grid_tables.h"

namespace layout_model {

inline grid_tables::Table LaidOut(const grid_tables::Table& raw, int32_t groupCount,
                                  int32_t rowsPerPage, int32_t breakColumn, bool fill) {
    using grid_tables::Table;
    const int32_t groups = std::max(groupCount, 2);
    const int32_t perPage = rowsPerPage < 2 ? 46 : rowsPerPage;
    const size_t columns = raw[0].size();
    const bool breaks = breakColumn > 0 && static_cast<size_t>(breakColumn) <= columns;
    const size_t width = static_cast<size_t>(groups) * (columns + 1) - 1;

    Table result(1, std::vector<std::string>(width));
    for (int32_t g = 0; g < groups; ++g) {
        std::copy(raw[0].begin(), raw[0].end(), result[0].begin() + g * (columns + 1));
    }
    size_t next = 1;
    while (next < raw.size()) {
        // The page's rows: [first, next).
        const size_t first = next++;
        bool brokeShort = false;
        while (next < raw.size() && next - first < static_cast<size_t>(groups) * perPage) {
            if (breaks && raw[next][breakColumn - 1] != raw[next - 1][breakColumn - 1]) {
                brokeShort = next - first < static_cast<size_t>(perPage);
                break;
            }
            ++next;
        }
        size_t height = std::min(next - first, static_cast<size_t>(perPage));
        if (brokeShort && fill)
            height = perPage;
        const size_t base = result.size();
        result.resize(base + height, std::vector<std::string>(width));
        for (size_t i = first; i < next; ++i) {
            size_t group = (i - first) / perPage;
            size_t m = (i - first) % perPage;
            std::copy(raw[i].begin(), raw[i].end(),
                      result[base + m].begin() + group * (columns + 1));
        }
    }
    return result;
}

}  // namespace layout_model
