#include "platform/AccountBean.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "core/GameDebug.h"
#include "platform/SplitText.h"

namespace hall {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int32_t ParseUserId(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("account user id is not a 32-bit decimal number: '" + std::string(text) +
                                    "'");
    return value;
}

}  // namespace

AccountBean::AccountBean(std::string_view message) {
    if (message.empty()) {
        GameDebug::LogError("Message Is Error !", "Normal");
        return;
    }
    std::vector<std::string> parts = SplitIgnoringCase(message, "@SPLITE@");
    if (parts.size() < 4) return;
    mUserID = ParseUserId(parts[0]);
    mUserName = parts[1];
    mNickName = parts[2];
    mAvatar = parts[3];
}

}  // namespace hall
