#include "runtime/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// Every part runs exactly once, job after job on the same threads.
TEST(RunParts, RunsEachPartOnceJobAfterJob) {
    for (int job = 0; job < 50; ++job) {
        for (size_t parts : {size_t{0}, size_t{1}, size_t{2}, kMaxParts}) {
            std::vector<std::atomic<int>> runs(parts);
            RunParts(parts, [&](size_t part) { ++runs[part]; });
            for (size_t part = 0; part < parts; ++part)
                ASSERT_EQ(runs[part], 1) << parts << " " << part;
        }
    }
}

// A part that fails ends the job with its exception, once the others have ended.
TEST(RunParts, RethrowsAFailureAfterTheOtherPartsEnd) {
    std::atomic<int> ended = 0;
    EXPECT_THROW(RunParts(kMaxParts,
                          [&](size_t part) {
                              if (part == 3)
                                  throw std::runtime_error("part 3");
                              ++ended;
                          }),
                 std::runtime_error);
    EXPECT_EQ(ended, static_cast<int>(kMaxParts) - 1);
    std::atomic<int> after = 0;
    RunParts(kMaxParts, [&](size_t) { ++after; });
    EXPECT_EQ(after, static_cast<int>(kMaxParts));
}

// A job started inside a part, as a search inside a part of a measuring starts one, ends.
TEST(RunParts, AJobInsideAPartRunsItsPartsInTurn) {
    std::vector<std::atomic<int>> runs(kMaxParts * kMaxParts);
    RunParts(kMaxParts, [&](size_t outer) {
        RunParts(kMaxParts, [&](size_t inner) { ++runs[outer * kMaxParts + inner]; });
    });
    for (const auto& count : runs)
        EXPECT_EQ(count, 1);
}

TEST(PartsFor, OneBelowAThreadsWorthAndNeverAboveTheCap) {
    EXPECT_EQ(PartsFor(0), 1u);
    EXPECT_EQ(PartsFor(1000), 1u);
    EXPECT_LE(PartsFor(int64_t{1} << 40), kMaxParts);
}

}  // namespace
