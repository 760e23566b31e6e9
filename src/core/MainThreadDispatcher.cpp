/*
 * Moves work between threads through queue sets that can outlive a dispatcher. A queueing thread
 * picks the current dispatcher's set, or the orphan set when there is none, and appends under that
 * list's own lock. Update drains the set on the main thread once a frame, immediate actions first,
 * then the delayed ones that are due. A dispatcher that becomes current adopts what the orphan set
 * holds. RunAsync goes the other way: it counts an action against the limit and posts it to the
 * shared pool.
 */
#include "core/MainThreadDispatcher.h"

#include <chrono>
#include <thread>

#include "core/ThreadPool.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace hall {

namespace {
// RunAsync actions posted and not yet finished; raised before posting, lowered by RunAction.
std::atomic<int> g_numThreads{0};
// Stays true after a dispatcher is disabled or destroyed, so Initialize does not make a second
// object.
std::atomic<bool> g_initialized{false};
std::mutex g_currentLock;  // guards g_current and g_currentQueues
MainThreadDispatcher* g_current = nullptr;
std::shared_ptr<MainThreadDispatcher::Queues> g_currentQueues;
// Actions queued while no dispatcher is current wait here for the next one.
std::shared_ptr<MainThreadDispatcher::Queues> g_orphanQueues =
    std::make_shared<MainThreadDispatcher::Queues>();
}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Current() {
    std::lock_guard<std::mutex> lock(g_currentLock);
    return g_current;
}

bool MainThreadDispatcher::initialized() {
    return g_initialized.load();
}
int MainThreadDispatcher::numThreads() {
    return g_numThreads.load();
}

void MainThreadDispatcher::Initialize() {
    // The exchange tests and sets in one step, so of several callers one goes on.
    if (g_initialized.exchange(true)) return;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    engine::GameObject* go = engine::GameObject::Create("MainThreadDispatcher");
    go->AddComponent<MainThreadDispatcher>();
}

void MainThreadDispatcher::MakeCurrent() {
    std::shared_ptr<Queues> orphans;
    {
        std::lock_guard<std::mutex> lock(g_currentLock);
        g_current = this;
        g_currentQueues = m_queues;
        // Taken under the lock that publishes m_queues, so a caller choosing its queues sees
        // either the old state or the new one.
        orphans = std::exchange(g_orphanQueues, std::make_shared<Queues>());
    }
    g_initialized = true;
    // Gives other threads a usable clock before the first Update; without it their delays would
    // count from zero.
    if (engine::Engine* engine = engine::Engine::TryCurrent()) m_queues->gameTime = engine->time().time;
    // Work queued while there was no dispatcher is not lost.
    {
        std::lock_guard<std::mutex> from(orphans->actionsLock);
        std::lock_guard<std::mutex> to(m_queues->actionsLock);
        for (auto& a : orphans->_actions)
            m_queues->_actions.push_back(std::move(a));
    }
    {
        std::lock_guard<std::mutex> from(orphans->delayedLock);
        std::lock_guard<std::mutex> to(m_queues->delayedLock);
        for (auto& d : orphans->_delayed)
            m_queues->_delayed.push_back(std::move(d));
    }
}

void MainThreadDispatcher::Awake() {
    MakeCurrent();
}

void MainThreadDispatcher::OnDisable() {
    std::lock_guard<std::mutex> lock(g_currentLock);
    // A dispatcher that has already been replaced must not clear its successor's place.
    if (g_current == this) {
        g_current = nullptr;
        g_currentQueues.reset();
    }
}

void MainThreadDispatcher::OnDestroy() {
    OnDisable();
}

void MainThreadDispatcher::QueueOnMainThread(Action action) {
    QueueOnMainThread(std::move(action), 0);
}

void MainThreadDispatcher::QueueOnMainThread(Action action, float time) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    bool onMain = engine && engine->IsMainThread();
    // Creating the scene object is main-thread work; other threads fall back to the orphan set.
    if (onMain && !Current()) Initialize();
    std::shared_ptr<Queues> queues;
    {
        std::lock_guard<std::mutex> lock(g_currentLock);
        queues = g_currentQueues ? g_currentQueues : g_orphanQueues;
    }
    // Only a zero delay takes the immediate list; a negative one is stored as already due.
    if (time != 0) {
        std::lock_guard<std::mutex> lock(queues->delayedLock);
        // Off the main thread the clock is the copy stored by Update. At game time 10 a delay of
        // 2.5 is due at 12.5.
        double now = onMain ? engine->time().time : queues->gameTime.load();
        queues->_delayed.push_back({now + time, std::move(action)});
    } else {
        std::lock_guard<std::mutex> lock(queues->actionsLock);
        queues->_actions.push_back(std::move(action));
    }
}

void MainThreadDispatcher::RunAsync(Action action) {
    // The first use on the main thread makes a dispatcher; other threads only count.
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine && engine->IsMainThread()) Initialize();
    for (;;) {
        int n = g_numThreads.load();
        // The count goes up only if it is still n, so two callers cannot take the same last place.
        // A failed exchange waits a millisecond and reads the count again.
        if (n < maxThreads && g_numThreads.compare_exchange_weak(n, n + 1)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ThreadPool::Shared().Post([action = std::move(action)]() mutable { RunAction(std::move(action)); });
}

// Catches everything so that the count always comes down again and no exception leaves the pool
// thread, which would end the process.
void MainThreadDispatcher::RunAction(Action action) {
    try {
        action();
    } catch (...) {
    }
    g_numThreads.fetch_sub(1);
}

size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard<std::mutex> a(m_queues->actionsLock);
    std::lock_guard<std::mutex> d(m_queues->delayedLock);
    return m_queues->_actions.size() + m_queues->_delayed.size();
}

void MainThreadDispatcher::Update() {
    double now = engine::Engine::Current().time().time;
    m_queues->gameTime = now;
    {
        // The whole list is taken under the lock and run outside it, so an action may queue
        // another without deadlock; that one runs in the next frame.
        std::lock_guard<std::mutex> lock(m_queues->actionsLock);
        _currentActions.clear();
        _currentActions.swap(m_queues->_actions);
    }
    // An exception ends this frame's step; the rest of the taken actions are dropped.
    std::vector<Action> actions = std::move(_currentActions);
    _currentActions.clear();
    for (auto& action : actions)
        action();
    {
        std::lock_guard<std::mutex> lock(m_queues->delayedLock);
        _currentDelayed.clear();
        auto& delayed = m_queues->_delayed;
        // Due items keep their queueing order, not the order of their times: at time 6, items due
        // at 5 and 3 run in that order if queued so.
        for (auto it = delayed.begin(); it != delayed.end();) {
            if (it->time <= now) {
                _currentDelayed.push_back(std::move(*it));
                it = delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<DelayedQueueItem> due = std::move(_currentDelayed);
    _currentDelayed.clear();
    for (auto& item : due)
        item.action();
}

}  // namespace hall
