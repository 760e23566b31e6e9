#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>

#include "net/ServerInfo.h"

namespace hall {

// An address to connect to.
struct Endpoint {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_UNSPEC;  // AF_INET or AF_INET6
    std::string text;        // the address literal used
};

// The connect thread's address steps: name resolution, the native bridge's family answer,
// parsing. Blocking (name resolution may take a while); runs on the connect thread.
class EndpointResolver {
  public:
    // Logs as the connection does; nothing when a step fails (the failure is logged).
    static std::optional<Endpoint> Resolve(const ServerInfo& info);

    // The first address `host` resolves to, as text.
    static std::optional<std::string> ResolveHostName(const std::string& host, std::string& error);
    // The address and whether the native bridge asks for IPv6, from its answer "address&&family".
    static std::string ResolveAddressFamily(const std::string& address, int32_t port, bool& ipv6);
    // Parses an IPv4 or IPv6 literal (with an optional zone) for `port`.
    static std::optional<Endpoint> Parse(const std::string& address, int32_t port, std::string& error);
};

}  // namespace hall
