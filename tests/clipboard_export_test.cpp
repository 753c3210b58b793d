#include "tool/clipboard_export.h"

#include <gtest/gtest.h>

#include <string>

#include "export_example.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"

namespace {

using namespace std::string_view_literals;

std::string WithNul(std::string_view text) {
    return std::string(text) + '\0';
}

class Stripping : public testing::Test {
  protected:
    void SetUp() override { memory_clipboard::HeldOpen() = false; }
    void TearDown() override { memory_clipboard::HeldOpen() = false; }
};

TEST_F(Stripping, WorkedExampleAfterTheCopy) {
    Grid grid;
    export_example::Fill(grid);
    CopyToClipboard(grid);
    ASSERT_EQ(memory_clipboard::Content(), WithNul(export_example::kCopy));
    StripClipboardSpaces();
    EXPECT_EQ(memory_clipboard::Content(), WithNul(export_example::kStripped));
    EXPECT_EQ(memory_clipboard::Content()->size(), 46u);
}

struct StripCase {
    const char* name;
    std::optional<std::string_view> before;  // CF_TEXT bytes without the NUL; nullopt: no text
    std::string_view after;
};

void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.name;
}

const StripCase kStripCases[] = {
    {"OneSpaceBecomesEmpty", " "sv, ""sv},
    {"SpacesInsideGo", "A  B"sv, "AB"sv},
    {"SpacesOnlyGo", "   "sv, ""sv},
    {"SpacesAtBothEndsGo", " a\tb \n c "sv, "a\tb\nc"sv},
    {"DoubleByteTextsStay", "\xB5\xD8\xC7\xF8 \xB1\xB8\xD7\xA2"sv,
     "\xB5\xD8\xC7\xF8\xB1\xB8\xD7\xA2"sv},
    {"IdeographicSpacesStay", "\xA1\xA1\xA1\xA1"sv, "\xA1\xA1\xA1\xA1"sv},
    {"SpaceAfterHighByteIsItsTrail", "\x80  x"sv, "\x80 x"sv},
    {"LoneFinalLeadByteDropped", "a b\xB5"sv, "ab"sv},
    {"FinalTwoByteCharacterKept", "a b\xB5\xD8"sv, "ab\xB5\xD8"sv},
    {"TextEndsAtFirstNul", "a b\0c d"sv, "ab"sv},
    {"NoTextBecomesEmptyText", std::nullopt, ""sv},
};

class StripCases : public testing::TestWithParam<StripCase> {};

TEST_P(StripCases, RewritesClipboard) {
    const StripCase& c = GetParam();
    memory_clipboard::HeldOpen() = false;
    memory_clipboard::Content() =
        c.before ? std::optional<std::string>(WithNul(*c.before)) : std::nullopt;
    StripClipboardSpaces();
    EXPECT_EQ(memory_clipboard::Content(), WithNul(c.after));
}

INSTANTIATE_TEST_SUITE_P(, StripCases, testing::ValuesIn(kStripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stripping, WithoutBlockStripsWhatWasThere) {
    memory_clipboard::Content() = WithNul("x 1\ty 2\r\n");
    Grid grid;
    CopyToClipboard(grid);
    StripClipboardSpaces();
    EXPECT_EQ(memory_clipboard::Content(), WithNul("x1\ty2\r\n"));
}

TEST_F(Stripping, ClipboardHeldOpenStaysAsItWas) {
    memory_clipboard::Content() = WithNul("a b");
    memory_clipboard::HeldOpen() = true;
    StripClipboardSpaces();
    memory_clipboard::HeldOpen() = false;
    EXPECT_EQ(memory_clipboard::Content(), WithNul("a b"));
}

}  // namespace
