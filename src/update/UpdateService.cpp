/*
 * Builds requests for the update service and checks its replies, without sending anything itself.
 * A caller makes the URL with RequestUrl, sends it under RequestLimits and passes the text to
 * ParseReply. If the service reports an update, ReadListEntry then takes the list's version and
 * URL from the parsed reply. No state is kept here between calls.
 */
#include "update/UpdateService.h"

#include "core/Const.h"
#include "core/Util.h"
#include "engine/AsciiCase.h"
#include "engine/Engine.h"
#include "net/UrlEncode.h"
#include "platform/CrossPlatformInterface.h"

namespace hall::update {

std::string UpdateService::GetOS() {
    return engine::Engine::Current().application().platform == engine::Application::Platform::IPhone
               ? "ios"
               : "android";
}

std::string UpdateService::Source() {
    if (engine::Engine::Current().settings().GetString("ResourceType", "Release") == "Test") return "test";
    auto platform = CrossPlatformInterface::platform();
    // Without a platform layer the source is empty and the URL still carries a bare source=
    // parameter.
    return platform ? platform->OnAchivePlatformSource() : std::string();
}

std::string UpdateService::RequestUrl(const std::string& flist, int64_t version) {
    // For loginflist at version 12 this gives {"loginflist":12}; its braces and quotes are why it
    // is URL-encoded below.
    std::string data = "{\"" + flist + "\":" + std::to_string(version) + "}";
    return Const::WebUrl + "appid=" + std::to_string(Const::AppID) + "&" + "os=" + GetOS() + "&" +
           "source=" + Source() + "&" + "data=" + UrlEncode(data);
}

engine::WebRequestLimits UpdateService::RequestLimits(double timeoutSeconds) {
    engine::WebRequestLimits limits;
    limits.timeoutMs = static_cast<long>(timeoutSeconds * 1000);
    limits.connectTimeoutMs = limits.timeoutMs;
    limits.maxBodyBytes = kMaxReplyBytes;
    limits.allowFileUrls = false;
    return limits;
}

bool UpdateService::IsDownloadUrl(std::string_view url) {
    std::string scheme = engine::ToLower(std::string(url.substr(0, url.find("://"))));
    size_t rest = scheme.size() + 3;
    return (scheme == "http" || scheme == "https") && url.size() > rest;
}

bool UpdateService::ParseReply(const std::string& text, Reply& reply, std::string& error) {
    if (static_cast<int64_t>(text.size()) > kMaxReplyBytes) {
        error = "the update service's reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        return false;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next.
    reply.json = nlohmann::json::parse(text, nullptr, false);
    if (reply.json.is_discarded() || !reply.json.is_object()) {
        error = "the update service's reply is not a JSON object";
        return false;
    }
    auto it = reply.json.find("isSuccess");
    if (it == reply.json.end() || !it->is_boolean()) {
        error = "the update service's reply has no boolean \"isSuccess\"";
        return false;
    }
    reply.isSuccess = it->get<bool>();
    return true;
}

bool UpdateService::ReadListEntry(const nlohmann::json& reply, const std::string& flist, int64_t& ver,
                                  std::string& url) {
    if (!reply.is_object()) return false;
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return false;
    auto entry = data->find(flist);
    if (entry == data->end() || !entry->is_object()) return false;
    auto v = entry->find("ver");
    // 12 passes, while 12.5 and "12" do not. ver and url are written only after this test, so a
    // failed read leaves the caller's values as they were.
    if (v == entry->end() || !v->is_number_integer()) return false;
    ver = v->get<int64_t>();
    auto u = entry->find("url");
    url = u != entry->end() && u->is_string() ? u->get<std::string>() : std::string();
    return true;
}

}  // namespace hall::update
