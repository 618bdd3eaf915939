#pragma once

#include <cstdint>
#include <string>

#include "server/support/clock.hpp"
#include "server/support/crypto.hpp"

namespace Velmora::Server {

class Mailer;

// Which matches house players may sit in. They decide who wins, so by default only where
// the prizes are coins.
enum class HouseSeats { CoinPrizes, All, None };

// Values a deployment may change; the defaults are those of a local run.
struct DomainSettings {
    // Seconds before house players fill a match's free places; negative turns them off.
    int64_t house_wait_seconds = 20;
    HouseSeats house_players = HouseSeats::CoinPrizes;
    // How far a save's reported duration may exceed the time since its join (network, clock
    // steps); also the seconds of play the score ceiling adds for the first moments.
    int64_t save_allowance_seconds = 10;
    // Share (0..1) of saves in matches without money prizes whose record is re-played too;
    // those with money prizes always are.
    double verify_sample = 0.1;
    int64_t start_coins_cents = 10000;
    int64_t access_token_seconds = 3600;
    int64_t refresh_idle_seconds = 30 * 86400;
    int64_t refresh_max_seconds = 90 * 86400;
    int64_t save_window_seconds = 3600;
    int64_t forfeit_after_seconds = 86400;
    int64_t rewarded_entries_per_day = 20;
    int64_t guests_per_device_per_hour = 5;
    // New guests per peer address and hour (each starts with coins).
    int64_t guests_per_address_per_hour = 5;
    Crypto::PasswordCost password_cost = Crypto::PasswordCost::Interactive();
    // Address the checkout links point at, e.g. "http://127.0.0.1:8480".
    std::string base_url;
    // The payment provider's checkout page; the transaction id is added as a query parameter.
    // Empty (and no sandbox): purchases are not offered.
    std::string payment_checkout_url;
    // The local stand-in provider (/checkout/... pays without money). Never with a webhook
    // key: the server refuses to start with both.
    bool sandbox_payments = false;
};

// What every domain service shares: time, mail, settings and the server key
// (for keyed hashes of device ids and codes).
struct DomainContext {
    const Clock& clock;
    Mailer& mailer;
    DomainSettings settings;
    std::string server_key;
    // Checked when a log-in names no account, so both cases cost the same.
    std::string dummy_password_hash;

    int64_t Now() const { return clock.Now(); }
};

// The authenticated player a request acts for.
struct Caller {
    int64_t player_id = 0;
    bool is_guest = true;
    int64_t session_id = 0;  // registered players only
};

}  // namespace Velmora::Server
