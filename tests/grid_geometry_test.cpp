/*
 * Tests the functions that turn points and keys into cells or borders of a grid. The fixture holds
 * a row axis and a column axis, each with a hidden entry of size 0, and Geometry joins them with a
 * scroll position and a view size for a single call. Points are relative to the view, so the
 * scroll position is added to find the place in the grid. The expected results follow from the
 * offsets listed above the fixture.
 */
#include "runtime/grid_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Rows 24, 0, 24, 24, 10: offsets 0 24 24 48 72 82. Columns 50, 0, 30, 40: 0 50 50 80 120.
// Row 1 and column 1 are hidden.
class GridGeometryTest : public testing::Test {
  protected:
    GridGeometryTest() {
        Build(rows_, {24, 0, 24, 24, 10});
        Build(columns_, {50, 0, 30, 40});
    }
    static void Build(GridAxis& axis, const std::vector<int32_t>& sizes) {
        // The callback refers to the caller's vector, often a temporary, so Rebuild may use it
        // only until it returns.
        axis.Rebuild(static_cast<int32_t>(sizes.size()),
                     [&](int32_t i) { return sizes[static_cast<size_t>(i)]; });
    }
    GridGeometry Geometry(int64_t scrollX, int64_t scrollY, int64_t width, int64_t height) const {
        return {.rows = rows_,
                .columns = columns_,
                .scrollX = scrollX,
                .scrollY = scrollY,
                .width = width,
                .height = height};
    }

    GridAxis rows_;
    GridAxis columns_;
};

TEST_F(GridGeometryTest, CellAtFindsTheCellUnderAPointOrNone) {
    // A cell includes its first position and excludes its end: x = 119 is in column 3, which spans
    // 80 to 120, and x = 120 is in none. The view of 100 x 60 does not limit the search, so (119,
    // 81) is still found.
    struct Case {
        int64_t scrollX, scrollY, x, y;
        std::optional<CellPosition> cell;
    } cases[] = {
        {0, 0, 10, 10, CellPosition{0, 0}},
        {0, 0, 50, 24, CellPosition{2, 2}},  // a hidden row or column is never under a point
        {50, 30, 0, 0, CellPosition{2, 2}},
        {0, 0, 119, 81, CellPosition{4, 3}},
        {0, 0, -1, 10, std::nullopt},
        {0, 0, 10, 82, std::nullopt},
        {0, 0, 120, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellAt(Geometry(c.scrollX, c.scrollY, 100, 60), c.x, c.y), c.cell)
            << c.x << "," << c.y << " scrolled " << c.scrollX << "," << c.scrollY;
    }
}

