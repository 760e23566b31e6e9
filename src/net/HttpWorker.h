#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/web/WebRequest.h"
#include "net/IHttpResponder.h"

namespace hall {

// One download slot of the HTTP pool: a GET of one URL at a time on the engine's web
// requests, answered to its responder on the main thread. Lives on "GameComponent".
class HttpWorker : public engine::Component {
  public:
    // A transfer that has not finished after this long fails: the engine's requests always
    // carry a time-out, so a peer that never answers frees the slot.
    static constexpr long kTimeoutMs = 60'000;

    HttpWorker();
    const char* TypeName() const override { return "HttpWorker"; }

    const std::string& Url() const { return mUrl; }
    bool IsRequest() const { return mIsRequesting; }

    // Starts one download; false (nothing started) without a responder, for an empty URL, or
    // while this worker is still busy with another. A URL that is not http or https is
    // answered with an error instead of being fetched.
    bool Request(HttpRequestKind kind, const std::string& url, IHttpResponder* responder);

    std::string mUrl;
    IHttpResponder* mResponser = nullptr;
    bool mIsRequesting = false;

    // The limits of every request of this worker.
    engine::WebRequestLimits limits;

    void OnDestroy() override;

  private:
    engine::Task Download(HttpRequestKind kind, std::shared_ptr<engine::WebRequest> request);
    // `download` is null for a URL that was refused.
    void Deliver(HttpRequestKind kind, const engine::WebRequest* download);
    void Reset();

    // The responder's own object when it is one: a destroyed responder is never called.
    engine::ObjectId m_responderObject;
    std::shared_ptr<engine::WebRequest> m_request;
};

}  // namespace hall
