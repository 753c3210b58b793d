// The clipboard table texts the reading is checked against: the size the measuring gives and
// the raw-data grid the import leaves. Shared by the portable tests (in-memory clipboard) and
// the Windows tests (the real clipboard).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "tests/support/grid_tables.h"

namespace table_reading_cases {

using namespace std::string_view_literals;

// One clipboard text with what measuring and importing must make of it. The widest line sets
// columns, and shorter rows are filled up with empty cells: in LongerLaterRowWidensTable the
// second line has three fields, so the first becomes a, b and an empty cell.
struct Case {
    const char* name;
    // The CF_TEXT bytes without the NUL the clipboard adds; nullopt for no text at all.
    std::optional<std::string_view> content;
    // Both sizes are 0 without text or with an empty one, while a lone CR LF already counts as 1
    // by 1.
    int32_t rows;
    int32_t columns;
    // Cells are expected trimmed and without their enclosing quotes. A text of size 0 by 0 still
    // expects one empty cell here.
    grid_tables::Table grid;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; a
// failure then shows the case's name instead of the raw bytes of the struct.
inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Macros, because adjacent string literals join at compile time and constants would not.
#define DIQU "\xB5\xD8\xC7\xF8"  /* 地区 */
#define BEIQU "\xB1\xB1\xC7\xF8" /* 北区 */
#define JIA "\xBC\xD7"           /* 甲 */
#define YI "\xD2\xD2"            /* 乙 */

// The name becomes part of a test's name, so it must be unique and hold only letters, digits or
// underscores. In CrBeforeCrLf the first CR ends the line of a and b, and the CR LF after it ends
// an empty second line, giving 2 rows. A quote closes a field only before a tab, a line end or the
// end of the text, so "Best" of keeps its quotes.
inline const Case kCases[] = {
    {"NoText", std::nullopt, 0, 0, {{""}}},
    {"EmptyText", ""sv, 0, 0, {{""}}},
    {"OneByte", "a"sv, 1, 1, {{"a"}}},
    {"NoLineEnd", "a\tb\tc"sv, 1, 3, {{"a", "b", "c"}}},
    {"SpreadsheetRow", "a\tb\r\n"sv, 1, 2, {{"a", "b"}}},
    {"SpreadsheetRows", "t\tu\r\na\tb\r\nc\td\r\n"sv, 3, 2, {{"t", "u"}, {"a", "b"}, {"c", "d"}}},
    {"LongerLaterRowWidensTable", "a\tb\r\nc\td\te\r\n"sv, 2, 3, {{"a", "b", ""}, {"c", "d", "e"}}},
    {"LastLineWithoutLineEndIsRow", "a\tb\r\nc\td"sv, 2, 2, {{"a", "b"}, {"c", "d"}}},
    {"LfEndsLine", "a\tb\nc\td\n"sv, 2, 2, {{"a", "b"}, {"c", "d"}}},
    {"LoneCrEndsLine", "a\tb\rc\td\r"sv, 2, 2, {{"a", "b"}, {"c", "d"}}},
    {"MixedLineEnds", "a\r\nb\nc\rd"sv, 4, 1, {{"a"}, {"b"}, {"c"}, {"d"}}},
    {"FinalTabOpensNoField", "a\tb\t"sv, 1, 2, {{"a", "b"}}},
    {"TabBeforeLineEndOpensField",
     "a\tb\t\r\nc\td\t\r\n"sv,
     2,
     3,
     {{"a", "b", ""}, {"c", "d", ""}}},
    {"EmptyFirstLine", "\r\na\tb\r\n"sv, 2, 2, {{"", ""}, {"a", "b"}}},
    {"CrLfOnly", "\r\n"sv, 1, 1, {{""}}},
    {"LoneTab", "\t"sv, 1, 1, {{""}}},
    {"TwoBareCrs", "\r\r"sv, 2, 1, {{""}, {""}}},
    {"CrBeforeCrLf", "a\tb\r\r\n"sv, 2, 2, {{"a", "b"}, {"", ""}}},
    {"EmptyLastLine", "a\tb\r\n\r\n"sv, 2, 2, {{"a", "b"}, {"", ""}}},
    {"NulEndsText", "a\tb\0c\td\r\n"sv, 1, 2, {{"a", "b"}}},
    {"CommaIsText", "a, b\tc\r\n"sv, 1, 2, {{"a, b", "c"}}},
    {"WhiteSpaceTrimmed", "  a \t\v b\f\r\n"sv, 1, 2, {{"a", "b"}}},
    {"GbkCells",
     DIQU "\t" BEIQU "\r\n\x81\x40\t\xA1\xA1"
          "x\r\n"sv,
     2,
     2,
     {{DIQU, BEIQU},
      {"\x81\x40",
       "\xA1\xA1"
       "x"}}},
    {"QuotedLineBreakStaysInCell",
     "t\tu\r\n\"x\ny\"\tb\r\nc\td\r\n"sv,
     3,
     2,
     {{"t", "u"}, {"x\ny", "b"}, {"c", "d"}}},
    {"QuotedCrLfStaysInCell", "\"" JIA "\r\n" YI "\"\tb\r\n"sv, 1, 2, {{JIA "\r\n" YI, "b"}}},
    {"QuotedTabStaysInCell",
     "\"" JIA "\t" YI "\"\tc\r\nd\te\r\n"sv,
     2,
     2,
     {{JIA "\t" YI, "c"}, {"d", "e"}}},
    {"DoubledQuotesAreOne", "\"\"\"x\"\"\"\t\"a\"\"b\"\r\n"sv, 1, 2, {{"\"x\"", "a\"b"}}},
    {"EmptyQuotedField", "\"\"\tb\r\n"sv, 1, 2, {{"", "b"}}},
    {"QuotedFieldTrimmed", "\" a \"\tb\r\n"sv, 1, 2, {{"a", "b"}}},
    {"QuotedFieldEndsText", "a\t\"x\ny\""sv, 1, 2, {{"a", "x\ny"}}},
    {"QuoteBeforeTextIsNoClosingQuote",
     "\"Best\" of\tb\r\nc\td\r\n"sv,
     2,
     2,
     {{"\"Best\" of", "b"}, {"c", "d"}}},
    {"UnclosedQuoteSwallowsNothing", "\"abc\tb\r\nc\td\r\n"sv, 2, 2, {{"\"abc", "b"}, {"c", "d"}}},
    {"QuoteInsideFieldIsText", "a\"b\tc\"\r\n"sv, 1, 2, {{"a\"b", "c\""}}},
};

#undef DIQU
#undef BEIQU
#undef JIA
#undef YI

}  // namespace table_reading_cases
