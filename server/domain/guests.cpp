/*
 * Creates guest players, hands a fresh token to a repeated request and returns a player's account.
 * Create checks two hourly limits, records the attempt, inserts the player with starting coins and
 * default cosmetics, and ends in WithNewToken. That method puts the guest's id in the reply's
 * outcome, the form in which Reissue expects it to find the same guest again.
 */
#include "server/domain/guests.hpp"

#include "server/domain/account_record.hpp"
#include "server/domain/ledger.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {
namespace {
constexpr int64_t kHourSeconds = 3600;
}

// The guest's row must exist, as the result of Load is used directly: Create has just inserted it
// and Reissue has just counted it.
Reply Guests::WithNewToken(Transaction& tx, int64_t guest_id) const {
    std::string token = identity_.IssueGuestToken(tx, guest_id);
    Json account = AccountRecord::Build(*AccountRecord::Load(tx, guest_id));
    account["guest_token"] = token;
    Reply reply = Reply::Ok(account);
    reply.outcome = std::to_string(guest_id);
    return reply;
}

Reply Guests::Create(Transaction& tx, const std::string& device_uid,
                     const std::string& peer) const {
    int64_t now = context_.Now();
    std::string device = identity_.DeviceHash(device_uid);
    // A device id alone never brings back an existing guest: only a repeat of the same
    // request (its Idempotency-Key) does, in the route layer.
    const char* refusal = "Too many new guest accounts. Please try again later.";
    if (tx.QueryInt("SELECT COUNT(*) FROM players WHERE device_hash = ? AND created_at >= ?",
                    {device, now - kHourSeconds}) >= context_.settings.guests_per_device_per_hour) {
        return Reply::Message(429, refusal);
    }
    // With the default limit of 5, four attempts in the last hour let a fifth through, and the
    // sixth is refused. Refusals return before the INSERT below, so they do not count.
    if (tx.QueryInt("SELECT COUNT(*) FROM attempts WHERE kind = 'guest' AND peer = ? AND at >= ?",
                    {peer, now - kHourSeconds}) >= context_.settings.guests_per_address_per_hour) {
        return Reply::Message(429, refusal);
    }
    // Rows older than an hour no longer affect the count above, so those of every peer are dropped
    // here.
    tx.Execute("DELETE FROM attempts WHERE kind = 'guest' AND subject = '' AND at < ?",
               {now - kHourSeconds});
    tx.Execute("INSERT INTO attempts (kind, subject, peer, at) VALUES ('guest', '', ?, ?)",
               {peer, now});
    int64_t id;
    // Draws again until no player has the id.
    do {
        id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM players WHERE id = ?", {id}) > 0);
    tx.Execute(
        "INSERT INTO players (id, is_guest, device_hash, created_at, last_connection_at, "
        "soft_cents)"
        " VALUES (?, 1, ?, ?, ?, ?)",
        {id, device, now, now, context_.settings.start_coins_cents});
    Ledger::Record(tx, id, "grant", "start", {context_.settings.start_coins_cents}, now);
    cosmetics_.GrantDefaults(tx, id);
    return WithNewToken(tx, id);
}

// The outcome must start with the decimal id WithNewToken wrote, or std::stoll throws. A player
// since deleted or no longer a guest gets 404 and no token.
Reply Guests::Reissue(Transaction& tx, const std::string& outcome) const {
    int64_t id = std::stoll(outcome);
    if (tx.QueryInt("SELECT COUNT(*) FROM players WHERE id = ? AND is_guest = 1 AND is_deleted = 0",
                    {id}) == 0) {
        return Reply::Fail(404, Json{{"state", false}, {"message", "guest not found"}});
    }
    return WithNewToken(tx, id);
}

Reply Guests::Account(Transaction& tx, int64_t player_id) const {
    auto player = AccountRecord::Load(tx, player_id);
    if (!player) return Reply::Message(404, "This account was not found.");
    return Reply::Ok(AccountRecord::Build(*player));
}

}  // namespace Velmora::Server
