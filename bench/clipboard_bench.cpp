// The clipboard steps at full spreadsheet height, through the in-memory clipboard: the
// copy and the stripping of a laid-out result, the measuring, and the whole import.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_counters.h"
#include "bench/bench_support.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"
#include "tool/table_measuring.h"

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
    BuildColumnLayout(raw, result, LayoutSettings{[] { return 40; }, [] { return true; }}, 2, 46,
                      0);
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

void BM_StripClipboardSpaces(benchmark::State& state) {
    ClipboardCleared cleared;
    std::string copied;
    {
        Grid result;
        LayOutFullTable(result);
        copied = *GridCopyText(result) + '\0';
    }
    for (auto _ : state) {
        state.PauseTiming();
        memory_clipboard::Content() = copied;
        state.ResumeTiming();
        StripClipboardSpaces();
    }
    ReportText(state, static_cast<int64_t>(copied.size() - 1));
    state.counters["stripped_MB"] =
        static_cast<double>(memory_clipboard::Content()->size() - 1) / (1024.0 * 1024.0);
}

void BM_MeasureClipboardTable(benchmark::State& state) {
    ClipboardCleared cleared;
    memory_clipboard::Content() = bench::TableText(bench::kFullRows, kColumns) + '\0';
    for (auto _ : state) {
        TableSize size{0, 0};
        MeasureClipboardTable(size);
        benchmark::DoNotOptimize(size);
    }
    ReportText(state, bench::TableTextSize(bench::kFullRows, kColumns));
}

// The import handler's steps, natively: measure, rebuild, select (0,0), paste.
void BM_Import(benchmark::State& state) {
    ClipboardCleared cleared;
    bench::ResetPeakMemory();
    memory_clipboard::Content() = bench::TableText(bench::kFullRows, kColumns) + '\0';
    Grid raw;
    for (auto _ : state) {
        TableSize size{0, 0};
        MeasureClipboardTable(size);
        RebuildGrid(raw, size[0], size[1], 40, true);
        raw.SelectRange(0, 0, 0, 0);
        PasteFromClipboard(raw);
    }
    const int64_t textSize = bench::TableTextSize(bench::kFullRows, kColumns);
    ReportText(state, textSize);
    bench::ReportRowsPerSecond(state, raw.RowCount());
    bench::ReportPeakMemory(state, textSize);
}

}  // namespace

BENCHMARK(BM_GridCopyText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StripClipboardSpaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeasureClipboardTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime();
