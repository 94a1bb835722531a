#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cloverhub {

/// A fixed set of threads for work that would otherwise hold up the I/O thread.
///
/// Jobs run in the order they were given; a job must not throw.
class worker_pool {
public:
    /// Starts the given number of threads (at least one).
    explicit worker_pool(std::size_t threads);

    /// Lets running jobs finish, drops those still queued and joins every thread.
    ~worker_pool();

    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    /// Queues a job; may be called from any thread.
    void run(std::function<void()> job);

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace cloverhub
