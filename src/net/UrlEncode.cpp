#include "net/UrlEncode.h"

#include <cstring>

namespace hall {

std::string UrlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     (c != 0 && std::strchr("!'()*-._", c) != nullptr);
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::optional<std::string> UrlEncode(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return UrlEncode(*text);
}

}  // namespace hall
