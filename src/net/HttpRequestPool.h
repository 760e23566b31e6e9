#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "net/HttpWorker.h"
#include "net/IHttpResponder.h"

namespace hall {

// Runs at most one download per worker and queues the rest: texts before images, one queued
// request started every fifth frame. Lives on "GameComponent" with its workers.
class HttpRequestPool : public engine::Component {
  public:
    // A queue of waiting requests in arrival order, one per URL.
    using Queue = std::vector<std::pair<std::string, IHttpResponder*>>;

    const char* TypeName() const override { return "HttpRequestPool"; }

    // The pool (nullptr when there is none).
    static HttpRequestPool* instance();

    // Starts the request on the first idle worker, or queues it. False when no worker took it
    // and the URL was already queued of that kind (the earlier responder stays), or when there
    // is no pool.
    static bool Request(HttpRequestKind kind, const std::string& url, IHttpResponder* responder);

    // Filled at start-up, in order.
    std::vector<engine::WeakRef<HttpWorker>> mGameHttpList;
    Queue mGameHttpPool_String;
    Queue mGameHttpPool_Texture;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    bool RequestOnInstance(HttpRequestKind kind, const std::string& url, IHttpResponder* responder);
    HttpWorker* IdleWorker() const;
    // Starts the oldest queued request, texts first.
    void ServiceQueues();
};

}  // namespace hall
