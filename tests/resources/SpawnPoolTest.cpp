// Spawn pools: copies made in advance, named "(n)", handed out by name and recycled by base name.
#include "engine/Transform.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "resources/ResourceTestSupport.h"
#include "resources/SpawnManager.h"

namespace hall {
namespace {

class SpawnPoolTest : public testing::ResourceFixture {
  protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        holder = engine::GameObject::Create("Holder");
        holder->transform()->localPosition = {10, 0, 0};
        spawn = holder->AddComponent<UISpawnManager>();
        chip = engine::GameObject::Create("Chip");
        spawn->caches.push_back(Pool(chip, 3));
    }
    static std::shared_ptr<SpawnPool> Pool(engine::Object* tpl, int size) {
        auto pool = std::make_shared<SpawnPool>();
        pool->templateObject = tpl;
        pool->cacheSize = size;
        return pool;
    }
    std::vector<std::string> Names(const std::vector<engine::WeakRef<engine::GameObject>>& list) {
        std::vector<std::string> out;
        for (const auto& r : list)
            out.push_back(r ? r->GetName() : "gone");
        return out;
    }

    engine::GameObject* holder = nullptr;
    UISpawnManager* spawn = nullptr;
    engine::GameObject* chip = nullptr;
};

TEST_F(SpawnPoolTest, CopiesAreMadeInAdvanceAndThenOnDemand) {
    EXPECT_EQ(spawn->Fetch("Chip")->GetName(), "Chip(1)")
        << "before OnSpawn a pool makes its copies on demand";
    spawn->OnSpawn();
    SpawnPool& pool = *spawn->caches[0];
    EXPECT_EQ(Names(pool.unAllotObjs), (std::vector<std::string>{"Chip(1)", "Chip(2)", "Chip(3)"}));
    EXPECT_EQ(pool.availabeCount, 3);
    for (const auto& r : pool.unAllotObjs) {
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform()->parent(), holder->transform());
    }
    std::vector<std::string> fetched;
    for (int i = 0; i < 4; ++i)
        fetched.push_back(spawn->OnSpawnUI(i % 2 ? "CHIP" : "chip")->GetName());
    EXPECT_EQ(fetched, (std::vector<std::string>{"Chip(1)", "Chip(2)", "Chip(3)", "Chip(4)"}));
    EXPECT_EQ(pool.availabeCount, 0);
    EXPECT_TRUE(pool.allotObjs.back()->activeSelf());
}

