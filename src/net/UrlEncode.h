#pragma once

#include <optional>
#include <string>

namespace hall {

// URL encoding of a query value: ASCII letters, digits and ! ' ( ) * - . _ stay, a space
// becomes "+", every other byte of the UTF-8 text becomes "%" and two lower-case hex digits.
// A null text stays null (pass std::string or std::optional, not a bare literal).
std::string UrlEncode(const std::string& text);
std::optional<std::string> UrlEncode(const std::optional<std::string>& text);

}  // namespace hall
