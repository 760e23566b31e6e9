// Panels from bundles under the scene's canvases, kept by name for reuse.
#include "engine/Transform.h"
#include "engine/assets/RectTransform.h"
#include "luacomponents/ComponentsFixture.h"
#include "luacomponents/LuaBehaviour.h"

namespace hall {
namespace {

using testing::ComponentsFixture;

// Requests panels by name and follows them from bundle to canvas to pool. Create sends the request
// through Lua; unless the panel is pooled, its bundle loads over some frames, the template is
// built under the canvas, and the callback stores its arguments in the global `got`. Bundle and
// object carry the name in lower case, while the pool keeps the spelling of the request. The
// bundle sources are written in the constructor because StartShell builds them.
class PanelManagerTest : public ComponentsFixture {
  protected:
    PanelManagerTest() {
        // Scale, position, size and layers differ on purpose from what a finished panel must have,
        // so the checks show that the manager sets them. The inactive child shows that the layer
        // reaches hidden objects too.
        AddTemplateBundle("probepanel", R"([
            {"id": 1, "name": "ProbePanel", "layer": 0, "scale": [2, 2, 2],
             "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [5, 7], "sizeDelta": [-40, -20]},
             "components": [{"type": "LuaBehaviour", "fields": {"luaScript": "test/Probe"}}]},
            {"id": 2, "name": "Hidden", "parent": 1, "layer": 0, "active": false},
            {"id": 3, "name": "Btn", "parent": 1, "layer": 0, "components": [{"type": "Button"}]}])");
        // Has no script component, for the case where a panel comes without an instance table.
        AddTemplateBundle("plainpanel", R"([{"id": 1, "name": "PlainPanel", "rect": {}}])");
        AddBundle("notemplate",
                  R"({"assets": [{"name": "readme.txt", "type": "text", "text": "no panel"}]})");
        // The template is there but comes second, both in the list and by asset name, so only a
        // search past the first asset would find it.
        AddBundle("textfirst", R"({"assets": [{"name": "a/readme.txt", "type": "text", "text": "first"},
                                              {"source": "tpl.json", "name": "b/panel.tpl", "type": "template"}]})",
                  {{"tpl.json", R"({"objects": [{"id": 1, "name": "Late"}]})"}});
    }

    engine::GameObject* Canvas() const { return engine::GameObject::FindWithTag("Canvas"); }
    engine::GameObject* Pooled(const std::string& name) const {
        // Uses find because indexing a missing key would add an entry, and tests check that the
        // pool is empty.
        auto it = Panels()->panelPool.find(name);
        return it == Panels()->panelPool.end() ? nullptr : it->second.Get();
    }
    // Runs a CreatePanel from Lua whose callback records its arguments in `got`.
    void Create(const std::string& name, bool isGlobal, const std::string& args) {
        // Loaded only while the global is missing; running the file again could reset what the
        // module keeps, such as Probe.made.
        if (LuaText("Probe") == "nil") Lua()->DoFile("test/Probe");
        // `got` is emptied first, so Got() speaks for this request alone. `args` is pasted in as
        // Lua text: "'b', 'c'" becomes two more arguments after the callback, which receives them
        // ahead of the panel and its table.
        DoLua("got = nil LuaHelper.GetPanelManager():CreatePanel('" + name + "', " +
              (isGlobal ? "true" : "false") + ", function(...) got = {...} Probe.OnEvent(...) end" +
              (args.empty() ? "" : ", " + args) + ")");
    }
    bool Got() { return LuaText("got ~= nil") == "true"; }
    std::string LastEvent() { return LuaText("Trace[#Trace]"); }
};

