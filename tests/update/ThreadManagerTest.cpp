/*
 * Queues events on a ThreadManager and checks what comes back. Its worker takes the events in
 * order and downloads run on a thread of their own, while the results reach the event's callback
 * and the facade's views as the test runs frames. A local HTTP server derives each answer from the
 * path, so the expected file content can be computed. The tests queue events, run frames until a
 * condition holds, then compare notes, messages, files and log. Certificate checks, destruction
 * during a download and use from Lua are covered too.
 */
#include <atomic>

#include "UpdateTestSupport.h"
#include "core/Controller.h"
#include "core/ScriptScramble.h"
#include "engine/web/CurlTransfer.h"
#include "halldev/HttpServer.h"
#include "lua/Registry.h"
#include "support/TlsServer.h"
#include "update/ThreadManager.h"
#include "update/Update.h"

namespace hall::test {
namespace {

struct Note {
    std::string name;
    std::string value;  // "-" for none
};

// The process's threads of that name (the thread manager names its worker and download threads).
size_t ThreadsNamed(const std::string& name) {
    size_t count = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        if (std::getline(comm, taskName) && taskName == name) ++count;
    }
    return count;
}

// The "-" keeps a message without a text apart from one whose text is empty.
std::string ValueOf(const MessageBody& body) {
    return BodyText(body).value_or("-");
}

// A view that hears what the facade sends.
class FacadeListener : public IView {
  public:
    void OnMessage(IMessage& message) override { heard.push_back({message.Name(), ValueOf(message.Body())}); }
    std::vector<Note> heard;
};

// Callback notes and facade messages are collected in plain vectors without a lock, which relies
// on both arriving on the thread that runs the frames.
class ThreadManagerTest : public UpdateTest {
  protected:
    ThreadManagerTest()
        : http(0, [this](dev::HttpServer::Exchange& e) {
              if (e.path == "/missing") {
                  e.Send(404, "no");
                  return;
              }
              if (e.path == "/held") {
                  held = true;
                  while (!released)
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              e.Send(200, Body(e.path), "application/octet-stream");
          }) {
        // The event queue is static and outlives a manager, so it is emptied before and after each
        // test.
        ThreadManager::ClearEvents();
        std::string error;
        EXPECT_TRUE(http.Start(error)) << error;
        Controller::Instance().RegisterViewCommand(&listener, {"UpdateDownload", "UpdateProgress"});
        manager = engine::GameObject::Create("Threads")->AddComponent<ThreadManager>();
        RunFrames(1);
    }
    // The order matters. The listener is unregistered before it is destroyed, and the manager goes
    // before the server it may be downloading from. `released` is raised before Stop so that a
    // handler waiting in "/held" can return. The manager is null when a test has destroyed it
    // already.
    ~ThreadManagerTest() override {
        Controller::Instance().RemoveViewCommand(&listener, {"UpdateDownload", "UpdateProgress"});
        if (manager) engine::DestroyImmediate(manager->gameObject());
        released = true;
        http.Stop();
        ThreadManager::ClearEvents();
    }
    // 256 KiB of the path's last character: "/a" gives 262144 times 'a'. Files from "/1" and "/2"
    // can therefore be told apart.
    static std::string Body(const std::string& path) { return std::string(256 * 1024, path.back()); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(http.Port()) + path;
    }
    // All requests of a test record into the same list, so the order across requests can be
    // checked too.
    ThreadManager::Callback Record() {
        return [this](const NotiData& d) { notes.push_back({d.evName, ValueOf(d.evParam)}); };
    }
    size_t Count(const std::string& name) const {
        return std::count_if(notes.begin(), notes.end(), [&](const Note& n) { return n.name == name; });
    }

    // Declared before the server, and so destroyed after it, because its handler reads them.
    std::atomic<bool> held{false}, released{false};  // "/held" answers once released
    dev::HttpServer http;
    FacadeListener listener;
    ThreadManager* manager = nullptr;
    std::vector<Note> notes;
};

TEST_F(ThreadManagerTest, ExtractRequestsAreAnsweredInOrder) {
    manager->AddEvent({"UpdateExtract", {"a", "b", "c"}}, Record());
    manager->AddEvent({"UpdateExtract", {}}, Record());
    manager->AddEvent({"Unknown", {"x"}}, Record());
    // Waiting for the empty queue makes sure that the unknown event was taken as well. Otherwise
    // the count of two below could just mean that it was still waiting.
    ASSERT_TRUE(RunUntil([this] { return notes.size() >= 2 && ThreadManager::PendingEvents() == 0; }));
    RunFrames(3);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].name, "UpdateDownload");
    EXPECT_EQ(notes[0].value, "-");
    EXPECT_EQ(listener.heard.size(), 2u);
    // Both answers look the same, so their order is read from the log: the event with three
    // parameters must be logged before the one with none.
    auto lines = log.Lines();
    auto three = std::find_if(lines.begin(), lines.end(),
                              [](auto& l) { return l.text.ends_with("Thread evParams: >>3"); });
    auto none = std::find_if(lines.begin(), lines.end(),
                             [](auto& l) { return l.text.ends_with("Thread evParams: >>0"); });
    ASSERT_NE(three, lines.end());
    ASSERT_NE(none, lines.end());
    EXPECT_LT(three, none);
}

