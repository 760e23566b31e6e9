// Process start to the login scene, as a player starts the shell: the built hallshell is
// spawned on the real clock against an update service in this process, on loopback. Each
// figure is measured beside the bare process start of the same binary (`hallshell --help`)
// in the same run:
//   warm: the data directory is current, "ClientState" is "true", the service announces the
//         installed version (the check finds nothing);
//   cold: a fresh data directory and a published version 2 that changes a few files (the
//         first-run unpack, the check, the download).
// Besides the figures, each benchmark subtracts the waits the start-up itself prescribes (the
// configuration step's ten 0.05 s steps and the frames the flow must wait at 30 frames a
// second; see kImposedFrames) and reports what is left. docs/startup-timing.md has the
// breakdown.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "halldev/UpdateServer.h"
#include "luacomponents/GameManager.h"
#include "update/ConfigLoader.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace hall;
using Clock = std::chrono::steady_clock;

namespace {

// The frames the start-up must wait between the first frame and the frame in which the login
// scene opens, at the shell's frame-rate target:
//   1  the loading scene's bundle loads asynchronously: it is delivered, and the scene
//      switched, in the next frame;
//   1  the loading scene's component starts before its first frame, the frame after the switch;
//   20 the configuration step: ten waits of 0.05 s, each ending in the second frame after it
//      began (a frame is 1/30 s);
//   2  the two version-list requests, each awaited by a frame-stepped task that resumes in a
//      later frame;
//   1  the login scene's bundle, delivered in the next frame.
constexpr int FramesPerWait(double seconds, int rate) {
    double frames = seconds * rate;
    int whole = static_cast<int>(frames);
    return whole < frames ? whole + 1 : whole;
}
constexpr int kConfigSteps = static_cast<int>(1.0f / ConfigLoader::kStepProgress + 0.5f);
constexpr int kConfigFrames =
    kConfigSteps * FramesPerWait(ConfigLoader::kStepSeconds, GameManager::kFrameRate);
constexpr int kImposedFrames = 1 + 1 + kConfigFrames + 2 + 1;
constexpr double kFrameMs = 1000.0 / GameManager::kFrameRate;
constexpr double kConfigNominalMs = kConfigSteps * ConfigLoader::kStepSeconds * 1000.0;
// The warm start's allowance beyond the bare process start and the imposed waits.
constexpr double kTargetRemainderMs = 300;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string SourceDir() {
    const char* s = std::getenv("HALL_SOURCE_DIR");
    return s ? s : HALL_BENCH_SOURCE_DIR;
}

struct Spawned {
    bool started = false;
    int exitCode = -1;
    double loginMs = -1;  // spawn to the "login scene" line on stderr
    double exitMs = -1;   // spawn to the exit
    std::string log;      // stderr
};

// Runs `exe args...` with stdin and stdout on /dev/null and stderr read through a pipe.
Spawned Spawn(const std::string& exe, const std::vector<std::string>& args) {
    Spawned out;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    auto start = Clock::now();
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return out;
    }
    out.started = true;
    static constexpr std::string_view kLogin = "hallshell: login scene";
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size_t searchFrom = out.log.size() >= kLogin.size() ? out.log.size() - kLogin.size() : 0;
        out.log.append(buffer, static_cast<size_t>(n));
        if (out.loginMs < 0 && out.log.find(kLogin, searchFrom) != std::string::npos)
            out.loginMs = Ms(Clock::now() - start);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.exitMs = Ms(Clock::now() - start);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The number after `key` in the log, or -1.
double NumberAfter(const std::string& log, const std::string& key) {
    size_t at = log.find(key);
    if (at == std::string::npos) return -1;
    return std::strtod(log.c_str() + at + key.size(), nullptr);
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Shell(const std::string& command, std::string& error) {
    if (std::system(command.c_str()) == 0) return true;
    error = "failed: " + command;
    return false;
}

// The package (version 1), the update service with version 2 published, and a data directory
// that a first run has made current.
struct World {
    fs::path root;
    std::unique_ptr<dev::UpdateServer> server;
    std::string error;

    World() {
        std::string pattern = (fs::temp_directory_path() / "hall-bench-startup-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "host");
        server = std::make_unique<dev::UpdateServer>(
            dev::UpdateServer::Options{(root / "host").string(), 0, 0, {}});
        if (!server->Start(error)) return;
        std::string sample = (fs::path(SourceDir()) / "content/sample").string();
        std::string v2 = (root / "v2").string();
        std::string base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
        if (!Shell(std::string(HALLPACK_EXE) + " package '" + sample + "' '" + (root / "package").string() +
                       "' >/dev/null 2>&1",
                   error))
            return;
        if (!Shell("cp -r '" + sample + "' '" + v2 + "' && cp -r '" + SourceDir() +
                       "/content/update-v2/.' '" + v2 + "/'",
                   error))
            return;
        if (!Shell(std::string(HALLPACK_EXE) + " publish --version 2 --base-url " + base + " '" + v2 + "' '" +
                       (root / "host").string() + "' >/dev/null 2>&1",
                   error))
            return;
        // The prepared first run.
        Spawned first = Run("warm");
        if (first.exitCode != 0 || first.loginMs < 0 || !Has(first, "loading: download")) {
            error = "the first run did not update and reach the login scene:\n" + first.log;
            return;
        }
    }
    ~World() {
        if (server) server->Stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // hallshell on the data directory and settings file named `name`, until the login scene.
    Spawned Run(const std::string& name) {
        return Spawn(HALLSHELL_EXE,
                     {"--content", (root / "package").string(), "--data", (root / name).string(), "--prefs",
                      (root / (name + ".sqlite")).string(), "--web-url",
                      "http://127.0.0.1:" + std::to_string(server->Port()) + "/service/sync/resversion?",
                      "--master-address", "127.0.0.1:" + std::to_string(server->MasterPort()), "--pref",
                      "ClientState=true", "--until-login", "--seconds", "30"});
    }
    void Forget(const std::string& name) {
        std::error_code ec;
        fs::remove_all(root / name, ec);
        fs::remove(root / (name + ".sqlite"), ec);
    }
    static bool Has(const Spawned& run, const std::string& text) {
        return run.log.find(text) != std::string::npos;
    }
};

World* g_world = nullptr;

double HelpMs() {
    Spawned help = Spawn(HALLSHELL_EXE, {"--help"});
    return help.exitCode == 0 ? help.exitMs : -1;
}

struct Samples {
    std::vector<double> help, login, exit, shell, frames;
    void Add(double helpMs, const Spawned& run) {
        help.push_back(helpMs);
        login.push_back(run.loginMs);
        exit.push_back(run.exitMs);
        // The shell's own figure counts from its static initialisation, after the loader.
        shell.push_back(NumberAfter(run.log, "login scene 'login' open after "));
        frames.push_back(NumberAfter(run.log, "hallshell: ran "));
    }
};

void Report(benchmark::State& state, const char* name, const Samples& samples) {
    double h = Median(samples.help), l = Median(samples.login);
    state.counters["help_ms"] = h;
    state.counters[std::string(name) + "_ms"] = l;
    state.counters[std::string(name) + "_exit_ms"] = Median(samples.exit);
    state.counters[std::string(name) + "_minus_help_ms"] = l - h;
    state.counters[std::string(name) + "_vs_help"] = l / h;
    state.counters["imposed_ms"] = kImposedFrames * kFrameMs;
    state.counters["imposed_frames"] = kImposedFrames;
    state.counters["config_nominal_ms"] = kConfigNominalMs;
    state.counters["config_frames_ms"] = kConfigFrames * kFrameMs;
    state.counters[std::string(name) + "_remainder_ms"] = l - h - kImposedFrames * kFrameMs;
    state.counters[std::string(name) + "_shell_ms"] = Median(samples.shell);
    state.counters[std::string(name) + "_before_shell_ms"] = l - Median(samples.shell);
    // Frames run, the last one being the login scene's.
    state.counters[std::string(name) + "_frames"] = Median(samples.frames);
}

void BM_WarmStart(benchmark::State& state) {
    if (!g_world->error.empty()) {
        state.SkipWithError(g_world->error.c_str());
        return;
    }
    Samples samples;
    int checked = 0, downloaded = 0;
    for (auto _ : state) {
        double help = HelpMs();
        Spawned run = g_world->Run("warm");
        if (run.exitCode != 0 || run.loginMs < 0) {
            state.SkipWithError(("the warm start failed:\n" + run.log).c_str());
            return;
        }
        checked += World::Has(run, "loading: version check");
        downloaded += World::Has(run, "loading: download");
        samples.Add(help, run);
    }
    Report(state, "warm", samples);
    state.counters["target_remainder_ms"] = kTargetRemainderMs;
    state.counters["runs_checked"] = checked;
    state.counters["runs_downloaded"] = downloaded;
}
BENCHMARK(BM_WarmStart)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_ColdStart(benchmark::State& state) {
    if (!g_world->error.empty()) {
        state.SkipWithError(g_world->error.c_str());
        return;
    }
    Samples samples;
    int downloaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_world->Forget("cold");
        state.ResumeTiming();
        double help = HelpMs();
        Spawned run = g_world->Run("cold");
        if (run.exitCode != 0 || run.loginMs < 0) {
            state.SkipWithError(("the cold start failed:\n" + run.log).c_str());
            return;
        }
        downloaded += World::Has(run, "loading: download");
        samples.Add(help, run);
    }
    Report(state, "cold", samples);
    state.counters["runs_downloaded"] = downloaded;
}
BENCHMARK(BM_ColdStart)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    World world;
    g_world = &world;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_world = nullptr;
    return 0;
}
