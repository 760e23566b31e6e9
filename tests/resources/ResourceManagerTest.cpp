// The resource manager over file:// bundles made by the packer, on the virtual clock.
#include "engine/assets/AssetNames.h"
#include "engine/assets/BundleScenes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine_assets/TestPng.h"
#include "resources/ResourceTestSupport.h"

namespace hall {
namespace {

using testing::RecordingCallback;

class ResourceManagerTest : public testing::ResourceFixture {
  protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        // Has to match the "source" entry "a1.json" below, which is looked up next to the bundle
        // description, in panel/.
        ws.Write("panel/a1.json", testing::TemplateJson(R"([{"id": 1, "name": "A1"}])"));
        ws.Write("panel/a2.json", testing::TemplateJson(R"([{"id": 1, "name": "A2"}])"));
        // The text asset sits between the two templates on purpose of position: a template load
        // must yield an empty slot in the middle, not a shorter list.
        ws.Write("panel/two.bundle.json", R"({"assets": [
            {"source": "a1.json", "name": "panel/a1.tpl", "type": "template"},
            {"name": "panel/note.txt", "type": "text", "text": "not a template"},
            {"source": "a2.json", "name": "panel/a2.tpl", "type": "template"}]})");
        ws.Write("common/c.bundle.json",
                 R"({"assets": [{"name": "common/c.txt", "type": "text", "text": "c"}]})");
        ws.Write(
            "common/d.bundle.json",
            R"({"dependencies": ["common/c"], "assets": [{"name": "d.txt", "type": "text", "text": "d"}]})");
        // Names only common/d. common/c comes in through d, which gives a chain b, d, c for the
        // dependency tests.
        ws.Write("panel/b.bundle.json", R"({"dependencies": ["common/d"], "assets": [
            {"name": "panel/b.tpl", "type": "template", "data": {"objects": [{"id": 1, "name": "B"}]}}]})");
        ws.Write("pb/p.bundle.json", R"({"assets": [
            {"name": "pb/a.pb", "type": "text", "text": "AAA"},
            {"name": "pb/x.tpl", "type": "template", "data": {"objects": [{"id": 1, "name": "X"}]}},
            {"name": "pb/b.pb", "type": "text", "text": "BBB"}]})");
        // The shader has two names: the asset name shader/grey.shader, used to fetch it, and its
        // own name Hall/Grey, used by the variants and in the log.
        ws.Write("shader/sv.bundle.json", R"({"assets": [
            {"name": "shader/grey.shader", "type": "shader", "data": {"name": "Hall/Grey"}},
            {"name": "shader/all.variants", "type": "shadervariants", "data": {"variants": [{"shader": "Hall/Grey"}]}}]})");
        ws.Write("atlas/star.png", testing::MakePng(2, 2, 255, 255, 0));
        ws.Write("atlas/icons.bundle.json",
                 R"({"assets": [{"source": "star.png", "name": "atlas/Star.png", "type": "sprite"}]})");
        Build();
    }

    // Loads the bundle itself and runs frames until it is delivered.
    engine::AssetBundle* LoadBundle(const std::string& name) {
        engine::AssetBundle* got = nullptr;
        bool done = false;
        rm->LoadAssetBundle(name, [&](const std::vector<engine::Object*>& list) {
            got = dynamic_cast<engine::AssetBundle*>(list.at(0));
            done = true;
        });
        // ASSERT cannot be used in a function that returns a value. On failure the caller gets
        // null, which is why the tests wrap this call in ASSERT_TRUE.
        EXPECT_TRUE(RunUntil([&] { return done; })) << name;
        return got;
    }
    // at() throws for a name that is not registered, so each use also checks that the bundle is
    // still there, even with a count of 0.
    int Count(const std::string& name) { return rm->m_LoadedAssetBundles.at(name).m_ReferencedCount; }
};

TEST_F(ResourceManagerTest, ABundleWithoutManifestHasAnEmptyDependencyList) {
    // Two kinds of nothing are told apart: no value means the manifest has not been looked for, an
    // empty list means it was looked for and there are no dependencies.
    EXPECT_FALSE(rm->GetAllDependencies("common/c").has_value()) << "none before its manifest was looked for";
    // Asked for in mixed case, but every later lookup finds it under the lower-case name.
    ASSERT_TRUE(LoadBundle("Common/C"));
    ASSERT_TRUE(rm->GetAllDependencies("common/c").has_value());
    EXPECT_TRUE(rm->GetAllDependencies("common/c")->empty());
    EXPECT_EQ(Count("common/c"), 1);
    EXPECT_TRUE(rm->m_LoadRequests.empty());
}

