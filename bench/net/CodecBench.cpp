// EncodeFrame + DecodeFrame of one frame in place, against memcpy of the same frame bytes
// twice (one pass per operation: the least any in-place transform of those bytes costs), for
// 64-byte and 4 KiB payloads. Both are measured in the same run; ratio_vs_memcpy is ours over
// memcpy's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "wire/ByteBuffer.h"
#include "wire/PacketCodec.h"

using namespace hall;

namespace {

// Spreads the two clock readings of an iteration over many frames, so they hardly weigh on the
// time per frame.
constexpr int kBatch = 2000;

// The first two bytes hold the length, high byte first, counting the four bytes after it and the
// payload but not themselves. A 4096-byte payload gives 4100, written as 0x10 0x04, and a frame of
// 4102 bytes.
ByteBuffer PlainFrame(size_t payload) {
    ByteBuffer buffer;
    size_t length = payload + 4;
    buffer.PutByte(static_cast<uint8_t>(length >> 8));
    buffer.PutByte(static_cast<uint8_t>(length & 0xFF));
    buffer.PutByte(0);
    buffer.PutByte(0x01);
    buffer.PutByte(0x02);
    buffer.PutByte(0x03);
    for (size_t i = 0; i < payload; ++i)
        buffer.PutByte(static_cast<uint8_t>(i * 31));
    return buffer;
}

// Works on copies, so the frame itself is untouched. Returns the total for all rounds, not the
// time per round.
double MemcpySeconds(const ByteBuffer& frame, int64_t rounds) {
    std::vector<uint8_t> a(frame.Data(), frame.Data() + frame.Length());
    std::vector<uint8_t> b(a.size());
    auto start = std::chrono::steady_clock::now();
    for (int64_t r = 0; r < rounds; ++r) {
        std::memcpy(b.data(), a.data(), a.size());
        // Makes the compiler assume memory was read and changed, so it cannot drop or merge the
        // copies.
        benchmark::ClobberMemory();
        std::memcpy(a.data(), b.data(), b.size());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(a.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EncodeDecodeFrame(benchmark::State& state) {
    ByteBuffer frame = PlainFrame(static_cast<size_t>(state.range(0)));
    const int32_t size = frame.Length();
    double ours = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) {
            // Both calls use the same buffer, so each encode starts from what the previous decode
            // left there.
            bool encoded = PacketCodec::EncodeFrame(frame, size);
            bool decoded = PacketCodec::DecodeFrame(frame, size);
            benchmark::DoNotOptimize(encoded);
            benchmark::DoNotOptimize(decoded);
            benchmark::ClobberMemory();
        }
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rounds += kBatch;
    }
    // Uses the number of rounds the codec ran, so the two totals can be divided directly.
    double plain = MemcpySeconds(frame, rounds);
    // Counts a frame once per round for both sides: 20000 rounds of a 70-byte frame make 1400000
    // bytes.
    double bytes = static_cast<double>(rounds) * size;
    state.counters["frames_per_s"] = static_cast<double>(rounds) / ours;
    state.counters["codec_MB_per_s"] = bytes / ours / 1e6;
    state.counters["memcpy_MB_per_s"] = bytes / plain / 1e6;
    state.counters["ratio_vs_memcpy"] = ours / plain;
}
BENCHMARK(BM_EncodeDecodeFrame)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
