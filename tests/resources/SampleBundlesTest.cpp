// The sample's bundles, built from content/sample/bundles with the packer's code.
#include <cstdlib>

#include "engine/assets/BundleScenes.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/RectTransform.h"
#include "resources/ResourceTestSupport.h"
#include "resources/SpawnManager.h"
#include "startup/LoadSceneStandIn.h"

namespace hall {
namespace {

class SampleBundlesTest : public testing::ResourceFixture {
  protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        RegisterSpawnComponents();
        testing::RegisterLoadSceneStandIn();
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        pack::BuildBundles(std::filesystem::path(source) / "content/sample/bundles", ws.root / "res");
        rm->m_BaseDownloadingURL = ws.BaseUrl();
    }
};

TEST_F(SampleBundlesTest, TheLoadingSceneComesFromItsBundle) {
    engine::DontDestroyOnLoad(main);  // as the game manager keeps it
    engine::WeakRef<engine::GameObject> firstScene = engine::GameObject::Create("FirstSceneObject");
    std::string scenePath;
    rm->LoadAssetBundle("Login/Scene/Load", [&](const std::vector<engine::Object*>& list) {
        auto* bundle = dynamic_cast<engine::AssetBundle*>(list.at(0));
        ASSERT_TRUE(bundle);
        scenePath = bundle->GetAllScenePaths().at(0);
        engine::LoadBundleScene(scenePath, engine::LoadSceneMode::Single);
    });
    ASSERT_TRUE(RunUntil([&] { return engine::GameObject::FindWithTag("Canvas") != nullptr; }));
    EXPECT_EQ(scenePath, "login/scene/load.scene");
    EXPECT_EQ(engine.ActiveScene()->name(), "load");
    engine::GameObject* canvas = engine::GameObject::FindWithTag("Canvas");
    EXPECT_EQ(canvas->transform()
                  ->Find("LoadingBar")
                  ->gameObject()
                  ->GetComponent<engine::RectTransform>()
                  ->anchorMax(),
              (engine::Vector2{0.9f, 0.15f}));
    EXPECT_TRUE(engine::GameObject::FindWithTag("GlobalCanvas"));
    EXPECT_FALSE(firstScene) << "a single load replaces the open scenes";
    EXPECT_TRUE(engine::GameObject::Find("Main"));

    auto missing = engine::LoadBundleScene("login/scene/none.scene", engine::LoadSceneMode::Additive);
    EXPECT_TRUE(missing->isDone() && !missing->succeeded());
    EXPECT_TRUE(log.Contains("Scene login/scene/none.scene cannot be loaded"));

    bool added = false;
    rm->LoadAssetBundle("login/scene/login", [&](const std::vector<engine::Object*>& list) {
        auto* bundle = static_cast<engine::AssetBundle*>(list.at(0));
        engine::LoadBundleScene(bundle->GetAllScenePaths().at(0), engine::LoadSceneMode::Additive)
            ->OnCompleted([&](engine::AsyncOperation& op) { added = op.succeeded(); });
    });
    ASSERT_TRUE(RunUntil([&] { return added; }));
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Canvas").size(), 2u) << "added to the open scene";
    EXPECT_EQ(engine.LoadedScenes().size(), 2u);
}

TEST_F(SampleBundlesTest, ThePanelAndTheChipTrayLoadWithTheirSharedAtlas) {
    std::vector<engine::Object*> tray;
    rm->LoadTemplate("hall/panel/chips", [&](const std::vector<engine::Object*>& list) { tray = list; });
    ASSERT_TRUE(RunUntil([&] { return !tray.empty(); }));
    EXPECT_EQ(rm->m_LoadedAssetBundles.at("common/atlas/common").m_ReferencedCount, 1);
    auto* tpl = dynamic_cast<engine::ObjectTemplate*>(tray.at(0));
    ASSERT_TRUE(tpl);
    engine::GameObject* instance = engine::Instantiate(*tpl);
    auto* spawn = instance->GetComponent<UISpawnManager>();
    ASSERT_TRUE(spawn);
    spawn->OnSpawn();
    EXPECT_EQ(spawn->caches.at(0)->availabeCount, 5);
    EXPECT_EQ(spawn->OnSpawnUI("chip")->GetName(), "Chip(1)");

    struct Recording : IProtocolReceiver {
        std::vector<std::string> pb;
        void CallFunctionByPB(const std::string&, const std::vector<uint8_t>& bytes) override {
            pb.emplace_back(bytes.begin(), bytes.end());
        }
    } receiver;
    const auto& pb = receiver.pb;
    ResourceManager::SetProtocolReceiver(&receiver);
    rm->LoadPB("pb/protocol");
    ASSERT_TRUE(RunUntil([&] { return pb.size() == 2; }));
    ResourceManager::SetProtocolReceiver(nullptr);
    EXPECT_NE(pb[0].find("LoginRequest"), std::string::npos) << "a compiled descriptor set";
}

}  // namespace
}  // namespace hall
