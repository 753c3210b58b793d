// The export's worked example, shared by the portable and the Windows tests: a 3 x 5 result
// grid of two column groups, the grid's copy of it and its export, every space removed (GBK bytes).
#pragma once

#include <string_view>

#include "runtime/grid.h"
#include "tests/support/grid_fill.h"

namespace export_example {

#define DIQU "\xB5\xD8\xC7\xF8"   /* 地区 */
#define BEIZHU "\xB1\xB8\xD7\xA2" /* 备注 */
#define BEIQU "\xB1\xB1\xC7\xF8"  /* 北区 */
#define DONGQU "\xB6\xAB\xC7\xF8" /* 东区 */
#define NANQU "\xC4\xCF\xC7\xF8"  /* 南区 */

// Every cell selected, as the export leaves it.
inline void Fill(Grid& grid) {
    const char* cells[3][5] = {
        {DIQU, BEIZHU, "", DIQU, BEIZHU}, {BEIQU, "A 1", "", DONGQU, "x"}, {NANQU, "", "", "", ""}};
    test_support::FillGrid(grid, 3, 5,
                           [&](int32_t row, int32_t column) { return cells[row][column]; });
    grid.SelectRange(0, 0, 2, 4);
}

inline constexpr std::string_view kCopy = DIQU "\t" BEIZHU "\t \t" DIQU "\t" BEIZHU "\n"  //
    BEIQU "\tA 1\t \t" DONGQU "\tx\n"                                                     //
    NANQU "\t \t \t \t ";

inline constexpr std::string_view kStripped = DIQU "\t" BEIZHU "\t\t" DIQU "\t" BEIZHU "\n"  //
    BEIQU "\tA1\t\t" DONGQU "\tx\n"                                                          //
    NANQU "\t\t\t\t";

#undef DIQU
#undef BEIZHU
#undef BEIQU
#undef DONGQU
#undef NANQU

static_assert(kCopy.size() == 52);
static_assert(kStripped.size() == 45);

}  // namespace export_example
