#include "LuaTestSupport.h"
#include "engine/GameObject.h"

namespace hall::lua::test {
namespace {

class Shape : public engine::Component {
  public:
    const char* TypeName() const override { return "Shape"; }
    std::string Describe() const { return "shape " + label; }
    static int Sides() { return 0; }
    std::string label = "plain";
    int hits = 0;
};

class Square : public Shape {
  public:
    const char* TypeName() const override { return "Square"; }
    double Side() const { return side; }
    void SetSide(double s) { side = s; }
    double side = 1;
    static inline int created = 0;
    static inline std::string mode = "default";
};

class ClassesTest : public LuaTest {
  protected:
    ClassesTest() {
        // Derived first: its base exists as a placeholder until registered.
        lua.Class<Square, Shape>("Square")
            .Property("side", &Square::Side, &Square::SetSide)
            .Property("area", [](Square& s) { return s.side * s.side; })
            .Method(
                "Grow", [](Square& s) { s.side += 1; }, [](Square& s, double by) { s.side += by; })
            .Method(
                "Label", [](Square&, const std::string& text) { return "text:" + text; },
                [](Square&, double number) { return "number:" + std::to_string(static_cast<int>(number)); },
                [](Square&, engine::GameObject* go) { return "object:" + (go ? go->GetName() : "nil"); })
            .StaticField("mode", &Square::mode)
            .StaticConstant("Corners", 4)
            .Factory([]() {
                ++Square::created;
                return engine::GameObject::Create("Made")->AddComponent<Square>();
            });
        lua.Class<Shape, engine::Component>("Shape")
            .Method("Describe", &Shape::Describe)
            .Static("Sides", &Shape::Sides)
            .Field("label", &Shape::label);
        square = engine::GameObject::Create("Sq")->AddComponent<Square>();
        lua.SetGlobal("sq", Value(square));
    }
    Square* square = nullptr;
};

TEST_F(ClassesTest, MembersAreFoundThroughTheBaseChain) {
    Run("assert(sq:Describe() == 'shape plain')\n"
        "sq.label = 'blue'\n"
        "assert(sq:Describe() == 'shape blue')\n"
        "assert(sq.gameObject.name == 'Sq')\n"  // Component, two levels up
        "assert(sq.name == 'Sq')\n"
        "assert(Square.Sides() == 0)\n"  // an inherited static
        "assert(Square.Describe(sq) == 'shape blue')\n");
    EXPECT_EQ(square->label, "blue");
}

TEST_F(ClassesTest, PropertiesReadAndWriteThroughGettersAndSetters) {
    Run("sq.side = 3\nassert(sq.side == 3 and sq.area == 9)");
    EXPECT_EQ(square->side, 3);
    EXPECT_EQ(ErrorOf("sq.area = 1"), "test:1: property 'area' of Square is read-only");
    EXPECT_EQ(ErrorOf("sq.colour = 1"), "test:1: Square has no settable member 'colour'");
    EXPECT_EQ(ErrorOf("sq.side = 'wide'"), "test:1: bad argument #1 to 'side' (number expected, got string)");
    Run("assert(sq.nothing == nil)");
}

TEST_F(ClassesTest, StaticMembersAndConstructors) {
    Square::created = 0;
    Square::mode = "default";
    Run("assert(Square.mode == 'default')\n"
        "Square.mode = 'fast'\n"
        "assert(Square.Corners == 4)\n"
        "local a = Square()\n"
        "local b = Square.New()\n"
        "assert(a.name == 'Made' and not rawequal(a, b))\n"
        "Square.extra = 5\n"
        "assert(Square.extra == 5)\n");
    EXPECT_EQ(Square::mode, "fast");
    EXPECT_EQ(Square::created, 2);
    EXPECT_EQ(ErrorOf("Square.Corners = 5"), "test:1: Square.Corners is read-only");
}

TEST_F(ClassesTest, OverloadsAreChosenByCountAndType) {
    auto* other = engine::GameObject::Create("Other");
    lua.SetGlobal("other", Value(other));
    Run("sq:Grow()\nsq:Grow(2.5)");
    EXPECT_DOUBLE_EQ(square->side, 4.5);
    Run("assert(sq:Label('a') == 'text:a')\n"
        "assert(sq:Label(7) == 'number:7')\n"
        "assert(sq:Label(other) == 'object:Other')\n"
        "assert(sq:Label(nil) == 'object:nil')\n");
    // No overload takes a table: the first one of that count names the argument.
    EXPECT_EQ(ErrorOf("sq:Label({})"), "test:1: bad argument #1 to 'Label' (string expected, got table)");
    EXPECT_EQ(ErrorOf("sq:Grow(1, 2, 3)"), "test:1: wrong number of arguments to 'Grow' (3 given)");
}

// A component type Lua has no class for.
class Marker : public engine::Component {
  public:
    const char* TypeName() const override { return "Marker"; }
};

TEST_F(ClassesTest, GetComponentFindsAComponentByTheNameOfItsClassOrABase) {
    square->gameObject()->AddComponent<Marker>();
    Run("local go = sq.gameObject\n"
        "assert(rawequal(go:GetComponent('Square'), sq))\n"
        "assert(rawequal(go:GetComponent('Shape'), sq))\n"  // a base class
        "assert(rawequal(go:GetComponent('Transform'), sq.transform))\n"
        "assert(go:GetComponent('Marker').name == 'Sq')\n"  // by its type name only
        "assert(go:GetComponent('Collider') == nil)\n"      // a class it does not have
        "assert(go:GetComponent('NoSuchType') == nil)\n"
        "assert(go:GetComponent('Vector3') == nil)\n");  // not a component class
    engine::DestroyImmediate(square);
    Run("assert(GameObject.Find('Sq'):GetComponent('Square') == nil)");
    EXPECT_EQ(ErrorOf("GameObject.Find('Sq'):GetComponent()"),
              "test:1: bad argument #1 to 'GetComponent' (string expected, got no value)");
}

TEST_F(ClassesTest, BadSelfAndWrongTypesAreLuaErrors) {
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"Square.Describe(5)", "test:1: calling 'Describe' on bad self (Shape expected, got number)"},
        {"sq.Describe()", "test:1: calling 'Describe' on bad self (Shape expected, got no value)"},
        {"sq.Describe(sq.transform)",
         "test:1: calling 'Describe' on bad self (Shape expected, got Transform)"},
        {"sq.transform:SetParent(sq)",
         "test:1: bad argument #1 to 'SetParent' (Transform expected, got Square)"},
        {"sq.gameObject:SetActive('yes')",
         "test:1: bad argument #1 to 'SetActive' (boolean expected, got string)"},
        {"local f = io.open\nsq.label = f",
         "test:2: bad argument #1 to 'label' (string expected, got function)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrorOf(c.code), c.error);
    }
    // The VM is still fine.
    Run("sq.side = 2");
    EXPECT_EQ(square->side, 2);
}

TEST_F(ClassesTest, RegistrationKeepsTheStackBalancedAndTheGuardCatchesWhatDoesNot) {
    int before = lua_gettop(lua.L());
    lua.Class<Shape>("Shape").Method("Hit", [](Shape& s) { ++s.hits; });
    EXPECT_EQ(lua_gettop(lua.L()), before);

    std::vector<std::string> failures;
    StackGuard::SetFailureHandler([&](const char* where, int, int) { failures.push_back(where); });
    {
        StackGuard guard(lua.L(), "leaky registration");
        lua_pushnil(lua.L());
    }
    StackGuard::SetFailureHandler(nullptr);
    lua_settop(lua.L(), before);
    EXPECT_EQ(failures, std::vector<std::string>{"leaky registration"});
}

TEST_F(ClassesTest, RegistryRunsEachFolderOnceInOrder) {
    std::vector<std::string> order;
    Registry::Add("test.first", [&](State&) { order.push_back("first"); });
    Registry::Add("test.second", [&](State& s) {
        order.push_back("second");
        s.Class<Shape>("RegisteredShape");
    });
    Registry::Add("test.first", [&](State&) { order.push_back("first again"); });
    State fresh;
    fresh.OpenBindings();
    Registry::Remove("test.first");
    Registry::Remove("test.second");
    EXPECT_EQ(order, (std::vector<std::string>{"first again", "second"}));
    EXPECT_NE(fresh.FindClass("RegisteredShape"), nullptr);
    EXPECT_FALSE(Registry::Has("test.first"));
}

}  // namespace
}  // namespace hall::lua::test
