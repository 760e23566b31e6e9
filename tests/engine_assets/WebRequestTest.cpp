// Fetches over file:// and over http from a loopback server, with every limit.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestService.h"
#include "engine_assets/BundleTestSupport.h"
#include "halldev/HttpRouteServer.h"

namespace hall::engine {
namespace {

bool RunUntilDone(Engine& engine, const std::shared_ptr<WebRequest>& request) {
    // Frames are virtual; the transfer itself takes real time, bounded by the request's limits.
    return engine.RunUntil([&] { return request->isDone(); }, 1'000'000);
}

TEST(WebRequestTest, FileUrlsGiveTheFileOrAClearError) {
    Engine engine;
    testing::BundleWorkspace ws;
    // The explicit length 4 keeps the zero byte and the 'c' after it; built from the literal
    // alone, the string would stop at "ab". The directory name has a space to show that a URL with
    // an unescaped space still finds its file.
    testing::BundleWorkspace::WriteBytes(ws.root / "with space" / "a.bin", std::string("ab\0c", 4));
    auto ok = WebRequest::Get("file://" + (ws.root / "with space" / "a.bin").string());
    auto plainPath = WebRequest::Get((ws.root / "with space" / "a.bin").string());
    auto missing = WebRequest::Get("file://" + (ws.root / "none.bin").string());
    // No frame has run since the request was made, so even a local file must not be finished yet.
    EXPECT_FALSE(ok->isDone()) << "requests advance with the frame loop";
    // All three requests exist before the first wait, so a later one may already be done when its
    // turn comes.
    ASSERT_TRUE(RunUntilDone(engine, ok) && RunUntilDone(engine, plainPath) && RunUntilDone(engine, missing));
    EXPECT_TRUE(ok->succeeded()) << ok->error();
    EXPECT_EQ(ok->text(), std::string("ab\0c", 4));
    EXPECT_EQ(ok->downloadProgress(), 1.0f);
    EXPECT_TRUE(plainPath->succeeded()) << "an absolute path is a file: " << plainPath->error();
    EXPECT_FALSE(missing->succeeded());
    EXPECT_FALSE(missing->error().empty());
}

TEST(WebRequestTest, HttpAnswersStatusesAndLimits) {
    Engine engine;
    dev::HttpRouteServer server;
    server.Route("/ok", "payload");
    server.Route("/big", std::string(5000, 'x'));
    server.Route("/to-file", "", 302, "file:///etc/hostname");
    server.Route("/to-ok", "", 302, server.Url("/ok"));
    server.Hold("/silent");

    WebRequestLimits small;
    small.maxBodyBytes = 1000;
    WebRequestLimits quick;
    quick.timeoutMs = 300;
    struct Case {
        std::string path;
        WebRequestLimits limits;
        bool ok;
        // A status of 0 means that the row does not check the status, as for /silent, where no
        // answer arrives.
        long status;
        // When empty, the error text is not compared. The /to-file row therefore checks only the
        // failure and the status 302 of the redirect.
        std::string errorPart;
        std::string body;
    } cases[] = {
        {"/ok", {}, true, 200, "", "payload"},
        {"/missing", {}, false, 404, "HTTP status 404", ""},
        {"/big", small, false, 200, "larger than 1000 bytes", ""},
        {"/silent", quick, false, 0, "Timeout", ""},
        {"/to-file", {}, false, 302, "", ""},
        {"/to-ok", {}, true, 200, "", "payload"},
    };
    // Every request is started before the first is waited for, so the rows share the frame loop
    // and the silent one runs beside the others.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases)
        requests.push_back(WebRequest::Get(server.Url(c.path), c.limits));
    for (size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(RunUntilDone(engine, requests[i])) << c.path;
        EXPECT_EQ(requests[i]->succeeded(), c.ok) << c.path << ": " << requests[i]->error();
        if (c.status) {
            EXPECT_EQ(requests[i]->responseCode(), c.status) << c.path;
        }
        if (!c.errorPart.empty()) {
            EXPECT_NE(requests[i]->error().find(c.errorPart), std::string::npos)
                << c.path << ": " << requests[i]->error();
        }
        // The body is compared on success only; the empty body in a failing row is a filler, not
        // an expectation.
        if (c.ok) {
            EXPECT_EQ(requests[i]->text(), c.body);
        }
    }
    server.Release("/silent");
}

TEST(WebRequestTest, ASchemeOtherThanHttpOrFileIsRefused) {
    Engine engine;
    auto request = WebRequest::Get("ftp://127.0.0.1/x");
    ASSERT_TRUE(RunUntilDone(engine, request));
    EXPECT_FALSE(request->succeeded());
}

// Requests its url from a coroutine and notes the text and the frame in which it resumed. Start
// runs with a later frame and not inside AddComponent, so a test can set url after adding the
// component, but must do so before running a frame.
class Fetcher : public Component {
  public:
    std::string url;
    std::string got;
    int64_t resumedInFrame = 0;
    void Start() override {
        // The component is passed as a parameter and not captured. Parameters are copied into the
        // coroutine's own frame, while captures live in the lambda object, which is a temporary
        // that is gone once this statement ends, long before the request completes.
        StartCoroutine([](Fetcher* self) -> Task {
            auto request = WebRequest::Get(self->url);
            co_await request->Wait();
            self->got = request->text();
            self->resumedInFrame = Engine::Current().time().frameCount;
        }(this));
    }
};

TEST(WebRequestTest, ATaskWaitsForARequestWithoutBlockingFrames) {
    Engine engine;
    dev::HttpRouteServer server;
    server.Route("/late", "at last");
    server.Hold("/late");
    auto* fetcher = GameObject::Create("F")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/late");
    engine.RunFrames(5);
    EXPECT_EQ(fetcher->got, "") << "frames go on while the peer is silent";
    server.Release("/late");
    ASSERT_TRUE(engine.RunUntil([&] { return !fetcher->got.empty(); }, 1'000'000));
    EXPECT_EQ(fetcher->got, "at last");
    // Five frames passed while the route was held, so the coroutine can only have resumed in a
    // later one.
    EXPECT_GT(fetcher->resumedInFrame, 5);
}

TEST(WebRequestTest, TransfersProgressWhileTheFrameWaitsAndCompleteInTheNextFrame) {
    using Clock = std::chrono::steady_clock;
    Engine engine;
    dev::HttpRouteServer server;
    server.Route("/quick", "payload");
    server.Hold("/held");
    auto* fetcher = GameObject::Create("F")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/quick");
    engine.RunFrame();  // starts the request
    // Fetched after the first frame, when the engine is up and the request is under way.
    auto service = WebRequestService::Current();
    ASSERT_TRUE(service);

    // Connecting, sending and reading all happen in the wait; it ends with the transfer.
    service->OnIdle(Clock::now() + std::chrono::seconds(20));
    // OnIdle may finish the transfer but must not resume the coroutine; that is left to the frame,
    // so game code runs only at its usual place.
    EXPECT_EQ(fetcher->got, "") << "nobody is called while the frame waits";
    // Taken before the frame runs, so the check below demands exactly the following frame and not
    // just some later one.
    int64_t next = engine.time().frameCount + 1;
    engine.RunFrame();
    EXPECT_EQ(fetcher->got, "payload");
    EXPECT_EQ(fetcher->resumedInFrame, next);

    // A silent peer: the wait ends at its time, the request goes on.
    auto held = WebRequest::Get(server.Url("/held"));
    // The 50 ms deadline passes with no answer. OnIdle must return then and leave the request
    // pending.
    service->OnIdle(Clock::now() + std::chrono::milliseconds(50));
    EXPECT_FALSE(held->isDone());
    server.Release("/held");
    ASSERT_TRUE(RunUntilDone(engine, held));
    // /held was held but never given a route, so once released it answers 404. Getting that status
    // proves that the request outlived the interrupted wait.
    EXPECT_EQ(held->responseCode(), 404);
}

TEST(WebRequestTest, RequestsStillRunningWhenTheEngineStopsEndWithAnError) {
    dev::HttpRouteServer server;
    server.Hold("/never");
    // Declared outside the engine's scope so that the request can be examined after the engine is
    // destroyed. The server is also declared before the engine and so is still there while the
    // engine shuts down.
    std::shared_ptr<WebRequest> request;
    {
        Engine engine;
        request = WebRequest::Get(server.Url("/never"));
        engine.RunFrames(2);
    }
    // Destroying the engine must complete the request with a failure, or a holder polling isDone()
    // would wait forever.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    server.Release("/never");
}

}  // namespace
}  // namespace hall::engine
