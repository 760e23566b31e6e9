/*
 * Turns notification bodies of unknown type into text for display and logging.
 */
#include "core/Message.h"

#include <cstdint>
#include <sstream>

namespace hall {

std::optional<std::string> BodyText(const MessageBody& body) {
    // any_cast matches the exact stored type without conversions, so each supported type needs its
    // own branch; others end at the type name.
    if (!body.has_value()) return std::nullopt;
    if (auto* s = std::any_cast<std::string>(&body)) return *s;
    if (auto* s = std::any_cast<const char*>(&body))
        return *s ? std::optional<std::string>(*s) : std::nullopt;
    if (auto* b = std::any_cast<bool>(&body)) return *b ? "True" : "False";
    if (auto* i = std::any_cast<int>(&body)) return std::to_string(*i);
    if (auto* i = std::any_cast<int64_t>(&body)) return std::to_string(*i);
    if (auto* f = std::any_cast<float>(&body)) {
        std::ostringstream out;
        // Default stream formatting keeps six significant digits: 1234567 prints as 1.23457e+06.
        out << *f;
        return out.str();
    }
    if (auto* d = std::any_cast<double>(&body)) {
        std::ostringstream out;
        out << *d;
        return out.str();
    }
    if (auto* n = std::any_cast<std::nullptr_t>(&body)) {
        (void)n;
        return std::nullopt;
    }
    return std::string(body.type().name());
}

std::string Message::ToString() const {
    return "Notification Name: " + m_name + "\nBody:" + BodyText(m_body).value_or("null") +
           "\nType:" + m_type.value_or("null");
}

}  // namespace hall
