/*
 * Turns a guest row into a registered account in steps that share state only through the database.
 * A referral code can be checked on its own; a code is requested for an address, and checking it
 * stamps `verified_at` on the verification row. Creating the account looks for that stamp for the
 * same guest and address, rewrites the existing player row, spends the verification and opens a
 * session. Each step works in the transaction it is handed and answers refusals with a failed
 * reply.
 */
#include "server/domain/sign_up.hpp"

#include <algorithm>

#include "server/domain/account_record.hpp"
#include "server/domain/validation.hpp"

namespace Velmora::Server {
namespace {

// How long a checked code can still create an account, counted from `verified_at` and not from the
// mailing. A code confirmed at 12:00:00 still counts at 12:30:00, since the query compares with
// >=.
constexpr int64_t kVerifiedForSeconds = 30 * 60;
constexpr int64_t kReferralChecksPerMinute = 10;

Reply Refusal(int status, const std::string& message) {
    return Reply::Fail(status, Json{{"state", false}, {"message", message}, {"error", message}});
}

// Keeps the `verification_id` field that the success reply of AskForCode has, with 0 in place of
// an id.
Reply VerificationRefusal(int status, const std::string& error) {
    return Reply::Fail(status, Json{{"verification_id", 0}, {"error", error}});
}

}  // namespace

std::string LowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Reply SignUp::CheckReferral(Transaction& tx, const Caller& guest, const BodyReader& body) const {
    int64_t now = context_.Now();
    std::string subject = std::to_string(guest.player_id);
    // The count is taken before this check is recorded, so ten pass within a minute and the
    // eleventh is refused. A refused check adds no row and so does not lengthen the wait.
    if (tx.QueryInt(
            "SELECT COUNT(*) FROM attempts WHERE kind = 'referral' AND subject = ? AND at >= ?",
            {subject, now - 60}) >= kReferralChecksPerMinute) {
        return Reply::Fail(
            429, Json{{"state", false}, {"message", "Too many checks. Please wait a minute."}});
    }
    // Written before the lookup, whatever its result, so right and wrong codes both use up the
    // allowance.
    tx.Execute("INSERT INTO attempts (kind, subject, peer, at) VALUES ('referral', ?, '', ?)",
               {subject, now});
    std::string code = body.Text("referral_code").value_or("");
    bool known = !code.empty() &&
                 tx.QueryInt("SELECT COUNT(*) FROM referral_codes WHERE code = ?", {code}) > 0;
    return known ? Reply::Ok(Json{{"state", true}}) : Reply::Fail(404, Json{{"state", false}});
}

Reply SignUp::AskForCode(Transaction& tx, const Caller& guest, const BodyReader& body) const {
    std::string email = LowerCase(body.Text("email").value_or(""));
    if (!Validation::IsValidEmail(email)) {
        return VerificationRefusal(400, "Please enter a valid e-mail address.");
    }
    // CreateAccount stores addresses in lower case, so the lowered address finds a match however
    // it was typed.
    if (tx.QueryInt("SELECT COUNT(*) FROM players WHERE email = ?", {email}) > 0) {
        return VerificationRefusal(409, "This e-mail address is already registered.");
    }
    // Must run before Create, which inserts the very row that this limit counts.
    if (verifications_.TooManyRequests(tx, guest.player_id, email)) {
        return VerificationRefusal(429,
                                   "Too many codes were asked for. Please wait a few minutes.");
    }
    // The purpose and the guest id tie the code to this guest; CheckCode has to pass the same pair
    // to find the row.
    int64_t id = verifications_.Create(tx, "signup", guest.player_id, email, std::nullopt, true);
    if (id == 0) return VerificationRefusal(503, "The code could not be sent. Please retry.");
    return Reply::Ok(Json{{"verification_id", id}});
}

Reply SignUp::CheckCode(Transaction& tx, const Caller& guest, int64_t verification_id,
                        const BodyReader& body) const {
    auto code = body.Int("verification_code");
    // When no integer can be read from the body, Check is not called and the row loses no attempt.
    auto row = code ? verifications_.Check(tx, verification_id, "signup", guest.player_id, *code)
                    : std::nullopt;
    if (!row)
        return Reply::Fail(400, Json{{"state", false}, {"message", "Invalid or expired code."}});
    // Check has already matched purpose and owner, so the id alone is enough here. The row is not
    // marked as used; CreateAccount does that.
    tx.Execute("UPDATE verifications SET verified_at = ? WHERE id = ?",
               {context_.Now(), verification_id});
    return Reply::Ok(Json{{"state", true}});
}

// The player row must exist, because the result of Load is dereferenced directly. CreateAccount
// calls this after its UPDATE so that the reply shows the new login.
Json SignUp::LoginReply(Transaction& tx, int64_t player_id, const Identity::Tokens& tokens) const {
    return Json{{"state", true},
                {"message", ""},
                {"tokens", tokens.ToJson()},
                {"user_account", AccountRecord::Build(*AccountRecord::Load(tx, player_id))},
                {"owned_cosmetics", cosmetics_.Owned(tx, player_id)},
                {"equipped_cosmetics", cosmetics_.Equipped(tx, player_id)}};
}

// All checks come before the first write, so a refusal changes nothing. The proof of the address
// is checked first, so a guest without one gets 403 before any answer about taken names.
Reply SignUp::CreateAccount(Transaction& tx, const Caller& guest, const BodyReader& body,
                            const std::string& password_hash, const std::string& device_uid) const {
    std::string username = body.Text("username").value_or("");
    std::string email = LowerCase(body.Text("email").value_or(""));
    std::string referral = body.Text("referral_code").value_or("");
    int64_t now = context_.Now();
    // Matching on the address stops a code proven for one address from registering another. Both
    // steps lower the address in the same way; otherwise this comparison could miss.
    auto verification = tx.QueryOne(
        "SELECT id FROM verifications WHERE purpose = 'signup' AND player_id = ? AND email = ?"
        " AND verified_at IS NOT NULL AND verified_at >= ? AND used = 0 ORDER BY verified_at DESC"
        " LIMIT 1",
        {guest.player_id, email, now - kVerifiedForSeconds});
    if (!verification) return Refusal(403, "Please verify your e-mail address first.");
    if (!Validation::IsValidUsername(username)) {
        return Refusal(400, "Please choose a name of 3 to 20 letters, digits, '_', '.' or '-'.");
    }
    if (password_hash.empty()) return Refusal(400, "This password does not follow the rules.");
    // Names are unique without regard to case: `Anna` and `ANNA` share the key `anna`, while
    // `login` keeps the spelling that was typed.
    if (tx.QueryInt("SELECT COUNT(*) FROM players WHERE login_key = ?", {LowerCase(username)}) >
        0) {
        return Refusal(409, "This name is already taken.");
    }
    // Asked again because another guest may have registered the address since this code was
    // mailed.
    if (tx.QueryInt("SELECT COUNT(*) FROM players WHERE email = ?", {email}) > 0) {
        return Refusal(409, "This e-mail address is already registered.");
    }
    if (!referral.empty() &&
        tx.QueryInt("SELECT COUNT(*) FROM referral_codes WHERE code = ?", {referral}) == 0) {
        return Refusal(400, "This referral code is not valid.");
    }
    // The row keeps its id, so whatever refers to the player stays attached. A missing referral
    // code is stored as NULL, not as an empty string.
    tx.Execute(
        "UPDATE players SET is_guest = 0, login = ?, login_key = ?, email = ?, password_hash = ?,"
        " referrer_code = ?, guest_token_hash = NULL, last_connection_at = ? WHERE id = ?",
        {username, LowerCase(username), email, password_hash,
         referral.empty() ? Value() : Value(referral), now, guest.player_id});
    // Once spent, the verification no longer matches the query above, so it cannot serve a second
    // sign-up.
    tx.Execute("UPDATE verifications SET used = 1 WHERE id = ?", {verification->Int("id")});
    auto session = identity_.OpenSession(tx, guest.player_id, identity_.DeviceHash(device_uid));
    Reply reply = Reply::Ok(LoginReply(tx, guest.player_id, session.tokens));
    // The session id as text, kept apart from the body; the route's `reissue` handler takes a
    // string of the same name.
    reply.outcome = std::to_string(session.id);
    return reply;
}

}  // namespace Velmora::Server
