#include "runtime/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Threads that stay for the program's life, started as first needed: a thread's start costs
// milliseconds under Wine, about what a part of a large table does. One job at a time; the
// caller takes parts too, so a job ends even when no thread could be started.
class Workers {
  public:
    static Workers& Shared() {
        // Never destroyed: its threads wait for work until the process ends.
        static Workers* const workers = new Workers;
        return *workers;
    }

    void Run(size_t parts, const std::function<void(size_t)>& work) {
        const std::lock_guard oneJob(jobLock_);
        std::unique_lock lock(lock_);
        work_ = &work;
        parts_ = parts;
        next_ = 0;
        StartThreads(std::min(parts, kMaxParts) - 1);
        wake_.notify_all();
        TakeParts(lock);
        done_.wait(lock, [&] { return running_ == 0; });
        work_ = nullptr;
    }

  private:
    Workers() = default;

    // Runs parts while any is left; lock is held between them.
    void TakeParts(std::unique_lock<std::mutex>& lock) {
        while (work_ && next_ < parts_) {
            const size_t part = next_++;
            ++running_;
            lock.unlock();
            (*work_)(part);
            lock.lock();
            if (--running_ == 0 && next_ >= parts_)
                done_.notify_all();
        }
    }

    void StartThreads(size_t wanted) {
        while (started_ < wanted) {
            try {
                std::thread([this] {
                    std::unique_lock lock(lock_);
                    for (;;) {
                        wake_.wait(lock, [&] { return work_ && next_ < parts_; });
                        TakeParts(lock);
                    }
                }).detach();
            } catch (...) {
                return;  // the threads there are, or only the caller, do the work
            }
            ++started_;
        }
    }

    std::mutex jobLock_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t parts_ = 0;
    size_t next_ = 0;
    size_t running_ = 0;
    size_t started_ = 0;
};

}  // namespace

size_t PartsFor(int64_t cells) {
    // Below this a part costs more to hand out than to do.
    constexpr int64_t kCellsPerPart = int64_t{1} << 18;
    if (cells < 2 * kCellsPerPart)
        return 1;
    // Asked once: the answer reads a system file, and the reader asks before each search.
    static const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const auto wanted = static_cast<size_t>(cells / kCellsPerPart);
    return std::min({wanted, cores, kMaxParts});
}

// Set while a thread runs a part: a job started from inside a part runs its parts in turn on
// that thread, as the workers are busy with the job around it.
static thread_local bool inPart = false;

void RunParts(size_t parts, const std::function<void(size_t part)>& work) {
    std::mutex failureLock;
    std::exception_ptr failure;
    const std::function<void(size_t)> run = [&](size_t part) {
        const bool outer = inPart;
        inPart = true;
        try {
            work(part);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
        inPart = outer;
    };
    if (parts == 1 || inPart) {
        for (size_t part = 0; part < parts; ++part)
            run(part);
    } else if (parts > 1) {
        Workers::Shared().Run(parts, run);
    }
    if (failure)
        std::rethrow_exception(failure);
}
