// Loading and saving the player record: a full record with every collection at 20 entries, to and
// from save-file bytes in memory (the device read or write comes on top), with heap allocations per
// pass. A load reads the file straight into the record; the path through the neutral graph, which
// files in another layout take, is shown in its two halves (bytes to graph, graph to record).
// Target: 10 us or less for a load. For comparison, the same bytes loaded by a real .NET
// BinaryFormatter (Mono) when mcs and mono are installed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "AllocationCounter.h"
#include "engine/serialization/NrbfReader.h"
#include "game/profile/PlayerDataSerializer.h"

namespace {

using Profile::PlayerData;

// Every field set, every collection with `n` entries, every string distinct.
struct Filler {
    int n;
    int counter = 0;
    std::string Text() { return "Id" + std::to_string(++counter); }
    void operator()(const char*, int32_t& v) { v = ++counter; }
    void operator()(const char*, int64_t& v) { v = 1000000007LL * ++counter; }
    void operator()(const char*, bool& v) { v = ++counter % 2 == 0; }
    void operator()(const char*, std::optional<std::string>& v) { v = Text(); }
    void operator()(const char*, std::optional<Profile::StringSet>& v) {
        v.emplace();
        for (int i = 0; i < n; ++i) v->Add(Text());
    }
    template <class R>
    void operator()(const char*, R& record) {
        R::Fields(record, *this);
    }
    template <class R>
    void operator()(const char*, std::optional<std::vector<R>>& list) {
        list.emplace(static_cast<size_t>(n));
        for (auto& record : *list) R::Fields(record, *this);
    }
};

PlayerData FullRecord(int n) {
    PlayerData d;
    Filler filler{n};
    PlayerData::Fields(d, filler);
    return d;
}

void AllocationsPerPass(benchmark::State& state, long before) {
    state.counters["allocations"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_LoadFullRecord(benchmark::State& state) {
    const Profile::PlayerDataSerializer serializer;
    const std::vector<uint8_t> bytes = serializer.Serialize(FullRecord(20));
    const long before = BenchSupport::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Deserialize(bytes));
    AllocationsPerPass(state, before);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

// The two halves of a load through the graph: bytes to the neutral graph, and the graph to the record.
void BM_ReadGraphFullRecord(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Profile::PlayerDataSerializer().Serialize(FullRecord(20));
    const long before = BenchSupport::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Nrbf::ReadGraph(bytes));
    AllocationsPerPass(state, before);
}
BENCHMARK(BM_ReadGraphFullRecord)->Unit(benchmark::kMicrosecond);

void BM_GraphToRecordFullRecord(benchmark::State& state) {
    const Profile::PlayerDataSerializer serializer;
    const Engine::Nrbf::Graph graph = Engine::Nrbf::ReadGraph(serializer.Serialize(FullRecord(20)));
    const long before = BenchSupport::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(serializer.FromGraph(graph));
    AllocationsPerPass(state, before);
}
BENCHMARK(BM_GraphToRecordFullRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveFullRecord(benchmark::State& state) {
    const Profile::PlayerDataSerializer serializer;
    const PlayerData record = FullRecord(20);
    const long before = BenchSupport::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Serialize(record));
    AllocationsPerPass(state, before);
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

// Growth in the number of entries: every collection at n entries. Reported per entry of one
// collection, so a linear cost shows as a flat figure.
void PerEntry(benchmark::State& state) {
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadEntries(benchmark::State& state) {
    const Profile::PlayerDataSerializer serializer;
    const std::vector<uint8_t> bytes = serializer.Serialize(FullRecord(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Deserialize(bytes));
    PerEntry(state);
}
BENCHMARK(BM_LoadEntries)->Arg(20)->Arg(80)->Arg(320)->Unit(benchmark::kMicrosecond);

void BM_SaveEntries(benchmark::State& state) {
    const Profile::PlayerDataSerializer serializer;
    const PlayerData record = FullRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Serialize(record));
    PerEntry(state);
}
BENCHMARK(BM_SaveEntries)->Arg(20)->Arg(80)->Arg(320)->Unit(benchmark::kMicrosecond);

// The runtime's own deserialisation of the same bytes, timed inside the peer over 5000 loads after
// a warm-up, reported as the time of one load.
void BM_PeerLoadFullRecord(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(SPELLRAIL_SOURCE_DIR) / "tests/game/profile/peer/SavePeer.cs";
    // Per process: several checkouts may run this benchmark at once.
    const fs::path dir = fs::temp_directory_path() / ("spellrail-bench-peer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path exe = dir / "Spellrail.exe";
    const fs::path file = dir / "full20.dat";
    {
        const std::vector<uint8_t> bytes = Profile::PlayerDataSerializer().Serialize(FullRecord(20));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string build =
        "mcs -nologo -out:'" + exe.string() + "' '" + source.string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        state.SkipWithError("mcs/mono not available");
        for (auto _ : state) {
        }
        return;
    }
    double microseconds = 0;
    for (auto _ : state) {
        const std::string run = "mono '" + exe.string() + "' bench '" + file.string() + "' 5000";
        FILE* pipe = ::popen(run.c_str(), "r");
        if (!pipe || std::fscanf(pipe, "%lf", &microseconds) != 1) microseconds = 0;
        if (pipe) ::pclose(pipe);
        state.SetIterationTime(microseconds * 1e-6);
    }
    fs::remove_all(dir);
    if (microseconds <= 0) state.SkipWithError("the peer did not report a time");
}
BENCHMARK(BM_PeerLoadFullRecord)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
