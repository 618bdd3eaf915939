/*
 * Assembles the backend from its parts, runs it and shuts it down. Bind opens and migrates the
 * store, builds the mailer, services and routes, binds the socket, then starts the sweep thread
 * and the verifier pool; Serve blocks in the accept loop until Stop. Bind must come first, since
 * the members the other methods use are null until then. Request threads, the sweep and the pool
 * share one store, while `sweep_mutex_` guards the flag that ends the sweep.
 */
#include "server/http/velmora_server.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "server/domain/catalogue_loader.hpp"
#include "server/domain/geocoder.hpp"
#include "server/domain/mailer.hpp"
#include "server/domain/services.hpp"
#include "server/domain/smtp_mailer.hpp"
#include "server/http/connection_stream.hpp"
#include "server/http/guarded_server.hpp"
#include "server/http/routes.hpp"
#include "server/store/migrations.hpp"
#include "server/store/store_factory.hpp"
#include "server/support/crypto.hpp"
#include "server/support/log.hpp"
#include "server/verify/verification_pool.hpp"

namespace Velmora::Server {
namespace {

// The key for keyed hashes (device ids, codes) lives in its own file, never in the database.
std::string LoadOrCreateKey(const std::filesystem::path& file) {
    // A missing file, or a first line under 32 characters, counts as no key and is replaced. A new
    // key changes every keyed hash, so values stored under the old one no longer match.
    std::ifstream in(file);
    std::string key;
    if (in && std::getline(in, key) && key.size() >= 32) return key;
    key = Crypto::RandomHex(32);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the server key " + file.string());
    std::string line = key + "\n";
    // A short write is a failure too: the next start would not read back the key used now.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write the server key " + file.string());
    return key;
}

}  // namespace

VelmoraServer::VelmoraServer(ServerOptions options, std::shared_ptr<const Clock> clock)
    : options_(std::move(options)), clock_(std::move(clock)) {}

// Destroying a std::thread that is still joinable ends the process, so the threads are joined here
// first.
VelmoraServer::~VelmoraServer() {
    Stop();
}

Store& VelmoraServer::store() {
    return *store_;
}

int VelmoraServer::Bind() {
    // Both option checks run before anything is opened, so a start refused here leaves no files
    // behind.
    if (options_.database.empty()) throw std::runtime_error("no database file given (--db FILE)");
    if (options_.settings.sandbox_payments && !options_.payment_webhook_key.empty()) {
        throw std::runtime_error(
            "--sandbox-payments pays without money: it cannot run beside a payment webhook key");
    }
    // Also fills in an empty `options_.key_file`, which the outbox default and LoadOrCreateKey
    // below rely on.
    OpenStore();
    // The tables must exist before the catalogue is loaded into them.
    Migrations::Apply(*store_);
    CatalogueLoader::LoadIfEmpty(*store_, options_.catalogue.empty()
                                              ? CatalogueLoader::DefaultFolder()
                                              : options_.catalogue);
    std::filesystem::path regions =
        options_.regions.empty() ? Geocoder::DefaultBoundaries() : options_.regions;
    if (!std::filesystem::is_regular_file(regions)) {
        throw std::runtime_error("cannot find the region boundaries " + regions.string() +
                                 " (--regions FILE)");
    }
    geocoder_ = std::make_unique<Geocoder>(regions);
    std::filesystem::path outbox = options_.outbox;
    // With database /data/v.db and no key file named, the key is /data/v.db.key and the outbox
    // /data/outbox.jsonl.
    if (outbox.empty()) outbox = options_.key_file.parent_path() / "outbox.jsonl";
    if (options_.smtp.url.empty()) {
        mailer_ = std::make_unique<OutboxMailer>(outbox);
    } else {
        mailer_ = std::make_unique<SmtpMailer>(options_.smtp);
    }

    http_ = MakeGuardedServer(options_.connections, options_.tls_cert, options_.tls_key);
    if (!http_->is_valid()) {
        throw std::runtime_error("cannot load the TLS certificate or key (--tls-cert, --tls-key)");
    }
    int threads = std::max(1, options_.threads);
    // The library calls this when it starts listening and takes ownership of the pool.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };

    DomainSettings settings = options_.settings;
    std::string stage = options_.stage.empty() ? std::string() : "/" + options_.stage;
    context_ = std::make_unique<DomainContext>(
        DomainContext{*clock_, *mailer_, settings, LoadOrCreateKey(options_.key_file), {}});
    // Made with the configured cost, so checking a password against it takes as long as against a
    // real hash of that cost.
    context_->dummy_password_hash = Crypto::HashPassword("not a password", settings.password_cost);
    services_ = std::make_unique<Services>(*context_);
    // The table keeps references to these three objects, so they are built before it and, by
    // member order, destroyed after it.
    routes_ = std::make_unique<RouteTable>(*http_, *store_, *services_, stage);
    routes_->SetClientAddress(ClientAddress(options_.trusted_proxy));
    AddAccountRoutes(*routes_);
    AddMatchRoutes(*routes_);
    AddRewardRoutes(*routes_);
    AddShopRoutes(*routes_, options_.payment_webhook_key, settings.sandbox_payments);
    AddCosmeticRoutes(*routes_);
    AddPageRoutes(*routes_);
    AddExtraRoutes(*routes_, *geocoder_);

    // Unknown routes and anything else without a body still answer JSON.
    httplib::Server::HandlerWithResponse json_errors = [](const httplib::Request& request,
                                                          httplib::Response& response) {
        // Checked first, so an overrun request gets a 413 whatever status or body was set before.
        const ConnectionStream* connection = ConnectionStream::Current();
        if (connection && connection->overran()) {
            RouteTable::WriteJson(response, 413,
                                  Json{{"state", false},
                                       {"status_code", 413},
                                       {"message", "The request is too large."}});
            RouteTable::LogLine(request.method, "(too large)", 413, 0, 0);
            return httplib::Server::HandlerResponse::Handled;
        }
        // A body means a handler has already answered, as with the webhook's 401; that reply is
        // left alone. An unknown path arrives with none and gets its JSON below.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        RouteTable::WriteJson(
            response, response.status,
            Json{{"state", false},
                 {"status_code", response.status},
                 {"message", response.status == 404 ? "Not found." : "Request refused."}});
        RouteTable::LogLine(request.method, "(no route)", response.status, 0, 0);
        return httplib::Server::HandlerResponse::Handled;
    };
    http_->set_error_handler(json_errors);
    // Catches what escapes a handler, raw routes included; the exception's text stays out of the
    // reply.
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            RouteTable::WriteJson(
                response, 500,
                Json{{"state", false},
                     {"message", "Something went wrong on the server. Please retry."}});
        });

    // The library listens with a backlog of 5; bursts of new connections need far more.
    int listen_socket = -1;
    // Runs inside the bind calls below, while the captured local still exists; it must not run
    // after Bind returns. It replaces the library's own socket options, so SO_REUSEADDR is set
    // here to let a restarted server bind while old connections linger.
    http_->set_socket_options([&listen_socket](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listen_socket = socket;
    });
    // bind_to_any_port returns the port chosen or -1, bind_to_port only a bool; both failures end
    // up as -1.
    port_ = options_.port == 0
                ? http_->bind_to_any_port(options_.bind)
                : (http_->bind_to_port(options_.bind, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        throw std::runtime_error("cannot listen on " + options_.bind + ":" +
                                 std::to_string(options_.port) + " (is the port in use?)");
    }
    // The socket is already listening; a second listen only changes its backlog, which the system
    // may cap.
    if (listen_socket >= 0) ::listen(listen_socket, 1024);
    // With port 0 the address is known only now. The context has its own copy of the settings,
    // updated before the threads that could read it start.
    settings.base_url = BaseAddress();
    context_->settings.base_url = settings.base_url;
    if (options_.sweep_seconds > 0) sweep_thread_ = std::thread([this] { SweepLoop(); });
    StartVerifiers();
    return port_;
}

