// The clipboard table measuring against the reading rules written out byte by byte: a row
// per line, as many columns as the line with the most fields; 0 x 0 for no text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/table_model.h"
#include "runtime/table_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TableSize measured = MeasureClipboardTable(text);
    const table_model::Lines lines = table_model::Read(text);
    size_t columns = 0;
    for (const auto& line : lines)
        columns = std::max(columns, line.size());
    FUZZ_CHECK(measured.rows == static_cast<int64_t>(lines.size()));
    FUZZ_CHECK(measured.columns == static_cast<int64_t>(columns));
    FUZZ_CHECK(text.empty() == (measured == TableSize{0, 0}));
    return 0;
}
