#include "runtime/cell_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CellText, HoldsShortAndLongTexts) {
    for (std::string text :
         {std::string(), std::string("a"), std::string(7, 'x'), std::string(8, 'y'),
          std::string(15, 'w'), std::string("a\0b", 3), std::string(100000, 'z')}) {
        CellText cell(text);
        EXPECT_EQ(cell.View(), text);
        CellText copy = cell;
        CellText moved = std::move(cell);
        EXPECT_EQ(copy.View(), text);
        EXPECT_EQ(moved.View(), text);
        EXPECT_EQ(cell.View(), "");
        copy.Assign("short");
        EXPECT_EQ(copy.View(), "short");
        moved = copy;
        EXPECT_EQ(moved.View(), "short");
    }
}

TEST(CellText, CopyAssignmentBetweenShortAndLongTexts) {
    const std::string texts[] = {"", "short", std::string(40, 'L')};
    for (const std::string& from : texts) {
        for (const std::string& to : texts) {
            CellText source(from);
            CellText target(to);
            target = source;
            EXPECT_EQ(target.View(), from);
            EXPECT_EQ(source.View(), from);
        }
    }
}

// Every short length packs its own bytes, over a short, a long and an empty text alike; a
// long text given up is freed (the sanitizer build checks for leaks).
TEST(CellText, AssignsEveryLengthOverEveryKindOfText) {
    const std::string bytes =
        "\xB1\xB1\xC7\xF8"
        "0123456789";
    const std::string before[] = {"", "abc", std::string(40, 'L')};
    for (size_t length = 0; length <= 10; ++length) {
        const std::string text = bytes.substr(0, length);
        for (const std::string& old : before) {
            CellText cell(old);
            cell.Assign(text);
            EXPECT_EQ(cell.View(), text) << length << " over " << old.size();
        }
    }
}

// With room the copy may write past the text, never past the limit, and gives the text's
// end either way.
TEST(CellText, CopyToWritesTheTextAndGivesItsEnd) {
    for (const std::string& text : {std::string(), std::string("ab"), std::string(7, 'x'),
                                    std::string(8, 'y'), std::string(30, 'z')}) {
        CellText cell(text);
        for (size_t room : {text.size(), text.size() + 8}) {
            std::string out(room + 1, '#');
            char* end = cell.CopyTo(out.data(), out.data() + room);
            ASSERT_EQ(end - out.data(), static_cast<ptrdiff_t>(text.size()));
            EXPECT_EQ(out.substr(0, text.size()), text);
            EXPECT_EQ(out[room], '#') << "written past the limit";
        }
    }
}

}  // namespace
