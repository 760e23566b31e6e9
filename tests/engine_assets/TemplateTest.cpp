// Objects described as data: checking, building, copying live objects.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/assets/BundleJson.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/RectTransform.h"

namespace hall::engine {
namespace {

// A component with one field of each kind; Awake records what it saw.
class Probe : public Component {
  public:
    const char* TypeName() const override { return "Probe"; }
    // The target may be unset, as on the card's Face, and then leaves an empty name.
    void Awake() override {
        awakeCount = count;
        awakeTargetName = target ? target->GetName() : "";
    }
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    WeakRef<GameObject> target;
    WeakRef<Probe> peer;
    std::vector<int> numbers;
    // Stays -1 until Awake runs. This and the next member are not registered as fields, so
    // template data cannot set them.
    int awakeCount = -1;
    std::string awakeTargetName;
};

// Never registered with the factory; the live-copy test uses it to see such a component left out.
class Unregistered : public Component {};

class TemplateTest : public ::testing::Test {
  protected:
    // Ties the names used in JSON to Probe's members. The factory is a singleton shared by all
    // tests, so TearDown has to take the type out again.
    void SetUp() override {
        ComponentFactory::Instance()
            .Register<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("numbers", &Probe::numbers);
    }
    void TearDown() override { ComponentFactory::Instance().Unregister("Probe"); }

    // Wraps a bare array of objects into the document that ObjectTreeData expects. A refusal is
    // recorded as a failure, but the caller still gets the null pointer.
    std::shared_ptr<ObjectTreeData> Parse(const std::string& objects,
                                          ObjectTreeData::Shape shape = ObjectTreeData::Shape::Template) {
        std::string error;
        auto data = ObjectTreeData::Parse("{\"objects\": " + objects + "}", shape, error);
        EXPECT_TRUE(data) << error;
        return data;
    }

    // A new engine for each test, built before SetUp and destroyed after TearDown.
    Engine engine;
};

// The root refers to objects 2 and 3, which come later in the array, so references can be resolved
// only once all objects exist. Parents, in contrast, must come before their children. Back is
// inactive and must still be found as a target.
const char* kCard = R"([
  {"id": 1, "name": "Card", "tag": "Card", "layer": 5, "position": [1, 2, 3],
   "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 20]},
   "components": [{"type": "Probe", "fields": {"count": 7, "speed": 1.5, "flag": true, "label": "ace",
                   "offset": [1, 1, 0], "tint": [1, 0, 0], "target": {"ref": 3},
                   "peer": {"ref": 2, "component": "Probe"}, "numbers": [4, 5]}}]},
  {"id": 2, "name": "Face", "parent": 1, "components": [{"type": "Probe", "fields": {"count": 2}}]},
  {"id": 3, "name": "Back", "parent": 1, "active": false}
])";

TEST_F(TemplateTest, ABuiltObjectHasItsFieldsAndReferencesBeforeItsFirstHook) {
    ObjectTemplate tpl(Parse(kCard));
    EXPECT_EQ(tpl.GetName(), "Card");
    GameObject* card = Instantiate(tpl);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetName(), "Card(Clone)");
    EXPECT_EQ(card->tag(), "Card");
    EXPECT_EQ(card->layer(), 5);
    EXPECT_EQ(card->transform()->localPosition, (Vector3{1, 2, 3}));
    auto* rect = card->GetComponent<RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{10, 20}));
    auto* probe = card->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    // Awake copied the count, so 7 here shows the order; checking count itself would not.
    EXPECT_EQ(probe->awakeCount, 7) << "fields are set before Awake";
    EXPECT_EQ(probe->awakeTargetName, "Back") << "references resolve before Awake";
    EXPECT_EQ(probe->label, "ace");
    EXPECT_TRUE(probe->flag);
    // The data gives three numbers, and alpha becomes 1.
    EXPECT_EQ(probe->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(probe->numbers, (std::vector<int>{4, 5}));
    GameObject* face = card->transform()->Find("Face")->gameObject();
    GameObject* back = card->transform()->Find("Back")->gameObject();
    EXPECT_EQ(probe->target.Get(), back);
    EXPECT_EQ(probe->peer.Get(), face->GetComponent<Probe>());
    EXPECT_FALSE(back->activeSelf());
    EXPECT_TRUE(face->activeInHierarchy());

    // Two objects from one template must not share targets: the second card's target is its own
    // Back.
    GameObject* second = Instantiate(tpl);
    EXPECT_NE(second->GetComponent<Probe>()->target.Get(), back) << "each copy references its own objects";
}

