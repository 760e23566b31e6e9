/*
 * Runs posted work on a fixed set of threads that share one queue, taken from the front.
 * Destruction lets the queued work finish before joining.
 */
#include "core/ThreadPool.h"

namespace hall {

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(8);
    return pool;
}

ThreadPool::ThreadPool(size_t threads) {
    for (size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        // Setting the flag under the lock keeps a worker from missing it between its test and its
        // wait.
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    for (auto& t : m_threads)
        t.join();
}

void ThreadPool::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(std::move(work));
    }
    m_queueChanged.notify_one();
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // An empty queue here means the pool is stopping.
            if (m_queue.empty()) return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        work();
    }
}

}  // namespace hall
