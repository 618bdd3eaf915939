/*
 * Turns route specifications into library handlers and carries each request through them. Dispatch
 * parses the body, lets the route prepare, tries a read-only answer if the route has one, and
 * otherwise calls Run inside a write or read transaction. Run identifies the caller, replays an
 * earlier answer for a repeated Idempotency-Key or calls the route's handler, and decides whether
 * to commit. Errors become JSON replies, which are adjusted to the route's needs, sent and logged.
 * Raw routes skip all this except the error reply and the log line.
 */
#include "server/http/route_table.hpp"

#include <chrono>
#include <cstdio>

#include "server/domain/account_record.hpp"
#include "server/http/path_pattern.hpp"
#include "server/support/log.hpp"

namespace Velmora::Server {
namespace {

// Clients see this sentence for unexpected failures; the exception's own text goes only to the
// log.
const char* kServerError = "Something went wrong on the server. Please retry.";

// Told apart from other 401 replies by its "status_code" member. Dispatch adds no level fields to
// such a body.
bool IsExpiredTokenReply(const Reply& reply) {
    return reply.status == 401 && reply.body.is_object() && reply.body.contains("status_code");
}

}  // namespace

// The server, store and services are kept as references and used by the registered handlers, so
// they, and this table, must live as long as requests are served.
RouteTable::RouteTable(httplib::Server& server, Store& store, Services& services,
                       std::string prefix)
    : server_(server), store_(store), services_(services), prefix_(std::move(prefix)) {}

void RouteTable::WriteJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(WireText(body), "application/json");
}

void RouteTable::LogLine(const std::string& method, const std::string& pattern, int status,
                         double milliseconds, int64_t player_id) {
    // snprintf cuts a longer line at 511 characters instead of overrunning the buffer.
    char line[512];
    const char* colour = status >= 500 ? "red" : status >= 400 ? "orange" : "lime";
    std::snprintf(line, sizeof line, "<color=%s>%s %s %d</color> %.1fms player=%lld", colour,
                  method.c_str(), pattern.c_str(), status, milliseconds,
                  static_cast<long long>(player_id));
    Log::Info(line);
}

void RouteTable::Register(const std::string& method, const std::string& regex,
                          httplib::Server::Handler handler) {
    if (method == "GET") {
        server_.Get(regex, std::move(handler));
    } else if (method == "POST") {
        server_.Post(regex, std::move(handler));
    } else if (method == "PUT") {
        server_.Put(regex, std::move(handler));
    } else if (method == "DELETE") {
        server_.Delete(regex, std::move(handler));
    }
}

void RouteTable::Add(RouteSpec spec) {
    // The pattern must be read before the next line moves `spec` away. The prefix is not
    // translated: it enters the regular expression as given.
    std::string regex = prefix_ + PathPattern(spec.pattern);
    // The library stores handlers as std::function, which may be copied; sharing the specification
    // keeps it alive without copying its callbacks each time.
    auto shared = std::make_shared<RouteSpec>(std::move(spec));
    Register(shared->method, regex,
             [this, shared](const httplib::Request& request, httplib::Response& response) {
                 Dispatch(*shared, request, response);
             });
}

void RouteTable::AddRaw(const std::string& method, const std::string& pattern, RawHandler handler,
                        bool under_prefix) {
    std::string full = (under_prefix ? prefix_ : std::string()) + PathPattern(pattern);
    Register(
        method, full,
        [method, pattern, handler](const httplib::Request& request, httplib::Response& response) {
            auto start = std::chrono::steady_clock::now();
            try {
                handler(request, response);
            } catch (const std::exception& error) {
                Log::Error(std::string("route ") + pattern + " failed: " + error.what());
                WriteJson(response, 500, Json{{"state", false}, {"message", kServerError}});
            }
            // The library starts the status at -1 and settles it only after the handler returns.
            // Without this, a handler that sets just content would be logged as -1.
            if (response.status == -1) response.status = 200;
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            LogLine(method, pattern, response.status, ms, 0);
        });
}

