/*
 * Wraps the announcement in the update service's reply and checks a stored reply by comparing
 * parsed values, so key order and spacing do not matter.
 */
#include "hallpack/StaticService.h"

namespace hall::pack {

std::string StaticService::Reply(const nlohmann::json& versions) {
    return nlohmann::json{{"isSuccess", true}, {"data", versions}}.dump() + "\n";
}

bool StaticService::Matches(const std::string& text, const nlohmann::json& versions) {
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    return reply.is_object() && reply.contains("isSuccess") && reply["isSuccess"] == true &&
           reply.contains("data") && reply["data"] == versions;
}

}  // namespace hall::pack
