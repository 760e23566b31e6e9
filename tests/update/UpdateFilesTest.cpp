#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "core/Util.h"
#include "update/FlistLoader.h"
#include "update/ThreadDownloader.h"
#include "update/UpdateFiles.h"
#include "update/UpdateService.h"

namespace hall::test {
namespace {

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
    EXPECT_FALSE(update::IsContainedPath(std::string("a\0b", 3)));
}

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
    auto json = nlohmann::json::parse(R"({"isSuccess":true,"data":{"a":{"ver":9000000000,"url":7}}})");
    ASSERT_TRUE(update::UpdateService::ReadListEntry(json, "a", ver, url));
    EXPECT_EQ(ver, 9000000000LL);
    EXPECT_EQ(url, "");
    EXPECT_FALSE(update::UpdateService::ReadListEntry(json, "b", ver, url));
}

TEST(ThreadDownloads, RateTextHasTwoDecimals) {
    EXPECT_EQ(update::ThreadDownloader::RateText(12.5 * 1024 * 2, 2.0), "12.50 kb/s");
}

}  // namespace
}  // namespace hall::test
