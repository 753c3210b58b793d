/*
 * Measures the clipboard's table by counting separators: CR bytes give the rows, TAB-separated
 * fields the columns. CountOccurrences does the counting for both, and CountFields turns a number
 * of separators into a number of fields.
 */
#include "tool/table_measuring.h"

#include <limits>
#include <string>

#include "runtime/clipboard.h"
#include "runtime/text.h"

namespace {

constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

int32_t SaturatingIncrement(int32_t count) {
    return count < kMaxCount ? count + 1 : count;
}

int32_t CountOccurrences(std::string_view data, std::string_view pattern) {
    int32_t count = 0;
    // The search resumes one position past each hit, and -1 ends it.
    for (int64_t hit = FindBytes(data, pattern, 1); hit != -1;
         hit = FindBytes(data, pattern, hit + 1)) {
        count = SaturatingIncrement(count);
    }
    return count;
}

}  // namespace

int32_t CountFields(std::string_view data, std::string_view separator) {
    int32_t count = CountOccurrences(data, separator);
    // Two fields with one TAB between them count 1 + 1 = 2; with a second TAB at the very end the
    // count is already 2 and stays so.
    if (!data.empty() && RightBytes(data, 1) == separator)
        return count;
    return SaturatingIncrement(count);
}

void MeasureClipboardTable(TableSize& size) {
    const ClipboardTextReader text;
    const std::string_view data = text.Text();
    if (data.empty()) {
        size = {0, 0};
        return;
    }
    constexpr std::string_view kCr = "\r";
    constexpr std::string_view kTab = "\t";
    int32_t rows = CountOccurrences(data, kCr);
    if (rows == 0)
        rows = 1;
    int32_t columns;
    if (rows == 1) {
        columns = CountFields(data, kTab);
    } else {
        columns = CountFields(LeftBytes(data, FindBytes(data, kCr, 1)), kTab);
    }
    size = {rows, columns};
}
