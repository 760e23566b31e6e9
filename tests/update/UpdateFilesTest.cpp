/*
 * Checks the pieces of the update code that need no server: path checks, index parsing, address
 * rewriting, atomic writes, guarded tasks, and the service's requests and replies. Most tests walk
 * a table of inputs with the expected answer beside each. An engine is created only where settings
 * or coroutines are needed, and the process-wide settings a test changes, Const and the log echo,
 * are put back at its end.
 */
#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "core/Util.h"
#include "update/FlistLoader.h"
#include "update/PackageIndex.h"
#include "update/TaskGuard.h"
#include "update/ThreadDownloader.h"
#include "update/UpdateFiles.h"
#include "update/UpdateService.h"

namespace hall::test {
namespace {

// The path has to name something below its folder: "a/.." leads back to the folder itself and is
// refused, while the dots in "a..b/c" are part of a name. Backslashes and drive letters are
// refused on every platform the test runs on.
TEST(UpdatePaths, OnlyPathsInsideTheirFolderAreContained) {
    struct Case {
        const char* path;
        bool contained;
    } cases[] = {
        {"lua/a/b.lua", true},  {"a/", true},    {"./x", true},        {"a..b/c", true},
        {"..", false},          {"../x", false}, {"a/../../x", false}, {"a/..", false},
        {"/etc/passwd", false}, {"C:x", false},  {"c:/x", false},      {"a\\..\\..\\x", false},
        {"..\\x", false},       {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update::IsContainedPath(c.path), c.contained) << c.path;
    // The length is given so that the zero byte stays in the string; read as a C string it would
    // be "a", which is contained.
    EXPECT_FALSE(update::IsContainedPath(std::string("a\0b", 3)));
}

TEST(UpdatePaths, PackageIndexLinesNameTheirFilesWithTheirLineNumbers) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, std::string>> entries;
    } cases[] = {
        {"", {}},
        {"\n\r\n", {}},
        {"a.rs|12|x\nb.txt", {{1, "a.rs"}, {2, "b.txt"}}},
        {"a.rs\r\n\r\nfiles.txt\r\n", {{1, "a.rs"}, {3, "files.txt"}}},
        {"|md5\n a \r\r\n", {{1, ""}, {2, " a \r"}}},
        {std::string("x\0y|z\n", 6), {{1, std::string("x\0y", 3)}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> got;
        for (const auto& entry : update::ReadPackageIndex(c.text))
            got.emplace_back(entry.lineNumber, entry.fileName);
        EXPECT_EQ(got, c.entries) << c.text;
    }
}

// What lies between "//" and the next "/" is replaced, port included. Text without such a part
// comes back unchanged.
TEST(UpdatePaths, MasterAddressReplacesTheHostPart) {
    EXPECT_EQ(FlistLoader::GetNewAddress("http://cdn.example:80/5/mainflist.txt", "127.0.0.1:9"),
              "http://127.0.0.1:9/5/mainflist.txt");
    EXPECT_EQ(FlistLoader::GetNewAddress("http://cdn/", "m"), "http://m/");
    EXPECT_EQ(FlistLoader::GetNewAddress("nohost", "m"), "nohost");
}

TEST(UpdateFiles, AtomicWritesLeaveNoTemporaryFile) {
    TempDir dir;
    std::string target = (dir / "a/b/c.txt").string();
    std::string error;
    ASSERT_TRUE(update::WriteFileAtomically(target, "first", error)) << error;
    ASSERT_TRUE(update::WriteFileAtomically(target, "second", error)) << error;
    EXPECT_EQ(ReadText(target), "second");
    EXPECT_FALSE(fs::exists(update::TemporaryNameOf(target)));
    ASSERT_TRUE(update::CopyFileAtomically(target, (dir / "d.txt").string(), error)) << error;
    EXPECT_EQ(ReadText(dir / "d.txt"), "second");
    // A folder in the way of the file is a failure, reported, not a crash.
    fs::create_directories(dir / "e.txt");
    EXPECT_FALSE(update::WriteFileAtomically((dir / "e.txt").string(), "x", error));
    EXPECT_FALSE(error.empty());
}

TEST(UpdateFiles, AFolderPastThePathLimitIsAReportedFailure) {
    // create_directories fails for it, and the check after it threw instead of reporting.
    TempDir dir;
    std::string deep = (dir / "a").string();
    // 2100 times "/." adds 4200 characters, past Linux's path limit of 4096, without naming a
    // deeper folder.
    for (int i = 0; i < 2100; ++i)
        deep += "/.";
    std::string error;
    EXPECT_FALSE(update::WriteFileAtomically(deep + "/f.txt", "x", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    // Cleared so that the copy's check cannot pass on the message left by the write.
    error.clear();
    EXPECT_FALSE(update::CopyFileAtomically(__FILE__, deep + "/f.txt", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// With 0 frames there is no wait, so the throw happens inside the call that starts the coroutine.
// The task holds a reference to the flag, which must outlive it.
engine::Task ThrowsAfter(int frames, bool& reached) {
    if (frames > 0) co_await engine::WaitFrames{frames};
    reached = true;
    throw fs::filesystem_error("cannot create", std::make_error_code(std::errc::filename_too_long));
}

engine::Task Finishes(bool& reached) {
    co_await engine::WaitFrames{1};
    reached = true;
}

TEST(UpdateTasks, AnExceptionEscapingATaskFailsItsFlowWithTheMessage) {
    engine::Engine engine;
    engine::PlatformLog::SetEchoToStderr(false);
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<MainThreadDispatcher>();
    struct Run {
        bool reached = false;
        std::vector<std::string> failures;
    };
    auto guarded = [](engine::Task steps, Run& run) {
        return update::Guarded(std::move(steps), [&run](const std::string& e) { run.failures.push_back(e); });
    };
    Run atOnce, later, clean, stopped;
    owner->StartCoroutine(guarded(ThrowsAfter(0, atOnce.reached), atOnce));
    EXPECT_EQ(atOnce.failures.size(), 1u) << "a throw before the first wait fails in the starting call";
    owner->StartCoroutine(guarded(ThrowsAfter(2, later.reached), later));
    owner->StartCoroutine(guarded(Finishes(clean.reached), clean));
    auto handle = owner->StartCoroutine(guarded(ThrowsAfter(2, stopped.reached), stopped));
    // Stopped before its two frames are over, the task neither reaches its throw nor reports a
    // failure.
    owner->StopCoroutine(handle);
    engine.RunFrames(4);
    ASSERT_EQ(later.failures.size(), 1u);
    EXPECT_NE(later.failures[0].find("cannot create"), std::string::npos) << later.failures[0];
    EXPECT_TRUE(clean.reached);
    EXPECT_TRUE(clean.failures.empty());
    EXPECT_FALSE(stopped.reached);
    EXPECT_TRUE(stopped.failures.empty());
    EXPECT_EQ(engine.CallbackErrorCount(), 0) << "nothing escapes to the engine";
    engine::PlatformLog::SetEchoToStderr(true);
}

// The data is {"mainflist":12} percent-encoded with lower-case digits: %7b and %7d are the braces,
// %22 the quotes, %3a the colon. The ResourceType setting "Test" replaces the default source and
// appears in lower case.
TEST(UpdateService, RequestsEncodeTheirData) {
    engine::Engine engine;
    Const::WebUrl = "http://127.0.0.1:1/service/sync/resversion?";
    EXPECT_EQ(update::UpdateService::RequestUrl("mainflist", 12),
              "http://127.0.0.1:1/service/sync/"
              "resversion?appid=1635&os=android&source=y_cyl&data=%7b%22mainflist%22%3a12%7d");
    engine.settings().SetString("ResourceType", "Test");
    EXPECT_NE(update::UpdateService::RequestUrl("mainflist", 0).find("&source=test&"), std::string::npos);
    Const::ResetForTests();
}

// Usable means a JSON object with a boolean isSuccess. A reply of false is usable too: it is a
// well-formed answer, not a broken one.
TEST(UpdateService, RepliesWithoutABooleanSuccessAreRefused) {
    struct Case {
        const char* text;
        bool usable;
    } cases[] = {
        {R"({"isSuccess":false})", true},
        {R"({"isSuccess":true,"data":{}})", true},
        {"<html>", false},
        {"[1,2]", false},
        {R"({"data":{}})", false},
        {R"({"isSuccess":"yes"})", false},
        {"", false},
    };
    for (const Case& c : cases) {
        update::UpdateService::Reply reply;
        std::string error;
        EXPECT_EQ(update::UpdateService::ParseReply(c.text, reply, error), c.usable) << c.text;
    }
    int64_t ver = 0;
    std::string url;
    // The version does not fit in 32 bits, and a url that is no string reads as an empty one
    // without failing the entry.
    auto json = nlohmann::json::parse(R"({"isSuccess":true,"data":{"a":{"ver":9000000000,"url":7}}})");
    ASSERT_TRUE(update::UpdateService::ReadListEntry(json, "a", ver, url));
    EXPECT_EQ(ver, 9000000000LL);
    EXPECT_EQ(url, "");
    EXPECT_FALSE(update::UpdateService::ReadListEntry(json, "b", ver, url));

    update::UpdateService::Reply reply;
    std::string error;
    // The padding alone fills the limit and the JSON around it goes past. The text is valid JSON,
    // so the size is the sole reason for refusal.
    std::string large =
        R"({"isSuccess":false,"x":")" + std::string(update::UpdateService::kMaxReplyBytes, 'x') + "\"}";
    EXPECT_FALSE(update::UpdateService::ParseReply(large, reply, error));
    EXPECT_EQ(error, "the update service's reply is larger than 262144 bytes");
}

TEST(UpdateService, OnlyWebUrlsAreDownloaded) {
    struct Case {
        const char* url;
        bool download;
    } cases[] = {
        {"http://cdn/5/mainflist.txt", true},
        {"HTTPS://cdn/5/", true},
        {"file:///etc/passwd", false},
        {"FILE:///dev/stdin", false},
        {"/etc/passwd", false},
        {"ftp://cdn/x", false},
        {"http://", false},
        {"", false},
        {"httpx://cdn/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update::UpdateService::IsDownloadUrl(c.url), c.download) << c.url;
}

TEST(ThreadDownloads, RateTextHasTwoDecimals) {
    // 25600 bytes in 2 seconds are 12800 a second, and 12800 / 1024 is 12.5.
    EXPECT_EQ(update::ThreadDownloader::RateText(12.5 * 1024 * 2, 2.0), "12.50 kb/s");
}

}  // namespace
}  // namespace hall::test
