// What the runtime takes from the machine at start-up.
#pragma once

#include <cstdint>

// The lead bytes of the system's code page for every byte rule, and the grids' cell budget
// from the machine's memory.
void AdoptSystemSettings();

// The budget for a machine of that much physical memory: a grid of 8-byte cells may take a
// sixteenth of it, so that both grids, a layout built aside and the texts beside them fit
// with room to spare, and the largest result is made in seconds.
int64_t CellBudgetFor(uint64_t physicalBytes);
