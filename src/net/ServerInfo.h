#pragma once

#include <cstdint>
#include <string>

namespace hall {

// Where a connection goes.
struct ServerInfo {
    std::string host;  // an IPv4/IPv6 address literal, or a name when isDomain is set
    int32_t port = 0;
    bool isDomain = false;
};

}  // namespace hall
