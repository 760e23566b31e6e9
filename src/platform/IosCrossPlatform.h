#pragma once

#include <string>

#include "platform/CrossPlatform.h"

namespace hall {

// No native calls are made on iOS: these overrides keep the desktop answers.
class IosCrossPlatform : public CrossPlatform {
  public:
    void OnSetReciverName(const std::string& gameobjectName) override;
    void OnSetSpliteTag(const std::string& spliteTag) override;
    void OnInitUnitedPlatform() override;
    int32_t GetAccountCount() override;
    std::string OnDecodeGB18030(const std::vector<uint8_t>& code) override;
    std::vector<uint8_t> OnEncodeGB18030(const std::string& content) override;

    // Lua reads and writes this as the static field "auto" (a C++ keyword); the shell never
    // uses it. Main thread only.
    static std::string& Auto();
};

}  // namespace hall