TEST_F(SpawnPoolTest, AReturnedCopyGoesBackIdleAndKeepsItsWorldPositionWhenFetchedUnderAParent) {
    spawn->OnSpawn();
    engine::GameObject* first = spawn->Fetch("Chip");
    spawn->OnRecycleUI(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_EQ(spawn->caches[0]->availabeCount, 3);
    EXPECT_EQ(Names(spawn->caches[0]->unAllotObjs).back(), "Chip(1)");

    spawn->OnRecycle(first);
    EXPECT_TRUE(log.Contains("An object cannot be recycled twice: Chip(1)"));
    EXPECT_EQ(spawn->caches[0]->availabeCount, 3) << "nothing changes";

    engine::GameObject* table = engine::GameObject::Create("Table");
    table->transform()->localPosition = {0, 5, 0};
    engine::GameObject* second = spawn->OnSpawnUI("Chip", table->transform());
    EXPECT_EQ(second->GetName(), "Chip(2)");
    EXPECT_EQ(second->transform()->parent(), table->transform());
    EXPECT_EQ(second->transform()->position(), (engine::Vector3{10, 0, 0}));
}

TEST_F(SpawnPoolTest, RecyclingFindsThePoolByTheNameBeforeTheBracket) {
    spawn->OnSpawn();
    engine::GameObject* renamed = spawn->Fetch("Chip");
    renamed->SetName("Token(1)");
    spawn->OnRecycle(renamed);
    EXPECT_TRUE(log.Contains("No spawn pool holds the template of Token(1)"));
    EXPECT_TRUE(renamed->activeSelf()) << "left where it is";
    spawn->OnRecycle(nullptr);
    EXPECT_TRUE(log.Contains("The Param Is Null"));
    EXPECT_EQ(spawn->Fetch("Dice"), nullptr);
    EXPECT_TRUE(log.Contains("Can't Find The Resouce Of Dice"));

    engine::GameObject* odd = engine::GameObject::Create("Odd(x)");
    spawn->caches.push_back(Pool(odd, 0));
    spawn->OnSpawn();
    engine::GameObject* copy = spawn->Fetch("odd(x)");
    ASSERT_TRUE(copy) << "a template named with a bracket can be fetched";
    EXPECT_EQ(copy->GetName(), "Odd(x)(1)");
    spawn->OnRecycle(copy);
    EXPECT_TRUE(log.Contains("No spawn pool holds the template of Odd(x)(1)")) << "but not recycled";
}

TEST_F(SpawnPoolTest, OnSpawnDestroysEveryCopyAndMakesNewOnes) {
    spawn->OnSpawn();
    engine::WeakRef<engine::GameObject> out = spawn->Fetch("Chip");
    engine::WeakRef<engine::GameObject> idle = spawn->caches[0]->unAllotObjs[0];
    spawn->OnSpawn();
    EXPECT_FALSE(out) << "copies handed out go too";
    EXPECT_FALSE(idle);
    EXPECT_EQ(spawn->caches[0]->unAllotObjs.size(), 3u);
    EXPECT_TRUE(spawn->caches[0]->allotObjs.empty());

    spawn->caches[0]->cacheSize = 0;
    spawn->OnSpawn();
    EXPECT_TRUE(spawn->caches[0]->unAllotObjs.empty());
    EXPECT_EQ(spawn->Fetch("Chip")->GetName(), "Chip(1)");
    EXPECT_EQ(spawn->Fetch("Chip")->GetName(), "Chip(2)");

    spawn->caches[0]->cacheSize = 1;
    spawn->OnSpawn();
    engine::GameObject* only = spawn->Fetch("Chip");
    spawn->OnRecycle(only);
    EXPECT_EQ(spawn->Fetch("Chip"), only) << "returning a copy and fetching again hands out the same copy";
}

TEST_F(SpawnPoolTest, PoolsAreConfiguredFromTemplateData) {
    RegisterSpawnComponents();
    std::string error;
    auto data = engine::ObjectTreeData::Parse(R"({"objects": [
        {"id": 1, "name": "Hand", "components": [{"type": "SpawnManager", "fields": {"caches": [
            {"template": {"ref": 2}, "cacheSize": 2}, {"template": {"ref": 3}}]}}]},
        {"id": 2, "name": "Card", "parent": 1, "active": false},
        {"id": 3, "name": "Coin", "parent": 1, "active": false}]})",
                                              engine::ObjectTreeData::Shape::Template, error);
    ASSERT_TRUE(data) << error;
    engine::ObjectTemplate tpl(data);
    engine::GameObject* hand = engine::Instantiate(tpl);
    auto* manager = hand->GetComponent<SpawnManager>();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->caches.size(), 2u);
    EXPECT_EQ(manager->caches[0]->TemplateName(), "Card");
    EXPECT_EQ(manager->caches[0]->templateObject.Get(), hand->transform()->Find("Card")->gameObject());
    manager->OnSpawn();
    EXPECT_EQ(manager->caches[0]->availabeCount, 2);
    engine::GameObject* coin = manager->Fetch("coin");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->activeSelf());

    std::string bad;
    EXPECT_FALSE(engine::ObjectTreeData::Parse(
        R"({"objects": [{"id": 1, "components": [{"type": "SpawnManager", "fields": {"caches": [{"size": 2}]}}]}]})",
        engine::ObjectTreeData::Shape::Template, bad));
    EXPECT_NE(bad.find("wrong kind"), std::string::npos) << bad;
}

}  // namespace
}  // namespace hall
