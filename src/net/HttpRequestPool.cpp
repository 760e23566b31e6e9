/*
 * Hands HTTP requests to idle workers and queues those that find none, with text and textures in
 * separate queues. Update starts at most one queued request per serviced frame. Static callers
 * reach the pool through a weak reference that Awake sets and OnDestroy clears; without a pool, a
 * request is logged and refused.
 */
#include "net/HttpRequestPool.h"

#include <algorithm>

#include "core/GameDebug.h"
#include "engine/Engine.h"

namespace hall {

namespace {
engine::WeakRef<HttpRequestPool> g_instance;

// Queued requests start on frames whose counter is a multiple of this.
constexpr int64_t kServiceInterval = 5;
}  // namespace

HttpRequestPool* HttpRequestPool::instance() {
    return g_instance.Get();
}

void HttpRequestPool::Awake() {
    g_instance = this;
}

void HttpRequestPool::OnDestroy() {
    // Another pool may have taken g_instance in its own Awake, so only the current holder resets
    // it.
    if (g_instance.Get() == this) g_instance.Reset();
    // The responders of waiting requests may be gone with this object.
    mGameHttpPool_String.clear();
    mGameHttpPool_Texture.clear();
}

bool HttpRequestPool::Request(HttpRequestKind kind, const std::string& url, IHttpResponder* responder) {
    HttpRequestPool* pool = instance();
    if (!pool) {
        GameDebug::LogError("HttpRequestPool: no pool for " + url, "Normal");
        return false;
    }
    return pool->RequestOnInstance(kind, url, responder);
}

bool HttpRequestPool::RequestOnInstance(HttpRequestKind kind, const std::string& url,
                                        IHttpResponder* responder) {
    // An idle worker takes a new request at once, even while older ones wait in the queues.
    if (HttpWorker* worker = IdleWorker()) return worker->Request(kind, url, responder);
    Queue& queue = kind == HttpRequestKind::Text ? mGameHttpPool_String : mGameHttpPool_Texture;
    bool queued =
        std::any_of(queue.begin(), queue.end(), [&](const auto& entry) { return entry.first == url; });
    // A URL waits at most once per kind; the repeated request gets false and its responder is not
    // recorded.
    if (queued) return false;
    queue.emplace_back(url, responder);
    return true;
}

HttpWorker* HttpRequestPool::IdleWorker() const {
    for (const auto& ref : mGameHttpList)
        if (HttpWorker* worker = ref.Get(); worker && !worker->mIsRequesting) return worker;
    return nullptr;
}

void HttpRequestPool::Update() {
    // Frames 0, 5 and 10 service the queues; those between do nothing.
    if (engine::Engine::Current().time().frameCount % kServiceInterval == 0) ServiceQueues();
}

void HttpRequestPool::ServiceQueues() {
    HttpWorker* worker = IdleWorker();
    if (!worker) return;
    for (auto [kind, queue] : {std::pair{HttpRequestKind::Text, &mGameHttpPool_String},
                               std::pair{HttpRequestKind::Texture, &mGameHttpPool_Texture}}) {
        if (queue->empty()) continue;
        // The entry is copied out because erase destroys the original before the worker uses it.
        auto [url, responder] = queue->front();
        queue->erase(queue->begin());
        worker->Request(kind, url, responder);
        // One idle worker was found, so one request starts. Text comes first: textures wait as
        // long as text requests are queued.
        return;
    }
}

}  // namespace hall
