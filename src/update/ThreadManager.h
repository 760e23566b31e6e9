#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Base.h"
#include "core/Message.h"

namespace hall {

namespace update {
class ThreadDownloader;
}

// One queued request of the scripts: "UpdateDownload" [url, local path] or "UpdateExtract".
struct ThreadEvent {
    std::string Key;
    std::vector<std::string> evParams;
};

// A worker thread taking events off a queue shared by every instance: downloads (with rate
// reports) and extract requests. Results come back on the main thread, in the order they
// were sent, to the callback of the latest event and to the facade's notifications.
// Downloads that overlap are queued and run one after another.
class ThreadManager : public Manager {
  public:
    using Callback = std::function<void(const NotiData&)>;

    ThreadManager();
    ~ThreadManager() override;
    const char* TypeName() const override { return "ThreadManager"; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Any thread.
    void AddEvent(ThreadEvent ev, Callback func);
    // Main thread: the callback, then the facade's notification of data.evName.
    void OnSyncEvent(const NotiData& data);

    // The shared queue (tests).
    static size_t PendingEvents();
    static void ClearEvents();

  private:
    void Run();
    void Handle(const ThreadEvent& ev);
    void OnDownloadFile(const std::vector<std::string>& evParams);
    void OnExtractFile(const std::vector<std::string>& evParams);
    void StopWorker();

    static std::mutex m_lockObject;  // guards events and every instance's func
    static std::deque<ThreadEvent> events;

    Callback func;
    // Posts a result to the main thread (callable from the worker and the transfer thread).
    std::function<void(NotiData)> m_SyncEvent;
    std::unique_ptr<update::ThreadDownloader> m_downloader;
    std::thread thread;
    std::atomic<bool> m_stopping{false};
};

}  // namespace hall
