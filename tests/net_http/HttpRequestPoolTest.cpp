// The pool's six workers, its queues and their service every fifth frame.
#include <algorithm>

#include "net_http/HttpFixture.h"

namespace hall {
namespace {

using testing::HttpFixture;

class HttpRequestPoolTest : public HttpFixture {
  protected:
    std::string Held(const std::string& path) {
        server.Hold(path);
        server.Route(path, path);
        return server.Url(path);
    }
    // Six downloads that run until released.
    void FillWorkers() {
        for (int i = 0; i < 6; ++i)
            Lua("LuaHttpMediator.AddRequest('" + Held("/busy" + std::to_string(i)) + "', Record('busy'))");
        ASSERT_EQ(BusyWorkers(), 6);
    }
    bool Running(const std::string& url) const {
        for (auto& w : pool->mGameHttpList)
            if (w.Get() && w.Get()->Url() == url) return true;
        return false;
    }
    // Frames until a worker is idle; the frame in which it became idle.
    int64_t RunUntilAWorkerIsIdle() {
        EXPECT_TRUE(RunUntil([&] { return BusyWorkers() < 6; }));
        return engine.time().frameCount;
    }
    static int64_t NextServiceFrame(int64_t after) { return (after / 5 + 1) * 5; }
};

TEST_F(HttpRequestPoolTest, ASeventhRequestWaitsForTheFirstServiceFrameAfterAWorkerIsFree) {
    FillWorkers();
    std::string seventh = Held("/seventh");
    server.Release("/seventh");
    Lua("LuaHttpMediator.AddRequest('" + seventh + "', Record('seventh'))");
    EXPECT_EQ(pool->mGameHttpPool_String.size(), 1u);
    engine.RunFrames(12);
    EXPECT_EQ(server.RequestCount("/seventh"), 0);

    server.Release("/busy3");
    int64_t idleFrame = RunUntilAWorkerIsIdle();
    while (!Running(seventh)) {
        ASSERT_LT(engine.time().frameCount, idleFrame + 5);
        engine.RunFrame();
    }
    EXPECT_EQ(engine.time().frameCount, NextServiceFrame(idleFrame));
    EXPECT_TRUE(pool->mGameHttpPool_String.empty());
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == 2; }));
}

TEST_F(HttpRequestPoolTest, OneQueuedRequestStartsPerServiceAndTextsGoBeforeImages) {
    FillWorkers();
    std::string image = Held("/image"), text1 = Held("/text1"), text2 = Held("/text2");
    Lua("LuaHttpMediator.AddTexture2DRequest('" + image + "', Record('image'))");
    Lua("LuaHttpMediator.AddRequest('" + text1 + "', Record('text1'))");
    Lua("LuaHttpMediator.AddRequest('" + text2 + "', Record('text2'))");
    EXPECT_EQ(pool->mGameHttpPool_Texture.size(), 1u);
    EXPECT_EQ(pool->mGameHttpPool_String.size(), 2u);

    for (int i = 0; i < 6; ++i)
        server.Release("/busy" + std::to_string(i));
    // Each queued request starts on a service frame of its own, texts first.
    std::vector<std::string> order = {text1, text2, image};
    std::vector<int64_t> started(order.size(), 0);
    ASSERT_TRUE(RunUntil([&] {
        for (size_t i = 0; i < order.size(); ++i)
            if (!started[i] && Running(order[i])) started[i] = engine.time().frameCount;
        return std::all_of(started.begin(), started.end(), [](int64_t f) { return f != 0; });
    }));
    for (int64_t frame : started)
        EXPECT_EQ(frame % 5, 0) << frame;
    EXPECT_LT(started[0], started[1]);
    EXPECT_LT(started[1], started[2]);
}

TEST_F(HttpRequestPoolTest, AUrlQueuedTwiceKeepsItsFirstResponder) {
    FillWorkers();
    std::string url = Held("/twice");
    server.Release("/twice");
    struct Responder : IHttpResponder {
        std::vector<std::string> answers;
        void OnHttpResponse(HttpWorker&, const HttpResult& result,
                            const std::optional<std::string>&) override {
            answers.push_back(result.text);
        }
    } first, second;
    EXPECT_TRUE(HttpRequestPool::Request(HttpRequestKind::Text, url, &first));
    EXPECT_FALSE(HttpRequestPool::Request(HttpRequestKind::Text, url, &second));
    EXPECT_TRUE(HttpRequestPool::Request(HttpRequestKind::Texture, url, &second))
        << "the image queue is its own";
    pool->mGameHttpPool_Texture.clear();
    server.Release("/busy0");
    ASSERT_TRUE(RunUntil([&] { return first.answers.size() == 1; }));
    EXPECT_EQ(first.answers[0], "/twice");
    EXPECT_TRUE(second.answers.empty());
}

TEST_F(HttpRequestPoolTest, AWorkerRefusesWhatItCannotStart) {
    struct Responder : IHttpResponder {
        void OnHttpResponse(HttpWorker&, const HttpResult&, const std::optional<std::string>&) override {}
    } responder;
    HttpWorker* worker = Worker(0);
    EXPECT_FALSE(worker->Request(HttpRequestKind::Text, server.Url("/x"), nullptr));
    EXPECT_FALSE(worker->Request(HttpRequestKind::Text, "", &responder));
    EXPECT_FALSE(worker->IsRequest());
    std::string url = Held("/one");
    EXPECT_TRUE(worker->Request(HttpRequestKind::Text, url, &responder));
    EXPECT_FALSE(worker->Request(HttpRequestKind::Text, server.Url("/other"), &responder)) << "one at a time";
    EXPECT_EQ(worker->Url(), url);
    server.Release("/one");
    ASSERT_TRUE(RunUntil([&] { return !worker->IsRequest(); }));
    EXPECT_EQ(worker->Url(), "");
}

TEST_F(HttpRequestPoolTest, APeerThatNeverAnswersFreesItsWorkerAtTheTimeOut) {
    server.Hold("/never");
    HttpWorker* worker = Worker(0);
    worker->limits.timeoutMs = 200;
    Lua("LuaHttpMediator.AddRequest('" + server.Url("/never") + "', Record('never'))");
    ASSERT_TRUE(worker->IsRequest());
    ASSERT_TRUE(RunUntil([&] { return !worker->IsRequest(); }));
    // The box is still young on the virtual clock, so the script hears of the time-out.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].rfind("never|" + server.Url("/never") + "||", 0), 0u) << Calls()[0];
}

}  // namespace
}  // namespace hall