TEST_F(ResourceManagerTest, TwoLoadsInOneFrameCallBackOnceAndCountOnce) {
    auto first = std::make_shared<RecordingCallback>();
    auto second = std::make_shared<RecordingCallback>();
    rm->LoadTemplate("panel/two", first);
    // Names the same bundle in another case while the first request is still open, so it is
    // recognised as a duplicate and dropped.
    rm->LoadTemplate("PANEL/TWO", second);
    ASSERT_TRUE(RunUntil([&] { return !first->calls.empty(); }));
    // A late second delivery would show up in these extra frames.
    engine.RunFrames(3);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_TRUE(second->calls.empty());
    EXPECT_EQ(second->releases, 1) << "a dropped request lets go of its function";
    EXPECT_EQ(Count("panel/two"), 1);
}

TEST_F(ResourceManagerTest, ScriptArgumentsComeBeforeOneEntryPerAsset) {
    auto callback = std::make_shared<RecordingCallback>(std::vector<std::string>{"x", "y"});
    rm->LoadTemplate("panel/two", callback);
    ASSERT_TRUE(RunUntil([&] { return !callback->calls.empty(); }));
    // Positions follow the assets in the bundle: A1, then "nil" for the text note, then A2, so a
    // script can rely on the index.
    EXPECT_EQ(callback->calls[0], (std::vector<std::string>{"x", "y", "A1", "nil", "A2"}));
    EXPECT_EQ(callback->releases, 1);

    std::vector<engine::Object*> delivered;
    // A thorough unload removes the bundle, so the next request has to load it afresh.
    rm->UnloadAssetBundle("panel/two", true);
    // The plain C++ callback gets no script arguments in front: three assets, three entries, with
    // null for the note.
    rm->LoadTemplate("panel/two", [&](const std::vector<engine::Object*>& list) { delivered = list; });
    ASSERT_TRUE(RunUntil([&] { return !delivered.empty(); }));
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_TRUE(dynamic_cast<engine::ObjectTemplate*>(delivered[0]));
    EXPECT_EQ(delivered[1], nullptr);
}

TEST_F(ResourceManagerTest, DependenciesLoadFirstAndAreCounted) {
    ASSERT_TRUE(LoadBundle("panel/b"));
    // The list covers the whole chain although b's own description names only common/d.
    EXPECT_EQ(*rm->GetAllDependencies("panel/b"), (std::vector<std::string>{"common/c", "common/d"}));
    EXPECT_EQ(rm->m_Dependencies.at("panel/b"), (std::vector<std::string>{"common/c", "common/d"}));
    EXPECT_EQ(Count("panel/b"), 1);
    EXPECT_EQ(Count("common/c"), 2) << "once as b's dependency, once as d's";
    EXPECT_EQ(Count("common/d"), 1);
    EXPECT_TRUE(rm->m_LoadRequests.empty());
    // b, d and c make three. A manifest bundle still in memory would raise the number.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().size() == 3u) << "the manifests are unloaded";

    // Lowers b from 1 to 0 and c from 2 to 1, the remaining reference being d's. Only b's
    // dependency list is dropped.
    rm->UnloadAssetBundle("panel/b", false);
    EXPECT_EQ(Count("panel/b"), 0);
    EXPECT_EQ(Count("common/c"), 1);
    EXPECT_FALSE(rm->m_Dependencies.count("panel/b"));
    EXPECT_TRUE(rm->m_LoadedAssetBundles.count("panel/b")) << "a non-thorough unload only lowers counts";
}

