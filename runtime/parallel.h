// Work split over the machine's cores: a large table's cells are written by several threads
// at once, each into its own part, so that the kernel's first touch of fresh memory, which
// costs more than the writing, is shared out too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// How many parts a job of cells is worth splitting into: one below a size where a thread
// costs more than it saves, otherwise one a core, at most kMaxParts.
inline constexpr size_t kMaxParts = 8;
size_t PartsFor(int64_t cells);

// Runs work(part) for every part in [0, parts), on this thread and the program's worker
// threads side by side; returns when all have ended, rethrowing the first exception thrown.
// One call runs at a time; a call from inside a part runs its parts in turn, on its thread.
void RunParts(size_t parts, const std::function<void(size_t part)>& work);
