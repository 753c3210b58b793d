// The clipboard table measuring against a direct count: a row per CR byte (at least 1 for
// a non-empty text), the columns from the TABs of the first line up to its CR.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "runtime/clipboard_memory.h"
#include "tool/table_measuring.h"

namespace {

// Fields separated by separator; one that ends the data opens none.
int64_t Fields(std::string_view data, char separator) {
    auto count = std::count(data.begin(), data.end(), separator);
    return !data.empty() && data.back() == separator ? count : count + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // CountFields on its own, with any one-byte separator the first byte names.
    if (!bytes.empty()) {
        std::string_view separator = bytes.substr(0, 1);
        std::string_view rest = bytes.substr(1);
        FUZZ_CHECK(CountFields(rest, separator) == Fields(rest, separator[0]));
    }

    // The clipboard holds the bytes as given; its text ends at the first NUL.
    memory_clipboard::Content() = std::string(bytes) + '\0';
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    TableSize measured{0, 0};
    MeasureClipboardTable(measured);

    if (text.empty()) {
        FUZZ_CHECK(measured == TableSize{0, 0});
        return 0;
    }
    const auto crs = std::count(text.begin(), text.end(), '\r');
    const int64_t rows = std::max<int64_t>(crs, 1);
    const int64_t columns =
        crs <= 1 ? Fields(text, '\t') : Fields(text.substr(0, text.find('\r') + 1), '\t');
    FUZZ_CHECK(measured[0] == rows);
    FUZZ_CHECK(measured[1] == columns);
    FUZZ_CHECK(measured[0] >= 1 && measured[1] >= 1);
    return 0;
}