TEST_F(PanelManagerTest, APanelIsMadeFromItsBundleUnderTheCanvasAndPooled) {
    StartScripts();
    Create("ProbePanel", false, "'a'");
    EXPECT_FALSE(Got()) << "the bundle loads first";
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    EXPECT_EQ(LastEvent(), "Event:a|probepanel|instance1");
    EXPECT_EQ(Resources()->m_LoadedAssetBundles.count("probepanel"), 1u);

    engine::GameObject* panel = Pooled("ProbePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "probepanel");
    EXPECT_EQ(panel->transform()->parent(), Canvas()->transform());
    EXPECT_EQ(panel->transform()->localScale, (engine::Vector3{1, 1, 1}));
    auto* rect = panel->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{0, 0}));
    // The template's rect stretches over its parent, so zero offsets mean that the panel fills the
    // canvas. Left as written, and with a centred pivot, the offsets would be (25, 17) and (-15,
    // -3).
    EXPECT_EQ(rect->offsetMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->offsetMax(), (engine::Vector2{0, 0}));
    for (const char* path : {"", "Hidden", "Btn"}) {
        // The empty path stands for the panel itself; the others are looked up below it.
        engine::GameObject* go = *path ? panel->transform()->Find(path)->gameObject() : panel;
        EXPECT_EQ(go->layer(), PanelManager::kUILayer) << path;
    }
    EXPECT_EQ(LuaText("LuaHelper.GetPanelManager().panelPool.ProbePanel.name"), "probepanel");
}

TEST_F(PanelManagerTest, APooledPanelIsShownAgainInFrontWithoutALoad) {
    StartScripts();
    Create("ProbePanel", false, "");
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    engine::GameObject* panel = Pooled("ProbePanel");
    DoLua("LuaHelper.GetPanelManager():ClosePanel(LuaHelper.GetPanelManager().panelPool.ProbePanel)");
    EXPECT_FALSE(panel->activeSelf());
    // Closing only disables the panel: no OnDestroy follows, and the object stays in the pool.
    EXPECT_EQ(LastEvent(), "OnDisable:1");
    engine::GameObject* later = engine::GameObject::Create("Later");
    // Becomes the last child, so the index check below can only pass if reopening moves the panel
    // behind it in the sibling order.
    later->transform()->SetParent(Canvas()->transform());

    Create("ProbePanel", false, "'b', 'c'");
    EXPECT_TRUE(Got()) << "called at once";
    EXPECT_EQ(LastEvent(), "Event:b|c|probepanel|instance1");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), Canvas()->transform()->childCount() - 1);
    // The module made one instance over both requests, so the second one reused the pooled panel.
    EXPECT_EQ(LuaText("Probe.made"), "1");
}

TEST_F(PanelManagerTest, AChildOfThatNameOrAMissingCanvasMakesNothing) {
    StartScripts();
    Create("ProbePanel", false, "");
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    Panels()->ClosePanel(Pooled("ProbePanel"));

    // The pool's key is "ProbePanel", so this spelling misses the pool and it is the canvas's
    // child of the same name that stops the request.
    Create("probepanel", false, "");  // the panel's own name: already a child, even hidden
    // That nothing happens cannot be waited for, so some frames are run to give a load the time to
    // show.
    engine->RunFrames(10);
    EXPECT_FALSE(Got());
    EXPECT_EQ(Canvas()->transform()->childCount(), 2) << "the background and the one panel";

    engine::GameObject* canvas = Canvas();
    // Without the tag a lookup cannot find this canvas any more, whatever the moment at which the
    // destruction takes effect.
    canvas->SetTag("Untagged");
    engine::Destroy(canvas);  // the cached canvas goes too
    engine->RunFrame();
    Create("PlainPanel", false, "");
    engine->RunFrames(10);
    EXPECT_FALSE(Got());
    EXPECT_TRUE(log->Contains("未在场景中找到Canvas的tag， 请在场景的主Canvas上设置tag为Canvas"));
    // The missing canvas ends the request before the bundle is loaded.
    EXPECT_EQ(Resources()->m_LoadedAssetBundles.count("plainpanel"), 0u);
}

TEST_F(PanelManagerTest, APanelDestroyedWithItsSceneIsMadeAnew) {
    StartScripts();
    Create("ProbePanel", false, "");
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    engine::WeakRef<engine::GameObject> first = Pooled("ProbePanel");
    Scenes()->CreateScene("login/scene/login", 0);
    // The login scene is open already when it is requested again, so the old panel's disappearance
    // is what shows that the change has happened.
    ASSERT_TRUE(RunUntil([&] { return !first && SceneIsOpen("login"); }));
    EXPECT_EQ(LastEvent(), "OnDestroy:1");

    Create("ProbePanel", false, "'again'");
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    // instance2 shows that the module made a new table, and that the pool's entry for the
    // destroyed panel did not stand in the way.
    EXPECT_EQ(LastEvent(), "Event:again|probepanel|instance2");
    ASSERT_NE(Pooled("ProbePanel"), nullptr);
    EXPECT_EQ(Pooled("ProbePanel")->transform()->parent(), Canvas()->transform());
}

