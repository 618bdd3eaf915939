#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/domain/score_checks.hpp"

namespace Velmora::Server {

// What one run of the verifier may use. The kernel enforces the CPU and memory limits; the
// wall time-out catches a run that sleeps or blocks.
struct VerifierLimits {
    // Room for a loaded machine, where a run waits for a core.
    static double WallFor(double cpu_seconds) { return 3 * cpu_seconds + 2; }

    std::filesystem::path program;
    double cpu_seconds = 2;
    double wall_seconds = WallFor(2);
    uint64_t memory_bytes = uint64_t{1} << 30;
};

// Runs `velmora-verify` once on a record, as a child process without a shell: the record on
// its stdin, one JSON line read back from its stdout.
class VerifierProcess {
  public:
    // `cancel` ends the run early (the server stops): the outcome is then kFailed "stopped".
    // The calling thread must block or ignore SIGPIPE: a verifier may leave before reading.
    static VerifierOutcome Run(const VerifierLimits& limits, std::string_view record,
                               const std::atomic<bool>* cancel = nullptr);
    // Reads the verifier's answer from its exit status and first line of output.
    static VerifierOutcome Parse(int exit_code, std::string_view output);
};

}  // namespace Velmora::Server
