#include "runtime/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <random>

#include "runtime/parallel.h"
#include "tests/support/replace_text.h"

namespace {

using test_support::ReplaceText;

struct IntegerCase {
    const char* text;
    int32_t expected;
};

class ToIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ToIntegerTest, Converts) {
    EXPECT_EQ(ToInteger(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToIntegerTest,
    testing::Values(IntegerCase{"", 0}, IntegerCase{"  12", 12}, IntegerCase{"-5", -5},
                    IntegerCase{"+7", 7}, IntegerCase{"12abc", 12}, IntegerCase{"-", 0},
                    IntegerCase{"--5", 0}, IntegerCase{"+-5", 0}, IntegerCase{"abc", 0},
                    IntegerCase{"007", 7}, IntegerCase{"\t\n\v\f\r 9", 9}, IntegerCase{"1 2", 1},
                    // Full-width digits and signs fold to ASCII.
                    IntegerCase{"\xA3\xB4\xA3\xB6", 46}, IntegerCase{"\xA3\xAD\xA3\xB5", -5},
                    IntegerCase{"\xA3\xAB\xA3\xB7", 7},
                    // The ideographic space folds to a space, so it is skipped as white space.
                    IntegerCase{"\xA1\xA1\x34\x36", 46}, IntegerCase{"\xA1\xA1\xA1\xA1\xA3\xB1", 1},
                    // Tilde and stars fold to bytes that are not digits.
                    IntegerCase{"\xA1\xAB\x35", 0}, IntegerCase{"\xA1\xEE\x35", 0},
                    // Other two-byte characters stay and stop the digits.
                    IntegerCase{"12\xB1\xB1\x33", 12}, IntegerCase{"\xB1\xB1\x33", 0},
                    // A trail byte that looks like a digit is not one.
                    IntegerCase{"\x81\x35", 0},
                    // A lead byte alone at the very end is dropped.
                    IntegerCase{"12\xA3", 12}, IntegerCase{"\xA3", 0},
                    // Beyond 32 bits the value saturates at the nearest bound.
                    IntegerCase{"2147483647", INT_MAX}, IntegerCase{"2147483648", INT_MAX},
                    IntegerCase{"99999999999999999999", INT_MAX},
                    IntegerCase{"-2147483648", INT_MIN}, IntegerCase{"-2147483649", INT_MIN},
                    IntegerCase{"-99999999999999999999", INT_MIN}, IntegerCase{"32767", 32767},
                    IntegerCase{"-32768", -32768}));

struct ReplaceCase {
    std::string text;
    std::string expected;
};

class StripSpacesTest : public testing::TestWithParam<ReplaceCase> {};

// The stripping's use: every space by nothing, from the start, case-sensitive.
TEST_P(StripSpacesTest, RemovesSpacesOutsideTwoByteCharacters) {
    EXPECT_EQ(ReplaceText(GetParam().text, " ", "", std::nullopt, std::nullopt, true),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripSpacesTest,
    testing::Values(ReplaceCase{"", ""}, ReplaceCase{" ", ""}, ReplaceCase{"A  B", "AB"},
                    ReplaceCase{" a b ", "ab"}, ReplaceCase{"\xB5\xD8\xC7\xF8", "\xB5\xD8\xC7\xF8"},
                    ReplaceCase{"\xA1\xA1 \xA1\xA1", "\xA1\xA1\xA1\xA1"},
                    // A space read as the second byte of a two-byte character stays; 0x80
                    // and 0xFF are single bytes of code page 936.
                    ReplaceCase{"\x81 x", "\x81 x"}, ReplaceCase{"a\xFE ", "a\xFE "},
                    ReplaceCase{"\x80 x", "\x80x"}, ReplaceCase{"a\xFF ", "a\xFF"},
                    // A lone lead byte at the end goes; a whole final character stays.
                    ReplaceCase{"a \xB5", "a"}, ReplaceCase{"a \xB5\xD8", "a\xB5\xD8"},
                    ReplaceCase{"\t \n", "\t\n"}));

// The one-pass removal against ReplaceText's general walk (which a count forces), on
// texts where spaces and lead bytes fall at every place of an eight-byte word, into a
// separate buffer and in place.
TEST(CopyWithoutByte, AgreesWithTheGeneralWalk) {
    constexpr char kBytes[] = {' ', 'a', '\x81', '\xA1', '\t', '\xFF'};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, '\0');
        for (char& byte : text)
            byte = kBytes[random() % std::size(kBytes)];
        const std::string expected =
            ReplaceText(text, " ", "", std::nullopt, std::numeric_limits<int64_t>::max(), true);
        std::string out(text.size(), '\0');
        out.resize(CopyWithoutByte(text, ' ', out.data()));
        ASSERT_EQ(out, expected) << testing::PrintToString(text);
        std::string inPlace = text;
        inPlace.resize(CopyWithoutByte(inPlace, ' ', inPlace.data()));
        ASSERT_EQ(inPlace, expected) << testing::PrintToString(text);
    }
}

// At every offset around the word steps, among bytes that differ from it by one bit or sit
// beside it, including the high half and NUL.
TEST(FindByte, FindsTheFirstAtEveryOffset) {
    for (char wanted : {'\0', '"', '?', '\x80', '\xFF'}) {
        const char neighbours[] = {static_cast<char>(wanted ^ 1), static_cast<char>(wanted + 1),
                                   static_cast<char>(wanted ^ 0x80)};
        for (size_t size : {0u, 1u, 7u, 8u, 31u, 32u, 33u, 70u}) {
            std::string text(size, neighbours[size % 3]);
            for (size_t i = 0; i < size; ++i)
                text[i] = neighbours[i % 3];
            EXPECT_EQ(FindByte(text, wanted), std::string_view::npos) << size;
            for (size_t at = 0; at < size; ++at) {
                std::string hit = text;
                hit[at] = wanted;
                if (at + 5 < size)
                    hit[at + 5] = wanted;
                ASSERT_EQ(FindByte(hit, wanted), at) << int(wanted) << " " << size << " " << at;
            }
        }
    }
}

// A text long enough to be searched in parts: the first hit wins over later parts' hits.
TEST(FindByte, FindsTheFirstInALargeText) {
    std::string text(8 << 20, 'a');
    ASSERT_GT(PartsFor(static_cast<int64_t>(text.size() / 8)), 1u);
    EXPECT_EQ(FindByte(text, '?'), std::string_view::npos);
    for (size_t at : {text.size() - 1, text.size() / 2, text.size() / 2 - 1, size_t{5}}) {
        text[at] = '?';
        EXPECT_EQ(FindByte(text, '?'), at);
    }
}

TEST(ReplaceText, HonoursStartCountAndCase) {
    EXPECT_EQ(ReplaceText("aXaXa", "x", "-"), "a-a-a");  // case-insensitive by default
    EXPECT_EQ(ReplaceText("aXaXa", "x", "-", std::nullopt, std::nullopt, true), "aXaXa");
    EXPECT_EQ(ReplaceText("abab", "ab", "c", 2), "abc");
    EXPECT_EQ(ReplaceText("aaaa", "a", "b", std::nullopt, 2), "bbaa");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceText("abc", "abc", ""), "");
    // An occurrence that would begin on a trail byte is not one.
    EXPECT_EQ(ReplaceText("\x81\x61\x61", "a", "b", std::nullopt, std::nullopt, true),
              "\x81\x61\x62");
    // Case is folded only for single-byte letters, never inside a two-byte character.
    EXPECT_EQ(ReplaceText("\x81\x61", "\x81\x41", "x"), "\x81\x61");
}

}  // namespace
