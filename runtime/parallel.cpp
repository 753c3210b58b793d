#include "runtime/parallel.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

size_t PartsFor(int64_t cells) {
    // A thread's start and end cost about what a few ten thousand cells do.
    constexpr int64_t kCellsPerPart = int64_t{1} << 18;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const auto wanted = static_cast<size_t>(std::max<int64_t>(1, cells / kCellsPerPart));
    return std::min({wanted, cores, kMaxParts});
}

void RunParts(size_t parts, const std::function<void(size_t part)>& work) {
    std::mutex failureLock;
    std::exception_ptr failure;
    auto run = [&](size_t part) {
        try {
            work(part);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(parts > 0 ? parts - 1 : 0);
        for (size_t part = 1; part < parts; ++part)
            threads.emplace_back(run, part);
    } catch (...) {
        // No thread to be had: the parts not started run here.
        for (size_t part = threads.size() + 1; part < parts; ++part)
            run(part);
    }
    if (parts > 0)
        run(0);
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}
