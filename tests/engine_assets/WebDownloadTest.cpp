// Blocking downloads into a file from a loopback server, with the limits of every request.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/web/WebDownload.h"
#include "engine_assets/BundleTestSupport.h"
#include "halldev/HttpRouteServer.h"

namespace hall::engine {
namespace {

// Pairs what the downloader reports with the bytes read back from disk, so a test can check one
// against the other.
struct Fetched {
    WebDownload::Result result;
    std::string written;
};

// Gives the download an open stdio file, then reads that file back by its path. A failed open is
// recorded with EXPECT, because ASSERT cannot return from a function that has a return value; the
// caller then gets an empty Fetched.
Fetched Fetch(const std::string& url, const WebRequestLimits& limits, const WebDownload::Progress& progress,
              const std::filesystem::path& path) {
    Fetched f;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (!file) return f;
    f.result = WebDownload::ToFile(url, file, limits, progress);
    // Closing flushes the stdio buffer; read any earlier, the file could look shorter than what
    // was received.
    std::fclose(file);
    std::ifstream in(path, std::ios::binary);
    f.written.assign(std::istreambuf_iterator<char>(in), {});
    return f;
}

TEST(WebDownloadTest, StreamsTheBodyIntoTheFileWithinTheLimits) {
    dev::HttpRouteServer server;
    testing::BundleWorkspace ws;
    std::string big(5000, 'x');
    server.Route("/ok", "payload");
    server.Route("/big", big);
    server.Raw("/big-undeclared", "HTTP/1.0 200 OK\r\n\r\n" + big);  // no length to check up front
    server.Route("/to-ok", "", 302, server.Url("/ok"));
    server.Route("/to-file", "", 302, "file:///etc/hostname");
    server.Hold("/silent");

    WebRequestLimits small;
    // The 5000-byte body of the two /big routes is over this limit, once with a declared length
    // and once without.
    small.maxBodyBytes = 1000;
    WebRequestLimits quick;
    quick.timeoutMs = 300;
    struct Case {
        std::string url;
        WebRequestLimits limits;
        long status;
        std::string errorPart;  // empty: succeeds
        std::string written;
    } cases[] = {
        {server.Url("/ok"), {}, 200, "", "payload"},
        {server.Url("/to-ok"), {}, 200, "", "payload"},
        {server.Url("/missing"), {}, 404, "HTTP status 404", "not found"},
        {server.Url("/big"), small, 200, "larger than 1000 bytes", ""},
        {server.Url("/big-undeclared"), small, 200, "larger than 1000 bytes", ""},
        {server.Url("/silent"), quick, 0, "Timeout", ""},
        {server.Url("/to-file"), {}, 302, "Protocol \"file\"", ""},
        {"file:///etc/hostname", {}, 0, "Protocol \"file\"", ""},  // web downloads only
    };
    // Gives each case its own file, f0, f1 and so on, so no case reads bytes left by another.
    int n = 0;
    for (const Case& c : cases) {
        Fetched f = Fetch(c.url, c.limits, {}, ws.root / ("f" + std::to_string(n++)));
        EXPECT_EQ(f.result.succeeded(), c.errorPart.empty()) << c.url << ": " << f.result.error;
        // Searching for an empty string finds it at position 0, so rows that expect success pass
        // here whatever the error text is.
        EXPECT_NE(f.result.error.find(c.errorPart), std::string::npos) << c.url << ": " << f.result.error;
        EXPECT_EQ(f.result.responseCode, c.status) << c.url;
        // The bytes are compared for successes and for the 404, whose body still reaches the file:
        // "not found" gives 9 received bytes.
        if (c.errorPart.empty() || c.status >= 400) {
            EXPECT_EQ(f.written, c.written) << c.url;
            EXPECT_EQ(f.result.receivedBytes, c.written.size()) << c.url;
        }
    }
    server.Release("/silent");
}

TEST(WebDownloadTest, TheProgressSeesTheBytesAndCanEndTheTransfer) {
    dev::HttpRouteServer server;
    testing::BundleWorkspace ws;
    server.Route("/body", std::string(200'000, 'b'));
    server.Hold("/held");

    uint64_t lastSeen = 0;
    Fetched whole = Fetch(
        server.Url("/body"), {},
        [&](uint64_t received) {
            // The count may repeat between calls but must not fall.
            EXPECT_GE(received, lastSeen);
            lastSeen = received;
            return true;
        },
        ws.root / "whole");
    EXPECT_TRUE(whole.result.succeeded()) << whole.result.error;
    EXPECT_EQ(lastSeen, 200'000u);
    EXPECT_EQ(whole.written.size(), 200'000u);

    // Refused while the peer is silent: the transfer ends now, not at a time-out.
    int calls = 0;
    // The callback returns true on calls 1 and 2 and false on call 3. A count of exactly 3
    // afterwards shows that the refusal ended the transfer and that no further call followed.
    Fetched ended = Fetch(
        server.Url("/held"), {}, [&](uint64_t) { return ++calls < 3; }, ws.root / "ended");
    EXPECT_FALSE(ended.result.succeeded());
    EXPECT_EQ(calls, 3);
    server.Release("/held");
}

}  // namespace
}  // namespace hall::engine
