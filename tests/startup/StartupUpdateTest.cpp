// The start-up of the packaged sample against the local update service with a published
// version 2 (content/update-v2 over the sample): the whole stage table with "ClientState"
// "true", a download failure from a corrupted file and its retry, no request at all without
// "ClientState", and the progress line of a first run.
#include "StartupFixture.h"
#include "app/StartupProgress.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/ManagerKeys.h"
#include "core/Singletons.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "halldev/UpdateServer.h"
#include "lua/State.h"
#include "luahost/LuaManager.h"
#include "support/RunUntil.h"
#include "update/ConfigLoader.h"
#include "update/LanguageTerm.h"
#include "update/ResourceUnpacker.h"
#include "update/ResourceUpdater.h"
#include "update/VersionChecker.h"

namespace hall::test {
namespace {

class StartupUpdateTest : public StartupTest {
  protected:
    // The service on an empty host root first (it reads versions.json per request), then
    // version 2 published for its port.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartupTest::SetUp());
        fs::create_directories(root / "host");
        server = std::make_unique<dev::UpdateServer>(
            dev::UpdateServer::Options{(root / "host").string(), 0, 0, {}});
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        fs::copy(sourceDir / "content/sample", root / "v2", fs::copy_options::recursive);
        fs::copy(sourceDir / "content/update-v2", root / "v2",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(
            Hallpack("publish --version 2 --base-url http://127.0.0.1:" + std::to_string(server->Port()) +
                     "/ " + (root / "v2").string() + " " + (root / "host").string()));
    }
    void TearDown() override {
        StartupTest::TearDown();
        server->Stop();
    }

    // The shell as hallshell starts it, pointed at this service, with "ClientState" as given
    // (nullptr: absent).
    void StartShell(const char* clientState) {
        if (clientState) {
            engine::Settings prefs((root / "prefs.sqlite").string());
            prefs.SetString("ClientState", clientState);
        }
        Start();
        Const::WebUrl = "http://127.0.0.1:" + std::to_string(server->Port()) + "/service/sync/resversion?";
        Const::masterAddress = "127.0.0.1:" + std::to_string(server->MasterPort());
        stages.clear();
        engine->AddFrameHook(engine::Engine::FramePhase::EndOfFrame, [this] { WatchTheTip(); });
    }
    // Once the loading scene has subscribed to the four stages' notifications, each report
    // notes the stage that its tip then shows, in the order the stages first show. (The
    // configuration's last report starts the unpack before it shows its own text once more.)
    void WatchTheTip() {
        auto* config = ComponentSingleton<ConfigLoader>::GetInstance();
        auto* unpacker = ComponentSingleton<ResourceUnpacker>::GetInstance();
        auto* checker = ComponentSingleton<VersionChecker>::GetInstance();
        auto* updater = ComponentSingleton<ResourceUpdater>::GetInstance();
        if (watching || !config || !unpacker || !checker || !updater) return;
        watching = true;
        auto note = [this](auto&&...) {
            std::string stage = StageOf(Tip());
            if (!stage.empty() && std::find(stages.begin(), stages.end(), stage) == stages.end())
                stages.push_back(stage);
        };
        config->loadConfig.Add(note);
        unpacker->unpackResouce.Add(note);
        checker->check.Add(note);
        updater->updateResourceDelegate.Add(note);
    }
    static std::string StageOf(const std::string& tip) {
        auto starts = [&](const char* key) { return tip.rfind(LanguageTerm::GetTerm(key), 0) == 0; };
        if (starts("LOADING_CONFIG")) return "configuration";
        if (starts("UNPACKING")) return "unpack";
        if (starts("CHECKUPDATEING")) return "check";
        if (starts("UPDATEING_FILES")) return "download";
        if (starts("ERROR_CHECK_STORAGE")) return "download failed";
        return "";
    }

    // Frames until `done`, within 20 s of real time: the requests run in real time.
    bool RunUntilServed(const std::function<bool()>& done) {
        return hall::testing::RunUntil(
            done, [&] { engine->RunFrame(); }, std::chrono::seconds(20), std::chrono::microseconds(200));
    }

