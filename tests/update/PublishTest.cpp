// hallpack publish and verify as the command line runs them: what a publish refuses, what
// verify finds on a damaged host root, the static service reply, and publishes killed at random
// moments that never leave an announced version with files missing.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <random>

#include "UpdateTestSupport.h"

extern char** environ;

namespace hall::test {
namespace {

using Clock = std::chrono::steady_clock;

// hallpack with `args`, stdout and stderr into `log`; the child's pid.
pid_t SpawnHallpack(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<std::string> all = {HALLPACK_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The exit code; -1 when a signal ended it.
int WaitFor(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PublishTest : public ::testing::Test {
  protected:
    PublishTest() : src(temp / "src") {
        src.Lists({"loginflist=login/", "mainflist="});
        SetContent(1);
    }
    // Content that differs per version, small enough for twenty publishes.
    void SetContent(int version) const {
        for (int i = 0; i < 40; ++i)
            src.Set((i % 4 ? "main/" : "login/") + std::to_string(i) + ".bin",
                    std::string(512 + i * 13, static_cast<char>('a' + (i + version) % 26)) +
                        std::to_string(version));
    }
    std::vector<std::string> PublishArgs(int version, const fs::path& host,
                                         const std::string& baseUrl = "http://127.0.0.1:1/") const {
        return {"publish",           "--version",  std::to_string(version), "--base-url", baseUrl,
                src.root().string(), host.string()};
    }
    int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
        int code = WaitFor(SpawnHallpack(args, temp / "run.log"));
        if (output) *output = ReadText(temp / "run.log");
        return code;
    }
    // The version versions.json announces for "mainflist".
    static long long Announced(const fs::path& host) {
        auto versions = nlohmann::json::parse(ReadText(host / "versions.json"), nullptr, false);
        if (!versions.is_object() || !versions.contains("mainflist")) return -1;
        return versions["mainflist"]["ver"].get<long long>();
    }
    // The version the static service reply announces for "mainflist"; -1 without one.
    static long long Served(const fs::path& host) {
        auto reply = nlohmann::json::parse(ReadText(host / kReply), nullptr, false);
        if (!reply.is_object() || reply.value("isSuccess", false) != true || !reply.contains("data") ||
            !reply["data"].contains("mainflist"))
            return -1;
        return reply["data"]["mainflist"]["ver"].get<long long>();
    }
    static constexpr const char* kReply = "service/sync/resversion";
    // A host root that announces version 2, version 1 still served.
    fs::path HostAtVersion2(const std::string& name) {
        fs::path host = temp / name;
        EXPECT_EQ(Run(PublishArgs(1, host)), 0);
        SetContent(2);
        EXPECT_EQ(Run(PublishArgs(2, host)), 0);
        return host;
    }

    void KillPublishes(const std::vector<std::string>& extra);

    TempDir temp;
    SourceTree src;
};

TEST_F(PublishTest, RefusesDowngradesOverwritesAndOtherSchemes) {
    fs::path base = HostAtVersion2("base");
    struct Case {
        const char* name;
        std::vector<std::string> extra;  // before the other arguments
        int version;
        const char* baseUrl;
        int exitCode;
        const char* firstLine;  // a part of stderr's first line
        long long announced;    // afterwards
    } cases[] = {
        {"downgrade",
         {},
         1,
         "http://127.0.0.1:1/",
         3,
         "the host announces version 2, version 1 is not above it",
         2},
        {"same version", {}, 2, "http://127.0.0.1:1/", 3, "is not above it (--force", 2},
        {"folder exists", {}, 3, "http://127.0.0.1:1/", 3, "3 exists; a published version is not rebuilt", 2},
        {"ftp", {}, 3, "ftp://127.0.0.1:1/", 2, "--base-url must start with http:// or https://", 2},
        {"no scheme", {}, 3, "127.0.0.1:1/", 2, "--base-url must start with http:// or https://", 2},
        {"scheme only", {}, 3, "http://", 2, "--base-url must start with http:// or https://", 2},
        {"newer", {}, 4, "http://127.0.0.1:1/", 0, "script(s) scrambled", 4},
        {"https", {}, 4, "https://127.0.0.1:1/", 0, "script(s) scrambled", 4},
        {"forced downgrade", {"--force"}, 1, "http://127.0.0.1:1/", 0, "script(s) scrambled", 1},
        {"forced rebuild", {"--force"}, 2, "http://127.0.0.1:1/", 0, "script(s) scrambled", 2},
        {"forced over a folder", {"--force"}, 3, "http://127.0.0.1:1/", 0, "script(s) scrambled", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path host = temp / "host";
        fs::remove_all(host);
        fs::copy(base, host, fs::copy_options::recursive);
        // An unannounced folder of version 3, as an interrupted publish can leave it.
        fs::copy(base / "2", host / "3", fs::copy_options::recursive);
        std::string before2 = ReadText(host / "2/mainflist.txt");
        auto args = PublishArgs(c.version, host, c.baseUrl);
        args.insert(args.begin() + 1, c.extra.begin(), c.extra.end());
        std::string output;
        EXPECT_EQ(Run(args, &output), c.exitCode) << output;
        EXPECT_NE(output.substr(0, output.find('\n')).find(c.firstLine), std::string::npos) << output;
        EXPECT_EQ(Announced(host), c.announced);
        if (c.exitCode != 0) {
            EXPECT_EQ(ReadText(host / "2/mainflist.txt"), before2);
        }
        EXPECT_EQ(Run({"verify", host.string()}, &output), 0) << output;
    }
}

TEST_F(PublishTest, VerifyFindsWhatADamagedHostLacks) {
    fs::path base = HostAtVersion2("base");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* fault;  // a part of the output; nullptr: none
    } cases[] = {
        {"intact", [](const fs::path&) {}, nullptr},
        {"an old version damaged", [](const fs::path& h) { fs::remove(h / "1/main/1.bin"); }, nullptr},
        {"file missing", [](const fs::path& h) { fs::remove(h / "2/main/1.bin"); }, "2/main/1.bin missing"},
        {"file grown", [](const fs::path& h) { WriteText(h / "2/login/0.bin", std::string(9000, 'x')); },
         "has 9000 bytes, listed 513"},
        {"bytes changed",
         [](const fs::path& h) {
             std::string bytes = ReadText(h / "2/main/2.bin");
             bytes[0] ^= 1;
             WriteText(h / "2/main/2.bin", bytes);
         },
         "has MD5"},
        {"list missing", [](const fs::path& h) { fs::remove(h / "2/loginflist.txt"); },
         "loginflist: version 2 announced"},
        {"list of another version",
         [](const fs::path& h) {
             fs::copy_file(h / "1/mainflist.txt", h / "2/mainflist.txt",
                           fs::copy_options::overwrite_existing);
         },
         "is version 1, versions.json announces 2"},
        {"announcement missing", [](const fs::path& h) { fs::remove(h / "versions.json"); },
         "versions.json missing"},
        {"announcement not JSON", [](const fs::path& h) { WriteText(h / "versions.json", "{"); },
         "is not a version announcement"},
        {"announced folder missing", [](const fs::path& h) { fs::remove_all(h / "2"); },
         "2/mainflist.txt missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path host = temp / "host";
        fs::remove_all(host);
        fs::copy(base, host, fs::copy_options::recursive);
        c.damage(host);
        std::string output;
        int code = Run({"verify", host.string()}, &output);
        if (!c.fault) {
            EXPECT_EQ(code, 0) << output;
        } else {
            EXPECT_EQ(code, 1) << output;
            EXPECT_NE(output.find(c.fault), std::string::npos) << output;
        }
    }
}

// Publishes of versions 2..21 killed at random moments, then one that completes. With a static
// service reply the two announcements may disagree after a kill, but each names a complete
// version.
void PublishTest::KillPublishes(const std::vector<std::string>& extra) {
    auto args = [&](int version, const fs::path& host) {
        auto all = PublishArgs(version, host);
        all.insert(all.begin() + 1, extra.begin(), extra.end());
        return all;
    };
    bool reply = !extra.empty();
    fs::path host = temp / "host";
    ASSERT_EQ(Run(args(1, host)), 0);
    // How long a whole publish takes here, on a copy of the host.
    fs::copy(host, temp / "trial", fs::copy_options::recursive);
    SetContent(2);
    auto start = Clock::now();
    ASSERT_EQ(Run(args(2, temp / "trial")), 0);
    auto full = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    std::mt19937 rng{std::random_device{}()};
    // A little past the end too: some publishes finish, and the next one builds on them.
    std::uniform_int_distribution<long> moment(0, full.count() * 5 / 4);
    for (int version = 2; version < 22; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        long long before = Announced(host);
        long long servedBefore = reply ? Served(host) : -1;
        SetContent(version);
        pid_t pid = SpawnHallpack(args(version, host), temp / "killed.log");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));
        kill(pid, SIGKILL);
        WaitFor(pid);
        long long after = Announced(host);
        EXPECT_TRUE(after == before || after == version) << after;
        std::string output;
        int verified = Run({"verify", host.string()}, &output);
        if (!reply) {
            EXPECT_EQ(verified, 0) << output;
            continue;
        }
        long long served = Served(host);
        EXPECT_TRUE(served == servedBefore || served == version) << served;
        // The reply switches first: a kill between the two leaves it one version ahead.
        if (served == after) {
            EXPECT_EQ(verified, 0) << output;
        } else {
            EXPECT_EQ(served, version);
            EXPECT_NE(output.substr(0, output.find('\n')).find("announces other versions"), std::string::npos)
                << output;
            EXPECT_EQ(output.find(" missing"), std::string::npos) << output;
            // Publishing that version again puts the two in step.
            ASSERT_EQ(Run([&] {
                          auto forced = args(version, host);
                          forced.insert(forced.begin() + 1, "--force");
                          return forced;
                      }()),
                      0);
            EXPECT_EQ(Run({"verify", host.string()}, &output), 0) << output;
        }
    }
    // What an interrupted publish left over stands in the way of no later one.
    SetContent(30);
    std::string output;
    ASSERT_EQ(Run(args(30, host), &output), 0) << output;
    EXPECT_EQ(Announced(host), 30);
    if (reply) {
        EXPECT_EQ(Served(host), 30);
    }
    for (auto& entry : fs::directory_iterator(host))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    EXPECT_EQ(Run({"verify", host.string()}, &output), 0) << output;
}

TEST_F(PublishTest, APublishKilledAtAnyMomentLeavesAnAnnouncedVersionComplete) {
    KillPublishes({});
}

TEST_F(PublishTest, APublishKilledAtAnyMomentLeavesTheStaticReplyOnACompleteVersion) {
    KillPublishes({"--static-service"});
}

// The reply a plain web server hands out for the service: what halldev's service answers a
// client behind, for every announced list; kept current by later publishes, untouched by
// refused ones, and checked by verify.
TEST_F(PublishTest, TheStaticServiceReplyFollowsThePublishesAndVerifyChecksIt) {
    fs::path host = temp / "host";
    ASSERT_EQ(Run(PublishArgs(1, host)), 0);
    EXPECT_FALSE(fs::exists(host / kReply)) << "only when asked for";
    SetContent(2);
    auto args = PublishArgs(2, host);
    args.insert(args.begin() + 1, "--static-service");
    std::string output;
    ASSERT_EQ(Run(args, &output), 0) << output;
    auto versions = nlohmann::json::parse(ReadText(host / "versions.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadText(host / kReply)),
              (nlohmann::json{{"isSuccess", true}, {"data", versions}}));
    EXPECT_EQ(versions["loginflist"]["url"], "http://127.0.0.1:1/2/loginflist.txt");

    // Once there, a publish without the option keeps it current; a refused one leaves it.
    SetContent(3);
    ASSERT_EQ(Run(PublishArgs(3, host), &output), 0) << output;
    EXPECT_EQ(Served(host), 3);
    EXPECT_EQ(Run(PublishArgs(3, host), &output), 3) << output;
    EXPECT_EQ(Served(host), 3);
    EXPECT_EQ(Run({"verify", host.string()}, &output), 0) << output;

    struct Case {
        const char* name;
        std::string reply;
        const char* fault;
    } cases[] = {
        {"stale", nlohmann::json{{"isSuccess", true}, {"data", versions}}.dump(),
         "announces other versions than versions.json"},
        {"nothing to update", R"({"isSuccess":false})", "is not an update service reply"},
        {"not JSON", "<html>", "is not an update service reply"},
        {"a version whose files are gone",
         nlohmann::json{
             {"isSuccess", true},
             {"data", {{"mainflist", {{"ver", 9}, {"url", "http://127.0.0.1:1/9/mainflist.txt"}}}}}}
             .dump(),
         "9/mainflist.txt missing"},
    };
    std::string current = ReadText(host / kReply);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(host / kReply, c.reply);
        EXPECT_EQ(Run({"verify", host.string()}, &output), 1) << output;
        EXPECT_NE(output.find(c.fault), std::string::npos) << output;
    }
    WriteText(host / kReply, current);
    EXPECT_EQ(Run({"verify", host.string()}, &output), 0) << output;
}

}  // namespace
}  // namespace hall::test