// Returns the caller, or the reply that refuses the request. On success `caller_key` says whose
// Idempotency-Key this is, so that equal keys from two players do not meet; on a refusal by a
// token check it stays empty. None and Device routes yield a default Caller.
std::variant<Caller, Reply> RouteTable::Identify(const RouteSpec& spec, RequestContext& context,
                                                 Transaction& tx, std::string& caller_key) {
    Identity& identity = services_.identity;
    std::variant<Caller, Reply> result = Caller{};
    switch (spec.caller) {
        case CallerKind::None:
            // No caller to tell requests apart: the path (with its ids) stands in.
            caller_key = "public:" + context.request.path;
            return Caller{};
        case CallerKind::Device:
            caller_key = "device:" + identity.DeviceHash(context.device_uid);
            return Caller{};
        case CallerKind::Guest:
            result =
                identity.AuthenticateGuest(tx, context.PathId(1), context.Header("guest_token"));
            break;
        case CallerKind::Account:
            result = identity.AuthenticateAccount(
                tx, context.request.matches.size() > 1 ? context.PathId(1) : -1,
                context.Header("access_token"));
            break;
        case CallerKind::Either:
            // The kind takes up capture 1 on these routes, which moves the player's id to 2, where
            // Guest and Account routes have it at 1.
            if (context.PathText(1) == "guests") {
                result = identity.AuthenticateGuest(tx, context.PathId(2),
                                                    context.Header("guest_token"));
            } else {
                result = identity.AuthenticateAccount(tx, context.PathId(2),
                                                      context.Header("access_token"));
            }
            break;
    }
    if (auto* caller = std::get_if<Caller>(&result)) {
        caller_key = "player:" + std::to_string(caller->player_id);
    }
    return result;
}

// Leaves in `commit` whether the transaction's changes should be kept, and in `player_id` who made
// the request. The lookup, the handler and the storing of its answer share `tx`, so a kept answer
// and the changes it reports are committed together.
Reply RouteTable::Run(const RouteSpec& spec, RequestContext& context, Transaction& tx,
                      int64_t& player_id, bool& commit) {
    std::string caller_key;
    auto identified = Identify(spec, context, tx, caller_key);
    if (auto* refusal = std::get_if<Reply>(&identified)) {
        commit = false;
        return *refusal;
    }
    const Caller& caller = std::get<Caller>(identified);
    player_id = caller.player_id;
    std::string key = context.Header("Idempotency-Key");
    // A key of more than 200 characters is ignored rather than refused: the request then runs as
    // if it had none.
    bool keyed =
        spec.writes && context.request.method != "GET" && !key.empty() && key.size() <= 200;
    std::string route = context.request.method + " " + spec.pattern;
    std::string body_hash = keyed ? Idempotency::BodyHash(context.body) : std::string();
    if (keyed) {
        if (auto record = services_.idempotency.Find(tx, route, key, caller_key)) {
            // The same key with a different body is a client mistake, not a retry, so nothing is
            // run. A record without a hash cannot be compared and passes.
            if (!record->body_hash.empty() && record->body_hash != body_hash) {
                commit = false;
                return Reply::Message(422,
                                      "This Idempotency-Key was already used for another "
                                      "request. Send a new key.");
            }
            // A stored body is repeated with its stored status and the handler does not run again.
            // A record without one goes to `reissue`, which builds a new reply from the stored
            // outcome; if the route has none, control falls through to the handler.
            if (record->body) {
                commit = false;
                return Reply::Fail(record->status, *record->body);
            }
            if (spec.reissue) {
                Reply reply = spec.reissue(context, tx, caller, record->outcome);
                commit = reply.status < 500;
                return reply;
            }
        }
    }
    Reply reply = spec.handle(context, tx, caller);
    // Replies below 500 commit, 4xx included, so a handler that refuses with 409 keeps whatever it
    // wrote before. To drop its changes it must reply 5xx or throw. Neither of those stores an
    // answer, so a retry with the same key runs the handler afresh.
    commit = reply.status < 500;
    if (commit && keyed) services_.idempotency.Keep(tx, route, key, caller_key, body_hash, reply);
    return reply;
}

// Tries to settle the request in a read transaction. A refused caller counts as answered, so a bad
// token does not reach the write transaction. False means that `read_first` declined and `reply`
// is still untouched.
bool RouteTable::AnswerByReading(const RouteSpec& spec, RequestContext& context, Reply& reply,
                                 int64_t& player_id) {
    bool answered = false;
    store_.Read([&](Transaction& tx) {
        std::string caller_key;
        auto identified = Identify(spec, context, tx, caller_key);
        if (auto* refusal = std::get_if<Reply>(&identified)) {
            reply = *refusal;
            answered = true;
            return;
        }
        const Caller& caller = std::get<Caller>(identified);
        player_id = caller.player_id;
        if (auto read = spec.read_first(context, tx, caller)) {
            reply = std::move(*read);
            answered = true;
        }
    });
    return answered;
}

