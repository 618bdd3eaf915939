#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/domain/domain_context.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// What the verifier made of one record.
struct VerifierOutcome {
    enum class Kind {
        kReplayed,  // it re-played the record: score, game, seed, digest
        kRefused,   // it refused the record (reason: its error code)
        kFailed,    // no answer: time-out, crash, resource limit, unreadable output
    };
    Kind kind = Kind::kFailed;
    int64_t score = 0;
    std::string game;
    uint64_t seed = 0;
    std::string digest;
    double cpu_ms = 0;
    std::string reason;
};

// Server-verified scores: the input record kept with each save, the checks waiting for the
// verifier, their claims by workers and their outcome. An entry whose check is pending keeps
// its match from settling; one held under review wins nothing.
class ScoreChecks {
  public:
    explicit ScoreChecks(DomainContext& context) : context_(context) {}

    // Verification states, as the replies name them.
    static constexpr const char* kPending = "pending";
    static constexpr const char* kVerified = "verified";
    static constexpr const char* kUnderReview = "under_review";
    // Kept, but outside the sample: the plausibility check alone applies.
    static constexpr const char* kUnchecked = "unchecked";
    // A failed run (time-out, crash) is tried this many times before the entry is held.
    static constexpr int64_t kMaxAttempts = 2;

    struct SavedEntry {
        int64_t match_id = 0;
        int64_t player_id = 0;
        int64_t claimed_score = 0;  // as sent (rounded), before the game's cap
        uint64_t seed = 0;
        std::string record_game;  // empty: the catalogue names none
        bool premium_prizes = false;
    };
    // Writes the check a save needs (none for an unsampled save without a record) and
    // returns the entry's verification state, or "" when it has none.
    std::string Add(Transaction& tx, const SavedEntry& entry,
                    const std::optional<std::string>& record) const;

    struct Job {
        int64_t match_id = 0;
        int64_t player_id = 0;
        int64_t claimed_score = 0;
        int64_t attempts = 0;
        std::string record;  // the decoded bytes
        std::string game;
        uint64_t seed = 0;
        int64_t score_cap = 0;  // the game's: the ranking never counts more
    };
    // Claims the oldest pending check no live claim holds (claims older than
    // `stale_before` are taken back); two instances never claim the same one.
    std::optional<Job> ClaimNext(Transaction& tx, const std::string& worker,
                                 int64_t stale_before) const;
    // Applies an outcome to a check `worker` still holds; false when the claim was lost.
    bool Complete(Transaction& tx, const Job& job, const std::string& worker,
                  const VerifierOutcome& outcome) const;
    // Claims a crashed run of this one process left behind (a store only it uses).
    static void ReleaseAllClaims(Transaction& tx);

    static bool HasPending(Transaction& tx, int64_t match_id);
    // The entry's state as replies name it, or "" when it has none to show.
    static std::string StateOf(Transaction& tx, int64_t match_id, int64_t player_id);
    // The reply text for an entry in that state ("" for none).
    static std::string MessageFor(const std::string& state);

    // Who is told, once a save's check is committed, that it waits (the worker pool).
    void SetWaitingHook(std::function<void()> hook) { waiting_hook_ = std::move(hook); }
    void NotifyWaiting() const {
        if (waiting_hook_) waiting_hook_();
    }

  private:
    bool Sampled() const;
    void Hold(Transaction& tx, const Job& job, const std::string& reason,
              std::optional<int64_t> verified_score) const;

    DomainContext& context_;
    std::function<void()> waiting_hook_;
};

}  // namespace Velmora::Server