TEST_F(ResourceManagerTest, AThoroughUnloadFreesTheBundleAndItsObjectsButNotWhileLoading) {
    ASSERT_TRUE(LoadBundle("panel/two"));
    // An empty callback is accepted. The load then serves only to raise the count from 1 to 2.
    rm->LoadTemplate("panel/two", AssetsCallback{});
    RunUntil([&] { return Count("panel/two") == 2; });
    // A weak reference turns false when its object is destroyed, so it can be tested after the
    // unload without touching freed memory.
    engine::WeakRef<engine::Object> a1 = rm->GetObject("panel/two", "a1");
    ASSERT_TRUE(a1);
    // The count is 2 here, and a thorough unload removes the bundle all the same.
    rm->UnloadAssetBundle("panel/two", true);
    EXPECT_FALSE(rm->m_LoadedAssetBundles.count("panel/two")) << "whatever the count";
    EXPECT_FALSE(a1) << "objects loaded from it go with it";
    EXPECT_TRUE(log.Contains("1 assetbundle(s) in memory before unloading panel/two"));
    EXPECT_TRUE(log.Contains("0 assetbundle(s) in memory after unloading panel/two"));

    ASSERT_TRUE(LoadBundle("common/c"));
    rm->LoadTemplate("common/c", AssetsCallback{});  // pending while we unload
    // No frame runs between the request and this call, so the request is still open. The count
    // drops from 1 to 0, but the bundle stays because the open request is going to need it.
    rm->UnloadAssetBundle("common/c", true);
    EXPECT_TRUE(rm->m_LoadedAssetBundles.count("common/c"));
    EXPECT_EQ(Count("common/c"), 0);
}

TEST_F(ResourceManagerTest, ObjectsAreFetchedOnceWhateverTheCaseAndCachedAcrossUnloads) {
    ASSERT_TRUE(LoadBundle("atlas/icons"));
    // The asset is atlas/Star.png, found here without folder or extension.
    engine::Sprite* star = rm->GetSprite("atlas/icons", "Star");
    ASSERT_TRUE(star);
    EXPECT_EQ(rm->GetObject("ATLAS/icons", "star"), star);
    // Both spellings lead to one cache entry. Keys that kept the case would give two.
    EXPECT_EQ(rm->m_cacheObject.at("atlas/icons").size(), 1u);
    // The name is found but the type does not fit, and the result is null, not a wrongly cast
    // pointer.
    EXPECT_EQ(rm->GetMaterial("atlas/icons", "star"), nullptr) << "not a material";

    // Two misses with different messages: here the bundle is loaded but lacks the object, while in
    // the next one the bundle itself is not loaded.
    EXPECT_EQ(rm->GetObject("atlas/icons", "moon"), nullptr);
    EXPECT_TRUE(log.Contains("atlas/icons没有:moon"));
    EXPECT_EQ(rm->GetObject("atlas/none", "star"), nullptr);
    EXPECT_TRUE(log.Contains("未加载atlas/none"));

    rm->UnloadAssetBundle("atlas/icons", false);
    EXPECT_TRUE(rm->m_cacheObject.count("atlas/icons")) << "a single unload leaves the cache";
    // The prefix is lowered before it is compared, which is why the log line shows atlas/ for
    // ATLAS/.
    rm->UnloadAssetBundleWithPrefix("ATLAS/", false);
    EXPECT_FALSE(rm->m_cacheObject.count("atlas/icons")) << "a prefix unload clears it";
    EXPECT_TRUE(log.Contains("assetbundle(s) in memory before unloading atlas/"));
}

