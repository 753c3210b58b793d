/*
 * Passes the ANSI code page's lead bytes and a memory-based cell budget to the text and grid code;
 * a failed query leaves its setting alone.
 */
#include "runtime/win32/system_settings.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/grid.h"
#include "runtime/text.h"

int64_t CellBudgetFor(uint64_t physicalBytes) {
    constexpr uint64_t kCellBytes = 8;
    constexpr uint64_t kShare = 16;
    // With 16 GiB this gives 2^34 / 8 / 16 = 134217728 cells; the default is the lower limit.
    return static_cast<int64_t>(
        std::max<uint64_t>(physicalBytes / kCellBytes / kShare, Grid::kDefaultCellBudget));
}

void AdoptSystemSettings() {
    CPINFO info{};
    if (GetCPInfo(CP_ACP, &info)) {
        std::vector<LeadByteRange> ranges;
        // Pairs of first and last byte, ended by a zero.
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i]; i += 2)
            ranges.push_back({info.LeadByte[i], info.LeadByte[i + 1]});
        SetLeadByteRanges(ranges);
    }
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory))
        Grid::SetDefaultCellBudget(CellBudgetFor(memory.ullTotalPhys));
}
