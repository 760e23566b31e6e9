#include "update/ThreadDownloader.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/GameDebug.h"
#include "core/NotificationNames.h"
#include "update/UpdateFiles.h"

namespace hall::update {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
    std::FILE* file = nullptr;
    Clock::time_point started;
    curl_off_t lastReported = -1;
    const ThreadDownloader::Report* report = nullptr;
    const std::atomic<bool>* stopping = nullptr;
    bool writeFailed = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = std::fwrite(data, size, count, t->file);
    if (n != count) t->writeFailed = true;
    return n * size;
}

double Seconds(const Transfer& t) {
    return std::chrono::duration<double>(Clock::now() - t.started).count();
}

int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->stopping->load()) return 1;
    if (received > 0 && received != t->lastReported) {
        t->lastReported = received;
        (*t->report)(NotiData(NotificationNames::UPDATE_PROGRESS,
                              ThreadDownloader::RateText(static_cast<double>(received), Seconds(*t))));
    }
    return 0;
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
    Transfer t;
    t.report = &m_report;
    t.stopping = &m_stopping;
    t.file = std::fopen(temp.c_str(), "wb");
    if (!t.file) {
        GameDebug::LogError("UpdateDownload: cannot create " + temp, "Normal");
        return;
    }
    CURL* easy = curl_easy_init();
    char curlError[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    if (easy) {
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 10'000L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(1LL << 30));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "hallshell");
        t.started = Clock::now();
        code = curl_easy_perform(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t received = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        if (code == CURLE_OK && status < 400 && received != t.lastReported)
            m_report(NotiData(NotificationNames::UPDATE_PROGRESS,
                              RateText(static_cast<double>(received), Seconds(t))));
        curl_easy_cleanup(easy);
    }
    bool closed = std::fclose(t.file) == 0;
    std::string error;
    if (code != CURLE_OK)
        error = std::string(curl_easy_strerror(code)) + (curlError[0] ? ": " : "") + curlError;
    else if (status >= 400)
        error = "HTTP status " + std::to_string(status);
    else if (t.writeFailed || !closed)
        error = "cannot write " + temp;
    if (error.empty()) RenameInto(temp, job.path, error);
    if (!error.empty()) {
        std::filesystem::remove(temp, ec);
        if (!m_stopping) GameDebug::LogError("UpdateDownload " + job.url + " failed: " + error, "Normal");
        return;
    }
    m_report(NotiData(NotificationNames::UPDATE_DOWNLOAD, job.path));
}

}  // namespace hall::update
