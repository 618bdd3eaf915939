#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/verify/verifier_process.hpp"

namespace Velmora::Server {

class Store;
class Matches;
struct DomainContext;

// Worker threads that take pending score checks from the store, one at a time each, run the
// verifier on their record and write the outcome (which may settle the match). The store
// holds every job, so a restart loses none.
class VerificationPool {
  public:
    VerificationPool(Store& store, const Matches& matches, const DomainContext& context,
                     VerifierLimits limits, int workers);
    ~VerificationPool();

    // Starts the workers; without a verifier program it logs once and starts none (checks
    // then wait, and so do their prizes).
    void Start();
    void Stop();
    // A check may be waiting: idle workers look at once instead of at their next poll.
    void Wake();
    bool running() const { return !threads_.empty(); }

    // `velmora-verify` beside the server executable, else where the build tree puts it.
    static std::filesystem::path DefaultProgram();

  private:
    void Work(int index);
    bool AnyPending();
    // Claims, verifies and records one job; false when there was none.
    bool RunOne(const std::string& worker);

    Store& store_;
    const Matches& matches_;
    const DomainContext& context_;
    VerifierLimits limits_;
    int workers_;
    std::string instance_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t wakes_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace Velmora::Server
