#pragma once

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

#include "server/domain/services.hpp"
#include "server/http/client_address.hpp"
#include "server/http/request_context.hpp"
#include "server/store/store.hpp"

namespace Velmora::Server {

// How a route learns who is calling.
enum class CallerKind {
    None,     // public, or the proof is in the body (codes)
    Device,   // guest creation, log-in, renewal: the caller is the device
    Guest,    // /guests/{id}..., /accounts/guests/{id}...: the `guest_token` header
    Account,  // /accounts/{id}...: the `access_token` header
    Either,   // /(guests|accounts)/{id}/...: as the path says
};

struct RouteSpec {
    std::string method;
    // As logged, and the path it matches (PathPattern), e.g. "/guests/{id}/matches/save";
    // its placeholders are the captures (Either: kind first, then id).
    std::string pattern;
    CallerKind caller = CallerKind::None;
    bool writes = true;
    // The client reads this route's error bodies as an array.
    bool array_errors = false;
    // The client copies level and XP from every reply, refusals included.
    bool level_in_errors = false;
    // Runs before the transaction (slow work such as password hashing).
    std::function<void(RequestContext&)> prepare;
    std::function<Reply(RequestContext&, Transaction&, const Caller&)> handle;
    // For a write route that seldom has anything to write: answers on a read transaction
    // when it can; nullopt runs `handle` as a write.
    std::function<std::optional<Reply>(RequestContext&, Transaction&, const Caller&)> read_first;
    // Runs with the final reply, after its transaction has committed (work for other threads).
    std::function<void(const Reply&)> answered;
    // For replies that carry a credential: a repeat gets fresh credentials.
    std::function<Reply(RequestContext&, Transaction&, const Caller&, const std::string&)> reissue;
};

// Registers routes on the HTTP server with what every route shares: the body
// parsing, the caller check, one transaction, idempotent repeats, JSON replies
// for every outcome, and one log line without bodies, tokens or query strings.
class RouteTable {
  public:
    RouteTable(httplib::Server& server, Store& store, Services& services, std::string prefix);

    void Add(RouteSpec spec);
    // A route that answers something other than JSON (pages, plain text).
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void AddRaw(const std::string& method, const std::string& pattern, RawHandler handler,
                bool under_prefix = true);

    Store& store() { return store_; }
    Services& services() { return services_; }
    const std::string& prefix() const { return prefix_; }
    // Where requests come from (X-Real-IP from the reverse proxy only).
    void SetClientAddress(ClientAddress address) { client_address_ = std::move(address); }
    std::string PeerOf(const httplib::Request& request) const {
        return client_address_.Of(request);
    }

    static void WriteJson(httplib::Response& response, int status, const Json& body);
    static void LogLine(const std::string& method, const std::string& pattern, int status,
                        double milliseconds, int64_t player_id);

  private:
    void Dispatch(const RouteSpec& spec, const httplib::Request& request,
                  httplib::Response& response);
    std::variant<Caller, Reply> Identify(const RouteSpec& spec, RequestContext& context,
                                         Transaction& tx, std::string& caller_key);
    // Identifies the caller and tries `read_first` on a read transaction; false when the
    // route must run as a write.
    bool AnswerByReading(const RouteSpec& spec, RequestContext& context, Reply& reply,
                         int64_t& player_id);
    Reply Run(const RouteSpec& spec, RequestContext& context, Transaction& tx, int64_t& player_id,
              bool& commit);
    void Register(const std::string& method, const std::string& regex,
                  httplib::Server::Handler handler);

    httplib::Server& server_;
    Store& store_;
    Services& services_;
    std::string prefix_;
    ClientAddress client_address_;
};

}  // namespace Velmora::Server
