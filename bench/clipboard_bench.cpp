// The clipboard steps at full spreadsheet height, through the in-memory clipboard: the
// grid's copy and the export of a laid-out result, the measuring, and the whole import.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_counters.h"
#include "bench/bench_support.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "runtime/table_text.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"
#include "tool/job.h"

namespace {

constexpr int32_t kColumns = 8;

// The clipboard is a static: emptied after each case, so no case counts another's memory.
struct ClipboardCleared {
    ~ClipboardCleared() { memory_clipboard::Content().reset(); }
};

void ReportText(benchmark::State& state, int64_t bytes) {
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["text_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The result grid as the processing commands leave it before the copy: a layout of the
// full-height table in 2 groups of 46 rows, wholly selected.
void LayOutFullTable(Grid& result) {
    Grid raw;
    bench::FillGrid(raw, bench::kFullRows, kColumns);
    BuildColumnLayout(raw, result, {.columnWidth = 40, .fillWithBlankRows = true});
    result.SelectRange(0, 0, result.RowCount() - 1, result.ColumnCount() - 1);
}

void BM_GridCopyText(benchmark::State& state) {
    Grid result;
    LayOutFullTable(result);
    int64_t bytes = 0;
    for (auto _ : state) {
        auto text = GridCopyText(result);
        bytes = static_cast<int64_t>(text->size());
        benchmark::DoNotOptimize(text->data());
    }
    ReportText(state, bytes);
}

// The export: the same result written stripped and placed once.
void BM_ExportToClipboard(benchmark::State& state) {
    ClipboardCleared cleared;
    Grid result;
    LayOutFullTable(result);
    for (auto _ : state) {
        ExportToClipboard(result);
        state.PauseTiming();
        memory_clipboard::Content().reset();
        state.ResumeTiming();
    }
    ExportToClipboard(result);
    ReportText(state, static_cast<int64_t>(memory_clipboard::Content()->size() - 1));
}

void BM_MeasureClipboardTable(benchmark::State& state) {
    ClipboardCleared cleared;
    const std::string text = bench::TableText(bench::kFullRows, kColumns);
    for (auto _ : state) {
        TableSize size = MeasureClipboardTable(text);
        benchmark::DoNotOptimize(size);
    }
    ReportText(state, bench::TableTextSize(bench::kFullRows, kColumns));
}

// The import job, natively: measure, rebuild, select (0,0), paste.
void BM_Import(benchmark::State& state) {
    bench::ResetPeakMemory();
    const std::string text = bench::TableText(bench::kFullRows, kColumns);
    Grid raw;
    for (auto _ : state)
        ImportTable(raw, text, 40);
    const int64_t textSize = bench::TableTextSize(bench::kFullRows, kColumns);
    ReportText(state, textSize);
    bench::ReportRowsPerSecond(state, raw.RowCount());
    bench::ReportPeakMemory(state, textSize);
}

}  // namespace

BENCHMARK(BM_GridCopyText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeasureClipboardTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime();
