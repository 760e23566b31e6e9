// Every transfer checks its HTTPS peer: the certificate's chain and validity and its host name,
// against the system's authorities or a CA file the operator names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Engine.h"
#include "engine/web/CurlTransfer.h"
#include "engine/web/WebDownload.h"
#include "engine/web/WebRequest.h"
#include "support/TempDir.h"
#include "support/TlsServer.h"

namespace hall::engine {
namespace {

// Runs the same HTTPS fetch through WebRequest and WebDownload against a local TLS server whose
// certificate comes from a test CA. The fixture writes that CA to a file, and each test chooses
// through CurlTransfer::SetCaFile whether transfers use it. The setting is static and outlives a
// test, so it must be made before the fetch and is reset in the destructor.
class HttpsTest : public ::testing::Test {
  protected:
    HttpsTest() { ca.WritePem((temp / "ca.pem").string()); }
    ~HttpsTest() override { CurlTransfer::SetCaFile(""); }

    struct Outcome {
        std::string error;
        std::string body;
    };
    Outcome ByRequest(const std::string& url) {
        Engine engine;
        auto request = WebRequest::Get(url);
        // The request advances only while the engine runs; the bound turns a request that never
        // finishes into a test failure.
        EXPECT_TRUE(engine.RunUntil([&] { return request->isDone(); }, 1'000'000));
        return {request->error(), request->text()};
    }
    Outcome ByDownload(const std::string& url) {
        auto path = temp / "download";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // ASSERT macros need a void function, so the failure is recorded above and the helper
        // returns by hand.
        if (!file) return {};
        auto result = WebDownload::ToFile(url, file, {});
        // ToFile leaves the file open. Closing it flushes the buffered bytes before they are read
        // back.
        std::fclose(file);
        std::ifstream in(path, std::ios::binary);
        return {result.error, std::string(std::istreambuf_iterator<char>(in), {})};
    }

    testing::TempDir temp;
    testing::TestCa ca;
};

TEST_F(HttpsTest, OnlyAPeerWithAValidCertificateForItsHostIsAnswered) {
    struct Case {
        const char* name;
        // Both times of the expired certificate are negative, so its validity began and ended in
        // the past.
        testing::TlsIdentity identity;
        bool withCaFile;
        std::string errorPart;  // empty: answered
    };
    Case cases[] = {
        {"good", ca.Issue("DNS:localhost,IP:127.0.0.1"), true, ""},
        {"wrong host name", ca.Issue("DNS:other.example"), true, "matches target host name"},
        {"expired", ca.Issue("DNS:localhost,IP:127.0.0.1", -7200, -3600), true, "certificate has expired"},
        // The system's authorities do not know the test CA: verification is on without a file.
        {"unknown authority", ca.Issue("DNS:localhost,IP:127.0.0.1"), false, "unable to get local issuer"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurlTransfer::SetCaFile(c.withCaFile ? (temp / "ca.pem").string() : "");
        testing::TlsServer server(c.identity, "fixed answer");
        // Both fetches finish before the first check, while this case's server is alive.
        for (const Outcome& got : {ByRequest(server.Url("/list.txt")), ByDownload(server.Url("/file.bin"))}) {
            if (c.errorPart.empty()) {
                EXPECT_EQ(got.error, "");
                EXPECT_EQ(got.body, "fixed answer");
            } else {
                EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
                EXPECT_EQ(got.body, "") << "nothing of a refused peer is kept";
            }
        }
    }
}

TEST_F(HttpsTest, ACaFileThatCannotBeReadIsAClearError) {
    CurlTransfer::SetCaFile((temp / "missing.pem").string());
    testing::TlsServer server(ca.Issue("IP:127.0.0.1"), "fixed answer");
    Outcome got = ByRequest(server.Url());
    // The certificate itself suits the host, so the error has to name the CA file and not the
    // peer.
    EXPECT_NE(got.error.find("missing.pem"), std::string::npos) << got.error;
    EXPECT_EQ(got.body, "");
}

}  // namespace
}  // namespace hall::engine