void VelmoraServer::StartVerifiers() {
    VerifierLimits limits = options_.verifier;
    if (limits.program.empty()) limits.program = VerificationPool::DefaultProgram();
    pool_ = std::make_unique<VerificationPool>(*store_, services_->matches, *context_, limits,
                                               options_.verify_workers);
    VerificationPool* pool = pool_.get();
    // The hook holds a bare pointer, so it may fire only while `pool_` exists. It is set before
    // the workers start.
    services_->matches.score_checks().SetWaitingHook([pool] { pool->Wake(); });
    pool_->Start();
}

void VelmoraServer::OpenStore() {
    std::string database = options_.database.string();
    bool server_database = StoreFactory::IsServerAddress(database);
    if (server_database && options_.key_file.empty()) {
        throw std::runtime_error(
            "a PostgreSQL database needs --key-file (the same file for every instance)");
    }
    // Stored in the options because Bind reads it afterwards: "v.db" gives "v.db.key".
    if (options_.key_file.empty()) options_.key_file = database + ".key";
    if (!server_database) {
        std::error_code error;
        if (options_.database.has_parent_path()) {
            // A failure is not reported here; it surfaces when the store cannot open the file.
            std::filesystem::create_directories(options_.database.parent_path(), error);
        }
        // The database holds e-mail addresses: readable by its owner only (SQLite gives the
        // journal files the same mode).
        if (!std::filesystem::exists(options_.database)) {
            // SQLite takes an empty file for a new database, so creating it first only fixes its
            // mode.
            int fd = ::open(options_.database.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
    }
    // 256 threads give 257: request threads are not the store's only users, as the sweep thread
    // writes too.
    store_ = StoreFactory::Open(database, static_cast<size_t>(std::max(1, options_.threads)) + 1);
}

std::string VelmoraServer::RootAddress() const {
    bool tls = !options_.tls_cert.empty();
    std::string host = options_.bind == "0.0.0.0" ? "127.0.0.1" : options_.bind;
    return std::string(tls ? "https" : "http") + "://" + host + ":" + std::to_string(port_);
}

std::string VelmoraServer::BaseAddress() const {
    return RootAddress() + (options_.stage.empty() ? std::string() : "/" + options_.stage);
}

void VelmoraServer::Serve() {
    http_->listen_after_bind();
}

void VelmoraServer::Start() {
    Bind();
    serve_thread_ = std::thread([this] { Serve(); });
    // Waits until the accept loop runs, so that callers can connect on return and a Stop right
    // after has a running server to stop.
    while (!http_->is_running() && serve_thread_.joinable()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void VelmoraServer::SweepNow() {
    store_->Write([this](Transaction& tx) {
        // Instances sharing a database take turns: the one that cannot claim skips a round.
        constexpr int64_t kSweepClaim = 0x56454C4D5357;
        // Instances exclude each other only if they all claim the same number.
        if (!tx.TryClaim(kSweepClaim)) return false;
        services_->matches.Sweep(tx);
        return true;
    });
}

void VelmoraServer::SweepLoop() {
    int64_t sweeps = 0;
    std::unique_lock lock(sweep_mutex_);
    while (!stopping_) {
        // Waiting releases the mutex. A spurious wake-up merely brings a sweep forward, as the
        // flag is checked again.
        sweep_wake_.wait_for(lock, std::chrono::seconds(options_.sweep_seconds));
        if (stopping_) break;
        // Unlocked while sweeping, so Stop can set the flag without waiting for the database.
        lock.unlock();
        try {
            SweepNow();
            // At one second a round, expired work is purged about every ten minutes; a sweep that
            // throws is not counted.
            if (++sweeps % 600 == 0) {
                store_->Write([this](Transaction& tx) {
                    services_->idempotency.Purge(tx);
                    return true;
                });
            }
        } catch (const std::exception& error) {
            // An exception leaving the thread function would end the process; caught here, it
            // costs one round.
            Log::Error(std::string("match sweep failed: ") + error.what());
        }
        lock.lock();
    }
}

void VelmoraServer::Stop() {
    // A second caller (a signal watcher and main, say) waits until the first is done.
    std::lock_guard stop_lock(stop_mutex_);
    if (stopped_) return;
    {
        // Set under the mutex, so the loop cannot check the flag, miss the notification and then
        // sleep a full interval.
        std::lock_guard lock(sweep_mutex_);
        stopping_ = true;
    }
    sweep_wake_.notify_all();
    // Each part is tested because Bind may have failed early or never run.
    if (http_) http_->stop();
    if (serve_thread_.joinable()) serve_thread_.join();
    if (sweep_thread_.joinable()) sweep_thread_.join();
    // Stopped after the serving and sweep threads are joined, so neither hands it new work.
    if (pool_) pool_->Stop();
    if (store_) {
        try {
            // Comes last, once those threads have finished writing. A failure is swallowed, since
            // the destructor also calls Stop and must not throw.
            store_->Checkpoint();
        } catch (const std::exception&) {
        }
    }
    stopped_ = true;
}

}  // namespace Velmora::Server
