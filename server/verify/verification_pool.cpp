/*
 * Checks pending scores on worker threads by running an external verifier program. Each worker
 * claims a job in one write transaction, runs the verifier outside any transaction, and records
 * the outcome in a second one that may also settle the match. Between jobs it sleeps until Wake is
 * called or the poll interval passes. Stop interrupts running verifiers and joins the threads.
 */
#include "server/verify/verification_pool.hpp"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "server/domain/matches.hpp"
#include "server/store/store.hpp"
#include "server/support/crypto.hpp"
#include "server/support/log.hpp"

namespace Velmora::Server {
namespace {

// An idle worker looks for jobs this often (saves also wake it at once).
constexpr auto kPollInterval = std::chrono::milliseconds(500);
// A claim older than the longest run plus this is taken to belong to a dead instance.
constexpr int64_t kClaimSlackSeconds = 60;

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    // The link names the running program itself, so the folder does not depend on the working
    // directory.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool IsExecutable(const std::filesystem::path& program) {
    return !program.empty() && std::filesystem::is_regular_file(program) &&
           ::access(program.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path VerificationPool::DefaultProgram() {
    std::filesystem::path folder = ExecutableFolder();
    std::filesystem::path beside = folder / "velmora-verify";
    // Prefers the program in the server's own folder, then a sibling folder. The fallback is
    // returned unchecked; Start tests it.
    if (IsExecutable(beside)) return beside;
    return (folder / ".." / "velmora-verify" / "velmora-verify").lexically_normal();
}

VerificationPool::VerificationPool(Store& store, const Matches& matches,
                                   const DomainContext& context, VerifierLimits limits, int workers)
    : store_(store),
      matches_(matches),
      context_(context),
      limits_(std::move(limits)),
      workers_(std::max(0, workers)),
      instance_(Crypto::RandomHex(8)) {}

VerificationPool::~VerificationPool() {
    Stop();
}

void VerificationPool::Start() {
    // One process writes a SQLite store: every claim in it is a crashed run's.
    store_.Write([](Transaction& tx) {
        // Limited to SQLite because on a shared database a claim may belong to another running
        // instance.
        if (tx.SqlDialect() == Transaction::Dialect::kSqlite) ScoreChecks::ReleaseAllClaims(tx);
        return true;
    });
    if (workers_ == 0) return;
    if (!IsExecutable(limits_.program)) {
        Log::Error("no score verifier at " + limits_.program.string() +
                   " (--verifier PATH): saves that need a check wait, and so do their prizes");
        return;
    }
    for (int i = 0; i < workers_; ++i) threads_.emplace_back([this, i] { Work(i); });
}

void VerificationPool::Stop() {
    // Set before Wake, whose lock and notification ensure that a sleeping worker sees it.
    stopping_ = true;
    Wake();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
}

void VerificationPool::Wake() {
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    wake_.notify_all();
}

bool VerificationPool::AnyPending() {
    bool any = false;
    store_.Read([&](Transaction& tx) {
        // The inner LIMIT stops at the first match, so the count is 0 or 1 however many checks
        // wait.
        any = tx.QueryInt(
                  "SELECT COUNT(*) FROM (SELECT 1 FROM score_checks WHERE"
                  " state = 'pending' LIMIT 1) pending") > 0;
    });
    return any;
}

bool VerificationPool::RunOne(const std::string& worker) {
    // A read runs beside the writer, so idle polling does not queue empty write transactions.
    if (!AnyPending()) return false;
    // With a limit of 12.5 seconds the lease is 13 + 60 = 73 seconds, and ClaimNext receives the
    // time 73 seconds ago as its cutoff.
    int64_t lease = static_cast<int64_t>(std::ceil(limits_.wall_seconds)) + kClaimSlackSeconds;
    std::optional<ScoreChecks::Job> job;
    store_.Write([&](Transaction& tx) {
        // The store may run this more than once, so the job is assigned afresh each time and the
        // last run's value stands.
        job = matches_.score_checks().ClaimNext(tx, worker, context_.Now() - lease);
        return job.has_value();
    });
    if (!job) return false;
    // Runs between the two transactions, so a slow verifier does not hold up other writes.
    VerifierOutcome outcome = VerifierProcess::Run(limits_, job->record, &stopping_);
    // A run cut short by the stop is no outcome: the claim is released at the next start.
    if (stopping_) return false;
    store_.Write([&](Transaction& tx) {
        // The match is settled only if Complete accepts the outcome, and in the same transaction,
        // so neither is stored without the other.
        if (matches_.score_checks().Complete(tx, *job, worker, outcome)) {
            matches_.Settle(tx, job->match_id);
        }
        return true;
    });
    return true;
}

void VerificationPool::Work(int index) {
    // A verifier that exits before reading its record must not take the server with it.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // Blocks the signal for this thread alone; a write to a closed pipe then returns an error
    // instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    std::string worker = instance_ + "/" + std::to_string(index);
    while (!stopping_) {
        uint64_t seen = 0;
        {
            std::lock_guard lock(mutex_);
            // Read before looking for work: if the count is 4 here and Wake makes it 5 during
            // RunOne, the wait below returns at once instead of missing that job.
            seen = wakes_;
        }
        bool worked = false;
        try {
            worked = RunOne(worker);
        } catch (const std::exception& error) {
            // worked stays false after an error, so the worker pauses before trying again instead
            // of spinning.
            Log::Error(std::string("score check failed: ") + error.what());
        }
        if (worked) continue;
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, kPollInterval, [&] { return stopping_ || wakes_ != seen; });
    }
}

}  // namespace Velmora::Server
