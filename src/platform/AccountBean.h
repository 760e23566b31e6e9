#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hall {

// One stored login account as the native layer hands it over: "id@SPLITE@user@SPLITE@nick@SPLITE@avatar".
class AccountBean {
  public:
    AccountBean() = default;
    // An empty message is logged; with fewer than four parts every field stays unset; extra
    // parts are ignored. A first part that is no decimal 32-bit integer throws
    // std::invalid_argument, as the native layer's answer is then unusable.
    explicit AccountBean(std::string_view message);

    int32_t mUserID = 0;
    std::string mUserName;
    std::string mNickName;
    std::string mAvatar;
};

}  // namespace hall