TEST_F(ResourceManagerTest, APrefixUnloadReleasesEveryMatchingBundleAndItsDependencies) {
    ASSERT_TRUE(LoadBundle("panel/b"));
    ASSERT_TRUE(LoadBundle("panel/two"));
    ASSERT_TRUE(LoadBundle("common/c"));
    // Before this call c stands at 3: one from b, one from d and one from its own load. Unloading
    // b takes away one from c and one from d, leaving 2 and 0. d keeps its own reference to c.
    rm->UnloadAssetBundleWithPrefix("panel/", true);
    EXPECT_FALSE(rm->m_LoadedAssetBundles.count("panel/b"));
    EXPECT_FALSE(rm->m_LoadedAssetBundles.count("panel/two"));
    EXPECT_EQ(Count("common/c"), 2) << "dependencies only lose a count";
    EXPECT_EQ(Count("common/d"), 0);
    // Thorough again, so the references still counted on c do not keep it in memory.
    rm->UnloadAssetBundleWithPrefix("common/", true);
    EXPECT_TRUE(rm->m_LoadedAssetBundles.empty());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(ResourceManagerTest, ClearAllForgetsBundlesButKeepsObjectsAndTheCache) {
    ASSERT_TRUE(LoadBundle("panel/b"));
    // Fetched before ClearAll so that the object is in the cache when the bundles go.
    engine::WeakRef<engine::Object> b = rm->GetObject("panel/b", "b");
    ASSERT_TRUE(b);
    rm->ClearAll();
    EXPECT_TRUE(rm->m_LoadedAssetBundles.empty() && rm->m_Dependencies.empty() &&
                rm->m_DependenciesInfo.empty() && rm->m_LoadRequests.empty());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(b) << "objects taken from a bundle survive";
    // With no bundle registered any more, only the cache can supply this, and it does so in either
    // case.
    EXPECT_EQ(rm->GetObject("panel/b", "B"), b.Get()) << "served from the cache";
    // Would fail if ClearAll left a stale request or dependency entry behind.
    ASSERT_TRUE(LoadBundle("panel/b")) << "and everything loads again";
}

TEST_F(ResourceManagerTest, ProtocolDescriptionsGoToLuaAndOthersAreReported) {
    struct Recording : IProtocolReceiver {
        std::vector<std::string> registered;
        // Joins function name and bytes into one string, so that a single comparison covers
        // target, content and order.
        void CallFunctionByPB(const std::string& func, const std::vector<uint8_t>& bytes) override {
            registered.push_back(func + "=" + std::string(bytes.begin(), bytes.end()));
        }
    } receiver;
    const auto& registered = receiver.registered;
    // A static setting that holds the address of a local object, so it is set back to null further
    // down, before `receiver` goes out of scope.
    ResourceManager::SetProtocolReceiver(&receiver);
    rm->LoadPB("pb/p");
    // Waits for two, not three: the bundle also holds a template, pb/x.tpl, which is reported in
    // the log and not passed on. The two after each other keep their bundle order.
    ASSERT_TRUE(RunUntil([&] { return registered.size() == 2; }));
    ResourceManager::SetProtocolReceiver(nullptr);
    EXPECT_EQ(registered, (std::vector<std::string>{"GolbalPbco.register=AAA", "GolbalPbco.register=BBB"}));
    EXPECT_TRUE(log.Contains("PB Error -------->pb/x.tpl"));
}

TEST_F(ResourceManagerTest, ShaderVariantsAndShadersWarmUp) {
    rm->LoadShaderVariant("shader/sv");
    // The count is a running total. Loading the variants accounts for the first warm-up, and the
    // two GetShader calls below bring it to 2 and 3.
    ASSERT_TRUE(RunUntil([&] { return engine::Shader::WarmupAllCount() == 1; }));
    EXPECT_TRUE(log.Contains("load shader:all"));
    engine::Shader* shader = rm->GetShader("shader/sv", "grey");
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->isWarmedUp());
    EXPECT_EQ(engine::Shader::WarmupAllCount(), 2) << "GetShader warms up in every case";
    EXPECT_TRUE(log.Contains("get shader:Hall/Grey"));
    // "all" is the variants asset, not a shader, so the result is null, yet the warm-up still runs
    // and the total rises.
    EXPECT_EQ(rm->GetShader("shader/sv", "all"), nullptr);
    EXPECT_EQ(engine::Shader::WarmupAllCount(), 3);
}

TEST_F(ResourceManagerTest, FailedLoadsLogTheBundleCallNobodyAndRegisterNothing) {
    // Changes the built file after packing, so its content no longer agrees with what the packer
    // recorded.
    auto damage = [&](const std::string& name, const std::function<void(std::string&)>& change) {
        std::string bytes = testing::BundleWorkspace::Read(ws.Output(name));
        change(bytes);
        testing::BundleWorkspace::WriteBytes(ws.Output(name), bytes);
    };
    // Breaks the first byte, part of the magic, so the file is refused before anything else in it
    // is read as a bundle.
    damage("common/c", [](std::string& b) { b[0] = 'Z'; });
    damage("panel/two", [](std::string& b) { b[b.size() - 2] ^= 1; });  // the last payload's bytes
    // Keeps the first 50 bytes, so the start is intact but the rest is gone.
    damage("atlas/icons", [](std::string& b) { b.resize(50); });
    // One row per kind of failure: bad magic, bad checksum, short file, absent file, damaged
    // dependency, and two names that lead out of the bundle folder. For the absent file only the
    // start of the message is compared, as the reason after it is left open.
    struct Case {
        std::string name;
        std::string logged;
        bool fetched = false;  // the bundle itself arrived, a dependency did not
    } cases[] = {
        {"common/c", "bundle common/c cannot be opened: not a bundle (bad magic)"},
        {"panel/two",
         "bundle panel/two: asset panel/a2.tpl cannot be loaded: checksum mismatch in asset 'panel/a2.tpl'"},
        {"atlas/icons", "bundle atlas/icons cannot be opened: truncated"},
        {"missing/bundle", "bundle missing/bundle: " + ws.BaseUrl() + "missing/bundle: "},
        {"panel/b", "OnLoadAsset--->>>panel/b", true},  // its dependency common/c is damaged
        {"../outside", "LoadAsset: refused bundle name ../outside"},
        {"/etc/hostname", "LoadAsset: refused bundle name /etc/hostname"},
    };
    for (const Case& c : cases) {
        auto callback = std::make_shared<RecordingCallback>();
        rm->LoadTemplate(c.name, callback);
        // A failure gives no callback to wait for, so a fixed number of frames is run instead.
        engine.RunFrames(20);
        EXPECT_TRUE(callback->calls.empty()) << c.name;
        // The callback is let go exactly once although it was never called, so a script function
        // is not kept alive by a failed load.
        EXPECT_EQ(callback->releases, 1) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        // Entries are keyed in lower case. Only panel/b expects 1: its own file is sound and gets
        // registered, while its dependency is the damaged one.
        EXPECT_EQ(rm->m_LoadedAssetBundles.count(engine::ToLower(c.name)), c.fetched ? 1u : 0u) << c.name;
        EXPECT_FALSE(rm->m_LoadRequests.count(engine::ToLower(c.name))) << c.name;
    }
    EXPECT_TRUE(log.Contains("OnLoadAsset--->>>common/c"));
}

