// The scripts' HTTP front against a loopback server: merged requests, answers and errors as
// Lua sees them, images, the 40-second expiry on the virtual clock.
#include "engine_assets/TestPng.h"
#include "net_http/HttpFixture.h"

namespace hall {
namespace {

using testing::HttpFixture;
using Strings = std::vector<std::string>;

class LuaHttpMediatorTest : public HttpFixture {};

TEST_F(LuaHttpMediatorTest, RequestsForOneUrlShareOneDownloadAndAnswerInRequestOrder) {
    server.Route("/notice", "hello");
    std::string url = server.Url("/notice");
    Lua("LuaHttpMediator.AddRequest('" + url + "', Record('first'), 'a', 1)");
    Lua("LuaHttpMediator.AddRequest('" + url + "', Record('second'))");
    EXPECT_TRUE(LuaHttpMediator::isUrlRequesting(url));
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == 2; }));
    EXPECT_EQ(Calls(), (Strings{"first|" + url + "|hello|nil|a|1", "second|" + url + "|hello|nil"}));
    EXPECT_EQ(server.RequestCount("/notice"), 1);

    // The answered box goes in the next frame; a later request downloads again.
    engine.RunFrame();
    EXPECT_FALSE(LuaHttpMediator::isUrlRequesting(url));
    Lua("LuaHttpMediator.AddRequest('" + url + "', Record('third'))");
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == 3; }));
    EXPECT_EQ(server.RequestCount("/notice"), 2);
}

TEST_F(LuaHttpMediatorTest, TheSameFunctionTwiceIsCalledOnceWithTheLaterArguments) {
    server.Route("/cfg", "x=1");
    std::string url = server.Url("/cfg");
    Lua("f = Record('f') LuaHttpMediator.AddRequest('" + url + "', f, 'old') LuaHttpMediator.AddRequest('" +
        url + "', f, 'new', 'er')");
    ASSERT_TRUE(RunUntil([&] { return !Calls().empty(); }));
    engine.RunFrames(3);
    EXPECT_EQ(Calls(), (Strings{"f|" + url + "|x=1|nil|new|er"}));
}

TEST_F(LuaHttpMediatorTest, FailuresReachLuaAsAnEmptyTextAndTheErrorText) {
    server.Route("/missing", "nope", 404);
    server.Raw("/garbage", "\x01\x02 this is not an answer \xff\r\n\r\n");
    server.Route("/loop", "", 302, "/loop");
    struct Case {
        std::string url;
        std::string error;  // a part of the error text
    };
    std::vector<Case> cases = {
        {server.Url("/missing"), "404"},
        {server.Url("/garbage"), ""},
        {server.Url("/loop"), "edirect"},
        {"file:///etc/hostname", "only http and https"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        Lua("LuaHttpMediator.AddRequest('" + cases[i].url + "', Record('" + std::to_string(i) + "'), 'arg')");
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == cases.size(); }));
    for (const std::string& call : Calls()) {
        const Case& c = cases.at(std::stoul(call.substr(0, call.find('|'))));
        SCOPED_TRACE(c.url);
        std::string prefix = call.substr(0, call.find('|') + 1) + c.url + "||";
        ASSERT_EQ(call.rfind(prefix, 0), 0u) << call;
        std::string error = call.substr(prefix.size(), call.rfind('|') - prefix.size());
        EXPECT_NE(error, "nil");
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(call.substr(call.rfind('|') + 1), "arg");
    }
    EXPECT_EQ(BusyWorkers(), 0);
    EXPECT_LE(server.RequestCount("/loop"), 9) << "the redirect limit ends the loop";
}

TEST_F(LuaHttpMediatorTest, ImagesAreDecodedTexturesAndOtherBodiesAreErrors) {
    server.Route("/avatar.png", testing::MakePng(3, 2, 10, 20, 30));
    server.Route("/notpng", "<html>oops</html>");
    std::string png = server.Url("/avatar.png"), html = server.Url("/notpng");
    Lua("LuaHttpMediator.AddTexture2DRequest('" + png + "', Record('png'), 7)");
    Lua("LuaHttpMediator.AddTexture2DRequest('" + html + "', Record('html'))");
    Lua("LuaHttpMediator.AddTexture2DRequest('" + png + "', function(url, tex) avatar = tex end)");
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == 2; }));
    Strings calls = Calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls[1], "png|" + png + "|image 3x2|nil|7");
    EXPECT_EQ(calls[0].rfind("html|" + html + "||the answer is not an image", 0), 0u) << calls[0];

    // Both callers of the image hold the same texture; it lives on after its box.
    engine.RunFrames(3);
    auto texture = lua.GetGlobal("avatar");
    auto* object = dynamic_cast<engine::Texture2D*>(texture.AsObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->pixels().at(0), 10);
    engine::WeakRef<engine::Object> held = object;
    engine::Destroy(object);
    EXPECT_FALSE(held) << "a downloaded image is destroyed like any other asset";
}

