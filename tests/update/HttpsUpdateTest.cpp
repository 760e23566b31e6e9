// The update service over HTTPS: its certificate and host name are checked before anything of
// its answer is used.
#include "UpdateTestSupport.h"
#include "core/Singletons.h"
#include "engine/web/CurlTransfer.h"
#include "support/TlsServer.h"
#include "update/VersionChecker.h"

namespace hall::test {
namespace {

// Lists relative paths with their sizes, folders as "dir". Directory iteration has no fixed order,
// so the list is sorted to make two snapshots comparable. A change that keeps a file's size does
// not show.
std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(entry.path(), root).string() + ":" +
                      (entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir"));
    std::sort(out.begin(), out.end());
    return out;
}

class HttpsUpdateTest : public UpdateTest {
  protected:
    HttpsUpdateTest() : src(temp / "src") {
        src.Lists({"loginflist=files/login/", "mainflist="});
        src.Set("files/login/a.txt", "login a v1");
        ca.WritePem((temp / "ca.pem").string());
        // The CA file is a static setting of CurlTransfer. The destructor sets it again, so later
        // tests are not pointed at a file in this test's temporary folder.
        engine::CurlTransfer::SetCaFile((temp / "ca.pem").string());
    }
    ~HttpsUpdateTest() override { engine::CurlTransfer::SetCaFile(""); }

    SourceTree src;
    hall::testing::TestCa ca;
};

TEST_F(HttpsUpdateTest, AServiceWithoutAValidCertificateForItsHostIsRefused) {
    InstallPackage(src, 1);
    auto* checker = ComponentSingleton<VersionChecker>::Instance();
    bool failed = false;
    checker->check.Add([&](std::string, float, bool isError) { failed |= isError; });
    struct Case {
        const char* name;
        hall::testing::TlsIdentity identity;
        std::string errorPart;
    };
    // The client connects to 127.0.0.1. The first certificate names another host, and the second
    // names the right address but its validity ended before now. Each differs from the good one in
    // a single respect.
    Case cases[] = {
        {"wrong host name", ca.Issue("DNS:updates.example"), "matches target host name"},
        {"expired", ca.Issue("IP:127.0.0.1", -7200, -3600), "certificate has expired"},
        {"good", ca.Issue("IP:127.0.0.1"), ""},
    };
    // Every list is current by this answer: a good peer's check starts the scripts.
    const std::string current = R"({"isSuccess":false})";
    // The good certificate comes last, so both refusals are tested before any check has got
    // through.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        hall::testing::TlsServer service(c.identity, current);
        Const::WebUrl = service.Url("/service/sync/resversion?");
        auto before = FilesUnder(temp / "data");
        failed = false;
        // reloads keeps counting over the cases, so the wait compares it with its value from
        // before this check.
        int reloadsBefore = reloads;
        checker->Check();
        ASSERT_TRUE(RunUntil([&] { return failed || reloads > reloadsBefore; }));
        if (c.errorPart.empty()) {
            EXPECT_FALSE(failed);
            EXPECT_EQ(service.Handshakes(), 2);  // one check per main list
            continue;
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(log.Contains(c.errorPart));
        EXPECT_EQ(FilesUnder(temp / "data"), before) << "nothing is written";
    }
}

}  // namespace
}  // namespace hall::test