TEST_F(PanelManagerTest, GlobalPanelsGoUnderTheGlobalCanvasWhenThereIsOne) {
    StartShell();  // the loading scene has a global canvas
    // Lua is not running yet, so the request comes from C++ without a callback, and the pool is
    // where its completion shows.
    Panels()->CreatePanel("PlainPanel", true);
    ASSERT_TRUE(RunUntil([&] { return Pooled("PlainPanel") != nullptr; }));
    engine::GameObject* panel = Pooled("PlainPanel");
    EXPECT_EQ(panel->transform()->parent()->gameObject(), engine::GameObject::FindWithTag("GlobalCanvas"));
    EXPECT_EQ(panel->layer(), PanelManager::kGlobalLayer);

    Game()->CheckResources();
    ASSERT_TRUE(RunUntil([&] { return SceneIsOpen("login"); }));
    // The count below must cover only the request made in the login scene.
    log->Clear();
    Create("ProbePanel", true, "");  // the login scene has none: silently nothing
    engine->RunFrames(10);
    EXPECT_FALSE(Got());
    EXPECT_EQ(log->Count("Canvas"), 0u);
}

TEST_F(PanelManagerTest, APanelWithoutScriptIsPassedWithoutTableAndAWarning) {
    StartScripts();
    Create("PlainPanel", false, "1");
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    // The callback is still called; the place after the panel, where the table would be, stays
    // empty.
    EXPECT_EQ(LastEvent(), "Event:1|plainpanel");
    EXPECT_TRUE(log->Contains("plainpanel 未绑定LuaBehaviour"));
}

TEST_F(PanelManagerTest, BundlesWithoutATemplateFirstMakeNothingAndCallNothing) {
    StartScripts();
    // Three ways to fail: no template at all, a template that is not the first asset, and no
    // bundle of that name.
    for (const char* name : {"NoTemplate", "TextFirst", "NoSuchBundle"}) {
        SCOPED_TRACE(name);
        // The canvas has children of its own, so the count is compared with the one before the
        // request.
        size_t children = static_cast<size_t>(Canvas()->transform()->childCount());
        Create(name, false, "");
        engine->RunFrames(30);
        EXPECT_FALSE(Got());
        EXPECT_EQ(static_cast<size_t>(Canvas()->transform()->childCount()), children);
        EXPECT_TRUE(Panels()->panelPool.empty());
    }
    EXPECT_TRUE(log->Contains("CreatePanel notemplate: the bundle's first asset is no object template"));
    EXPECT_TRUE(log->Contains("CreatePanel textfirst: the bundle's first asset is no object template"));
    EXPECT_EQ(engine::GameObject::Find("Late"), nullptr);
}

TEST_F(PanelManagerTest, ClearPanelDestroysThePooledPanels) {
    StartScripts();
    Create("ProbePanel", false, "");
    ASSERT_TRUE(RunUntil([&] { return Got(); }));
    engine::WeakRef<engine::GameObject> panel = Pooled("ProbePanel");
    DoLua("LuaHelper.GetPanelManager():ClearPanel()");
    engine->RunFrame();
    EXPECT_FALSE(panel);
    EXPECT_TRUE(Panels()->panelPool.empty());
    EXPECT_EQ(LastEvent(), "OnDestroy:1");

    // The pool as Lua writes it.
    DoLua("LuaHelper.GetPanelManager().panelPool = { Mine = GameObject.Find('Main') }");
    // Assigning a Lua table replaces the pool's content, with the table's keys as panel names.
    EXPECT_EQ(Pooled("Mine"), engine::GameObject::Find("Main"));
}

}  // namespace
}  // namespace hall