    // Paths the content hosts served, lists and service requests left out, sorted.
    std::vector<std::string> FilesFetched(bool master) const {
        std::vector<std::string> out;
        for (auto& r : server->Requests())
            if (r.master == master && r.path.rfind("/service/", 0) != 0 && !r.path.ends_with("flist.txt"))
                out.push_back(r.path);
        std::sort(out.begin(), out.end());
        return out;
    }
    size_t ServiceRequests() const {
        size_t n = 0;
        for (auto& r : server->Requests())
            if (r.path.rfind("/service/", 0) == 0) ++n;
        return n;
    }
    // Where `fragment` first appears in the log; the log's size when it does not.
    size_t FirstLogLine(const std::string& fragment) const {
        std::vector<engine::LogCapture::Line> lines = log->Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return i;
        return lines.size();
    }
    // SampleVersion.version as the scripts find it now.
    int64_t ScriptVersion() const {
        auto* lua = AppFacade::Instance().GetManager<LuaManager>(ManagerKeys::Lua);
        std::vector<lua::Value> results = lua->Lua()->DoString("return require('SampleVersion').version");
        return results.empty() ? -1 : results[0].AsInteger(-1);
    }
    std::string StoredVersion() const { return engine->settings().GetString("Version", ""); }
    void PressRetry() { View()->againBtn.Get()->GetComponent<engine::Button>()->Press(); }

    std::unique_ptr<dev::UpdateServer> server;
    bool watching = false;
    std::vector<std::string> stages;
};

TEST_F(StartupUpdateTest, ClientStateTrueRunsEveryStageAndTheUpdatedScriptsStart) {
    StartShell("true");
    ASSERT_TRUE(RunUntilServed([&] { return LoginSceneOpen(); })) << "the login scene; tip: " << Tip();

    EXPECT_EQ(stages, (std::vector<std::string>{"configuration", "unpack", "check", "download"}));
    // Unpack, Lua start, check, download, scripts: each begins after the one before.
    std::vector<size_t> order = {FirstLogLine("from:"), FirstLogLine("sample: Main started"),
                                 FirstLogLine("loginflist URL-->"), FirstLogLine("downURL------->"),
                                 FirstLogLine("sample: Init")};
    EXPECT_LT(order.back(), log->Lines().size()) << "the scripts started";
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) &&
                std::adjacent_find(order.begin(), order.end()) == order.end())
        << order[0] << " " << order[1] << " " << order[2] << " " << order[3] << " " << order[4];

    // Only what version 2 changed is fetched, from the content network.
    EXPECT_EQ(FilesFetched(false), (std::vector<std::string>{"/2/lua/SampleVersion.lua", "/2/news.txt"}));
    EXPECT_TRUE(FilesFetched(true).empty());
    EXPECT_EQ(ScriptVersion(), 2);
    EXPECT_EQ(StoredVersion(), "2.2");
    EXPECT_EQ(engine->CallbackErrorCount(), 0);
    EXPECT_FALSE(log->Contains("version check skipped"));
}

TEST_F(StartupUpdateTest, ACorruptedFileFailsTheDownloadAndTheRetryChecksAgainAndCompletes) {
    server->SetFaults({*dev::UpdateFault::Parse("bad-bytes:news.txt")});
    StartShell("true");
    ASSERT_TRUE(RunUntilServed([&] { return Tip() == LanguageTerm::GetTerm("ERROR_CHECK_STORAGE"); }))
        << Tip();
    LoadScene* view = View();
    EXPECT_EQ(view->curStep, 3);
    EXPECT_TRUE(view->againBtn.Get()->activeSelf());
    EXPECT_EQ(view->textValue.Get()->text, "");
    // Nothing goes on by itself: the scripts wait, the new version is not recorded.
    engine->RunUntil([] { return false; }, 60);
    EXPECT_FALSE(log->Contains("sample: Init"));
    EXPECT_NE(StoredVersion(), "2.2");

    server->SetFaults({});
    server->ClearLog();
    PressRetry();
    // The retry starts the version check, not the download.
    EXPECT_EQ(StageOf(Tip()), "check");
    EXPECT_FALSE(view->againBtn.Get()->activeSelf());
    ASSERT_TRUE(RunUntilServed([&] { return LoginSceneOpen(); })) << "the login scene; tip: " << Tip();
    EXPECT_GT(ServiceRequests(), 0u);
    // The script arrived intact before the failure: the retry fetches only the broken file.
    EXPECT_EQ(FilesFetched(false), (std::vector<std::string>{"/2/news.txt"}));
    EXPECT_TRUE(log->Contains("sample: Init"));
    EXPECT_EQ(ScriptVersion(), 2);
    EXPECT_EQ(StoredVersion(), "2.2");
}

