/*
 * Turns the server's argument list and a few environment variables into one filled-in options
 * struct, and supplies the help text and the default data folder. ParseCommandLine walks the
 * arguments once from left to right, writing values into the result as it goes and returning at
 * the first bad one with an error text. Checks that need several options together, the environment
 * lookups and the default database path come after the loop, so they see the final values. Nothing
 * is opened, bound or printed here; the caller gets help and errors as data.
 */
#include "app/velmora-server/command_line.hpp"

#include <cstdlib>

namespace Velmora::Server {
namespace {

// The whole text must be a number within low and high, both included. The comparison with used
// refuses trailing text: "0.5x" stops after 3 of 4 characters. A NaN fails both comparisons and is
// refused as well. The value is stored before the range check, so after false it may hold a number
// out of range and must not be used.
bool ParseReal(const std::string& text, double low, double high, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && value >= low && value <= high;
    } catch (const std::exception&) {
        // std::stod throws when there is no number at all or when it does not fit a double; both
        // become a plain false so the caller can word the message.
        return false;
    }
}

// Whole-number twin of ParseReal with the same rules: "12.5" stops at the point after 2 of 4
// characters and is refused, and a number too large for long long throws and ends as false.
bool ParseInt(const std::string& text, long long low, long long high, long long& value) {
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size() && value >= low && value <= high;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Returns the path without a trailing slash and creates nothing; ParseCommandLine appends
// "/server.db" to it.
std::string DefaultDataFolder() {
    // The second test treats a variable that is set but empty like one that is unset; without it
    // the result would be "/velmora" at the file system root.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return std::string(data) + "/velmora";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/velmora";
    }
    // With neither variable usable the folder is relative, so it depends on the directory the
    // server is started from.
    return "velmora-data";
}

// The defaults and limits quoted here are plain text, not read from ServerOptions or from the
// checks in ParseCommandLine. A change to a default, a range or an option name has to be made in
// both places.
std::string HelpText() {
    return "usage: velmora-server [options]\n"
           "\n"
           "The Velmora backend. Prints one line 'listening on http://ADDR:PORT' once it serves.\n"
           "\n"
           "  --port P          port to listen on (default 8480; 0 picks a free port)\n"
           "  --bind ADDR       address to bind (default 127.0.0.1)\n"
           "  --db FILE|URL     SQLite database (default <data folder>/server.db), or a\n"
           "                    postgresql://USER@HOST:PORT/NAME address shared by several\n"
           "                    instances (password from PGPASSWORD or ~/.pgpass)\n"
           "  --key-file FILE   key for keyed hashes (default <db>.key; required, and the same\n"
           "                    for every instance, with PostgreSQL)\n"
           "  --outbox FILE     where verification mails are appended as JSON lines\n"
           "                    (default outbox.jsonl beside the database)\n"
           "  --smtp-url URL    send mail through SMTP instead (smtp://host:587; credentials\n"
           "                    from VELMORA_SMTP_USER and VELMORA_SMTP_PASSWORD)\n"
           "  --smtp-from ADDR  the sender address for SMTP mail\n"
           "  --tls-cert FILE   serve HTTPS with this certificate (PEM; needs --tls-key)\n"
           "  --tls-key FILE    the certificate's private key (PEM)\n"
           "  --stage NAME      serve the API under /NAME (the IP echo and /reverse stay at /)\n"
           "  --house-wait S    seconds before house players fill a match (default 20; -1: never)\n"
           "  --house-players coin|all|none\n"
           "                    matches house players may fill: coin prizes only (default), every\n"
           "                    match, or none\n"
           "  --save-allowance S\n"
           "                    seconds a save's reported duration may exceed the time since its\n"
           "                    join (default 10; raise it for headless clients on a fast clock)\n"
           "  --payment-checkout-url URL\n"
           "                    the payment provider's checkout page; each transaction adds\n"
           "                    ?transaction_id=ID (without it and the sandbox, nothing is sold)\n"
           "  --sandbox-payments\n"
           "                    a local checkout at /checkout/ID that pays without money (local\n"
           "                    play and tests only; refused with VELMORA_PAYMENT_WEBHOOK_KEY)\n"
           "  --catalogue DIR   seed catalogue for a fresh database (default content/catalogue)\n"
           "  --regions FILE    region boundaries for /reverse (default content/geo/regions.txt)\n"
           "  --trusted-proxy ADDR\n"
           "                    the reverse proxy's address: its X-Real-IP header names the\n"
           "                    client (rate limits count clients, not the proxy)\n"
           "  --guests-per-address N\n"
           "                    new guest accounts per peer address and hour (default 5)\n"
           "  --verifier PATH   the score verifier (default velmora-verify beside this program,\n"
           "                    else ../velmora-verify/velmora-verify from it); without it\n"
           "                    saves that need a check wait, and so do their prizes\n"
           "  --verify-workers N\n"
           "                    verifier processes run at once (default 2; 0: none here)\n"
           "  --verify-sample R share 0..1 of saves without money prizes re-played too\n"
           "                    (default 0.1; those with money prizes always are)\n"
           "  --verify-cpu-seconds S\n"
           "                    CPU seconds one verification may use (default 2; the wall\n"
           "                    time-out is 3 S + 2)\n"
           "  --threads N       request threads; each open connection holds one (default 256)\n"
           "  --max-connections-per-peer N\n"
           "                    connections one address may hold open (default 64; 0: no cap,\n"
           "                    for a reverse proxy in front)\n"
           "  --fast-passwords  cheapest password hashing (tests and benchmarks only)\n"
           "  --help            show this text\n"
           "\n"
           "POST /payment/webhook takes signed provider notices when VELMORA_PAYMENT_WEBHOOK_KEY\n"
           "is set (header Velmora-Signature: hex HMAC-SHA256 of the body); they are the only\n"
           "credit for a purchase outside the sandbox.\n"
           "\n"
           "The data folder is $XDG_DATA_HOME/velmora or ~/.local/share/velmora.\n";
}

// Expects the arguments without the program name, since the first element is already read as an
// option. When error is set the options may be half filled, because values before the bad one have
// been stored. An option given twice keeps its last value.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    ServerOptions& o = line.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Fetches the value of the current option and moves i onto it, so the loop's own increment
        // then lands on the next option. The next argument is taken whatever it looks like, which
        // lets "--house-wait -1" work. name is a reference to the option's own element and still
        // names the option after i has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                line.error = name + " needs a value (see --help)";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a later bad argument can leave both show_help and
            // error set; the caller decides which one counts.
            line.show_help = true;
        } else if (name == "--fast-passwords") {
            o.settings.password_cost = Crypto::PasswordCost::Minimum();
        } else if (name == "--guests-per-address") {
            if (!value(text)) return line;
            // number is copied into the settings after the check has passed, so a refused value
            // leaves the setting at its default.
            if (!ParseInt(text, 1, 1000000000, number)) {
                line.error = name + " expects a whole number from 1 to 1000000000";
                return line;
            }
            o.settings.guests_per_address_per_hour = number;
        } else if (name == "--sandbox-payments") {
            o.settings.sandbox_payments = true;
        } else if (name == "--payment-checkout-url") {
            if (!value(o.settings.payment_checkout_url)) return line;
            const std::string& url = o.settings.payment_checkout_url;
            if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
                line.error = "--payment-checkout-url expects an http:// or https:// address";
                return line;
            }
        } else if (name == "--house-players") {
            if (!value(text)) return line;
            if (text == "coin") {
                o.settings.house_players = HouseSeats::CoinPrizes;
            } else if (text == "all") {
                o.settings.house_players = HouseSeats::All;
            } else if (text == "none") {
                o.settings.house_players = HouseSeats::None;
            } else {
                line.error = "--house-players expects coin, all or none";
                return line;
            }
        } else if (name == "--port" || name == "--house-wait" || name == "--threads" ||
                   name == "--save-allowance" || name == "--max-connections-per-peer") {
            if (!value(text)) return line;
            // Five integer options share one branch and differ in their range: --port takes 0 to
            // 65535, --threads 1 to 1024, --house-wait -1 to 86400, and the other two 0 to 86400.
            // A new option added to the condition above gets 0 to 86400 unless it is named here
            // too.
            long long low = name == "--house-wait" ? -1 : (name == "--threads" ? 1 : 0);
            long long high = name == "--port" ? 65535 : (name == "--threads" ? 1024 : 86400);
            if (!ParseInt(text, low, high, number)) {
                line.error = name + " expects a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high);
                return line;
            }
            // The range check keeps number at 86400 or less, so the casts to int below lose
            // nothing.
            if (name == "--port") o.port = static_cast<int>(number);
            if (name == "--house-wait") o.settings.house_wait_seconds = number;
            if (name == "--threads") o.threads = static_cast<int>(number);
            if (name == "--save-allowance") o.settings.save_allowance_seconds = number;
            if (name == "--max-connections-per-peer") {
                o.connections.max_per_peer = static_cast<int>(number);
            }
        } else if (name == "--bind") {
            if (!value(o.bind)) return line;
        } else if (name == "--verifier") {
            if (!value(text)) return line;
            o.verifier.program = text;
        } else if (name == "--verify-workers") {
            if (!value(text)) return line;
            if (!ParseInt(text, 0, 64, number)) {
                line.error = name + " expects a whole number from 0 to 64";
                return line;
            }
            o.verify_workers = static_cast<int>(number);
        } else if (name == "--verify-sample" || name == "--verify-cpu-seconds") {
            if (!value(text)) return line;
            double real = 0;
            // The flag picks range, message and target together: 1.5 is refused as a sample share
            // but accepted as CPU seconds.
            bool sample = name == "--verify-sample";
            if (!ParseReal(text, sample ? 0.0 : 0.1, sample ? 1.0 : 600.0, real)) {
                line.error = name + (sample ? " expects a share from 0 to 1"
                                            : " expects seconds from 0.1 to 600");
                return line;
            }
            if (sample) {
                o.settings.verify_sample = real;
            } else {
                o.verifier.cpu_seconds = real;
                // The wall limit is worked out from the CPU limit just read, so the two change
                // together; setting cpu_seconds alone would leave the old time-out in place.
                o.verifier.wall_seconds = VerifierLimits::WallFor(real);
            }
        } else if (name == "--trusted-proxy") {
            if (!value(o.trusted_proxy)) return line;
        } else if (name == "--db" || name == "--outbox" || name == "--tls-cert" ||
                   name == "--tls-key" || name == "--catalogue" || name == "--regions" ||
                   name == "--key-file") {
            // The value is fetched once for all seven options, then stored by name. Whether a file
            // exists or can be read is not checked at this point.
            if (!value(text)) return line;
            if (name == "--db") o.database = text;
            if (name == "--outbox") o.outbox = text;
            if (name == "--tls-cert") o.tls_cert = text;
            if (name == "--tls-key") o.tls_key = text;
            if (name == "--catalogue") o.catalogue = text;
            if (name == "--regions") o.regions = text;
            if (name == "--key-file") o.key_file = text;
        } else if (name == "--smtp-url") {
            if (!value(o.smtp.url)) return line;
        } else if (name == "--smtp-from") {
            if (!value(o.smtp.from)) return line;
        } else if (name == "--stage") {
            if (!value(o.stage)) return line;
            // The name becomes one path segment, so a slash is refused: "beta-2" passes, "beta/2"
            // fails at its fifth character.
            for (char c : o.stage) {
                // std::isalnum is undefined for negative values, and bytes of non-ASCII text are
                // negative where char is signed, hence the cast.
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
                    line.error = "--stage expects letters, digits, '-' or '_'";
                    return line;
                }
            }
        } else {
            // Stray words without dashes end up here too, and so does "--port=80", because names
            // are compared whole and not split at the equals sign.
            line.error = "unknown option " + name + " (see --help)";
            return line;
        }
    }
    // Comparing the two empty() results is an exclusive or: both files or neither is accepted, one
    // alone is an error. This has to wait until after the loop, as the two options may come in
    // either order.
    if (o.tls_cert.empty() != o.tls_key.empty()) {
        line.error = "--tls-cert and --tls-key go together";
    }
    // The checks from here on do not return early, so if several fail, the text of the last one
    // remains. The SMTP credentials are looked up just when a mail server was named.
    if (!o.smtp.url.empty()) {
        if (o.smtp.from.empty()) line.error = "--smtp-url needs --smtp-from";
        if (const char* user = std::getenv("VELMORA_SMTP_USER")) o.smtp.user = user;
        if (const char* password = std::getenv("VELMORA_SMTP_PASSWORD")) o.smtp.password = password;
    }
    // A variable that is set but empty leaves the key empty, and the next check then counts it as
    // not set.
    if (const char* key = std::getenv("VELMORA_PAYMENT_WEBHOOK_KEY")) o.payment_webhook_key = key;
    if (o.settings.sandbox_payments && !o.payment_webhook_key.empty()) {
        line.error =
            "--sandbox-payments pays without money: unset VELMORA_PAYMENT_WEBHOOK_KEY or drop it";
    }
    // An empty --db value counts as not given and gets the default as well. With HOME=/home/u and
    // no XDG_DATA_HOME this yields /home/u/.local/share/velmora/server.db. Early returns skip this
    // line and leave the path as it was.
    if (o.database.empty()) o.database = DefaultDataFolder() + "/server.db";
    return line;
}

}  // namespace Velmora::Server