TEST_F(GridGeometryTest, NearestCellLiesJustBeyondTheEdgeOfTheView) {
    // With scrollY = 30 the point y = -10 would by itself lie at 20, in row 0. The answer is row
    // 2, which spans 24 to 48, because the point is first pulled to the edge of the view.
    struct Case {
        int64_t scrollX, scrollY, x, y;
        CellPosition cell;
    } cases[] = {
        {0, 0, 60, 30, {2, 2}},   {0, 0, -50, -50, {0, 0}},
        {0, 0, 500, 500, {3, 3}},  // the view ends at 100 x 60
        {0, 30, 10, -10, {2, 0}},  // the row above the top edge, not the first one
        {0, 0, 10, 40, {2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestCell(Geometry(c.scrollX, c.scrollY, 100, 60), c.x, c.y), c.cell)
            << c.x << "," << c.y << " scrolled " << c.scrollX << "," << c.scrollY;
    }
    // A view wider than the grid: past the grid it is the last column.
    EXPECT_EQ(NearestCell(Geometry(0, 0, 300, 200), 250, 150), (CellPosition{4, 3}));
}

TEST_F(GridGeometryTest, BorderAtTakesTheLineWithinTheSlopAndPrefersColumns) {
    // A line lies where a column or row ends, and where two coincide the later index is named:
    // columns 0 and 1 both end at 50, and the answer is 1. Around 50 the points 46 and 52 hit
    // while 53 misses. At (49, 23) both kinds of line are near, and the column wins unless column
    // resizing is off.
    struct Case {
        int64_t x, y;
        bool resizeColumns, resizeRows;
        std::optional<Border> border;
    } cases[] = {
        {49, 10, true, true, Border{true, 1}},  // the hidden column ends there too: it reopens
        {52, 10, true, true, Border{true, 1}},   {46, 10, true, true, Border{true, 1}},
        {53, 10, true, true, std::nullopt},      {79, 10, true, true, Border{true, 2}},
        {121, 10, true, true, Border{true, 3}},  // past the grid, near its last line
        {200, 10, true, true, std::nullopt},     {10, 23, true, true, Border{false, 1}},
        {10, 81, true, true, Border{false, 4}},  {49, 23, true, true, Border{true, 1}},
        {49, 23, false, true, Border{false, 1}}, {49, 23, false, false, std::nullopt},
        {10, 10, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BorderAt(Geometry(0, 0, 100, 60), c.x, c.y, c.resizeColumns, c.resizeRows),
                  c.border)
            << c.x << "," << c.y;
    }
    // Scrolled, the same line lies further left.
    EXPECT_EQ(BorderAt(Geometry(30, 0, 100, 60), 19, 10, true, true), (Border{true, 1}));
}

TEST_F(GridGeometryTest, KeysStepOverHiddenRowsAndColumns) {
    // Paging goes by the view height of 50. From row 0, which begins at 0, it reaches 50, in row
    // 3; from row 4, which begins at 72, it goes back to 22, in row 0.
    struct Case {
        const char* name;
        NavigationKey key;
        bool ctrl;
        CellPosition from, to;
    } cases[] = {
        {"right", NavigationKey::Right, false, {0, 0}, {0, 2}},
        {"left", NavigationKey::Left, false, {0, 2}, {0, 0}},
        {"left at the edge", NavigationKey::Left, false, {0, 0}, {0, 0}},
        {"right at the edge", NavigationKey::Right, false, {0, 3}, {0, 3}},
        {"down", NavigationKey::Down, false, {0, 0}, {2, 0}},
        {"up", NavigationKey::Up, false, {2, 3}, {0, 3}},
        {"down at the edge", NavigationKey::Down, false, {4, 0}, {4, 0}},
        {"home", NavigationKey::Home, false, {3, 3}, {3, 0}},
        {"ctrl home", NavigationKey::Home, true, {3, 3}, {0, 0}},
        {"end", NavigationKey::End, false, {2, 0}, {2, 3}},
        {"ctrl end", NavigationKey::End, true, {0, 0}, {4, 3}},
        {"page down", NavigationKey::PageDown, false, {0, 2}, {3, 2}},
        {"page down past the end", NavigationKey::PageDown, false, {3, 0}, {4, 0}},
        {"page down at the end", NavigationKey::PageDown, false, {4, 0}, {4, 0}},
        {"page up", NavigationKey::PageUp, false, {4, 0}, {0, 0}},
        {"page up at the start", NavigationKey::PageUp, false, {0, 0}, {0, 0}},
        {"from outside", NavigationKey::Down, false, {-1, -1}, {0, 0}},
        {"from past the grid", NavigationKey::Left, false, {5, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyTarget(Geometry(0, 0, 100, 50), c.key, c.ctrl, c.from), c.to) << c.name;
}

TEST_F(GridGeometryTest, FromOutsideTheFirstShownCellIsTheTarget) {
    // Replaces the axes built by the constructor. Rows 0 and 1 and column 0 are now hidden, which
    // leaves (2, 1) as the first shown cell.
    Build(rows_, {0, 0, 24});
    Build(columns_, {0, 30});
    EXPECT_EQ(KeyTarget(Geometry(0, 0, 100, 50), NavigationKey::Up, false, {-1, -1}),
              (CellPosition{2, 1}));
}

}  // namespace
