#pragma once

#include <optional>
#include <string>

#include "server/domain/domain_context.hpp"
#include "server/domain/reply.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// Outcomes of requests sent with an `Idempotency-Key`, kept 24 hours per
// (route, SHA-256 of the key, caller). Only applied or definitively refused
// requests (2xx, 4xx) are kept. A reply carrying a credential is never kept:
// its record holds the outcome, and a repeat re-issues credentials for it.
// Each record keeps the SHA-256 of the body it answered, so a key reused for
// another request is told apart from a repeat.
class Idempotency {
  public:
    explicit Idempotency(DomainContext& context) : context_(context) {}

    struct Record {
        int status = 200;
        std::optional<Json> body;  // absent when the reply carried a credential
        std::string outcome;
        std::string body_hash;  // empty for records older than the fingerprint
    };
    std::optional<Record> Find(Transaction& tx, const std::string& route, const std::string& key,
                               const std::string& caller) const;
    void Keep(Transaction& tx, const std::string& route, const std::string& key,
              const std::string& caller, const std::string& body_hash, const Reply& reply) const;
    // The fingerprint of a request body: its canonical JSON, so spacing and key order
    // do not count.
    static std::string BodyHash(const Json& body);
    void Purge(Transaction& tx) const;

    static constexpr int64_t kLifetimeSeconds = 86400;

  private:
    DomainContext& context_;
};

}  // namespace Velmora::Server
