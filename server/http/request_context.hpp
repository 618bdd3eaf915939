#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "server/domain/account_access.hpp"
#include "server/domain/reply.hpp"

namespace Velmora::Server {

// One request as the routes see it: the parsed JSON body, path ids, headers and
// the socket's peer address (never the client's own `ip_address`).
class RequestContext {
  public:
    RequestContext(const httplib::Request& request, std::string peer);

    const httplib::Request& request;
    Json body = Json::object();
    std::string peer;
    std::string device_uid;

    // Decimal path id from the route pattern's capture `index`; throws BadRequest.
    int64_t PathId(size_t index) const;
    std::string PathText(size_t index) const;
    std::string Header(const char* name) const;

    // Filled before the transaction by routes with slow steps (password hashing).
    std::string password_hash;
    std::optional<AccountAccess::Credentials> verified_credentials;
    // A log-in attempt beyond the limit, refused before its password was checked.
    bool attempt_refused = false;
};

}  // namespace Velmora::Server
