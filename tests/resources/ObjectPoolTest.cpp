// Named pools of scene objects and typed pools.
#include "engine/Transform.h"
#include "resources/ObjectPoolManager.h"
#include "resources/ResourceTestSupport.h"

namespace hall {
namespace {

class ObjectPoolTest : public testing::ResourceFixture {
  protected:
    // gtest calls only the override, so the base SetUp has to be called by hand, and before `main`
    // is given its component.
    void SetUp() override {
        ResourceFixture::SetUp();
        pools = main->AddComponent<ObjectPoolManager>();
        chip = engine::GameObject::Create("Chip");
    }
    ObjectPoolManager* pools = nullptr;
    engine::GameObject* chip = nullptr;
};

TEST_F(ObjectPoolTest, AFixedPoolHandsOutItsObjectsAndThenNothing) {
    // All three copies exist at once as inactive stock under the pool root. The 10 does not let
    // the pool grow: the fourth Get below still returns null.
    pools->CreatePool("chips", 3, 10, chip);
    engine::Transform* root = pools->PoolRootObject();
    EXPECT_EQ(root->gameObject()->GetName(), "ObjectPool");
    EXPECT_EQ(root->parent(), main->transform());
    EXPECT_EQ(root->childCount(), 3);
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(pools->Get("chips"));
        ASSERT_TRUE(out.back());
        EXPECT_TRUE(out.back()->activeSelf());
    }
    // Three of three are out, so this request fails and leaves two messages, one about growing and
    // one about the fixed size.
    EXPECT_EQ(pools->Get("chips"), nullptr);
    EXPECT_TRUE(log.Contains("No object available & cannot grow pool: chips"));
    EXPECT_TRUE(log.Contains("No object available in pool. Consider setting fixedSize to false.: chips"));

    // The middle copy is given back, so receiving that very one again shows that the order of
    // return decides, not the order of creation. Release also switches it off and moves it back
    // under the root.
    pools->Release("chips", out[1]);
    EXPECT_FALSE(out[1]->activeSelf());
    EXPECT_EQ(out[1]->transform()->parent(), root);
    EXPECT_EQ(pools->Get("chips"), out[1]) << "the last returned is handed out next";
}

TEST_F(ObjectPoolTest, WrongNamesAndWrongPoolsAreReported) {
    pools->CreatePool("chips", 1, 1, chip);
    pools->CreatePool("cards", 1, 1, engine::GameObject::Create("Card"));
    EXPECT_EQ(pools->Get("dice"), nullptr);
    EXPECT_TRUE(log.Contains("Invalid pool name specified: dice"));
    engine::GameObject* c = pools->Get("chips");
    pools->Release("dice", c);
    EXPECT_TRUE(log.Contains("No pool available with name: dice"));
    // The copy came from "chips", so "cards" turns it away and leaves it active. The next two
    // lines show that "cards" still hands out its own copy and that "chips" still counts this one
    // as out.
    pools->Release("cards", c);
    EXPECT_TRUE(log.Contains("Trying to add object to incorrect pool cards "));
    EXPECT_TRUE(c->activeSelf()) << "kept out of both pools";
    EXPECT_EQ(pools->Get("cards")->GetName(), "Card(Clone)");
    EXPECT_EQ(pools->Get("chips"), nullptr);
    // If the second release added another entry, a pool of one would hand the same copy to two
    // users. The two Gets that follow expect it once and then null.
    pools->Release("chips", c);
    pools->Release("chips", c);
    EXPECT_EQ(pools->Get("chips"), c);
    EXPECT_EQ(pools->Get("chips"), nullptr) << "a copy given back twice is handed out once";
}

TEST_F(ObjectPoolTest, TypedPoolsHoldWhatWasReleased) {
    // Empties the log so that the check two lines down speaks only of the Get in between.
    log.Clear();
    EXPECT_FALSE(pools->Get<int>().has_value());
    EXPECT_TRUE(log.Lines().empty()) << "a type without a pool is not an error";
    std::vector<std::string> seen;
    // The first function runs on Get and the second on Release. Creating a typed pool does not
    // fill it, so the Get that follows still finds nothing.
    pools->CreatePool<std::string>([&](std::string& s) { seen.push_back("get " + s); },
                                   [&](std::string& s) { seen.push_back("release " + s); });
    EXPECT_FALSE(pools->Get<std::string>().has_value());
    pools->Release<std::string>("a");
    pools->Release<std::string>("b");
    // The repeated "b" is reported and not stored: the count stays at 2, and the release function
    // does not run for it, which is why `seen` holds "release b" once.
    pools->Release<std::string>("b");
    EXPECT_TRUE(log.Contains("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(pools->GetPool<std::string>()->countInactive(), 2u);
    // Last in, first out: "a" and then "b" went in, so "b" comes out.
    EXPECT_EQ(pools->Get<std::string>().value(), "b");
    EXPECT_EQ(seen, (std::vector<std::string>{"release a", "release b", "get b"}));
}

}  // namespace
}  // namespace hall
