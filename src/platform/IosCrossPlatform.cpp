/*
 * Gives three setup calls empty bodies, reports zero accounts and forwards both GB18030
 * conversions to CrossPlatform.
 */
#include "platform/IosCrossPlatform.h"

namespace hall {

void IosCrossPlatform::OnSetReciverName(const std::string&) {}
void IosCrossPlatform::OnSetSpliteTag(const std::string&) {}
void IosCrossPlatform::OnInitUnitedPlatform() {}
int32_t IosCrossPlatform::GetAccountCount() {
    return 0;
}

std::string IosCrossPlatform::OnDecodeGB18030(const std::vector<uint8_t>& code) {
    return CrossPlatform::OnDecodeGB18030(code);
}

std::vector<uint8_t> IosCrossPlatform::OnEncodeGB18030(const std::string& content) {
    return CrossPlatform::OnEncodeGB18030(content);
}

// Built on the first call; the reference stays valid afterwards, so later readers see what was
// written through it.
std::string& IosCrossPlatform::Auto() {
    static std::string value;
    return value;
}

}  // namespace hall
