/*
 * Turns the text form of a fault mode into a FaultMode and back. Parse takes an optional count
 * after the first colon, matches the name and then refuses a count on a kind that has none. For a
 * mode made by Parse, Name gives a text that parses to the same mode.
 */
#include "halldev/FaultMode.h"

#include <cstdlib>

namespace hall::dev {

std::optional<FaultMode> FaultMode::Parse(const std::string& text) {
    std::string name = text;
    int count = 0;
    bool hasCount = false;
    auto colon = text.find(':');
    if (colon != std::string::npos) {
        name = text.substr(0, colon);
        std::string n = text.substr(colon + 1);
        char* end = nullptr;
        long v = std::strtol(n.c_str(), &end, 10);
        // "burst:" is refused by the empty check, as strtol would read 0 there. A number too large
        // for long comes back as the largest long and fails the range check.
        if (n.empty() || *end || v < 0 || v > 1000000) return std::nullopt;
        count = static_cast<int>(v);
        hasCount = true;
    }
    FaultMode m;
    m.count = count;
    if (name == "none") {
        m.kind = Kind::None;
    } else if (name == "close-after") {
        if (!hasCount) return std::nullopt;
        m.kind = Kind::CloseAfter;
    } else if (name == "garbage") {
        m.kind = Kind::Garbage;
    } else if (name == "split") {
        m.kind = Kind::Split;
    } else if (name == "burst") {
        m.kind = Kind::Burst;
        // Only a missing count gets the default; "burst:0" keeps 0.
        if (!hasCount) m.count = 2000;
    } else if (name == "bad-check") {
        m.kind = Kind::BadCheck;
    } else if (name == "silent") {
        m.kind = Kind::Silent;
    } else if (name == "half-open") {
        m.kind = Kind::HalfOpen;
    } else {
        return std::nullopt;
    }
    // This refuses texts such as "split:3".
    if (hasCount && m.kind != Kind::CloseAfter && m.kind != Kind::Burst) return std::nullopt;
    return m;
}

std::string FaultMode::Name() const {
    switch (kind) {
        case Kind::None:
            return "none";
        case Kind::CloseAfter:
            return "close-after:" + std::to_string(count);
        case Kind::Garbage:
            return "garbage";
        case Kind::Split:
            return "split";
        case Kind::Burst:
            return "burst:" + std::to_string(count);
        case Kind::BadCheck:
            return "bad-check";
        case Kind::Silent:
            return "silent";
        case Kind::HalfOpen:
            return "half-open";
    }
    return "none";
}

}  // namespace hall::dev
