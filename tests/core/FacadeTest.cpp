#include <gtest/gtest.h>

#include "core/AppFacade.h"
#include "core/Base.h"
#include "core/Core.h"
#include "core/Main.h"
#include "core/ManagerKeys.h"
#include "core/StartUpCommand.h"
#include "core/TimerManager.h"
#include "core/UpdateStatusView.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace hall;
using hall::engine::GameObject;

namespace {

struct FakeManager : Manager {
    static inline int awakened = 0;
    void Awake() override { ++awakened; }
};

struct OtherManager : Manager {};

struct PlainService {
    int value = 7;
};

class RecordingView : public IView {
  public:
    std::vector<std::string> heard;
    void OnMessage(IMessage& m) override { heard.push_back(m.Name()); }
};

struct CountingCommand : ControllerCommand {
    static inline int executed = 0;
    void Execute(IMessage&) override { ++executed; }
};

class FacadeTest : public ::testing::Test {
  public:
    FacadeTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameObject::Create("Main");
    }
    ~FacadeTest() override {
        AppFacade::Instance().RemoveManager("Fake");
        AppFacade::Instance().RemoveManager("Plain");
        AppFacade::Instance().Clear();
    }
    engine::Engine engine;
};

TEST_F(FacadeTest, AddManagerOfAComponentType) {
    FakeManager::awakened = 0;
    AppFacade& f = AppFacade::Instance();
    EXPECT_EQ(f.AddManager<FakeManager>("Fake"), nullptr);  // new key: null, but registered
    EXPECT_EQ(FakeManager::awakened, 1);                    // the creation hook ran inside
    FakeManager* m = f.GetManager<FakeManager>("Fake");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->GetName(), "Main");
    EXPECT_EQ(f.AddManager<FakeManager>("Fake"), m);  // present: the entry, no new component
    EXPECT_EQ(FakeManager::awakened, 1);
    EXPECT_THROW(f.GetManager<OtherManager>("Fake"), ManagerCastError);
    EXPECT_EQ(f.GetManager<FakeManager>("Absent"), nullptr);
}

TEST_F(FacadeTest, PlainEntriesAreKeptAndRemovedWithoutDestroying) {
    AppFacade& f = AppFacade::Instance();
    auto first = std::make_shared<PlainService>();
    f.AddManager<PlainService>("Plain", first);
    f.AddManager<PlainService>("Plain", std::make_shared<PlainService>());
    EXPECT_EQ(f.GetManager<PlainService>("Plain"), first.get());  // never replaced
    EXPECT_THROW(f.GetManager<FakeManager>("Plain"), ManagerCastError);
    f.RemoveManager("Plain");
    f.RemoveManager("Plain");  // absent key: nothing
    EXPECT_FALSE(f.HasManager("Plain"));
    EXPECT_EQ(first->value, 7);
}

TEST_F(FacadeTest, MissingRootObjectIsAClearError) {
    engine::LogCapture log;
    DestroyImmediate(GameObject::Find("Main"));
    EXPECT_EQ(AppFacade::Instance().AddManager<FakeManager>("Fake"), nullptr);
    EXPECT_FALSE(AppFacade::Instance().HasManager("Fake"));
    EXPECT_TRUE(log.Contains("the root object \"Main\" is missing"));
}

TEST_F(FacadeTest, StartUpIsBoundOnceAndClearStartsAfresh) {
    RegisterCore();
    AppFacade* first = &AppFacade::Instance();
    EXPECT_TRUE(first->HasCommand("StartUp"));
    first->StartUp();
    EXPECT_FALSE(first->HasCommand("StartUp"));
    auto* timer = first->GetManager<TimerManager>(ManagerKeys::Timer);
    ASSERT_NE(timer, nullptr);
    first->SendMessageCommand("StartUp");  // unbound now: reaches nothing
    EXPECT_EQ(GameObject::Find("Main")->GetComponents<TimerManager>().size(), 1u);

    engine::WeakRef<TimerManager> weak(timer);
    first->Clear();
    engine.RunFrame();  // destruction at the end of the frame
    EXPECT_FALSE(weak);
    AppFacade& second = AppFacade::Instance();
    for (const char* key : ManagerKeys::RegistrationOrder)
        EXPECT_FALSE(second.HasManager(key)) << key;
    EXPECT_TRUE(second.HasCommand("StartUp"));
}

TEST_F(FacadeTest, ControllerRoutesNamesToACommandOrToViews) {
    Controller& c = Controller::Instance();
    RecordingView a, b;
    c.RegisterViewCommand(&a, {"X", "Y", "X"});  // a new view copies the list as given
    EXPECT_EQ(c.ViewNames(&a), (std::vector<std::string>{"X", "Y", "X"}));
    c.RegisterViewCommand(&a, {"X", "Z"});  // a known view adds only what it lacks
    EXPECT_EQ(c.ViewNames(&a), (std::vector<std::string>{"X", "Y", "X", "Z"}));
    c.RemoveViewCommand(&a, {"X"});  // first occurrence only
    EXPECT_EQ(c.ViewNames(&a), (std::vector<std::string>{"Y", "X", "Z"}));
    c.RegisterViewCommand(&b, {"Y"});

    Message y("Y");
    c.ExecuteCommand(y);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"Y"}));
    EXPECT_EQ(b.heard, (std::vector<std::string>{"Y"}));

    CountingCommand::executed = 0;
    c.RegisterCommand("Y", CommandOf<CountingCommand>());
    c.ExecuteCommand(y);  // a bound name never reaches views
    EXPECT_EQ(CountingCommand::executed, 1);
    EXPECT_EQ(a.heard.size(), 1u);
    c.RemoveCommand("Y");
    c.RemoveViewCommand(&a, {"Y", "X", "Z"});
    EXPECT_TRUE(c.KnowsView(&a));  // stays, with an empty list
    c.RemoveViewCommand(&b, {"Y"});
}

TEST_F(FacadeTest, DestroyedViewComponentIsNeverCalled) {
    GameObject* g = GameObject::Create("GlobalGenerator");
    auto* view = g->AddComponent<UpdateStatusView>();
    AppFacade::Instance().SendMessageCommand("UpdateMessage", std::string("unpacking"));
    EXPECT_EQ(view->Text(), "unpacking");
    engine.RunFrame();
    EXPECT_TRUE(engine.gui().LastFrameHasLabel("unpacking"));
    EXPECT_EQ(engine.gui().LastFrame().at(0).rect, (engine::Rect{10, 120, 960, 50}));
    DestroyImmediate(g);
    AppFacade::Instance().SendMessageCommand("UpdateMessage", std::string("after"));  // no crash
}

TEST(MessageTest, ToStringShowsNullForMissingParts) {
    EXPECT_EQ(Message("N").ToString(), "Notification Name: N\nBody:null\nType:null");
    EXPECT_EQ(Message("N", std::string("b"), std::string("t")).ToString(),
              "Notification Name: N\nBody:b\nType:t");
    EXPECT_EQ(Message("N", 42).ToString(), "Notification Name: N\nBody:42\nType:null");
}

}  // namespace