TEST_F(StartupUpdateTest, WithoutClientStateNoRequestReachesTheService) {
    StartShell(nullptr);
    ASSERT_TRUE(RunUntilServed([&] { return LoginSceneOpen(); })) << "the login scene; tip: " << Tip();
    EXPECT_TRUE(log->Contains("sample: Init"));
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(ScriptVersion(), 1);
    // Said once, before the scripts start.
    EXPECT_LT(FirstLogLine("version check skipped: ClientState is not true"), FirstLogLine("sample: Init"));
    EXPECT_EQ(log->Count("version check skipped"), 1u);
}

// The stage whose text `text` shows, by the texts of LanguageTerm; "" for none.
std::string StageIn(const std::string& text) {
    for (auto [key, stage] : {std::pair{"LOADING_CONFIG", "configuration"}, std::pair{"UNPACKING", "unpack"},
                              std::pair{"CHECKUPDATEING", "check"}, std::pair{"UPDATEING_FILES", "download"}})
        if (text.find(LanguageTerm::GetTerm(key)) != std::string::npos) return stage;
    return "";
}

// A first run with the progress shown on a terminal: the live line's frames run through the
// stages in order, the percentage shows once and never goes back within a stage, and each
// stage's last frame is at 100 %.
TEST_F(StartupUpdateTest, TheLiveProgressLineRunsThroughEachStageToOneHundredPercent) {
    std::vector<std::string> frames;
    StartShell("true");
    app::StartupProgress progress(
        std::chrono::steady_clock::now(),
        {true, [&](const std::string& text) { frames.push_back(text); }, [](const std::string&) {}});
    progress.Attach(*engine);
    ASSERT_TRUE(RunUntilServed([&] { return LoginSceneOpen(); })) << "the login scene; tip: " << Tip();
    progress.Detach();

    std::vector<std::string> stages;
    std::vector<std::string> lastFrames;
    int percent = -1;
    for (const std::string& frame : frames) {
        if (frame.empty()) continue;  // the line removed
        SCOPED_TRACE(frame);
        std::string stage = StageIn(frame);
        ASSERT_FALSE(stage.empty());
        EXPECT_EQ(std::count(frame.begin(), frame.end(), '%'), 1);
        size_t at = frame.find("] ");
        ASSERT_NE(at, std::string::npos);
        int shown = std::atoi(frame.c_str() + at + 2);
        if (stages.empty() || stages.back() != stage) {
            stages.push_back(stage);
            lastFrames.push_back(frame);
        } else {
            EXPECT_GE(shown, percent) << "within one stage";
        }
        percent = shown;
        lastFrames.back() = frame;
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"configuration", "unpack", "check", "download"}));
    for (const std::string& frame : lastFrames)
        EXPECT_NE(frame.find("] 100%"), std::string::npos) << frame;
    EXPECT_EQ(frames.back(), "") << "the line is gone with the loading scene";
}

// The same run without a terminal: one line per stage, in order, each with its final value;
// the download's shows every byte fetched.
TEST_F(StartupUpdateTest, WithoutATerminalEachStagePrintsItsFinalValue) {
    std::vector<std::string> lines;
    StartShell("true");
    app::StartupProgress progress(std::chrono::steady_clock::now(),
                                  {false, [](const std::string&) { ADD_FAILURE() << "no live line"; },
                                   [&](const std::string& text) { lines.push_back(text); }});
    progress.Attach(*engine);
    ASSERT_TRUE(RunUntilServed([&] { return LoginSceneOpen(); })) << "the login scene; tip: " << Tip();
    progress.Detach();

    const std::string prefix = "hallshell: loading: ";
    std::vector<std::string> stages;
    for (const std::string& line : lines) {
        if (!line.starts_with(prefix)) continue;
        SCOPED_TRACE(line);
        stages.push_back(line.substr(prefix.size(), line.find(':', prefix.size()) - prefix.size()));
        EXPECT_NE(line.find(": 100%"), std::string::npos);
        EXPECT_EQ(std::count(line.begin(), line.end(), '%'), 1);
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"configuration", "unpack", "version check", "download"}));
    auto download = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.starts_with(prefix + "download"); });
    ASSERT_NE(download, lines.end());
    // "...<fetched>/<total> (<ms> ms)"
    std::string bytes = download->substr(0, download->rfind(" ("));
    bytes = bytes.substr(bytes.rfind("...") + 3);
    auto slash = bytes.find('/');
    ASSERT_NE(slash, std::string::npos) << *download;
    EXPECT_EQ(bytes.substr(0, slash), bytes.substr(slash + 1)) << *download;
    EXPECT_NE(download->find("  2/2  "), std::string::npos) << *download;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("login scene 'login' open after"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace hall::test
