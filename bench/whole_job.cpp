// The whole job on a full-height table, natively: the import job (measure, paste into the
// grid) and the layout job (lay out in 2 groups of 46 rows, export), the very functions the
// import click and a processing click run.
// In the same run pr(1) lays the same text out in two columns of 46-line pages, the yardstick
// the job is held to: at most 0.3 of pr's time, and a peak of at most 4 x the text.
//
// Each job runs in a fresh process of its own, as the first job after a start does, and the
// jobs and pr take turns; the medians are compared, so that a moment of load on the machine
// does not decide the ratio.
//   varistel_whole_job [RUNS]     (5 by default)
//   varistel_whole_job --table FILE   writes the table's text, for the program's benchmark
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "runtime/clipboard.h"
#include "runtime/clipboard_memory.h"
#include "runtime/grid_clipboard.h"
#include "tool/job.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kColumns = 8;
constexpr const char* kOneJob = "--one-job";
constexpr std::array<const char*, 2> kSteps = {"import", "layout and export"};

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs argv with stdout sent to output; false when it cannot start or does not succeed.
bool Run(const std::vector<std::string>& args, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string TempPath(const char* name) {
    return "/tmp/varistel-whole-job-" + std::to_string(getpid()) + "-" + name;
}

// What one job in its own process reports.
struct Job {
    std::array<double, kSteps.size()> steps{};
    double seconds = 0;
    int64_t peak = 0;
    int64_t clipboardBytes = 0;
    bool shaped = false;
};

// One cold job, with the clipboard as its only input and output, printed for the parent.
int RunOneJob() {
    memory_clipboard::Content() = bench::TableText(bench::kFullRows, kColumns) + '\0';
    bench::ResetPeakMemory();
    Grid raw(GridDesign{.columnWidth = 50});
    Grid result(GridDesign{.columnWidth = 30});
    Job job;
    size_t step = 0;
    const auto jobStart = Clock::now();
    auto stepStart = jobStart;
    auto stepDone = [&] {
        job.steps[step++] = Since(stepStart);
        stepStart = Clock::now();
    };
    TableSize size;
    {
        const ClipboardTextReader clipboard;
        size = ImportTable(raw, clipboard.Text(), 40);
    }
    stepDone();
    LayOutAndExport(raw, result, {.columnWidth = 40, .fillWithBlankRows = true});
    stepDone();
    job.seconds = Since(jobStart);
    job.peak = bench::PeakMemoryBytes();
    job.clipboardBytes = static_cast<int64_t>(ClipboardTextReader().Text().size());

    // A wrong result would make the times meaningless: the paste must give the table cell for
    // cell, and the layout its shape.
    const int64_t dataRows = bench::kFullRows - 1;
    const int64_t resultRows = 1 + dataRows / 92 * 46 + std::min<int64_t>(dataRows % 92, 46);
    job.shaped = size.rows == bench::kFullRows && size.columns == kColumns &&
                 result.ColumnCount() == 2 * kColumns + 1 && result.RowCount() == resultRows;
    Grid table;
    bench::FillGrid(table, bench::kFullRows, kColumns);
    for (int32_t row = 0; row < table.RowCount() && job.shaped; ++row) {
        for (int32_t column = 0; column < kColumns; ++column)
            job.shaped &= raw.CellTextView(row, column) == table.CellTextView(row, column);
    }
    std::printf("%.6f %lld %lld %d", job.seconds, static_cast<long long>(job.peak),
                static_cast<long long>(job.clipboardBytes), job.shaped ? 1 : 0);
    for (double seconds : job.steps)
        std::printf(" %.6f", seconds);
    std::printf("\n");
    return job.shaped ? 0 : 1;
}

bool ReadJob(const std::string& path, Job& job) {
    std::ifstream in(path);
    int shaped = 0;
    in >> job.seconds >> job.peak >> job.clipboardBytes >> shaped;
    for (double& seconds : job.steps)
        in >> seconds;
    job.shaped = shaped == 1;
    return static_cast<bool>(in);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kOneJob) == 0)
        return RunOneJob();
    if (argc > 2 && std::strcmp(argv[1], "--table") == 0) {
        std::ofstream file(argv[2], std::ios::binary);
        file << bench::TableText(bench::kFullRows, kColumns);
        return file ? 0 : 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const int64_t textSize = bench::TableTextSize(bench::kFullRows, kColumns);
    const std::string table = TempPath("table.txt");
    const std::string prOutput = TempPath("pr.txt");
    const std::string jobOutput = TempPath("job.txt");
    {
        std::ofstream file(table, std::ios::binary);
        file << bench::TableText(bench::kFullRows, kColumns);
    }

    std::vector<Job> jobs;
    std::vector<double> jobSeconds;
    std::vector<double> prSeconds;
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
        Job job;
        if (!Run({"/proc/self/exe", kOneJob}, jobOutput) || !ReadJob(jobOutput, job) ||
            !job.shaped) {
            std::printf("job %d failed or gave a wrong result\n", run + 1);
            failed = true;
            break;
        }
        const auto prStart = Clock::now();
        if (!Run({"pr", "-2", "-t", "-l", "46", table}, prOutput)) {
            std::printf("pr -2 -t -l 46 failed\n");
            failed = true;
            break;
        }
        prSeconds.push_back(Since(prStart));
        jobs.push_back(job);
        jobSeconds.push_back(job.seconds);
        std::printf("run %d: job %.3f s, pr %.3f s, ratio %.3f\n", run + 1, job.seconds,
                    prSeconds.back(), job.seconds / prSeconds.back());
    }
    std::remove(table.c_str());
    std::remove(prOutput.c_str());
    std::remove(jobOutput.c_str());
    if (failed)
        return 1;

    std::printf("table: %d x %d, %.1f MB of GBK text; %.1f MB on the clipboard after the job\n",
                bench::kFullRows, kColumns, static_cast<double>(textSize) / (1 << 20),
                static_cast<double>(jobs.front().clipboardBytes) / (1 << 20));
    std::printf("median of %d runs, each job in a fresh process:\n", runs);
    for (size_t step = 0; step < kSteps.size(); ++step) {
        std::vector<double> times;
        for (const Job& job : jobs)
            times.push_back(job.steps[step]);
        std::printf("  %-18s %8.3f s\n", kSteps[step], Median(times));
    }
    const double job = Median(jobSeconds);
    const double pr = Median(prSeconds);
    int64_t peak = 0;
    for (const Job& each : jobs)
        peak = std::max(peak, each.peak);
    std::printf("whole job natively:          %8.3f s\n", job);
    std::printf("pr -2 -t -l 46:              %8.3f s\n", pr);
    std::printf("ratio job / pr:              %8.3f   (target <= 0.3)\n", job / pr);
    std::printf("peak resident memory:        %8.1f MB = %.2f x the text   (target <= 4)\n",
                static_cast<double>(peak) / (1 << 20),
                static_cast<double>(peak) / static_cast<double>(textSize));
    return 0;
}
