#include "platform/SplitText.h"

namespace hall {

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesAt(std::string_view text, size_t at, std::string_view separator) {
    if (text.size() - at < separator.size()) return false;
    for (size_t i = 0; i < separator.size(); ++i)
        if (Lower(text[at + i]) != Lower(separator[i])) return false;
    return true;
}

}  // namespace

std::vector<std::string> SplitIgnoringCase(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (MatchesAt(text, at, separator)) {
            parts.emplace_back(text.substr(start, at - start));
            at += separator.size();
            start = at;
        } else {
            ++at;
        }
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace hall
