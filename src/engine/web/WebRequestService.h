#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "engine/services/EngineLocal.h"

namespace hall::engine {

class WebRequest;

// The running transfers of one engine on one libcurl multi handle. Each frame (before tasks
// resume) it lets libcurl make progress without blocking and completes finished requests,
// so a task waiting for a request resumes in the frame its transfer ends.
class WebRequestService {
  public:
    WebRequestService();
    ~WebRequestService();
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    static std::shared_ptr<WebRequestService> Current();

    void Start(const std::shared_ptr<WebRequest>& request);
    void Abort(WebRequest& request, const char* why);
    void OnFrame();
    // The engine's wait for the next frame: lets the transfers progress (connect, send, read)
    // until they have all ended or `until` has come. Finished requests are still completed by
    // the next frame's OnFrame, so a waiting task resumes there, as it would without this; a
    // transfer on a fast network just needs fewer frames.
    void OnIdle(std::chrono::steady_clock::time_point until);
    // Lets the transfers progress now, waiting up to `waitMs` for network activity, and
    // completes the finished ones: a task with time left in its frame need not wait for the
    // next frame when the network is faster than the frame rate.
    void Pump(int waitMs);
    size_t RunningCount() const { return m_running.size(); }

  private:
    void Complete(void* easy, int code);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);

    void* m_multi = nullptr;
    std::map<void*, std::shared_ptr<WebRequest>> m_running;  // by libcurl handle
};

}  // namespace hall::engine
