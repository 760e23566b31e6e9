/*
 * Drives the engine frame by frame and checks which hooks run, in which order and at what time.
 * Recorder components write each hook call to the fixture's trace, and the tests take the trace
 * after a step and compare it with the expected list. Most engines here run on a virtual clock
 * with a fixed frame length, so game times and step counts are exact. New objects go to the engine
 * built last, so a test that builds its own engine does so before it creates objects for it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

using namespace hall::engine;

namespace {

// Points to the running test's trace and is null outside of it. Recorders can outlive TearDown,
// because the fixture's engine goes only with the fixture, and any hook that runs then has to find
// null here.
std::vector<std::string>* g_trace = nullptr;

// Records every hook as "name.Hook".
class Recorder : public Component {
  public:
    std::string label;
    std::function<void(Recorder&)> onUpdate;
    void Say(const char* hook) {
        if (g_trace) g_trace->push_back(GetName() + "." + hook);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void Update() override {
        Say("Update");
        // Runs after the entry is written, so the trace holds the Update even when the callback
        // throws.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnGUI() override { Say("OnGUI"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

class FrameLoopTest : public ::testing::Test {
  public:
    void SetUp() override {
        g_trace = &trace;
        PlatformLog::SetEchoToStderr(false);
    }
    void TearDown() override { g_trace = nullptr; }

    // The parent is set before the component is added, because adding it to an active object runs
    // Awake and OnEnable at once. Those two entries are therefore in the trace when this returns.
    Recorder* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        auto* r = go->AddComponent<Recorder>();
        r->label = name;
        return r;
    }
    // Returns the entries so far and leaves the trace empty, so the next comparison sees only the
    // hooks of the next step. Called without using the result, it discards setup noise.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    std::vector<std::string> trace;
    // A fixed step as long as a frame keeps exactly one fixed step per frame.
    Engine engine{Engine::Options{true, 0.02f}};
};

using Trace = std::vector<std::string>;

// Each case is a setup, a frame, an optional change and a second frame. The first frame has no
// FixedUpdate because game time is still 0 in it; the second begins at 0.02 s and owes one step.
// Start comes before that step when a component is enabled between the frames.
TEST_F(FrameLoopTest, HookOrderAcrossScenarios) {
    struct Case {
        const char* name;
        std::function<void(FrameLoopTest&)> setup;    // runs before frame 1
        std::function<void(FrameLoopTest&)> between;  // runs between frame 1 and frame 2
        Trace creation;                               // hooks during setup
        Trace frame1;
        Trace frame2;
        Trace betweenTrace = {};  // hooks during `between`
    };
    std::vector<Case> cases = {
        {"plain component",
         [](FrameLoopTest& t) { t.Make("a"); },
         nullptr,
         {"a.Awake", "a.OnEnable"},
         {"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"},
         {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}},
        {"disabled component gets Awake but no Start until enabled",
         [](FrameLoopTest& t) { t.Make("a")->SetEnabled(false); },
         [](FrameLoopTest&) { GameObject::Find("a")->GetComponent<Recorder>()->SetEnabled(true); },
         {"a.Awake", "a.OnEnable", "a.OnDisable"},
         {},
         {"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}},
        {"component on an inactive object wakes on activation",
         [](FrameLoopTest&) {
             GameObject* go = GameObject::Create("a");
             // Inactive before the component is added, so neither Awake nor OnEnable runs during
             // setup and the creation trace stays empty.
             go->SetActive(false);
             go->AddComponent<Recorder>()->label = "a";
         },
         [](FrameLoopTest&) {
             // GameObject::Find sees active objects only, so the inactive one has to be searched
             // for in the full list.
             for (GameObject* go : Engine::Current().AllObjects())
                 if (go->GetName() == "a") go->SetActive(true);
         },
         {},
         {},
         {"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"},
         {"a.Awake", "a.OnEnable"}},
        {"deactivating a parent disables children, destroying defers to the end of the frame",
         [](FrameLoopTest& t) {
             Recorder* p = t.Make("p");
             t.Make("c", p->gameObject());
         },
         [](FrameLoopTest& t) {
             GameObject::Find("p")->SetActive(false);
             // Marks where SetActive returned. Both OnDisable entries stand before it, so they ran
             // inside the call and did not wait for the next frame.
             t.trace.push_back("--");
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"},
         {"p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnGUI", "c.OnGUI"},
         {},
         {"p.OnDisable", "c.OnDisable", "--"}},
        {"object created during Update starts next frame; destroyed one finishes the frame",
         [](FrameLoopTest& t) {
             Recorder* a = t.Make("a");
             a->onUpdate = [&t](Recorder& self) {
                 self.onUpdate = nullptr;
                 t.Make("n");
                 Destroy(self.gameObject());
             };
         },
         nullptr,
         {"a.Awake", "a.OnEnable"},
         {"a.Start", "a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate", "a.OnGUI", "a.OnDisable",
          "a.OnDestroy"},
         {"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate", "n.OnGUI"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps objects and game time from carrying over. It also
        // becomes the one that setup creates its objects in.
        Engine local{Engine::Options{true, 0.02f}};
        // Comes after the new engine is built, and so after the previous one is gone, to drop
        // whatever that one's end added to the trace.
        trace.clear();
        c.setup(*this);
        EXPECT_EQ(Take(), c.creation);
        local.RunFrame();
        EXPECT_EQ(Take(), c.frame1);
        if (c.between) {
            c.between(*this);
            Trace got = Take();
            // An empty list here means that the case does not check this step, not that no hook
            // may run. The trace has been taken either way, so the second frame starts from an
            // empty one.
            if (!c.betweenTrace.empty()) {
                EXPECT_EQ(got, c.betweenTrace);
            }
        }
        local.RunFrame();
        EXPECT_EQ(Take(), c.frame2);
    }
}

// The two hooks travel in opposite directions: OnDisable goes from the parent down, OnDestroy from
// the child up, so a child can still reach its parent while it is being destroyed. All of it
// happens inside DestroyImmediate, without another frame.
TEST_F(FrameLoopTest, DestroyRunsDisableThenDestroyChildrenFirst) {
    Recorder* p = Make("p");
    Make("c", p->gameObject());
    engine.RunFrame();
    Take();
    DestroyImmediate(p->gameObject());
    EXPECT_EQ(Take(), (Trace{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("p"), nullptr);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(FrameLoopTest, WeakHandlesNeverReachARecycledObject) {
    GameObject* a = GameObject::Create("a");
    WeakRef<GameObject> handle(a);
    DestroyImmediate(a);
    EXPECT_EQ(handle.Get(), nullptr);
    // New objects may reuse the slot; the stale handle still resolves to nothing.
    for (int i = 0; i < 10; ++i)
        GameObject::Create("b");
    EXPECT_EQ(handle.Get(), nullptr);
}

// The exception has to be caught around the single callback: it is logged with the hook's name and
// counted, and RunFrame returns normally.
TEST_F(FrameLoopTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    engine.RunFrame();
    EXPECT_TRUE(log.Contains("Update: boom"));
    EXPECT_EQ(engine.CallbackErrorCount(), 1);
    Take();
    a->onUpdate = nullptr;
    engine.RunFrame();
    // A component that threw is not switched off, as it gets all four hooks in the next frame. The
    // list also shows that each phase runs for all objects before the next phase begins.
    EXPECT_EQ(Take(), (Trace{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                             "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
    (void)b;
}

TEST_F(FrameLoopTest, FindByNamePathAndTagSeesActiveObjectsOnly) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    child->SetTag("Player");
    EXPECT_EQ(GameObject::Find("root/child"), child);
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    EXPECT_EQ(root->transform()->Find("child"), child->transform());
    // Only the parent is switched off. The child's own flag is untouched, but it is no longer
    // active in the tree, and that is what the global lookups go by. The lookup through the
    // transform walks the children and ignores activity.
    root->SetActive(false);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(root->transform()->Find("child"), child->transform());  // inactive children are found
}

TEST_F(FrameLoopTest, SiblingOrderAndReparenting) {
    GameObject* p = GameObject::Create("p");
    std::vector<GameObject*> kids;
    for (const char* n : {"x", "y", "z"}) {
        kids.push_back(GameObject::Create(n));
        kids.back()->transform()->SetParent(p->transform());
    }
    // Moving the last child to the front shifts the others up: x, y, z becomes z, x, y, so x goes
    // from index 0 to 1.
    kids[2]->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), kids[2]->transform());
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
    LogCapture log;
    PlatformLog::SetEchoToStderr(false);
    // The first child already hangs below this object, so accepting it as the parent would close a
    // loop. The refusal leaves the hierarchy as it was and logs a message.
    p->transform()->SetParent(kids[0]->transform());  // a cycle is refused
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
}

// A frame of 50 ms holds 2.5 steps of 20 ms, so the number of steps has to vary from frame to
// frame and the rest has to carry over. Over 1 s this adds up to 1 / 0.02 = 50; rounding down in
// each frame would give only 20 x 2 = 40.
TEST_F(FrameLoopTest, FixedStepsCatchUpWithGameTime) {
    Engine::Options options{true, 0.05f};  // frames of 50 ms, fixed steps of 20 ms
    Engine local(options);
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    local.RunFrames(21);  // 1 s of game time has passed at the start of the 21st frame
    EXPECT_EQ(c->fixed, 50);
}

TEST_F(FrameLoopTest, SchedulesRunNowAndThenEveryInterval) {
    struct Timer : Component {
        std::vector<double> calls;
        void Start() override {
            InvokeRepeating(
                "tick", [this] { calls.push_back(Engine::Current().time().time); }, 0, 1);
        }
    };
    // A quarter of a second is exact in binary, so the recorded times can be compared for
    // equality. The calls at 0, 1 and 2 fall in frames 1, 5 and 9.
    Engine local{Engine::Options{true, 0.25f}};
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    local.RunFrames(10);  // game time 0 .. 2.25
    EXPECT_EQ(t->calls, (std::vector<double>{0, 1, 2}));
    t->CancelInvoke();
    // Eight more frames reach 4.25 s and would pass the calls due at 3 and 4, so an unchanged
    // count shows that the schedule is gone.
    local.RunFrames(8);
    EXPECT_EQ(t->calls.size(), 3u);
}

// Uses the real clock at first, so it checks lower limits and never an exact duration: a slow
// machine makes frames longer but not shorter.
TEST_F(FrameLoopTest, IdleHooksGetTheRealClocksWaitForTheNextFrame) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
    std::vector<Clock::time_point> untils;
    auto hook = [&](Clock::time_point until) { untils.push_back(until); };

    Engine real{Engine::Options{false, 0}};
    real.application().targetFrameRate = 30;
    int id = real.AddIdleHook(hook);
    for (int i = 0; i < 3; ++i) {
        // Taken before the frame starts, so the frame's end cannot lie earlier than this plus one
        // frame length. The microsecond of slack below covers rounding to clock ticks.
        auto before = Clock::now();
        size_t calls = untils.size();
        real.RunFrame();
        // A call gets the end of this frame's time, and the frame lasts at least until then.
        for (size_t k = calls; k < untils.size(); ++k) {
            EXPECT_GE(untils[k], before + frame - std::chrono::microseconds(1));
            EXPECT_GE(Clock::now(), untils[k]);
        }
    }
    // The loop above checks nothing in a frame without calls, so this makes sure that the hook was
    // called at least once.
    EXPECT_FALSE(untils.empty()) << "three empty frames leave time to wait";
    real.RemoveIdleHook(id);
    size_t calls = untils.size();
    real.RunFrames(2);
    EXPECT_EQ(untils.size(), calls) << "a removed hook";

    // After a quit no frame follows: the frame that asked for it does not wait.
    struct Quitter : Component {
        void Update() override { Engine::Current().Quit(); }
    };
    // Added again so that the missing calls after the quit are due to the quit and not to the
    // earlier removal. The count saved above stays the reference for both remaining checks.
    real.AddIdleHook(hook);
    GameObject::Create("q")->AddComponent<Quitter>();
    real.RunFrame();
    EXPECT_TRUE(real.QuitRequested());
    EXPECT_EQ(untils.size(), calls) << "no wait after the quit";

    // Built only after the Quitter was created, because from here on new objects would belong to
    // this engine.
    Engine stepped{Engine::Options{true, 0}};
    stepped.AddIdleHook(hook);
    stepped.RunFrames(3);
    EXPECT_EQ(untils.size(), calls) << "the virtual clock does not wait";
}

// Hooks changed during a phase: removed ones no longer run, added ones wait for the next frame,
// one that removes itself finishes with its captures intact. Frames without changes rebuild no
// hook list.
TEST_F(FrameLoopTest, FrameHooksChangedDuringAPhase) {
    using Phase = Engine::FramePhase;
    Trace ran;
    int second = 0, added = 0;
    int self = 0;
    bool changed = false;
    // Runs first in its phase, so it removes the second hook before that one has had its turn. The
    // ids are captured by reference because they are assigned only after this hook is registered.
    engine.AddFrameHook(Phase::BeforeUpdate, [&] {
        ran.push_back("first");
        // Limits the change to the first frame; otherwise each later frame would add one more hook
        // and rebuild the lists.
        if (changed) return;
        changed = true;
        engine.RemoveFrameHook(second);
        added = engine.AddFrameHook(Phase::BeforeUpdate, [&] { ran.push_back("added"); });
    });
    second = engine.AddFrameHook(Phase::BeforeUpdate, [&] { ran.push_back("second"); });
    // The captured string is long enough to need its own heap memory. Reading it after the hook
    // has removed itself therefore works only if the engine keeps the running function alive until
    // it returns.
    self = engine.AddFrameHook(Phase::EndOfFrame, [&, name = std::string(40, 's')] {
        engine.RemoveFrameHook(self);
        ran.push_back(name.substr(0, 4));
    });
    engine.AddFrameHook(Phase::AfterLateUpdate, [&] { ran.push_back("late"); });

    engine.RunFrame();
    // The order follows the phases and not the registration: the end-of-frame hook was added
    // before the late one but runs after it.
    EXPECT_EQ(ran, (Trace{"first", "late", "ssss"}));
    ran.clear();
    engine.RunFrame();
    EXPECT_EQ(ran, (Trace{"first", "added", "late"}));

    // Read after the second frame, when the changes made during the first have already been taken
    // into the lists.
    const uint64_t builds = engine.FrameHookListBuilds();
    engine.RunFrames(5);
    EXPECT_EQ(engine.FrameHookListBuilds(), builds) << "no hook added or removed";
    engine.RemoveFrameHook(added);
    ran.clear();
    engine.RunFrame();
    EXPECT_EQ(ran, (Trace{"first", "late"}));
    EXPECT_GT(engine.FrameHookListBuilds(), builds) << "a removal rebuilds the lists";
}

}  // namespace
