// Verifications per second of one machine: the server's own run of velmora-verify (spawn,
// limits, record on stdin, answer parsed) on real records, from 1 to 8 runs at once. The
// records are the files in $VELMORA_VERIFY_RECORDS (scripts/verify-throughput.sh makes them);
// the verifier is $VELMORA_VERIFIER, else the build tree's.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/verify/verifier_process.hpp"

namespace {

using namespace Velmora::Server;

const std::vector<std::string>& Records() {
    static const std::vector<std::string> records = [] {
        std::vector<std::string> all;
        const char* folder = std::getenv("VELMORA_VERIFY_RECORDS");
        if (!folder) return all;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(file.path(), std::ios::binary);
            all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }();
    return records;
}

VerifierLimits Limits() {
    VerifierLimits limits;
    const char* program = std::getenv("VELMORA_VERIFIER");
    limits.program = program ? program
                             : std::filesystem::path(VELMORA_SOURCE_DIR) /
                                   "build/app/velmora-verify/velmora-verify";
    return limits;
}

void BM_Verify(benchmark::State& state) {
    signal(SIGPIPE, SIG_IGN);
    const auto& records = Records();
    if (records.empty()) {
        state.SkipWithError("no records: set VELMORA_VERIFY_RECORDS");
        return;
    }
    VerifierLimits limits = Limits();
    size_t next = static_cast<size_t>(state.thread_index());
    double cpu_ms = 0;
    for (auto _ : state) {
        VerifierOutcome outcome = VerifierProcess::Run(limits, records[next % records.size()]);
        if (outcome.kind != VerifierOutcome::Kind::kReplayed) {
            state.SkipWithError(("verifier failed: " + outcome.reason).c_str());
            return;
        }
        cpu_ms += outcome.cpu_ms;
        next += static_cast<size_t>(state.threads());
    }
    state.SetItemsProcessed(state.iterations());
    // The verifier's own CPU time per run, averaged over the threads.
    state.counters["verifier_cpu_ms"] = benchmark::Counter(
        cpu_ms / static_cast<double>(state.iterations()), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_Verify)->ThreadRange(1, 8)->UseRealTime()->MinTime(3);

}  // namespace