TEST_F(LuaHttpMediatorTest, AnUnansweredBoxIsReleasedAfterFortySecondsWithoutACall) {
    server.Hold("/slow");
    server.Hold("/slower");
    std::string slow = server.Url("/slow"), slower = server.Url("/slower");
    double start = engine.time().realtimeSinceStartup;
    Lua("weak = setmetatable({}, { __mode = 'k' })");
    Lua("local f = Record('slow') weak[f] = true LuaHttpMediator.AddRequest('" + slow + "', f)");
    Lua("LuaHttpMediator.AddRequest('" + slower + "', Record('slower'))");
    ASSERT_TRUE(RunUntilArrived("/slow") && RunUntilArrived("/slower"));
    engine.RunForSeconds(39.9 - (engine.time().realtimeSinceStartup - start));
    EXPECT_TRUE(LuaHttpMediator::isUrlRequesting(slow));
    while (LuaHttpMediator::isUrlRequesting(slow))
        engine.RunFrame();
    EXPECT_GT(engine.time().realtimeSinceStartup - start, 40.0);
    EXPECT_TRUE(LuaHttpMediator::isUrlRequesting(slower)) << "one box a frame";
    engine.RunFrame();
    EXPECT_FALSE(LuaHttpMediator::isUrlRequesting(slower));

    lua.FullGC();
    EXPECT_TRUE(lua.DoString("return next(weak) == nil")[0].AsBool()) << "the function was released";

    // The late answer finds no box and is dropped; the workers are free again.
    server.Release("/slow");
    server.Release("/slower");
    ASSERT_TRUE(RunUntil([&] { return BusyWorkers() == 0; }));
    engine.RunFrames(3);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LuaHttpMediatorTest, AScriptErrorInAnAnswerFreesTheWorkerAndTheNextFrameRuns) {
    server.Route("/a", "A");
    std::string url = server.Url("/a");
    Lua("LuaHttpMediator.AddRequest('" + url + "', function() error('script fault') end)");
    Lua("LuaHttpMediator.AddRequest('" + url + "', Record('after'))");
    int errors = engine.CallbackErrorCount();
    ASSERT_TRUE(RunUntil([&] { return engine.CallbackErrorCount() > errors; }));
    EXPECT_TRUE(log.Contains("script fault"));
    EXPECT_EQ(BusyWorkers(), 0);
    EXPECT_TRUE(Calls().empty()) << "the error ends the answer";

    // Every slot still serves.
    for (int i = 0; i < 6; ++i) {
        server.Route("/n" + std::to_string(i), std::to_string(i));
        Lua("LuaHttpMediator.AddRequest('" + server.Url("/n" + std::to_string(i)) + "', Record('n'))");
    }
    EXPECT_EQ(BusyWorkers(), 6);
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == 6; }));
}

TEST_F(LuaHttpMediatorTest, AScriptAskingAgainFromItsAnswerGetsAFreshDownload) {
    server.Route("/retry", "body");
    std::string url = server.Url("/retry");
    Lua("tries = 0 function again(u, text, err) tries = tries + 1 if tries < 3 then "
        "LuaHttpMediator.AddRequest(u, again) end end");
    Lua("LuaHttpMediator.AddRequest('" + url + "', again)");
    ASSERT_TRUE(RunUntil([&] { return lua.DoString("return tries")[0].AsNumber() == 3; }));
    EXPECT_EQ(server.RequestCount("/retry"), 3);
    engine.RunFrames(3);
    EXPECT_FALSE(LuaHttpMediator::isUrlRequesting(url));
}

TEST_F(LuaHttpMediatorTest, NothingIsCalledOnceTheFrontIsGone) {
    server.Hold("/late");
    std::string url = server.Url("/late");
    Lua("LuaHttpMediator.AddRequest('" + url + "', Record('late'))");
    ASSERT_TRUE(RunUntilArrived("/late"));
    engine::Destroy(component);
    engine.RunFrame();
    EXPECT_EQ(LuaHttpMediator::Instance(), nullptr);
    EXPECT_FALSE(LuaHttpMediator::isUrlRequesting(url));
    server.Release("/late");
    engine.RunFrames(20);
    EXPECT_TRUE(Calls().empty());

    Lua("LuaHttpMediator.AddRequest('" + url + "', Record('none'))");
    EXPECT_TRUE(log.Contains("no HTTP front"));
    EXPECT_FALSE(LuaHttpMediator::isUrlRequesting(url));
}

}  // namespace
}  // namespace hall
