// RebuildGrid and BuildColumnLayout at spreadsheet scale: time, rows per second and the
// peak resident memory against the size of the table's text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <utility>

#include "bench/bench_counters.h"
#include "bench/bench_support.h"
#include "tool/column_layout.h"

namespace {

constexpr int32_t kLayoutColumns = 8;
constexpr int32_t kRebuildColumns = 16;

// Seconds per layout of the 100 k case, by break setting, so the full-height case can
// report how it scales.
std::map<bool, double>& HundredThousandSeconds() {
    static std::map<bool, double> seconds;
    return seconds;
}

// Rebuilding a full-height grid that is full of text, as the import does before a paste.
void BM_RebuildGrid(benchmark::State& state) {
    const auto rows = static_cast<int32_t>(state.range(0));
    bench::ResetPeakMemory();
    Grid grid;
    for (auto _ : state) {
        state.PauseTiming();
        bench::FillGrid(grid, rows, kRebuildColumns);
        state.ResumeTiming();
        RebuildGrid(grid, rows, kRebuildColumns, 40, true);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    bench::ReportRowsPerSecond(state, rows);
    bench::ReportPeakMemory(state, bench::TableTextSize(rows, kRebuildColumns));
}

void BM_BuildColumnLayout(benchmark::State& state) {
    const auto rows = static_cast<int32_t>(state.range(0));
    const bool breaks = state.range(1) != 0;
    bench::ResetPeakMemory();
    Grid raw;
    bench::FillGrid(raw, rows, kLayoutColumns);
    Grid result(GridDesign{.columnWidth = 30});
    const LayoutSettings settings{
        .breakColumn = breaks ? 1 : 0, .columnWidth = 40, .fillWithBlankRows = true};

    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        BuildColumnLayout(raw, result, settings);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result.RowCount());
    }
    const double perLayout = seconds / static_cast<double>(state.iterations());
    if (rows == 100'000)
        HundredThousandSeconds()[breaks] = perLayout;
    if (rows == bench::kFullRows && HundredThousandSeconds().count(breaks)) {
        // The target is at most 11 times the 100 k case for 10.5 times the rows.
        state.counters["x_100k"] = perLayout / HundredThousandSeconds()[breaks];
    }
    bench::ReportRowsPerSecond(state, rows);
    state.counters["result_rows"] = result.RowCount();
    bench::ReportPeakMemory(state, bench::TableTextSize(rows, kLayoutColumns));
}

}  // namespace

BENCHMARK(BM_RebuildGrid)->Arg(bench::kFullRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildColumnLayout)
    ->ArgNames({"rows", "breaks"})
    ->ArgsProduct({{10'000, 100'000, bench::kFullRows}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
