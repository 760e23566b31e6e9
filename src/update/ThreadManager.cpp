#include "update/ThreadManager.h"

#include <pthread.h>

#include <chrono>

#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/MainThreadDispatcher.h"
#include "core/NotificationNames.h"
#include "update/ThreadDownloader.h"

namespace hall {

std::mutex ThreadManager::m_lockObject;
std::deque<ThreadEvent> ThreadManager::events;

ThreadManager::ThreadManager() = default;

ThreadManager::~ThreadManager() {
    StopWorker();
}

void ThreadManager::Awake() {
    // Workers post the id, never the object: the main thread resolves it, so a manager
    // destroyed meanwhile is not touched.
    engine::ObjectId self = Id();
    m_SyncEvent = [self](NotiData data) {
        MainThreadDispatcher::QueueOnMainThread([self, data = std::move(data)] {
            if (auto* live = dynamic_cast<ThreadManager*>(engine::Object::Resolve(self)))
                live->OnSyncEvent(data);
        });
    };
    m_downloader = std::make_unique<update::ThreadDownloader>(m_SyncEvent);
}

void ThreadManager::Start() {
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
}

void ThreadManager::OnDestroy() {
    StopWorker();
}

void ThreadManager::StopWorker() {
    m_stopping = true;
    if (thread.joinable()) thread.join();
    m_downloader.reset();
}

void ThreadManager::AddEvent(ThreadEvent ev, Callback callback) {
    std::lock_guard<std::mutex> lock(m_lockObject);
    func = std::move(callback);
    events.push_back(std::move(ev));
}

size_t ThreadManager::PendingEvents() {
    std::lock_guard<std::mutex> lock(m_lockObject);
    return events.size();
}

void ThreadManager::ClearEvents() {
    std::lock_guard<std::mutex> lock(m_lockObject);
    events.clear();
}

void ThreadManager::OnSyncEvent(const NotiData& data) {
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(m_lockObject);
        callback = func;
    }
    if (callback) callback(data);
    AppFacade::Instance().SendMessageCommand(data.evName, data.evParam);
}

void ThreadManager::Run() {
    // Named so that its threads can be told apart from the process's others (debuggers, tests).
    pthread_setname_np(pthread_self(), "hall-threads");
    while (!m_stopping) {
        {
            std::lock_guard<std::mutex> lock(m_lockObject);
            if (!events.empty()) {
                ThreadEvent ev = std::move(events.front());
                events.pop_front();
                if (!ev.Key.empty()) {
                    try {
                        Handle(ev);
                    } catch (const std::exception& e) {
                        GameDebug::LogError(e.what(), "Normal");
                    }
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ThreadManager::Handle(const ThreadEvent& ev) {
    if (ev.Key == NotificationNames::UPDATE_DOWNLOAD)
        OnDownloadFile(ev.evParams);
    else if (ev.Key == NotificationNames::UPDATE_EXTRACT)
        OnExtractFile(ev.evParams);
}

void ThreadManager::OnDownloadFile(const std::vector<std::string>& evParams) {
    if (evParams.size() < 2) throw std::invalid_argument("UpdateDownload needs a URL and a local path");
    m_downloader->Enqueue(evParams[0], evParams[1]);
}

void ThreadManager::OnExtractFile(const std::vector<std::string>& evParams) {
    GameDebug::Log("Thread evParams: >>" + std::to_string(evParams.size()), "Normal");
    m_SyncEvent(NotiData(NotificationNames::UPDATE_DOWNLOAD, MessageBody{}));
}

}  // namespace hall
