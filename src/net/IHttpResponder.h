#pragma once

#include <optional>
#include <string>

#include "engine/assets/Texture2D.h"

namespace hall {

class HttpWorker;

// What a download is asked for: the body as text, or the body decoded as an image.
enum class HttpRequestKind { Text, Texture };

// The result of one download: the body text, or the decoded image (owned by the engine's
// asset store, destroyed like any other asset). After a failure the text is empty and there is
// no image.
struct HttpResult {
    HttpRequestKind kind = HttpRequestKind::Text;
    std::string text;
    engine::WeakRef<engine::Texture2D> texture;
};

// Receives the answer of a download started for it.
class IHttpResponder {
  public:
    virtual ~IHttpResponder() = default;
    // `error` is empty when the download succeeded.
    virtual void OnHttpResponse(HttpWorker& worker, const HttpResult& result,
                                const std::optional<std::string>& error) = 0;
};

}  // namespace hall
