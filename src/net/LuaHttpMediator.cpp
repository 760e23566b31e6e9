/*
 * Keeps at most one box of waiting Lua callbacks per URL and turns each finished download into
 * calls on them. A request joins the box for its URL, or creates one and asks HttpRequestPool for
 * a download. The worker later reports to OnHttpResponse, which finds the box again by the
 * worker's URL. LateUpdate drops answered and expired boxes. The box list is static and outlives
 * the component, so OnDestroy has to empty it.
 */
#include "net/LuaHttpMediator.h"

#include <algorithm>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/assets/Texture2D.h"
#include "net/HttpRequestPool.h"

namespace hall {

namespace {
engine::WeakRef<LuaHttpMediator> g_instance;
}  // namespace

LuaHttpMediator* LuaHttpMediator::Instance() {
    return g_instance.Get();
}

LuaHttpMediator::RequestDic& LuaHttpMediator::requestDic() {
    static RequestDic boxes;
    return boxes;
}

double LuaHttpMediator::Now() {
    return engine::Engine::Current().time().realtimeSinceStartup;
}

void LuaHttpMediator::Awake() {
    g_instance = this;
}

void LuaHttpMediator::OnDestroy() {
    // When a newer front has already taken over in Awake, the older one must not clear the boxes
    // now in use.
    if (g_instance.Get() != this) return;
    // From here on Add finds no front and creates no new boxes.
    g_instance.Reset();
    // The downloads of these boxes go with their workers; a box left behind would swallow the
    // next request for its URL.
    RequestDic boxes = std::move(requestDic());
    requestDic().clear();
    // A box in the middle of Respond is skipped: OnHttpResponse still holds it, sees that it is no
    // longer listed and disposes of it itself.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (!(*it)->Responding()) (*it)->Dispose();
}

void LuaHttpMediator::AddRequest(const std::string& url, const lua::LuaCallback& func,
                                 std::vector<lua::Value> args) {
    Add(HttpRequestKind::Text, url, func, std::move(args));
}

void LuaHttpMediator::AddTexture2DRequest(const std::string& url, const lua::LuaCallback& func,
                                          std::vector<lua::Value> args) {
    Add(HttpRequestKind::Texture, url, func, std::move(args));
}

bool LuaHttpMediator::isUrlRequesting(const std::string& url) {
    return Find(url) != nullptr;
}

std::shared_ptr<LuaHttpRequestBox> LuaHttpMediator::Find(const std::string& url) {
    for (const auto& box : requestDic())
        if (box->url == url) return box;
    return nullptr;
}

// Matches by pointer, not by URL, so a newer box for the same URL stays.
void LuaHttpMediator::Remove(const std::shared_ptr<LuaHttpRequestBox>& box) {
    std::erase(requestDic(), box);
}

void LuaHttpMediator::Add(HttpRequestKind kind, const std::string& url, const lua::LuaCallback& func,
                          std::vector<lua::Value> args) {
    if (!Instance()) {
        GameDebug::LogError("LuaHttpMediator: no HTTP front for " + url, "Normal");
        return;
    }
    std::shared_ptr<LuaHttpRequestBox> box = Find(url);
    // Joining starts no download; the one already under way answers this function too.
    if (box && box->TakesCallbacks()) {
        box->Add(func, std::move(args));
        return;
    }
    // A box that already has its answer (a script asking again from its callback) gives way
    // to a new one with a download of its own.
    if (box) {
        Remove(box);
        if (!box->Responding()) box->Dispose();
    }
    box = std::make_shared<LuaHttpRequestBox>(url, Now());
    box->Add(func, std::move(args));
    requestDic().push_back(box);
    // The result is not needed: if this front already has the URL queued, that queued download
    // answers the new box, and a box that gets no answer expires in LateUpdate.
    HttpRequestPool::Request(kind, url, Instance());
}

void LuaHttpMediator::OnHttpResponse(HttpWorker& worker, const HttpResult& result,
                                     const std::optional<std::string>& error) {
    // The worker clears its URL only after this call returns. The shared pointer keeps the box
    // alive if a callback makes Add remove it from the list.
    std::shared_ptr<LuaHttpRequestBox> box = Find(worker.Url());
    if (!box) return;
    lua::Value value;
    if (error) {
        // A failure passes an empty string as the result, for images as well; the error argument
        // tells the cases apart.
        value = lua::Value("");
    } else if (result.kind == HttpRequestKind::Texture) {
        value = lua::Value(static_cast<const engine::Object*>(result.texture.Get()));
    } else {
        value = lua::Value(result.text);
    }
    try {
        box->Respond(value, error);
    } catch (...) {
        // A box that is still listed is left to LateUpdate, but one that was replaced or cleared
        // has no other holder to release it.
        if (Find(box->url) != box) box->Dispose();
        throw;
    }
    // Replaced while it was answered: nobody will let go of it but us.
    if (Find(box->url) != box) box->Dispose();
}

void LuaHttpMediator::LateUpdate() {
    double now = Now();
    RequestDic& boxes = requestDic();
    auto expired = std::find_if(boxes.begin(), boxes.end(), [&](const auto& box) {
        // A box created at 100.0 s without an answer is taken in the first frame after 140.0 s.
        return box->isResponsed || now - box->RequestTime > kRequestLifetime;
    });
    if (expired == boxes.end()) return;
    // Copied before the erase, which would otherwise drop the last reference needed for Dispose.
    std::shared_ptr<LuaHttpRequestBox> box = *expired;
    boxes.erase(expired);
    box->Dispose();
}

}  // namespace hall