TEST_F(ThreadManagerTest, ADownloadReportsItsRateAndOneCompletion) {
    std::string path = (temp / "dl/file.bin").string();
    manager->AddEvent({"UpdateDownload", {Url("/a"), path}}, Record());
    ASSERT_TRUE(RunUntil([this] { return Count("UpdateDownload") > 0; }));
    RunFrames(3);
    // How many rate reports come depends on timing, so only a minimum is asked for; the completion
    // must come once and last.
    EXPECT_GE(Count("UpdateProgress"), 1u);
    EXPECT_EQ(Count("UpdateDownload"), 1u);
    EXPECT_EQ(notes.back().name, "UpdateDownload");
    EXPECT_EQ(notes.back().value, path);
    for (auto& n : notes)
        if (n.name == "UpdateProgress") {
            EXPECT_TRUE(n.value.ends_with(" kb/s")) << n.value;
        }
    EXPECT_EQ(listener.heard.size(), notes.size());
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both 256 KiB texts on a mismatch.
    EXPECT_TRUE(ReadText(path) == Body("/a"));
    EXPECT_FALSE(fs::exists(path + ".hsnew"));
}

TEST_F(ThreadManagerTest, OverlappingDownloadsRunOneAfterAnother) {
    std::string first = (temp / "one.bin").string(), second = (temp / "two.bin").string();
    manager->AddEvent({"UpdateDownload", {Url("/1"), first}}, Record());
    manager->AddEvent({"UpdateDownload", {Url("/2"), second}}, Record());
    ASSERT_TRUE(RunUntil([this] { return Count("UpdateDownload") == 2; }));
    // The first completion. It exists because the count has reached two, and the iterator stays
    // valid because no frames run from here on.
    auto done =
        std::find_if(notes.begin(), notes.end(), [](const Note& n) { return n.name == "UpdateDownload"; });
    EXPECT_EQ(done->value, first);
    EXPECT_EQ(notes.back().value, second);
    // Every report between the two completions belongs to the second download.
    EXPECT_TRUE(
        std::all_of(done + 1, notes.end() - 1, [](const Note& n) { return n.name == "UpdateProgress"; }));
    EXPECT_TRUE(ReadText(first) == Body("/1"));
    EXPECT_TRUE(ReadText(second) == Body("/2"));
}

TEST_F(ThreadManagerTest, AFailedDownloadCompletesNothing) {
    std::string path = (temp / "missing.bin").string();
    manager->AddEvent({"UpdateDownload", {Url("/missing"), path}}, Record());
    // The second download marks the end: events are handled in order, so once it completes the
    // failed one is over. It also shows that a failure doesn't hold up the queue.
    manager->AddEvent({"UpdateDownload", {Url("/ok"), (temp / "ok.bin").string()}}, Record());
    ASSERT_TRUE(RunUntil([this] { return Count("UpdateDownload") == 1; }));
    EXPECT_EQ(notes.back().value, (temp / "ok.bin").string());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(log.Contains("failed: HTTP status 404"));
}

