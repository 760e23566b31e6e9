/*
 * Turns a ServerInfo into a socket address ready for connecting. Resolve runs the steps in order:
 * a domain name is looked up, the resulting literal goes to the platform bridge, which may
 * substitute an IPv6 one, and Parse builds the binary address. Lookup and parse failures come back
 * as an empty optional with an error text, which Resolve logs. An exception from the bridge is
 * logged but not fatal: the address then stays as it was. No state is kept between calls.
 */
#include "net/EndpointResolver.h"

#include <netdb.h>

#include <cstring>
#include <exception>
#include <vector>

#include "core/GameDebug.h"
#include "platform/CrossPlatformInterface.h"

namespace hall {

namespace {

constexpr std::string_view kTag = "Normal";

// Keeps empty pieces and returns the whole text as one part when the separator is absent;
// "a&&ipv6" gives "a" and "ipv6". The separator must not be empty, because find would then match
// at the same position forever.
std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::optional<std::string> EndpointResolver::ResolveHostName(const std::string& host, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || !found) {
        error = "cannot resolve " + host + ": " + gai_strerror(status);
        return std::nullopt;
    }
    char text[NI_MAXHOST] = {};
    // NI_NUMERICHOST prints the address itself instead of looking up a name for it. Only the first
    // entry of the list is used.
    status = getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    // Freed before status is tested, so that both outcomes release the list; text already holds
    // its own copy.
    freeaddrinfo(found);
    if (status != 0) {
        error = "cannot print the address of " + host + ": " + gai_strerror(status);
        return std::nullopt;
    }
    return std::string(text);
}

std::string EndpointResolver::ResolveAddressFamily(const std::string& address, int32_t port, bool& ipv6) {
    ipv6 = false;
    try {
        std::string answer = CrossPlatformInterface::Instance().CrossPlatFormInstance()->GetIPAddressType(
            address, std::to_string(port));
        if (answer.empty()) return address;
        std::vector<std::string> parts = SplitOn(answer, "&&");
        if (parts.size() >= 2 && parts[1] == "ipv6") {
            ipv6 = true;
            return parts[0];
        }
    } catch (const std::exception& error) {
        GameDebug::LogError(std::string("GetIPv6 error:") + error.what(), kTag);
        ipv6 = false;
    }
    return address;
}

std::optional<Endpoint> EndpointResolver::Parse(const std::string& address, int32_t port,
                                                std::string& error) {
    // A port has 16 bits in the socket address, so other values are refused before getaddrinfo
    // sees them.
    if (port < 0 || port > 65535) {
        error = "port " + std::to_string(port) + " is outside 0..65535";
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The numeric flags rule out name lookups: a host name fails here at once instead of blocking.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int status = getaddrinfo(address.c_str(), service.c_str(), &hints, &found);
    if (status != 0 || !found) {
        error = "'" + address + "' is no IP address: " + gai_strerror(status);
        return std::nullopt;
    }
    Endpoint endpoint;
    // sockaddr_storage has room for either family; length records how many of its bytes count.
    std::memcpy(&endpoint.address, found->ai_addr, found->ai_addrlen);
    endpoint.length = found->ai_addrlen;
    endpoint.family = found->ai_family;
    endpoint.text = address;
    freeaddrinfo(found);
    return endpoint;
}

std::optional<Endpoint> EndpointResolver::Resolve(const ServerInfo& info) {
    std::string address = info.host;
    std::string error;
    // Without isDomain the host must already be a literal, since Parse looks up no names.
    if (info.isDomain) {
        std::optional<std::string> resolved = ResolveHostName(info.host, error);
        if (!resolved) {
            GameDebug::LogError("SocketClient " + error, kTag);
            return std::nullopt;
        }
        address = *resolved;
        GameDebug::Log("IP:........................." + address, kTag);
    }
    bool ipv6 = false;
    address = ResolveAddressFamily(address, info.port, ipv6);
    std::optional<Endpoint> endpoint = Parse(address, info.port, error);
    if (!endpoint) {
        GameDebug::LogError("SocketClient " + error, kTag);
        return std::nullopt;
    }
    // The socket's family follows the address itself: an IPv6 literal (a name resolving to
    // ::1, say) cannot be reached over an IPv4 socket, whatever the bridge answered.
    const char* familyName = endpoint->family == AF_INET6 ? "InterNetworkV6" : "InterNetwork";
    GameDebug::Log(
        std::string("Socket AddressFamily :") + familyName + "  ServerIp:" + address + "....." + info.host,
        kTag);
    return endpoint;
}

}  // namespace hall
