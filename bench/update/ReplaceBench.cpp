// What replacing a small file costs on this disk, each way against writing a new file of the
// same size (no replace at all) in the same run: a rename over the old copy (ext4 starts the
// new data's writeback inside such a rename, auto_da_alloc), the same rename after the new
// file's writeback was started by hand, an exchange of the two names and an unlink of the old
// copy, and a rename to a name nothing holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

enum Way { kRenameOver, kFlushThenRename, kExchange, kRenameToFree, kExchangeUnlinkLast, kTruncateInPlace };

bool Write(const std::string& path, const std::string& bytes, bool flush) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (flush) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return ::close(fd) == 0 && ok;
}

bool Replace(Way way, const std::string& path, const std::string& bytes) {
    if (way == kTruncateInPlace) return Write(path, bytes, false);
    std::string temp = path + ".hsnew";
    if (!Write(temp, bytes, way == kFlushThenRename)) return false;
    if (way == kExchange || way == kExchangeUnlinkLast) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) return false;
        return way == kExchangeUnlinkLast || ::unlink(temp.c_str()) == 0;
    }
    return ::rename(temp.c_str(), (way == kRenameToFree ? path + ".free" : path).c_str()) == 0;
}

void BM_ReplaceSmallFiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Way way = static_cast<Way>(state.range(1));
    std::string pattern = (fs::temp_directory_path() / "hall-bench-XXXXXX").string();
    fs::path root = mkdtemp(pattern.data());
    std::string bytes(4096, 'n');
    int round = 0;
    for (auto _ : state) {
        // Fresh folders each round, nothing deleted before the timed part: ext4 without a
        // journal looks past every inode freed in the last half minute when it allocates one
        // (that cost is part of what is measured here).
        state.PauseTiming();
        fs::path old = root / ("old" + std::to_string(round));
        fs::path fresh = root / ("new" + std::to_string(round++));
        fs::create_directories(old);
        fs::create_directories(fresh);
        for (int i = 0; i < count; ++i)
            Write((old / std::to_string(i)).string(), std::string(4096, 'o'), false);
        ::sync();  // the old copies are long on the disk in an installed game
        state.ResumeTiming();

        auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            if (!Replace(way, (old / std::to_string(i)).string(), bytes))
                state.SkipWithError("replace failed");
        if (way == kExchangeUnlinkLast)
            for (int i = 0; i < count; ++i)
                ::unlink((old / (std::to_string(i) + ".hsnew")).string().c_str());
        double ours = std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < count; ++i)
            if (!Write((fresh / std::to_string(i)).string(), bytes, false))
                state.SkipWithError("write failed");
        double plain = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["replace_s"] = ours;
        state.counters["write_new_s"] = plain;
        state.counters["ratio"] = ours / plain;
    }
    fs::remove_all(root);
}
BENCHMARK(BM_ReplaceSmallFiles)
    ->ArgsProduct({{1000, 10000},
                   {kRenameOver, kFlushThenRename, kExchange, kRenameToFree, kExchangeUnlinkLast,
                    kTruncateInPlace}})
    ->ArgNames({"files", "way"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