TEST_F(ThreadManagerTest, HttpsDownloadsNeedAValidCertificateForTheirHost) {
    hall::testing::TestCa ca;
    ca.WritePem((temp / "ca.pem").string());
    engine::CurlTransfer::SetCaFile((temp / "ca.pem").string());
    hall::testing::TlsServer wrongHost(ca.Issue("DNS:cdn.example"), "payload");
    // This certificate names the right address, but its period of validity lies in the past, so
    // the date is the one thing wrong with it.
    hall::testing::TlsServer expired(ca.Issue("IP:127.0.0.1", -7200, -3600), "payload");
    hall::testing::TlsServer good(ca.Issue("IP:127.0.0.1"), "payload");
    std::string refused1 = (temp / "dl/host.bin").string(), refused2 = (temp / "dl/expired.bin").string();
    std::string fetched = (temp / "dl/good.bin").string();
    manager->AddEvent({"UpdateDownload", {wrongHost.Url("/a"), refused1}}, Record());
    manager->AddEvent({"UpdateDownload", {expired.Url("/b"), refused2}}, Record());
    // Queued last, so its completion means that the two refusals before it are over.
    manager->AddEvent({"UpdateDownload", {good.Url("/c"), fetched}}, Record());
    bool done = RunUntil([this] { return Count("UpdateDownload") == 1; });
    // The CA file is set for the whole process, so it is reset before the ASSERT, which would
    // leave the test early on failure.
    engine::CurlTransfer::SetCaFile("");
    ASSERT_TRUE(done);
    EXPECT_EQ(notes.back().value, fetched);
    EXPECT_EQ(ReadText(fetched), "payload");
    for (const std::string& path : {refused1, refused2}) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_FALSE(fs::exists(path + ".hsnew")) << path;
    }
    // The two log texts show that each server was refused for its own reason and not, say, for an
    // unknown CA.
    EXPECT_TRUE(log.Contains("matches target host name"));
    EXPECT_TRUE(log.Contains("certificate has expired"));
}

TEST_F(ThreadManagerTest, DestroyingTheManagerDuringADownloadStopsItsThreads) {
    std::string path = (temp / "x.bin").string();
    manager->AddEvent({"UpdateDownload", {Url("/held"), path}}, Record());
    // The handler raises `held` once the request has arrived, so the download is certainly under
    // way when the manager is destroyed.
    ASSERT_TRUE(RunUntil([this] { return held.load(); }));
    EXPECT_EQ(ThreadsNamed("hall-threads"), 1u);
    EXPECT_EQ(ThreadsNamed("hall-download"), 1u);
    engine::DestroyImmediate(manager->gameObject());
    manager = nullptr;
    // Joined by then; the loop only covers the moment the system takes to drop a joined thread.
    EXPECT_TRUE(RunUntil([] { return ThreadsNamed("hall-threads") + ThreadsNamed("hall-download") == 0; }));
    // The server answers only now, after the threads are gone: destroying the manager didn't have
    // to wait for the transfer. The frames that follow would deliver a late callback if there were
    // one.
    released = true;
    RunFrames(3);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".hsnew"));
    EXPECT_FALSE(log.Contains("failed")) << "a download cancelled by its manager is no failure";
}

TEST_F(ThreadManagerTest, ScriptsQueueEventsWithACallback) {
    // Makes ThreadEvent and the manager's AddEvent known to Lua. It has to come before StartLua
    // and is taken back at the end of the test.
    lua::Registry::Add("update", &RegisterUpdateLua);
    SourceTree src(temp / "src");
    Package(src, temp / "package", 1);
    fs::copy(temp / "package/android", temp / "data", fs::copy_options::recursive);
    WriteText(temp / "data/lua/Queue.lua", ScriptScramble::Scramble(R"(
Queue = { heard = {} }
function Queue.Add(manager, url, path)
    local ev = ThreadEvent()
    ev.Key = "UpdateDownload"
    ev.evParams = { url, path }
    manager:AddEvent(ev, function(data) Queue.heard[#Queue.heard + 1] = data.evName .. "=" .. tostring(data.evParam) end)
end
function Queue.Last() return Queue.heard[#Queue.heard] or "" end
)"));
    StartLua();
    auto* lua = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
    lua->DoFile("Queue");
    std::string path = (temp / "from-lua.bin").string();
    lua->CallFunction("Queue.Add",
                      {lua::Value(static_cast<const engine::Object*>(manager)), Url("/q"), path});
    // Queue.Last gives the latest note or "". Rate reports come through the same callback, so the
    // wait is for the completion's name and not for just any note.
    ASSERT_TRUE(RunUntil(
        [&] { return lua->CallFunction("Queue.Last", {})->at(0).AsString().starts_with("UpdateDownload"); }));
    EXPECT_EQ(lua->CallFunction("Queue.Last", {})->at(0).AsString(), "UpdateDownload=" + path);
    EXPECT_TRUE(ReadText(path) == Body("/q"));
    lua::Registry::Remove("update");
}

}  // namespace
}  // namespace hall::test
