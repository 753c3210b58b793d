// The whole job on a full-height table, natively: measure, paste into the grid, lay out in
// 2 groups of 46 rows, copy and strip, as the import click and a processing click do it.
// In the same run pr(1) lays the same text out in two columns of 46-line pages, the yardstick
// the job is held to: at most half of pr's time, and a peak of at most 8 x the text.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "runtime/clipboard.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "tool/clipboard_export.h"
#include "tool/column_layout.h"
#include "tool/table_measuring.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds that `pr -2 -t -l 46 input > output` takes; negative when it fails.
double TimePr(const std::string& input, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {"pr", "-2", "-t", "-l", "46", input};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    auto start = Clock::now();
    pid_t pid;
    int failed = posix_spawnp(&pid, "pr", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return Since(start);
}

std::string TempPath(const char* name) {
    return "/tmp/varistel-whole-job-" + std::to_string(getpid()) + "-" + name;
}

struct Step {
    const char* name;
    double seconds;
    int64_t peakSoFar;  // shows at which step the peak is reached
};

struct Job {
    TableSize size{0, 0};
    std::vector<Step> steps;
    double seconds = 0;
};

// The job, step by step, with the clipboard as its only input and output.
Job RunJob(Grid& raw, Grid& result) {
    Job job;
    auto jobStart = Clock::now();
    auto stepStart = jobStart;
    auto step = [&](const char* name) {
        const double seconds = Since(stepStart);
        job.steps.push_back({name, seconds, bench::PeakMemoryBytes()});
        stepStart = Clock::now();
    };
    MeasureClipboardTable(job.size);
    step("measure");
    RebuildGrid(raw, job.size[0], job.size[1], 40, true);
    raw.SelectRange(0, 0, 0, 0);
    PasteFromClipboard(raw);
    step("paste");
    BuildColumnLayout(raw, result, LayoutSettings{[] { return 40; }, [] { return true; }}, 2, 46,
                      0);
    step("layout");
    result.SelectRange(0, 0, result.RowCount() - 1, result.ColumnCount() - 1);
    CopyToClipboard(result);
    step("copy");
    StripClipboardSpaces();
    step("strip");
    job.seconds = Since(jobStart);
    return job;
}

}  // namespace

int main() {
    constexpr int32_t kColumns = 8;
    const int64_t textSize = bench::TableTextSize(bench::kFullRows, kColumns);
    memory_clipboard::Content() = bench::TableText(bench::kFullRows, kColumns) + '\0';

    const std::string prInput = TempPath("table.txt");
    const std::string prOutput = TempPath("pr.txt");
    {
        std::ofstream file(prInput, std::ios::binary);
        file.write(memory_clipboard::Content()->data(), textSize);
    }

    bench::ResetPeakMemory();
    Grid raw(GridDesign{.columnWidth = 50});
    Grid result(GridDesign{.columnWidth = 30});
    const Job job = RunJob(raw, result);
    const int64_t peak = bench::PeakMemoryBytes();
    const size_t resultBytes = GetClipboardText().size();

    // Once more in the same process, the grids' memory already mapped: what is left is the
    // work itself, without the first touch of fresh pages.
    memory_clipboard::Content() = bench::TableText(bench::kFullRows, kColumns) + '\0';
    const double warmSeconds = RunJob(raw, result).seconds;

    const double prSeconds = TimePr(prInput, prOutput);
    std::remove(prInput.c_str());
    std::remove(prOutput.c_str());

    std::printf("table: %d x %d, %.1f MB of GBK text; result %d x %d, %.1f MB on the clipboard\n",
                job.size[0], job.size[1], static_cast<double>(textSize) / (1 << 20),
                result.RowCount(), result.ColumnCount(),
                static_cast<double>(resultBytes) / (1 << 20));
    for (const auto& step : job.steps) {
        std::printf("  %-8s %8.3f s   peak so far %6.1f MB\n", step.name, step.seconds,
                    static_cast<double>(step.peakSoFar) / (1 << 20));
    }
    std::printf("whole job natively:          %8.3f s\n", job.seconds);
    if (prSeconds < 0) {
        std::printf("pr -2 -t -l 46:              failed\n");
        return 1;
    }
    std::printf("the same job again, warm:    %8.3f s\n", warmSeconds);
    std::printf("pr -2 -t -l 46:              %8.3f s\n", prSeconds);
    std::printf("ratio job / pr:              %8.3f   (target <= 0.5)\n", job.seconds / prSeconds);
    std::printf("peak resident memory:        %8.1f MB = %.2f x the text   (target <= 8)\n",
                static_cast<double>(peak) / (1 << 20),
                static_cast<double>(peak) / static_cast<double>(textSize));
    // A result of the wrong shape would make the times meaningless.
    const int64_t dataRows = bench::kFullRows - 1;
    const int64_t resultRows = 1 + dataRows / 92 * 46 + std::min<int64_t>(dataRows % 92, 46);
    const bool shaped = job.size[0] == bench::kFullRows && job.size[1] == kColumns &&
                        result.ColumnCount() == 2 * kColumns + 1 && result.RowCount() == resultRows;
    return shaped ? 0 : 1;
}
