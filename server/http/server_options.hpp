#pragma once

#include <filesystem>
#include <string>

#include "server/domain/domain_context.hpp"
#include "server/domain/smtp_mailer.hpp"
#include "server/http/connection_limits.hpp"
#include "server/verify/verifier_process.hpp"

namespace Velmora::Server {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8480;                 // 0 picks a free port
    std::filesystem::path database;  // a SQLite file or a postgresql:// address
    // The keyed-hash key; empty: `<database>.key` (a server database needs the file named,
    // the same for every instance).
    std::filesystem::path key_file;
    std::filesystem::path outbox;  // empty: outbox.jsonl beside the database (or key)
    SmtpSettings smtp;             // mail goes through SMTP when `smtp.url` is set
    std::filesystem::path tls_cert;
    std::filesystem::path tls_key;
    std::string stage;                // routes under "/<stage>" when set
    std::filesystem::path catalogue;  // empty: the repository's content/catalogue
    std::filesystem::path regions;    // empty: the repository's content/geo/regions.txt
    // Request threads: each open connection holds one, idle or not.
    int threads = 256;
    ConnectionLimits connections;
    // The reverse proxy's address: only its connections may name the client (X-Real-IP).
    std::string trusted_proxy;
    // Key of the payment provider's signed notices; empty turns POST /payment/webhook off.
    std::string payment_webhook_key;
    // Seconds between sweeps of due matches; 0 turns the sweep thread off (tests drive it).
    int sweep_seconds = 1;
    DomainSettings settings;
    // The score verifier (`velmora-verify`) and its pool; an empty program: the default one.
    VerifierLimits verifier;
    int verify_workers = 2;
};

}  // namespace Velmora::Server
