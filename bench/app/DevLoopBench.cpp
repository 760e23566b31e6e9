// The development loop, measured on the built hallshell and the sample's source tree, on the
// real clock, warm (the data directory of each side made by a first run):
//   BM_DevStartToLogin: `--dev TREE` start to the login scene against the packed start of the
//     same content (`hallpack package` output, already unpacked) in the same run. The packed
//     start waits through the loading scene's configuration step (ten 0.05 s steps); a source
//     tree skips it, so the ratio is given both raw and against the packed start less that
//     step, and the time the shell spent building bundles in memory is reported beside it.
//   BM_WatchReload: from an edit of Main.lua to the edited script running (its log line), in a
//     `--watch` run, against the same shell's dev start of a new process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "luacomponents/GameManager.h"
#include "update/ConfigLoader.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string SourceDir() {
    const char* s = std::getenv("HALL_SOURCE_DIR");
    return s ? s : HALL_BENCH_SOURCE_DIR;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// hallshell with its stderr read on a thread of this process.
class Shell {
  public:
    explicit Shell(std::vector<std::string> args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        args.insert(args.begin(), HALLSHELL_EXE);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        start = Clock::now();
        int rc = posix_spawn(&m_pid, HALLSHELL_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            m_pid = -1;
            return;
        }
        m_reader = std::thread([this, fd = fds[0]] {
            char buffer[4096];
            for (;;) {
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_log.append(buffer, static_cast<size_t>(n));
            }
            close(fd);
        });
    }
    ~Shell() { Wait(true); }

    // When `text` first appears after `from` (polled), or nothing after 20 s.
    std::optional<std::pair<size_t, Clock::time_point>> WaitFor(const std::string& text, size_t from = 0) {
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (size_t at = m_log.find(text, from); at != std::string::npos)
                    return std::make_pair(at, Clock::now());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return std::nullopt;
    }
    int Wait(bool stop = false) {
        if (m_pid > 0) {
            if (stop) kill(m_pid, SIGTERM);
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
        }
        if (m_reader.joinable()) m_reader.join();
        return m_code;
    }
    std::string Log() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }

    Clock::time_point start;

  private:
    pid_t m_pid = -1;
    int m_code = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::string m_log;
};

struct World {
    fs::path root;
    std::string error;
    World() {
        std::string pattern = (fs::temp_directory_path() / "hall-bench-devloop-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::copy(fs::path(SourceDir()) / "content/sample", root / "tree", fs::copy_options::recursive);
        std::string pack = std::string(HALLPACK_EXE) + " package '" + (root / "tree").string() + "' '" +
                           (root / "package").string() + "' >/dev/null 2>&1";
        if (std::system(pack.c_str()) != 0) error = "failed: " + pack;
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::vector<std::string> Folders(const std::string& name) const {
        return {"--data", (root / name).string(), "--prefs", (root / (name + ".sqlite")).string()};
    }
    std::vector<std::string> Dev(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--dev", (root / "tree").string()};
        auto f = Folders("dev");
        args.insert(args.end(), f.begin(), f.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::vector<std::string> Packed() const {
        std::vector<std::string> args{"--content", (root / "package").string(), "--until-login", "--seconds",
                                      "30"};
        auto f = Folders("packed");
        args.insert(args.end(), f.begin(), f.end());
        return args;
    }
};

constexpr const char* kLogin = "hallshell: login scene";

// Spawn to the login line; the whole log when asked.
double ToLogin(const std::vector<std::string>& args, std::string* log = nullptr) {
    Shell shell(args);
    auto login = shell.WaitFor(kLogin);
    shell.Wait();
    if (log) *log = shell.Log();
    return login ? Ms(login->second - shell.start) : -1;
}

double NumberAfter(const std::string& log, const std::string& key) {
    size_t at = log.find(key);
    return at == std::string::npos ? -1 : std::strtod(log.c_str() + at + key.size(), nullptr);
}

void BM_DevStartToLogin(benchmark::State& state) {
    World world;
    if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
    // The first runs make both data directories (the packed one unpacks the package).
    if (ToLogin(world.Packed()) < 0 || ToLogin(world.Dev({"--until-login", "--seconds", "30"})) < 0)
        return state.SkipWithError("a first run did not reach the login scene");
    std::vector<double> dev, packed, build;
    for (auto _ : state) {
        std::string log;
        double d = ToLogin(world.Dev({"--until-login", "--seconds", "30"}), &log);
        double p = ToLogin(world.Packed());
        if (d < 0 || p < 0) return state.SkipWithError("a run did not reach the login scene");
        dev.push_back(d);
        packed.push_back(p);
        build.push_back(NumberAfter(log, "bundles built in memory in "));
    }
    const double configMs = 1000.0 / hall::GameManager::kFrameRate * 2 *
                            static_cast<int>(1.0f / hall::ConfigLoader::kStepProgress + 0.5f);
    double d = Median(dev), p = Median(packed);
    state.counters["dev_ms"] = d;
    state.counters["packed_ms"] = p;
    state.counters["dev_vs_packed"] = d / p;
    state.counters["packed_less_config_ms"] = p - configMs;
    state.counters["dev_vs_packed_less_config"] = d / (p - configMs);
    state.counters["bundle_build_ms"] = Median(build);
}
BENCHMARK(BM_DevStartToLogin)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WatchReload(benchmark::State& state) {
    World world;
    if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
    double start = ToLogin(world.Dev({"--until-login", "--seconds", "30"}));
    if (start < 0) return state.SkipWithError("the dev start did not reach the login scene");
    Shell shell(world.Dev({"--watch", "--debug"}));
    auto ready = shell.WaitFor("no hall server configured");
    if (!ready) return state.SkipWithError("the watched run did not start");
    size_t from = ready->first;
    fs::path main = world.root / "tree/lua/Main.lua";
    std::string text;
    {
        std::ifstream in(main);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    const std::string marker = "sample: Main started";
    std::vector<double> reloads;
    int edit = 0;
    for (auto _ : state) {
        std::string line = marker + " (edit " + std::to_string(++edit) + ")";
        std::string edited = text;
        edited.replace(edited.find(marker), marker.size(), line);
        // Apart from the last restart: the watcher settles between edits, as between a writer's saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto written = Clock::now();
        std::ofstream(main, std::ios::trunc) << edited;
        auto seen = shell.WaitFor(line, from);
        if (!seen) return state.SkipWithError("an edit did not run");
        reloads.push_back(Ms(seen->second - written));
        from = seen->first;
    }
    shell.Wait(true);
    double median = Median(reloads);
    state.counters["reload_median_ms"] = median;
    state.counters["reload_max_ms"] = *std::max_element(reloads.begin(), reloads.end());
    state.counters["dev_start_ms"] = start;
    state.counters["reload_vs_dev_start"] = median / start;
}
BENCHMARK(BM_WatchReload)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
