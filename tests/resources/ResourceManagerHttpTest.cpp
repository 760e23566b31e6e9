// The resource manager fetching bundles over http from a loopback server.
#include "halldev/HttpRouteServer.h"
#include "resources/ResourceTestSupport.h"

namespace hall {
namespace {

using testing::RecordingCallback;

class ResourceManagerHttpTest : public testing::ResourceFixture {
  protected:
    // Two bundles are enough: panel/b depends on common/c, and only b gets a manifest file,
    // panel/b.dep.
    void SetUp() override {
        ResourceFixture::SetUp();
        ws.Write("common/c.bundle.json", R"({"assets": [{"name": "c.txt", "type": "text", "text": "c"}]})");
        ws.Write("panel/b.bundle.json", R"({"dependencies": ["common/c"], "assets": [
            {"name": "b.tpl", "type": "template", "data": {"objects": [{"id": 1, "name": "B"}]}}]})");
        Build();
        // There is no route for common/c.dep. The first test also checks that it is not asked for.
        for (const char* name : {"common/c", "panel/b", "panel/b.dep"})
            server.Route(std::string("/res/") + name, testing::BundleWorkspace::Read(ws.Output(name)));
        // Set after the base SetUp and the build, so loads go to the server and not to the files
        // on disk.
        rm->m_BaseDownloadingURL = server.Url("/res/");
        // Reading from the package on Android is the case where manifests come over the web.
        engine.application().platform = engine::Application::Platform::Android;
        rm->isUnpack = false;
    }
    // Hides the RunUntil of the base fixture to pass a far higher limit, since the answers come
    // over a real socket and not after a predictable number of frames.
    bool RunUntil(const std::function<bool()>& done) { return engine.RunUntil(done, 1'000'000); }

    dev::HttpRouteServer server;
};

TEST_F(ResourceManagerHttpTest, ABundleLoadsOverHttp) {
    auto callback = std::make_shared<RecordingCallback>(std::vector<std::string>{"arg"});
    rm->LoadTemplate("panel/b", callback);
    ASSERT_TRUE(RunUntil([&] { return !callback->calls.empty(); }));
    // The callback's own argument comes first, then the single template of the bundle.
    EXPECT_EQ(callback->calls[0], (std::vector<std::string>{"arg", "B"}));
    EXPECT_EQ(rm->m_LoadedAssetBundles.at("common/c").m_ReferencedCount, 1);
    EXPECT_EQ(server.RequestCount("/res/panel/b.dep"), 2) << "probed, then fetched";
    EXPECT_EQ(server.RequestCount("/res/common/c.dep"), 0) << "b's manifest already listed c";
}

TEST_F(ResourceManagerHttpTest, ADependencyLoadingForAnotherRequestIsNotWaitedFor) {
    // The server keeps back its answer for c, so c's request stays open while b is being loaded.
    server.Hold("/res/common/c");
    std::vector<engine::Object*> forC;
    bool cDone = false;
    rm->LoadAssetBundle("common/c", [&](const std::vector<engine::Object*>& list) {
        forC = list;
        cDone = true;
    });
    auto forB = std::make_shared<RecordingCallback>();
    rm->LoadTemplate("panel/b", forB);
    // This log line marks the end of b's load without delivery. The callback must still be unused
    // at this point.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("OnLoadAsset--->>>panel/b"); }));
    EXPECT_TRUE(forB->calls.empty()) << "b arrived before its dependency";
    EXPECT_FALSE(cDone);
    // The 1 is c's own request. When c arrives, the reference owed to b is added, which gives the
    // 2 checked at the end of the test.
    EXPECT_EQ(rm->m_LoadRequests.at("common/c").refCount, 1) << "b's reference is taken when c arrives";

    server.Release("/res/common/c");
    ASSERT_TRUE(RunUntil([&] { return cDone; }));
    // LoadAssetBundle delivers the bundle itself as a list of one, unlike LoadTemplate, which
    // delivers an entry per asset.
    ASSERT_EQ(forC.size(), 1u);
    EXPECT_TRUE(dynamic_cast<engine::AssetBundle*>(forC[0]));
    EXPECT_EQ(rm->m_LoadedAssetBundles.at("common/c").m_ReferencedCount, 2);
}

TEST_F(ResourceManagerHttpTest, NotFoundAndSilentPeersFailTheLoadNamingTheBundle) {
    // Shortened so that the held route below runs into the timeout quickly.
    rm->requestLimits.timeoutMs = 300;
    server.Hold("/res/slow/never");
    auto missing = std::make_shared<RecordingCallback>();
    auto silent = std::make_shared<RecordingCallback>();
    // Two different failures at once: gone/away has no route and gets a 404, while slow/never is
    // held and gets no answer.
    rm->LoadTemplate("gone/away", missing);
    rm->LoadTemplate("slow/never", silent);
    // The log keeps earlier lines, so it does not matter which of the two loads fails first.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("OnLoadAsset--->>>slow/never"); }));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("OnLoadAsset--->>>gone/away"); }));
    EXPECT_TRUE(log.Contains("bundle gone/away: " + server.Url("/res/gone/away") + ": HTTP status 404"));
    EXPECT_TRUE(log.Contains("bundle slow/never: " + server.Url("/res/slow/never") + ": Timeout"));
    EXPECT_TRUE(missing->calls.empty() && silent->calls.empty());
    // A failed load must leave neither a bundle entry nor an open request, as a leftover could get
    // in the way of a later load of the same name.
    EXPECT_TRUE(rm->m_LoadedAssetBundles.empty() && rm->m_LoadRequests.empty());
    // Ends the hold before the server is destroyed with the fixture.
    server.Release("/res/slow/never");
}

}  // namespace
}  // namespace hall
