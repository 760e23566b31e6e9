#include "update/ThreadDownloader.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/GameDebug.h"
#include "core/NotificationNames.h"
#include "engine/web/WebDownload.h"
#include "update/UpdateFiles.h"

namespace hall::update {

namespace {

using Clock = std::chrono::steady_clock;

// Files of any size the scripts ask for: a larger body than the engine's default, and the
// whole-transfer time-out scaled with it (the engine's 60 s for 256 MiB, 240 s for 1 GiB).
engine::WebRequestLimits DownloadLimits() {
    engine::WebRequestLimits limits;
    limits.connectTimeoutMs = 10'000;
    limits.lowSpeedBytesPerSecond = 1;
    limits.lowSpeedSeconds = 30;
    limits.maxBodyBytes = 1LL << 30;
    limits.timeoutMs = 240'000;
    limits.maxRedirects = 8;
    return limits;
}

double SecondsSince(Clock::time_point started) {
    return std::chrono::duration<double>(Clock::now() - started).count();
}

}  // namespace

ThreadDownloader::ThreadDownloader(Report report) : m_report(std::move(report)) {
    m_thread = std::thread([this] { Run(); });
}

ThreadDownloader::~ThreadDownloader() {
    {
        std::lock_guard<std::mutex> lock(m_jobsLock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_jobsChanged.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::string ThreadDownloader::RateText(double bytes, double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f kb/s", bytes / 1024.0 / (seconds > 1e-6 ? seconds : 1e-6));
    return text;
}

void ThreadDownloader::Enqueue(std::string url, std::string path) {
    {
        std::lock_guard<std::mutex> lock(m_jobsLock);
        m_jobs.push_back({std::move(url), std::move(path)});
    }
    m_jobsChanged.notify_one();
}

void ThreadDownloader::Run() {
    pthread_setname_np(pthread_self(), "hall-download");  // as the thread manager's own
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_jobsLock);
            m_jobsChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Download(job);
    }
}

void ThreadDownloader::Download(const Job& job) {
    std::string temp = TemporaryNameOf(job.path);
    std::error_code ec;
    std::string folder = FolderOf(job.path);
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        GameDebug::LogError("UpdateDownload: cannot create " + temp, "Normal");
        return;
    }
    Clock::time_point started = Clock::now();
    int64_t lastReported = -1;  // an empty body is reported once, at the end
    auto progress = [&](uint64_t received) {
        if (m_stopping.load()) return false;
        if (received > 0 && static_cast<int64_t>(received) != lastReported) {
            lastReported = static_cast<int64_t>(received);
            m_report(NotiData(NotificationNames::UPDATE_PROGRESS,
                              RateText(static_cast<double>(received), SecondsSince(started))));
        }
        return true;
    };
    engine::WebDownload::Result result =
        engine::WebDownload::ToFile(job.url, file, DownloadLimits(), progress);
    if (result.succeeded() && static_cast<int64_t>(result.receivedBytes) != lastReported)
        m_report(NotiData(NotificationNames::UPDATE_PROGRESS,
                          RateText(static_cast<double>(result.receivedBytes), SecondsSince(started))));
    bool closed = std::fclose(file) == 0;
    std::string error = result.error;
    if (error.empty() && !closed) error = "cannot write " + temp;
    if (error.empty()) RenameInto(temp, job.path, error);
    if (!error.empty()) {
        std::filesystem::remove(temp, ec);
        if (!m_stopping) GameDebug::LogError("UpdateDownload " + job.url + " failed: " + error, "Normal");
        return;
    }
    m_report(NotiData(NotificationNames::UPDATE_DOWNLOAD, job.path));
}

}  // namespace hall::update
