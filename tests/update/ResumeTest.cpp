// Large files whose download broke off: the kept part is completed with a ranged request, and
// only when the list still gives the same file; the whole is checked before it is used.
#include <random>

#include "UpdateTestSupport.h"
#include "core/Singletons.h"
#include "update/ResourceUpdater.h"
#include "update/VersionChecker.h"

namespace hall::test {
namespace {

constexpr size_t kBigSize = 20'000'000;

std::string BigBytes(unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(kBigSize, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

class ResumeTest : public UpdateTest {
  protected:
    ResumeTest() : src(temp / "src") {
        src.Lists({"loginflist=files/login/", "mainflist="});
        src.Set("files/login/a.txt", "login a v1");
        src.Set("files/main/b.txt", "main b v1");
    }
    void Begin() {
        StartServer();
        InstallPackage(src, 1);
        checker = ComponentSingleton<VersionChecker>::Instance();
        updater = ComponentSingleton<ResourceUpdater>::Instance();
        updater->updateResourceDelegate.Add([this](int, float, int index, float) { failed |= index == -1; });
        checker->check.Add([this](std::string, float, bool isError) { failed |= isError; });
    }
    // One check and its update; true when it ended (finished or failed).
    bool Update() {
        failed = false;
        int before = updatesFinished;
        server->ClearLog();
        checker->Check();
        bool ended = RunUntil([&] { return updatesFinished > before || failed; }, 60);
        RunFrames(3);
        return ended;
    }
    struct Fetch {
        bool master;
        std::string range;
    };
    std::vector<Fetch> BigFetches() const {
        std::vector<Fetch> out;
        for (auto& r : server->Requests())
            if (r.path.ends_with("/files/main/big.bin")) out.push_back({r.master, r.range});
        return out;
    }
    fs::path Kept() const { return temp / "data/files/main/big.bin.hsnew"; }
    fs::path Side() const { return temp / "data/files/main/big.bin.hsnew.resume"; }

    SourceTree src;
    VersionChecker* checker = nullptr;
    ResourceUpdater* updater = nullptr;
    bool failed = false;
};

TEST_F(ResumeTest, AFileCutAtSixtyPercentResumesWithOneRangedRequest) {
    Begin();
    std::string big = BigBytes(1);
    src.Set("files/main/big.bin", big);
    PublishVersion(src, 2);
    server->SetFaults({*dev::UpdateFault::Parse("cut:12000000")});
    ASSERT_TRUE(Update());
    ASSERT_FALSE(failed);
    auto fetches = BigFetches();
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0].range, "");
    EXPECT_TRUE(fetches[1].master);
    EXPECT_EQ(fetches[1].range, "bytes=12000000-");
    EXPECT_TRUE(log.Contains("from byte 12000000"));
    EXPECT_TRUE(ReadText(temp / "data/files/main/big.bin") == big);
    EXPECT_FALSE(fs::exists(Kept()));
    EXPECT_FALSE(fs::exists(Side()));
    EXPECT_EQ(engine.settings().GetString("Version", ""), "2.2");
}

TEST_F(ResumeTest, AKeptPartOfAFileTheListChangedIsNotUsed) {
    Begin();
    src.Set("files/main/big.bin", BigBytes(1));
    PublishVersion(src, 2);
    // Both hosts cut the file: the update fails and keeps 16 MB of it.
    server->SetFaults({*dev::UpdateFault::Parse("cut:8000000")});
    ASSERT_TRUE(Update());
    ASSERT_TRUE(failed);
    EXPECT_FALSE(fs::exists(temp / "data/files/main/big.bin"));
    ASSERT_EQ(fs::file_size(Kept()), 16'000'000u);
    ASSERT_TRUE(fs::exists(Side()));
    EXPECT_EQ(engine.settings().GetString("Version", ""), "");

    // Version 3 gives the path other bytes of the same size: the kept part is of no use.
    std::string v3 = BigBytes(3);
    src.Set("files/main/big.bin", v3);
    PublishVersion(src, 3);
    server->SetFaults({});
    ASSERT_TRUE(Update());
    ASSERT_FALSE(failed);
    auto fetches = BigFetches();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_FALSE(fetches[0].master);
    EXPECT_EQ(fetches[0].range, "");
    EXPECT_TRUE(ReadText(temp / "data/files/main/big.bin") == v3);
    EXPECT_FALSE(fs::exists(Side()));
    EXPECT_EQ(engine.settings().GetString("Version", ""), "3.3");
}

TEST_F(ResumeTest, AResumedCopyIsCheckedWholeBeforeItIsUsed) {
    Begin();
    std::string big = BigBytes(1);
    src.Set("files/main/big.bin", big);
    PublishVersion(src, 2);
    server->SetFaults({*dev::UpdateFault::Parse("cut:8000000")});
    ASSERT_TRUE(Update());
    ASSERT_TRUE(failed);
    // A byte of the kept part goes bad on disk; the list still names the same file.
    {
        std::fstream kept(Kept(), std::ios::in | std::ios::out | std::ios::binary);
        kept.seekp(1000);
        kept.put(static_cast<char>(big[1000] ^ 1));
    }
    server->SetFaults({});
    ASSERT_TRUE(Update());
    ASSERT_FALSE(failed);
    auto fetches = BigFetches();
    ASSERT_EQ(fetches.size(), 2u);
    // The resumed whole does not have the listed MD5: refused, and fetched whole again.
    EXPECT_EQ(fetches[0].range, "bytes=16000000-");
    EXPECT_TRUE(fetches[1].master);
    EXPECT_EQ(fetches[1].range, "");
    EXPECT_TRUE(log.Contains("does not have the listed MD5"));
    EXPECT_TRUE(ReadText(temp / "data/files/main/big.bin") == big);
    EXPECT_FALSE(fs::exists(Kept()));
    EXPECT_FALSE(fs::exists(Side()));
}

TEST_F(ResumeTest, AKeptPartAsLongAsTheHostsFileStartsOver) {
    Begin();
    std::string big = BigBytes(1);
    src.Set("files/main/big.bin", big);
    PublishVersion(src, 2);
    server->SetFaults({*dev::UpdateFault::Parse("cut:8000000")});
    ASSERT_TRUE(Update());
    ASSERT_TRUE(failed);
    // The host's file is now shorter than the kept part (same list): it answers 416.
    WriteText(temp / "host/2/files/main/big.bin", big.substr(0, 1'000'000));
    server->SetFaults({});
    ASSERT_TRUE(Update());
    ASSERT_TRUE(failed);
    auto fetches = BigFetches();
    ASSERT_GE(fetches.size(), 2u);
    EXPECT_EQ(fetches[0].range, "bytes=16000000-");
    EXPECT_EQ(fetches[1].range, "");
    EXPECT_FALSE(fs::exists(temp / "data/files/main/big.bin"));
    EXPECT_FALSE(fs::exists(Side()));
}

}  // namespace
}  // namespace hall::test