void RouteTable::Dispatch(const RouteSpec& spec, const httplib::Request& request,
                          httplib::Response& response) {
    auto start = std::chrono::steady_clock::now();
    int64_t player_id = 0;
    Reply reply;
    try {
        RequestContext context(request, PeerOf(request));
        // An empty body, or any body on a GET, leaves the context's default empty object. The
        // `false` makes parse return a discarded value instead of throwing, and valid JSON that is
        // not an object, such as [1], is refused as well.
        if (request.method != "GET" && !request.body.empty()) {
            context.body = Json::parse(request.body, nullptr, false);
            if (context.body.is_discarded() || !context.body.is_object()) {
                throw BadRequest("The request could not be read.");
            }
        }
        // Set before `prepare` and Identify, since Device routes derive their caller key from it.
        // `prepare` then runs outside any transaction, so slow work there holds none open.
        context.device_uid = BodyReader(context.body).Text("device_uid").value_or("");
        if (spec.prepare) spec.prepare(context);
        if (spec.read_first && AnswerByReading(spec, context, reply, player_id)) {
            // Answered from a snapshot: nothing to write.
        } else if (spec.writes) {
            store_.Write([&](Transaction& tx) {
                bool commit = false;
                reply = Run(spec, context, tx, player_id, commit);
                return commit;
            });
        } else {
            store_.Read([&](Transaction& tx) {
                // Run needs the variable, but a read has nothing to commit and its value is
                // dropped.
                bool commit = false;
                reply = Run(spec, context, tx, player_id, commit);
            });
        }
    } catch (const BadRequest& error) {
        // The order of the handlers matters: Json::exception derives from std::exception, so the
        // general one must come last, or malformed fields would be answered with 500 instead of
        // 400.
        reply = Reply::Fail(400, Json{{"state", false}, {"message", error.what()}});
    } catch (const Json::exception&) {
        reply =
            Reply::Fail(400, Json{{"state", false}, {"message", "The request could not be read."}});
    } catch (const std::exception& error) {
        Log::Error(request.method + " " + spec.pattern + " failed: " + error.what());
        reply = Reply::Fail(500, Json{{"state", false}, {"message", kServerError}});
    }
    // Called for failures too, and before the error body is reshaped below, so the hook sees the
    // reply as the route made it.
    if (spec.answered) spec.answered(reply);
    // Clients of these routes get an empty list on an error, so the message is dropped. The body
    // is then no longer an object, which also keeps the level fields out.
    if (reply.status >= 400 && spec.array_errors) reply.body = Json::array();
    if (reply.status >= 400 && spec.level_in_errors && reply.body.is_object() &&
        !reply.body.contains("new_level") && !IsExpiredTokenReply(reply)) {
        // Level and XP are copied whatever the reply says; a 0 would break the client.
        reply.body["new_level"] = 1;
        reply.body["accumulated_xp"] = 0;
        // Only the authenticated caller's own level: a refusal never tells one player's
        // progress to whoever names them in the path.
        if (player_id != 0) {
            try {
                // A fresh read, as the request's own transaction is over. Its values replace the 1
                // and 0 set above; if it throws, those defaults stay and the original error is
                // still sent.
                store_.Read([&](Transaction& tx) {
                    reply.body.update(AccountRecord::LevelAndXp(tx, player_id));
                });
            } catch (const std::exception&) {
            }
        }
    }
    if (reply.text) {
        response.status = reply.status;
        response.set_content(*reply.text, "application/json");
    } else {
        WriteJson(response, reply.status, reply.body);
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::string pattern = spec.pattern;
    // rfind with position 0 tests only the start of the pattern. Replacing the 6 characters after
    // the slash turns "/{kind}/{id}/quests" into "/guests/{id}/quests"; the id stays a
    // placeholder, so log lines for one route read alike.
    if (pattern.rfind("/{kind}", 0) == 0 && request.matches.size() > 1) {
        pattern.replace(1, 6, request.matches[1].str());  // "guests" or "accounts"
    }
    LogLine(request.method, pattern, reply.status, ms, player_id);
}

}  // namespace Velmora::Server
