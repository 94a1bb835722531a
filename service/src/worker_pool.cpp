/*
 * Runs a fixed set of threads that take jobs from one shared deque under a mutex, woken through a
 * condition variable. The destructor sets stopping_, takes the queued jobs, wakes every thread and
 * joins them all.
 */
#include "worker_pool.hpp"

#include <algorithm>

namespace cloverhub {

worker_pool::worker_pool(std::size_t threads)
{
    threads_.reserve(std::max<std::size_t>(threads, 1));
    // A request for 0 threads still starts 1.
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
        threads_.emplace_back([this] { serve(); });
    }
}

worker_pool::~worker_pool()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock{mutex_};
        stopping_ = true;
        // The queue is swapped out, so workers find it empty and exit once their current job ends.
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
    // Dropped jobs may own connections, whose destructors belong on this (the I/O) thread and
    // must not run under the lock.
    dropped.clear();
}

void worker_pool::run(std::function<void()> job)
{
    {
        const std::lock_guard lock{mutex_};
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void worker_pool::serve()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock{mutex_};
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // A worker returns only when stopping and the queue is empty; while jobs remain, it
            // keeps running them.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The job runs outside the lock, so other workers can take jobs at the same time.
        job();
    }
}

}  // namespace cloverhub
