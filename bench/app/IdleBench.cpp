// What the shell costs while a player looks at the login panel: the built hallshell on the
// packaged sample, on the real clock at its 30 frames a second, the panel waiting for the
// guest button (automatic login off). Each mode runs the shell twice, for 2 s and for 22 s of
// game time; the difference of the two children's CPU times (getrusage through wait4) over the
// difference of their wall times is the idle cost of 20 s, as a share of one core, the physical
// limit. Targets: headless 1 %, window 5 % (an X server of its own under Xvfb when installed,
// else SDL's dummy video driver; the label says which).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Starts hallshell as a child process for a short and a long run and divides the extra CPU time by
// the extra wall time, so that what both runs pay once drops out. Both benchmarks go through
// Measure, which has the sample packed on first use, makes the two runs and fills the counters. A
// run ends with its child reaped before the next one starts, so the two do not compete for the
// processor. The window benchmark first settles on a display and hands it down as environment
// entries.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

std::string SourceDir() {
    const char* s = std::getenv("HALL_SOURCE_DIR");
    return s ? s : HALL_BENCH_SOURCE_DIR;
}

// Starts args[0] with stdout and stderr on /dev/null and returns its pid, or -1 when the spawn
// fails. The caller has to reap the child. A name without a slash, such as Xvfb, is looked up on
// PATH.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // The inherited display settings are dropped so that those in `env` take their place; with
        // two DISPLAY entries it would be open which one the child reads.
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_VIDEODRIVER="))
            continue;
        envText.push_back(entry);
    }
    for (const auto& e : env)
        envText.push_back(e);
    // The pointers are taken only once envText is complete, since a growing vector moves its
    // strings and would leave them dangling.
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// `ok` stays false unless the child was reaped and exited with 0, so it is tested before the times
// are used.
struct Usage {
    bool ok = false;
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Usage RunShell(const fs::path& dir, double seconds, bool window, const std::vector<std::string>& env) {
    // The counter gives each run a data directory and a settings file of its own, so the short and
    // the long run do the same first-run work and it cancels in the difference.
    static int run = 0;
    const std::string name = "run" + std::to_string(++run);
    std::vector<std::string> args = {HALLSHELL_EXE,
                                     window ? "--window" : "--headless",
                                     "--mute",
                                     "--window-size",
                                     "1136x640",
                                     "--content",
                                     (dir / "package").string(),
                                     "--data",
                                     (dir / name).string(),
                                     "--prefs",
                                     (dir / (name + ".sqlite")).string(),
                                     "--seconds",
                                     std::to_string(seconds),
                                     "--pref",
                                     "HallServer=127.0.0.1:1"};
    Usage usage;
    const auto start = Clock::now();
    pid_t pid = Spawn(args, env);
    if (pid < 0) return usage;
    int status = 0;
    rusage ru{};
    // wait4 reports the usage of this one child, where getrusage with RUSAGE_CHILDREN would add up
    // the children reaped so far.
    if (wait4(pid, &status, 0, &ru) != pid) return usage;
    usage.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    usage.cpuSeconds = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
    usage.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return usage;
}

struct Fixture {
    fs::path dir;
    Fixture() {
        char pattern[] = "/tmp/hall-idle-bench-XXXXXX";
        dir = mkdtemp(pattern);
        std::string pack = std::string(HALLPACK_EXE) + " package " + SourceDir() + "/content/sample " +
                           (dir / "package").string() + " >/dev/null 2>&1";
        // An empty `dir` is the mark of a failed packing, which Measure tests before it runs
        // anything.
        if (std::system(pack.c_str()) != 0) dir.clear();
    }
    ~Fixture() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// Built on the first call and kept until the process exits, so both benchmarks share one packing.
Fixture& Package() {
    static Fixture fixture;
    return fixture;
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

void Measure(benchmark::State& state, bool window, const std::vector<std::string>& env, double limit) {
    Fixture& f = Package();
    if (f.dir.empty()) {
        state.SkipWithError("the sample does not pack");
        return;
    }
    for (auto _ : state) {
        Usage shortRun = RunShell(f.dir, 2, window, env);
        Usage longRun = RunShell(f.dir, 22, window, env);
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError("a run of hallshell failed");
            return;
        }
        // For example, 0.6 s of CPU in 2.5 s of wall time and 0.8 s in 22.5 s give 0.2 / 20 =
        // 0.01, which is 1 % of a core and exactly 1.0 of the headless limit.
        const double share =
            (longRun.cpuSeconds - shortRun.cpuSeconds) / (longRun.wallSeconds - shortRun.wallSeconds);
        // The benchmarks are registered with UseManualTime, so the time reported is the one set
        // here: the idle stretch, not both whole runs.
        state.SetIterationTime(longRun.wallSeconds - shortRun.wallSeconds);
        state.counters["core_share_pct"] = share * 100;
        state.counters["limit_pct"] = limit * 100;
        state.counters["of_limit"] = share / limit;
    }
}

void BM_IdleLoginHeadless(benchmark::State& state) {
    Measure(state, false, {}, 0.01);
}

void BM_IdleLoginWindow(benchmark::State& state) {
    pid_t xvfb = -1;
    std::vector<std::string> env;
    if (OnPath("Xvfb")) {
        // Display numbers 110 to 129 are tried in turn, passing over those whose socket or lock
        // file shows another server; the loop ends at the first server that comes up.
        for (int number = 110; number < 130 && xvfb < 0; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            xvfb = Spawn(
                {"Xvfb", ":" + std::to_string(number), "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                {});
            // The socket appears when the server can take connections. 200 polls of 50 ms allow it
            // about 10 s; after that it is stopped and reaped, and xvfb goes back to -1 so that
            // the next number is tried.
            for (int i = 0; i < 200 && xvfb > 0 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(50ms);
            if (xvfb > 0 && fs::exists(socket)) {
                env.push_back("DISPLAY=:" + std::to_string(number));
            } else if (xvfb > 0) {
                kill(xvfb, SIGTERM);
                waitpid(xvfb, nullptr, 0);
                xvfb = -1;
            }
        }
    }
    // `env` is still empty when Xvfb is not installed or none of the numbers worked.
    if (env.empty()) env.push_back("SDL_VIDEODRIVER=dummy");
    state.SetLabel(xvfb > 0 ? "Xvfb" : "SDL dummy video driver");
    Measure(state, true, env, 0.05);
    // The server has to outlive both runs, so it is stopped only here. Measure also returns
    // normally after a failed run, so this is reached then too.
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
}

}  // namespace

BENCHMARK(BM_IdleLoginHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleLoginWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
