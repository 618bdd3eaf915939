/*
 * Issues mailed codes and checks them, for sign-up, payouts and password resets. `Create` stores a
 * keyed hash of a random code and mails the code itself; `Check` hashes what the user typed in the
 * same way and compares. The two meet only in the `verifications` row, which also holds the expiry
 * and the count of wrong tries.
 */
#include "server/domain/verifications.hpp"

#include "server/domain/mailer.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {

// The id is part of the hashed text, so the same code gives a different hash in each record, and a
// hash copied to another row would not match there. Changing `server_key` invalidates the codes
// still open.
std::string Verifications::CodeHash(int64_t verification_id, int64_t code) const {
    return Crypto::HmacSha256Hex(context_.server_key, "code:" + std::to_string(verification_id) +
                                                          ":" + std::to_string(code));
}

// Counts by player and by address separately, so neither changing the address nor changing the
// account gets round the limit. Records of each purpose count together, including those created
// without a mail.
bool Verifications::TooManyRequests(Transaction& tx, int64_t player_id,
                                    const std::string& email) const {
    int64_t since = context_.Now() - kLifetimeSeconds;
    return tx.QueryInt("SELECT COUNT(*) FROM verifications WHERE player_id = ? AND created_at >= ?",
                       {player_id, since}) >= kMailsPerWindow ||
           tx.QueryInt("SELECT COUNT(*) FROM verifications WHERE email = ? AND created_at >= ?",
                       {email, since}) >= kMailsPerWindow;
}

int64_t Verifications::Create(Transaction& tx, const std::string& purpose, int64_t player_id,
                              const std::string& email, std::optional<int64_t> target_id,
                              bool send) const {
    int64_t id;
    // Draws again until the id is free in the table.
    do {
        id = Crypto::RandomId();
    } while (tx.QueryInt("SELECT COUNT(*) FROM verifications WHERE id = ?", {id}) > 0);
    // Starting at 100000 keeps the code at six digits: a leading zero would be lost in an integer.
    int64_t code = 100000 + Crypto::RandomBelow(900000);
    int64_t now = context_.Now();
    // Without a mail there is no code: the record can never be satisfied.
    tx.Execute(
        "INSERT INTO verifications (id, purpose, player_id, email, target_id, code_hash,"
        " created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {id, purpose, player_id, email, target_id ? Value(*target_id) : Value(),
         send ? Value(CodeHash(id, code)) : Value(), now, now + kLifetimeSeconds});
    if (send) {
        std::string subject = purpose == "signup"   ? "Your Velmora verification code"
                              : purpose == "payout" ? "Your Velmora withdrawal code"
                                                    : "Your Velmora password reset code";
        // Returns 0 in place of an id when the mailer refuses the message. The row has already
        // been inserted in the caller's transaction by then.
        if (!context_.mailer.Send({email, subject, std::to_string(code)})) return 0;
    }
    return id;
}

// Returns the row on a match and `nullopt` for each kind of failure, so the caller cannot tell a
// wrong code from an expired one. A match does not set `used`; that is left to the caller.
std::optional<Row> Verifications::Check(Transaction& tx, int64_t verification_id,
                                        const std::string& purpose, int64_t player_id,
                                        int64_t code) const {
    auto row =
        tx.QueryOne("SELECT * FROM verifications WHERE id = ? AND purpose = ? AND player_id = ?",
                    {verification_id, purpose, player_id});
    if (!row) return std::nullopt;
    // A record expires at the very second of `expires_at`. These tests come before the comparison,
    // so once `kMaxAttempts` wrong codes were given, even the right one fails.
    if (row->Int("used") != 0 || row->Int("attempts") >= kMaxAttempts ||
        row->Int("expires_at") <= context_.Now() || row->IsNull("code_hash")) {
        return std::nullopt;
    }
    if (!Crypto::EqualInConstantTime(CodeHash(verification_id, code), row->Text("code_hash"))) {
        // The count lasts only if the caller commits the transaction after a failed check; a
        // rollback would give the try back.
        tx.Execute("UPDATE verifications SET attempts = attempts + 1 WHERE id = ?",
                   {verification_id});
        return std::nullopt;
    }
    return row;
}

}  // namespace Velmora::Server
