#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/Controller.h"

using namespace hall;

namespace {

class CountingView : public IView {
  public:
    std::atomic<int> heard{0};
    void OnMessage(IMessage&) override { ++heard; }
};

// A view that sends a notification from inside its handler: the controller must not hold
// its lock while calling out.
class ReentrantView : public IView {
  public:
    std::atomic<int> heard{0};
    void OnMessage(IMessage& m) override {
        ++heard;
        if (m.Name() == "Outer") {
            Message inner("Inner");
            Controller::Instance().ExecuteCommand(inner);
        }
    }
};

TEST(ControllerThreadTest, NotificationsFromManyThreadsWhileViewsRegister) {
    Controller& c = Controller::Instance();
    CountingView counter;
    ReentrantView reentrant;
    c.RegisterViewCommand(&counter, {"Tick", "Inner"});
    c.RegisterViewCommand(&reentrant, {"Outer"});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                Message tick("Tick");
                c.ExecuteCommand(tick);
                Message outer("Outer");
                c.ExecuteCommand(outer);
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 500; ++i) {
            CountingView temp;
            c.RegisterViewCommand(&temp, {"Other"});
            c.RemoveViewCommand(&temp, {"Other"});
        }
    });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter.heard.load(), 4 * 500 * 2);
    EXPECT_EQ(reentrant.heard.load(), 4 * 500);
    c.RemoveViewCommand(&counter, {"Tick", "Inner"});
    c.RemoveViewCommand(&reentrant, {"Outer"});
}

}  // namespace
