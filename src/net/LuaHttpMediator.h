#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "net/IHttpResponder.h"
#include "net/LuaHttpRequestBox.h"

namespace hall {

// The scripts' front for HTTP: requests for one URL made while it is being fetched share one
// download, every waiting Lua function gets the answer as func(url, result, error, args...),
// and boxes that were answered or have waited longer than 40 seconds are let go, one per
// frame. Lives on "GameComponent". Main thread only.
class LuaHttpMediator : public engine::Component, public IHttpResponder {
  public:
    static constexpr double kRequestLifetime = 40.0;

    // The boxes by URL, in creation order.
    using RequestDic = std::vector<std::shared_ptr<LuaHttpRequestBox>>;

    const char* TypeName() const override { return "LuaHttpMediator"; }

    static LuaHttpMediator* Instance();
    static RequestDic& requestDic();

    static void AddRequest(const std::string& url, const lua::LuaCallback& func,
                           std::vector<lua::Value> args);
    static void AddTexture2DRequest(const std::string& url, const lua::LuaCallback& func,
                                    std::vector<lua::Value> args);
    static bool isUrlRequesting(const std::string& url);

    void OnHttpResponse(HttpWorker& worker, const HttpResult& result,
                        const std::optional<std::string>& error) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static void Add(HttpRequestKind kind, const std::string& url, const lua::LuaCallback& func,
                    std::vector<lua::Value> args);
    static std::shared_ptr<LuaHttpRequestBox> Find(const std::string& url);
    static void Remove(const std::shared_ptr<LuaHttpRequestBox>& box);
    static double Now();
};

}  // namespace hall
