#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/Message.h"

namespace hall::update {

// The thread manager's transfer service: one thread fetching queued downloads one after
// another through the engine's web downloads, each into a temporary file renamed into place
// when complete.
// Overlapping requests are queued, so each download's rate and completion reports are its
// own. Reports are plain records handed to `report` on the download thread.
class ThreadDownloader {
  public:
    using Report = std::function<void(NotiData)>;

    explicit ThreadDownloader(Report report);
    ~ThreadDownloader();  // aborts the running download and joins
    ThreadDownloader(const ThreadDownloader&) = delete;
    ThreadDownloader& operator=(const ThreadDownloader&) = delete;

    void Enqueue(std::string url, std::string path);
    // The rate text of the reports: two decimals and " kb/s".
    static std::string RateText(double bytes, double seconds);

  private:
    struct Job {
        std::string url;
        std::string path;
    };
    void Run();
    void Download(const Job& job);

    Report m_report;
    std::mutex m_jobsLock;  // guards m_jobs and m_stopping's wake-up
    std::condition_variable m_jobsChanged;
    std::deque<Job> m_jobs;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace hall::update
