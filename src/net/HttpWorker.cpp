#include "net/HttpWorker.h"

#include "engine/AsciiCase.h"
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Texture2D.h"

namespace hall {

namespace {

// The body decoded as an image, owned by the engine's asset store; nullptr with the reason.
engine::Texture2D* DecodeTexture(const std::string& url, const std::vector<uint8_t>& body,
                                 std::string& error) {
    auto store = engine::AssetStore::Current();
    if (!store) {
        error = "no engine is running";
        return nullptr;
    }
    engine::BundleTocEntry entry;
    entry.name = url;
    entry.type = engine::AssetType::Texture2D;
    auto assets = engine::DecodeAsset(entry, body, error);
    if (assets.empty()) return nullptr;
    return static_cast<engine::Texture2D*>(store->Adopt(std::move(assets.front())));
}

bool IsWebUrl(const std::string& url) {
    std::string scheme = engine::ToLower(url.substr(0, url.find(':')));
    return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

HttpWorker::HttpWorker() {
    limits.timeoutMs = kTimeoutMs;
}

bool HttpWorker::Request(HttpRequestKind kind, const std::string& url, IHttpResponder* responder) {
    if (!responder || url.empty() || mIsRequesting) return false;
    mUrl = url;
    mResponser = responder;
    mIsRequesting = true;
    auto* object = dynamic_cast<engine::Object*>(responder);
    m_responderObject = object ? object->Id() : engine::ObjectId{};
    // Only web URLs: a URL handed to the scripts by a server must not open local files.
    if (IsWebUrl(url)) m_request = engine::WebRequest::Get(url, limits);
    StartCoroutine(Download(kind, m_request));
    return true;
}

engine::Task HttpWorker::Download(HttpRequestKind kind, std::shared_ptr<engine::WebRequest> request) {
    if (request) {
        co_await request->Wait();
    } else {
        co_await engine::WaitFrames{1};  // answered in a later frame, as every download is
    }
    // The slot is free again even when the answer's handler raises (a script error).
    try {
        Deliver(kind, request.get());
    } catch (...) {
        Reset();
        throw;
    }
    Reset();
}

void HttpWorker::Deliver(HttpRequestKind kind, const engine::WebRequest* download) {
    HttpResult result;
    result.kind = kind;
    std::optional<std::string> error;
    if (!download) {
        error = "only http and https URLs are requested";
    } else if (const engine::WebRequest& request = *download; !request.succeeded()) {
        error = request.error().empty() ? std::string("the download failed") : request.error();
    } else if (kind == HttpRequestKind::Text) {
        result.text = download->text();
    } else {
        std::string reason;
        engine::Texture2D* texture = DecodeTexture(mUrl, download->data(), reason);
        if (texture) {
            result.texture = texture;
        } else {
            error = "the answer is not an image: " + reason;
        }
    }
    if (!mResponser) return;
    if (!m_responderObject.IsNull() && !engine::Object::IsAlive(m_responderObject)) return;
    mResponser->OnHttpResponse(*this, result, error);
}

void HttpWorker::Reset() {
    mUrl.clear();
    mResponser = nullptr;
    m_responderObject = {};
    m_request.reset();
    mIsRequesting = false;
}

void HttpWorker::OnDestroy() {
    // Nobody waits for the answer any more: the transfer ends with the worker.
    if (m_request) m_request->Abort();
    Reset();
}

}  // namespace hall