TEST_F(TemplateTest, AnInactiveRootRunsNoHookUntilActivated) {
    ObjectTemplate tpl(Parse(R"([{"id": 1, "name": "Idle", "active": false,
                                  "components": [{"type": "Probe", "fields": {"count": 1}}]}])"));
    GameObject* idle = Instantiate(tpl);
    // -1 is the initial value, so Awake has not run although the field is already filled in.
    EXPECT_EQ(idle->GetComponent<Probe>()->awakeCount, -1);
    idle->SetActive(true);
    EXPECT_EQ(idle->GetComponent<Probe>()->awakeCount, 1);
}

TEST_F(TemplateTest, BadDataIsRefusedWithAReason) {
    // Each text has one fault, and the reason is searched for as a part of the message. The pair
    // with id 2 before id 1 has a valid parent in the wrong order, which is refused too.
    struct Case {
        const char* objects;
        const char* reason;
    } cases[] = {
        {R"([{"id": 1, "components": [{"type": "Probe", "fields": {"target": {"ref": 9}}}]}])",
         "references missing object 9"},
        {R"([{"id": 1, "components": [{"type": "Mystery"}]}])", "unknown component type 'Mystery'"},
        {R"([{"id": 1, "components": [{"type": "Probe", "fields": {"colour": 1}}]}])",
         "has no field 'colour'"},
        {R"([{"id": 1, "components": [{"type": "Probe", "fields": {"count": "seven"}}]}])", "wrong kind"},
        {R"([{"id": 1, "components": [{"type": "Probe", "fields": {"peer": {"ref": 1, "component": "Image"}}}]}])",
         "references a Image that object 1 does not have"},
        {R"([{"id": 1, "components": [{"type": "Probe", "fields": {"target": {"$object": [1, 1]}}}]}])",
         "live objects are not allowed"},
        {R"([{"id": 2, "parent": 1}, {"id": 1}])", "is not an earlier object"},
        {R"([{"id": 1}, {"id": 1}])", "used twice"},
        {R"([{"id": 1}, {"id": 2}])", "exactly one root"},
        {R"([{"id": 1, "position": [1, 2]}])", "'position' must be an array of 3 numbers"},
        {R"([])", "non-empty array"},
        {R"(not json)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The text that is no JSON goes in bare; the other cases are wrapped into a document
        // first.
        std::string text = std::string(c.objects) == "not json"
                               ? "not json"
                               : "{\"objects\": " + std::string(c.objects) + "}";
        EXPECT_FALSE(ObjectTreeData::Parse(text, ObjectTreeData::Shape::Template, error)) << c.objects;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.objects << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(
        ObjectTreeData::Parse(R"({"objects": [{"id": 1}, {"id": 2}]})", ObjectTreeData::Shape::Scene, error))
        << "a scene may have several roots: " << error;
    // The last argument turns off the factory's checks, so an unknown component type passes.
    EXPECT_TRUE(ObjectTreeData::Parse(R"({"objects": [{"id": 1, "components": [{"type": "Mystery"}]}]})",
                                      ObjectTreeData::Shape::Template, error, false))
        << "the packer checks structure only";
}

// A field value of arrays nested `depth` deep around a number.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + "1" + std::string(static_cast<size_t>(depth), ']');
}

TEST_F(TemplateTest, DataNestedPastTheLimitIsRefusedBeforeAnythingRecursesOverIt) {
    // The field value starts 7 levels deep: {"objects": [{"components": [{"fields": {"numbers": [...
    auto withField = [](const std::string& value) {
        // Opens six containers before the value and closes the same six after it.
        return R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"numbers": )" + value +
               "}}]}]}";
    };
    const int limit = BundleJson::kMaxNesting;
    struct Case {
        // The six outer levels and limit - 6 inner ones make exactly the limit; limit - 5 makes
        // one too many. In the last case the brackets are text and must not count, and the escaped
        // quote must not be taken for the string's end, or the brace after it would count as a
        // level.
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"at the limit", withField(Nested(limit - 6)), true},
        {"one level past it", withField(Nested(limit - 5)), false},
        {"100 000 levels (overflowed the stack)", withField(Nested(100'000)), false},
        {"brackets inside strings", withField("[\"" + std::string(1000, '[') + "\\\"{\"]"), true},
    };
    for (const Case& c : cases) {
        // Without the factory's checks (the packer's way) the copy and the reference walk see
        // the whole value; with them the value is refused anyway, but must not be walked first.
        for (bool checkComponents : {false, true}) {
            std::string error;
            auto data =
                ObjectTreeData::Parse(c.text, ObjectTreeData::Shape::Template, error, checkComponents);
            if (c.accepted) {
                // With the checks on, nested arrays or a string do not fit the int list "numbers",
                // so an accepted depth says nothing about the result and is not checked.
                if (!checkComponents) {
                    EXPECT_TRUE(data) << c.what << ": " << error;
                }
                continue;
            }
            EXPECT_FALSE(data) << c.what;
            // The exact message matters with the checks on: a complaint about the field's kind
            // would mean that the value had been looked at before its depth was limited.
            EXPECT_EQ(error, "nested deeper than " + std::to_string(limit) + " levels") << c.what;
        }
    }
}

TEST_F(TemplateTest, ACopyOfALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    root->transform()->localPosition = {5, 0, 0};
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform(), false);
    auto* probe = root->AddComponent<Probe>();
    probe->count = 3;
    // A reference inside the copied tree; the copy must point to its own child. The child's
    // reference to outside leaves the tree and must stay as it is.
    probe->target = child;
    auto* childProbe = child->AddComponent<Probe>();
    childProbe->target = outside;
    root->AddComponent<Unregistered>();
    GameObject* parent = GameObject::Create("Parent");
    // An offset parent makes root's local and world positions differ, so the two position checks
    // below cannot stand in for each other.
    parent->transform()->localPosition = {100, 0, 0};
    root->transform()->SetParent(parent->transform(), true);

    GameObject* copy = Instantiate(*root);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "Root(Clone)");
    // Without a parent argument the copy is a root of its own, although the original has a parent,
    // and it keeps the world position.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), root->transform()->position());
    GameObject* copiedChild = copy->transform()->Find("Child")->gameObject();
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), copiedChild);
    EXPECT_EQ(copy->GetComponent<Probe>()->count, 3);
    EXPECT_EQ(copiedChild->GetComponent<Probe>()->target.Get(), outside);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr) << "unregistered types are left out";

    // With a parent given, the local position is carried over instead. Under the same parent the
    // copy lies exactly on the original.
    GameObject* under = Instantiate(*root, parent->transform());
    EXPECT_EQ(under->transform()->parent(), parent->transform());
    EXPECT_EQ(under->transform()->localPosition, root->transform()->localPosition);
}

// The offsets are the rectangle's corners relative to its anchors. With the pivot in the middle,
// position 10 and sizes 20 and 40 give 10 - 10 = 0 and 10 - 20 = -10 for the lower corner, 20 and
// 30 for the upper.
TEST_F(TemplateTest, RectangleOffsetsMoveOneCornerEach) {
    RectTransform rect;
    rect.SetAnchoredPosition({10, 10});
    rect.SetSizeDelta({20, 40});
    EXPECT_EQ(rect.offsetMin(), (Vector2{0, -10}));
    EXPECT_EQ(rect.offsetMax(), (Vector2{20, 30}));
    // Moves the lower corner from (0, -10) and leaves the upper at (20, 30), so size and position
    // both change: to (20, 30) and (10, 15). The next call brings the upper corner down as well,
    // and nothing is left of either.
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    EXPECT_EQ(rect.sizeDelta(), (Vector2{0, 0}));
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace hall::engine
