/*
 * Checks how a ServerInfo becomes an address and a socket family, from the platform bridge's
 * answer to the final endpoint or the logged refusal. Tests install a scripted answer in the
 * CrossPlatformInterface singleton, call EndpointResolver, then compare the result and the
 * captured log. Because the singleton outlives each test, the fixture takes the platform out again
 * in TearDown. The tests use loopback names and literals.
 */
#include "net/EndpointResolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/GameDebug.h"
#include "engine/Log.h"
#include "platform/CrossPlatformInterface.h"

namespace hall {
namespace {

// Stands in for the native layer's family answer.
class AnsweringPlatform : public CrossPlatform {
  public:
    explicit AnsweringPlatform(std::function<std::string(const std::string&, const std::string&)> answer)
        : m_answer(std::move(answer)) {}
    std::string GetIPAddressType(const std::string& host, const std::string& port) override {
        return m_answer(host, port);
    }

  private:
    std::function<std::string(const std::string&, const std::string&)> m_answer;
};

class EndpointResolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::SetIsDebug(true);
    }
    void TearDown() override {
        CrossPlatformInterface::Instance().SetCrossPlatForm(nullptr);
        engine::PlatformLog::SetEchoToStderr(true);
    }
    // The callable stays installed until TearDown, after the test body's locals are gone. One that
    // captures locals by reference may therefore be called only from within the body.
    void Answer(std::function<std::string(const std::string&, const std::string&)> answer) {
        CrossPlatformInterface::Instance().SetCrossPlatForm(
            std::make_shared<AnsweringPlatform>(std::move(answer)));
    }
    engine::LogCapture log;
};

// One bridge answer, of the form address&&family, with the address and IPv6 flag that must come
// out of it.
struct FamilyCase {
    const char* name;
    std::string answer;
    std::string address;
    bool ipv6;
};

class ResolveAddressFamilyTest : public EndpointResolverTest,
                                 public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ResolveAddressFamilyTest, FollowsTheBridgeAnswer) {
    const FamilyCase& c = GetParam();
    std::string askedHost, askedPort;
    Answer([&](const std::string& host, const std::string& port) {
        askedHost = host;
        askedPort = port;
        return c.answer;
    });
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // the test.
    bool ipv6 = !c.ipv6;
    EXPECT_EQ(EndpointResolver::ResolveAddressFamily("10.0.0.1", 8300, ipv6), c.address);
    EXPECT_EQ(ipv6, c.ipv6);
    EXPECT_EQ(askedHost, "10.0.0.1");
    EXPECT_EQ(askedPort, "8300");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ResolveAddressFamilyTest,
    ::testing::Values(FamilyCase{"empty", "", "10.0.0.1", false},
                      FamilyCase{"ipv4", "10.0.0.1&&ipv4", "10.0.0.1", false},
                      FamilyCase{"ipv6", "64:ff9b::a00:1&&ipv6", "64:ff9b::a00:1", true},
                      FamilyCase{"extra_parts", "64:ff9b::a00:1&&ipv6&&x", "64:ff9b::a00:1", true},
                      FamilyCase{"family_is_exact", "64:ff9b::a00:1&&IPv6", "10.0.0.1", false},
                      FamilyCase{"no_separator", "64:ff9b::a00:1", "10.0.0.1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndpointResolverTest, ABridgeErrorKeepsIpv4AndIsLogged) {
    Answer(
        [](const std::string&, const std::string&) -> std::string { throw std::runtime_error("no bridge"); });
    // Set to true so that the test proves the error path resets the flag instead of leaving it as
    // it was.
    bool ipv6 = true;
    EXPECT_EQ(EndpointResolver::ResolveAddressFamily("10.0.0.1", 1, ipv6), "10.0.0.1");
    EXPECT_FALSE(ipv6);
    EXPECT_TRUE(log.Contains("GetIPv6 error:no bridge"));
}

TEST_F(EndpointResolverTest, ResolvesANameToItsFirstAddress) {
    auto endpoint = EndpointResolver::Resolve(ServerInfo{"localhost", 8300, true});
    ASSERT_TRUE(endpoint);
    EXPECT_TRUE(log.Contains("IP:........................." + endpoint->text));
    // Either loopback address is right, as the order in which localhost resolves depends on the
    // machine.
    EXPECT_TRUE(endpoint->text == "127.0.0.1" || endpoint->text == "::1") << endpoint->text;
}

TEST_F(EndpointResolverTest, LogsTheFamilyAndAddress) {
    auto v4 = EndpointResolver::Resolve(ServerInfo{"127.0.0.1", 8300, false});
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->family, AF_INET);
    EXPECT_TRUE(log.Contains("Socket AddressFamily :InterNetwork  ServerIp:127.0.0.1.....127.0.0.1"));
    // The dotted "IP:" line belongs to name resolution, so its absence shows that the literal
    // skipped that step.
    EXPECT_FALSE(log.Contains("IP:....")) << "no resolution for an address literal";
}

TEST_F(EndpointResolverTest, AnIpv6LiteralGetsAnIpv6SocketEvenWhenTheBridgeSaysIpv4) {
    auto v6 = EndpointResolver::Resolve(ServerInfo{"::1", 8300, false});
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->family, AF_INET6);
    // The three colons are the one that ends "ServerIp:" followed by the address "::1".
    EXPECT_TRUE(log.Contains("Socket AddressFamily :InterNetworkV6  ServerIp:::1.....::1"));
}

// The requested host is an IPv4 literal, so both the IPv6 family and the text can only come from
// the bridge's answer.
TEST_F(EndpointResolverTest, TheBridgesIpv6AddressReplacesTheHost) {
    Answer([](const std::string&, const std::string&) { return "::1&&ipv6"; });
    auto endpoint = EndpointResolver::Resolve(ServerInfo{"127.0.0.1", 8300, false});
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->family, AF_INET6);
    EXPECT_EQ(endpoint->text, "::1");
}

// A target that must yield no endpoint, with a piece of the log line that tells why. The last
// member of info asks for name resolution: "localhost" is refused without it.
struct BadTarget {
    const char* name;
    ServerInfo info;
    const char* logged;
};

class BadTargetTest : public EndpointResolverTest, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(BadTargetTest, EndsWithTheErrorLogged) {
    EXPECT_FALSE(EndpointResolver::Resolve(GetParam().info));
    EXPECT_TRUE(log.Contains(GetParam().logged));
    // The family line is logged for targets that resolve, so its absence shows that a bad one
    // stopped earlier.
    EXPECT_FALSE(log.Contains("Socket AddressFamily"));
}

// "no such host!" is no valid host name, so the resolver refuses it without asking any name
// server: the test stays off the network.
INSTANTIATE_TEST_SUITE_P(
    Targets, BadTargetTest,
    ::testing::Values(BadTarget{"unresolvable", {"no such host!", 80, true}, "cannot resolve"},
                      BadTarget{"name_without_resolution", {"localhost", 80, false}, "is no IP address"},
                      BadTarget{"port_too_large", {"127.0.0.1", 70000, false}, "outside 0..65535"},
                      BadTarget{"negative_port", {"127.0.0.1", -1, false}, "outside 0..65535"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hall
