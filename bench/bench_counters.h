// Counters the Google Benchmark programs report beside the time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"

namespace bench {

// The case's peak resident memory (reset by ResetPeakMemory at its start), in MB and as a
// multiple of the table text's size.
inline void ReportPeakMemory(benchmark::State& state, int64_t textSize) {
    const int64_t peak = PeakMemoryBytes();
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["peak_x_text"] = static_cast<double>(peak) / static_cast<double>(textSize);
    state.counters["text_MB"] = static_cast<double>(textSize) / (1024.0 * 1024.0);
}

// rows handled in each iteration, as a rate over the measured time.
inline void ReportRowsPerSecond(benchmark::State& state, int64_t rows) {
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

}  // namespace bench
