#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hall {

// A small process-wide pool of worker threads, started on first use and joined at exit.
class ThreadPool {
  public:
    static ThreadPool& Shared();
    explicit ThreadPool(size_t threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Post(std::function<void()> work);

  private:
    void Work();
    std::mutex m_queueLock;  // guards m_queue and m_stopping
    std::condition_variable m_queueChanged;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace hall
