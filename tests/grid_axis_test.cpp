/*
 * Builds axes from lists of entry sizes and checks the lookups between pixels and entries, the
 * steps between visible entries and the scroll offsets. An entry of size zero takes no pixels and
 * must be passed over. Rebuild comes before any query, as it sets the sizes the answers rest on.
 */
#include "runtime/grid_axis.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sizes 10, 0, 0, 5, 20, 0: offsets 0 10 10 10 15 35 35.
GridAxis MakeAxis(const std::vector<int32_t>& sizes) {
    GridAxis axis;
    axis.Rebuild(static_cast<int32_t>(sizes.size()),
                 [&sizes](int32_t i) { return sizes[static_cast<size_t>(i)]; });
    return axis;
}

TEST(GridAxis, FindsTheSizedEntryUnderAPixel) {
    GridAxis axis = MakeAxis({10, 0, 0, 5, 20, 0});
    EXPECT_EQ(axis.Count(), 6);
    EXPECT_EQ(axis.Total(), 35);
    // Entries 1, 2 and 3 all start at pixel 10, but only 3 has a size, so it is the answer. Pixels
    // before the axis give -1, those from the total on give the count, 6.
    struct Case {
        int64_t pixel;
        int32_t index;
    } cases[] = {{-1, -1}, {0, 0}, {9, 0}, {10, 3}, {14, 3}, {15, 4}, {34, 4}, {35, 6}, {1000, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(axis.IndexAt(c.pixel), c.index) << "pixel " << c.pixel;
}

TEST(GridAxis, StepsOverEntriesOfSizeZero) {
    // The offsets are 0 0 10 10 10 15 35 35. Boundaries are strictly after or before the given
    // pixel, except that they stop at 0 and at the total.
    GridAxis axis = MakeAxis({0, 10, 0, 0, 5, 20, 0});
    EXPECT_EQ(axis.FirstVisible(), 1);
    EXPECT_EQ(axis.LastVisible(), 5);
    EXPECT_EQ(axis.NextVisible(1), 4);
    EXPECT_EQ(axis.NextVisible(2), 4);
    EXPECT_EQ(axis.NextVisible(5), -1);
    EXPECT_EQ(axis.PreviousVisible(4), 1);
    EXPECT_EQ(axis.PreviousVisible(1), -1);
    EXPECT_EQ(axis.NextBoundary(0), 10);
    EXPECT_EQ(axis.NextBoundary(12), 15);
    EXPECT_EQ(axis.NextBoundary(35), 35);
    EXPECT_EQ(axis.PreviousBoundary(15), 10);
    EXPECT_EQ(axis.PreviousBoundary(12), 10);
    EXPECT_EQ(axis.PreviousBoundary(10), 0);
    EXPECT_EQ(axis.PreviousBoundary(0), 0);
}

TEST(GridAxis, ListsWhatShowsInAView) {
    GridAxis axis = MakeAxis({10, 0, 0, 5, 20, 0, 8});
    // The 99 must vanish: the list is replaced, not added to.
    std::vector<int32_t> shown{99};
    axis.Visible(0, 12, shown);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 3}));
    // The second argument is a length, not an end: the view covers 14 up to 44, which takes in
    // entry 6 at pixel 35.
    axis.Visible(14, 30, shown);
    EXPECT_EQ(shown, (std::vector<int32_t>{3, 4, 6}));
    axis.Visible(43, 100, shown);
    EXPECT_TRUE(shown.empty());
}

TEST(GridAxis, AnAxisOfOnlyEmptySizesHasNothingToShow) {
    GridAxis axis = MakeAxis({0, 0, 0});
    EXPECT_EQ(axis.Total(), 0);
    // Pixel 0 already equals the total, so the count comes back.
    EXPECT_EQ(axis.IndexAt(0), 3);
    EXPECT_EQ(axis.FirstVisible(), -1);
    EXPECT_EQ(axis.LastVisible(), -1);
    EXPECT_EQ(axis.PreviousBoundary(7), 0);
    EXPECT_EQ(axis.ClampScroll(50, 10), 0);
}

TEST(GridAxis, ScrollsTheLeastThatShowsAnEntry) {
    // The total is 220. Entry 4 ends at 120, so a view of 100 scrolls to 20; the furthest scroll
    // for that view is 220 - 100 = 120.
    GridAxis axis = MakeAxis({24, 24, 24, 24, 24, 100});
    struct Case {
        int32_t index;
        int64_t offset;
        int64_t extent;
        int64_t expected;
    } cases[] = {
        {2, 0, 100, 0},    // already in view
        {4, 0, 100, 20},   // below: its bottom comes to the view's bottom
        {0, 50, 100, 0},   // above: its top comes to the view's top
        {5, 0, 50, 120},   // taller than the view: its top shows
        {3, 60, 100, 60},  // in view at an offset
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axis.ScrollToShow(c.index, c.offset, c.extent), c.expected)
            << "index " << c.index;
    }
    EXPECT_EQ(axis.ClampScroll(-5, 100), 0);
    EXPECT_EQ(axis.ClampScroll(1000, 100), 120);
    EXPECT_EQ(axis.ClampScroll(1000, 1000), 0);
}

TEST(GridAxis, SumsBeyondThirtyTwoBits) {
    GridAxis axis;
    axis.Rebuild(300000, [](int32_t) { return 32767; });
    EXPECT_EQ(axis.Total(), int64_t{300000} * 32767);
    // Five pixels into the last entry, at an offset of over nine billion.
    EXPECT_EQ(axis.IndexAt(int64_t{299999} * 32767 + 5), 299999);
    // A shrink gives the memory of a far larger axis back.
    axis.Rebuild(1, [](int32_t) { return -3; });
    // A negative size counts as zero, so the entry exists but takes no pixels.
    EXPECT_EQ(axis.Total(), 0);
    EXPECT_EQ(axis.Count(), 1);
}

}  // namespace