// Every loader goes through the same check: a bundle with a damaged payload is not handed out
// by LoadAssetBundle either, and the engine keeps nothing of it.
TEST_F(ResourceManagerTest, ABundleWithADamagedPayloadIsNotHandedToAnyLoader) {
    std::string bytes = testing::BundleWorkspace::Read(ws.Output("panel/two"));
    // Touches only payload bytes near the end, so the bundle still opens and the fault appears
    // when its last asset is read.
    bytes[bytes.size() - 2] ^= 1;
    testing::BundleWorkspace::WriteBytes(ws.Output("panel/two"), bytes);
    bool called = false;
    rm->LoadAssetBundle("panel/two", [&](const std::vector<engine::Object*>&) { called = true; });
    // Enough frames for a wrong delivery to happen, since there is no event to wait for.
    engine.RunFrames(20);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("bundle panel/two: asset panel/a2.tpl cannot be loaded: checksum mismatch"));
    EXPECT_FALSE(rm->m_LoadedAssetBundles.count("panel/two"));
    EXPECT_FALSE(rm->m_LoadRequests.count("panel/two"));
    // Asks the engine and not the manager, because a bundle could be missing from the manager's
    // map and still be in memory.
    for (engine::AssetBundle* bundle : engine::AssetBundle::GetAllLoadedAssetBundles())
        EXPECT_NE(bundle->GetName(), "panel/two") << "unloaded again";
    // Once repaired, the same name loads: the refused copy left nothing in the way.
    bytes[bytes.size() - 2] ^= 1;
    // Flipping the same bit twice restores it, so the file is again exactly as it was built.
    testing::BundleWorkspace::WriteBytes(ws.Output("panel/two"), bytes);
    EXPECT_TRUE(LoadBundle("panel/two"));
}

TEST_F(ResourceManagerTest, BundlesComeFromTheDataDirectoryOnceItHoldsUnpackedResources) {
    // A second workspace plays the data directory, empty at first.
    testing::BundleWorkspace data;
    engine.application().persistentDataPath = data.root.string();
    engine.application().streamingAssetsPath = "/package";
    rm->InitBaseUrl();
    EXPECT_FALSE(rm->isUnpack);
    // With nothing unpacked the address is built from the package path: "/package" plus
    // "/android/res/".
    EXPECT_EQ(rm->m_BaseDownloadingURL, "/package/android/res/");
    // An empty files.txt is enough, as the content plays no part here. It takes this file and the
    // lua folder together to count as unpacked, and the next check has only the first.
    testing::BundleWorkspace::WriteBytes(data.root / "files.txt", "");
    rm->InitBaseUrl();
    EXPECT_FALSE(rm->isUnpack) << "the lua folder is missing";
    std::filesystem::create_directories(data.root / "lua");
    bool initialized = false;
    // Repeats the check now that both are present. No frame runs before `initialized` is tested,
    // so the callback has to be called before Initialize returns.
    rm->Initialize(true, [&] { initialized = true; });
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(rm->isUnpack);
    EXPECT_EQ(rm->m_BaseDownloadingURL, "file://" + data.root.string() + "/res/");
}

}  // namespace
}  // namespace hall
