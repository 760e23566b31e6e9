#include "LuaTestSupport.h"
#include "engine/GameObject.h"

namespace hall::lua::test {
namespace {

class Counter : public engine::Component {
  public:
    const char* TypeName() const override { return "Counter"; }
    void Add(int n) { count += n; }
    int count = 0;
};

// A shell object with a decided owner.
struct Account {
    explicit Account(std::string n) : name(std::move(n)) { ++alive; }
    Account(const Account& other) : name(other.name) { ++alive; }
    ~Account() { --alive; }
    std::string name;
    static inline int alive = 0;
};

class HandlesTest : public LuaTest {
  protected:
    HandlesTest() {
        lua.Class<Counter, engine::Component>("Counter")
            .Method("Add", &Counter::Add)
            .Field("count", &Counter::count);
        lua.Class<Account>("Account").Constructor<std::string>().Field("name", &Account::name);
    }
};

TEST_F(HandlesTest, OneNativeObjectIsOneLuaValue) {
    auto* go = engine::GameObject::Create("Probe");
    lua.SetGlobal("a", Value(go));
    lua.SetGlobal("b", Value(go));
    lua.SetGlobal("t", Value(go->transform()));
    Run("assert(rawequal(a, b))\n"
        "assert(rawequal(a.transform, t))\n"
        "assert(rawequal(t.gameObject, a))\n"
        "assert(a.name == 'Probe' and tostring(a) == 'GameObject: Probe')");
}

TEST_F(HandlesTest, DestroyedObjectsGiveAClearErrorNeverACrash) {
    auto* go = engine::GameObject::Create("Doomed");
    auto* counter = go->AddComponent<Counter>();
    lua.SetGlobal("go", Value(go));
    lua.SetGlobal("counter", Value(counter));
    Run("counter:Add(2)\ntr = go.transform");
    EXPECT_EQ(counter->count, 2);
    lua.SetGlobal("live", Value(engine::GameObject::Create("Live")));
    engine::DestroyImmediate(go);

    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"counter:Add(1)",
         "test:1: calling 'Add' on a destroyed object (Counter expected, got destroyed Counter)"},
        {"local n = go.name",
         "test:1: calling 'name' on a destroyed object (Object expected, got destroyed GameObject)"},
        {"go.tag = 'x'",
         "test:1: calling 'tag' on a destroyed object (GameObject expected, got destroyed GameObject)"},
        {"live.transform:SetParent(tr)",
         "test:1: bad argument #1 to 'SetParent' (Transform expected, got destroyed Transform)"},
        {"Object.DontDestroyOnLoad(go)",
         "test:1: bad argument #1 to 'DontDestroyOnLoad' (GameObject expected, got destroyed GameObject)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrorOf(c.code), c.error);
    }
    Run("assert(tostring(go) == 'GameObject: destroyed')");
}

TEST_F(HandlesTest, AStaleHandleNeverReachesARecycledObject) {
    auto* first = engine::GameObject::Create("First");
    engine::ObjectId oldId = first->Id();
    lua.SetGlobal("old", Value(first));
    engine::DestroyImmediate(first);
    // Object slots are reused: find a new object in the same slot.
    engine::GameObject* second = nullptr;
    for (int i = 0; i < 64 && !second; ++i) {
        auto* candidate = engine::GameObject::Create("Second");
        if (candidate->Id().index == oldId.index) second = candidate;
    }
    ASSERT_NE(second, nullptr);
    lua.SetGlobal("new", Value(second));
    Run("assert(not rawequal(old, new))\nassert(new.name == 'Second')");
    EXPECT_NE(ErrorOf("return old.name"), "");
}

TEST_F(HandlesTest, ShellObjectsLiveAsLongAsTheirOwnersSay) {
    Account::alive = 0;
    // Constructed by Lua: Lua owns it, the collector frees it.
    Run("local a = Account('lua')\nassert(a.name == 'lua')\na.name = 'changed'\nassert(a.name == 'changed')");
    lua.FullGC();
    EXPECT_EQ(Account::alive, 0);

    // Pushed strongly: Lua co-owns it.
    auto shared = std::make_shared<Account>("shared");
    lua.SetGlobal("shared", Value::Shared(shared));
    shared.reset();
    lua.FullGC();
    EXPECT_EQ(Account::alive, 1);
    Run("assert(shared.name == 'shared')\nshared = nil");
    lua.FullGC();
    EXPECT_EQ(Account::alive, 0);

    // Pushed weakly: the C++ owner decides; afterwards a use is a Lua error.
    auto owned = std::make_shared<Account>("weak");
    Push(lua, lua.L(), Weak<Account>{owned});
    lua_setglobal(lua.L(), "weak");
    Run("assert(weak.name == 'weak')");
    owned.reset();
    EXPECT_EQ(Account::alive, 0);
    EXPECT_EQ(ErrorOf("return weak.name"),
              "test:1: calling 'name' on a destroyed object (Account expected, got released Account)");
}

TEST_F(HandlesTest, TheHandleCacheLetsGoOfCollectedHandles) {
    auto* go = engine::GameObject::Create("Cached");
    lua.SetGlobal("h", Value(go));
    Run("marker = tostring(h)\nh = nil\ncollectgarbage()");
    lua.SetGlobal("h", Value(go));
    Run("assert(h.name == 'Cached')");
}

}  // namespace
}  // namespace hall::lua::test
