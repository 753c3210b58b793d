// The clipboard texts the table measuring is checked against, shared by the portable tests
// (in-memory clipboard) and the Windows tests (the real clipboard).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace measuring_cases {

using namespace std::string_view_literals;

struct Case {
    const char* name;
    // The CF_TEXT bytes without the NUL the clipboard adds; nullopt for no text at all.
    std::optional<std::string_view> content;
    int32_t rows;
    int32_t columns;
};

inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

inline const Case kCases[] = {
    {"NoText", std::nullopt, 0, 0},
    {"EmptyText", ""sv, 0, 0},
    {"OneByte", "a"sv, 1, 1},
    {"NoLineEnd", "a\tb\tc"sv, 1, 3},
    {"OneExcelRow", "a\tb\r\n"sv, 1, 2},
    {"TwoExcelRows", "a\tb\r\nc\td\r\n"sv, 2, 2},
    {"LongerLaterRow", "a\tb\r\nc\td\te\r\n"sv, 2, 2},
    {"OneCrCountsWholeText", "a\tb\r\nc\td"sv, 1, 3},
    {"LfOnlyLineEnds", "a\tb\nc\td\n"sv, 1, 3},
    {"FinalTab", "a\tb\t"sv, 1, 2},
    {"TabBeforeLineEnd", "a\tb\t\r\n"sv, 1, 3},
    {"TabBeforeLineEndOfFirstLine", "a\tb\t\r\nc\td\t\r\n"sv, 2, 3},
    {"EmptyFirstLine", "\r\na\tb\r\n"sv, 2, 1},
    {"CrLfOnly", "\r\n"sv, 1, 1},
    {"LoneTab", "\t"sv, 1, 1},
    {"TwoBareCrs", "\r\r"sv, 2, 1},
    {"DoubledCr", "a\tb\r\r\n"sv, 2, 2},
    {"EmptyLastLine", "a\tb\r\n\r\n"sv, 2, 2},
    {"NulEndsText", "a\tb\0c\td\r\n"sv, 1, 2},
    {"CommaIsText", "a,b\tc\r\n"sv, 1, 2},
    // 地区 TAB 备注 / 北区 TAB 丂 (trail byte 0x40)
    {"GbkCells", "\xB5\xD8\xC7\xF8\t\xB1\xB8\xD7\xA2\r\n\xB1\xB1\xC7\xF8\t\x81\x40\r\n"sv, 2, 2},
};

}  // namespace measuring_cases
