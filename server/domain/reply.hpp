#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Velmora::Server {

using Json = nlohmann::json;

// What a domain operation answers: a status in HTTP terms and a JSON record.
// `outcome` is set by operations whose reply carries a credential: the
// idempotency record keeps the outcome instead of the reply.
struct Reply {
    int status = 200;
    Json body = Json::object();
    std::string outcome;
    // A body kept already written out (WireText), sent in place of `body`.
    std::shared_ptr<const std::string> text;

    static Reply Ok(Json body) { return {200, std::move(body), {}, {}}; }
    static Reply OkText(std::shared_ptr<const std::string> text) {
        return {200, Json::object(), {}, std::move(text)};
    }
    static Reply Fail(int status, Json body) { return {status, std::move(body), {}, {}}; }
    static Reply Message(int status, const std::string& message) {
        return {status, Json{{"state", status < 400}, {"message", message}}, {}, {}};
    }
    bool Succeeded() const { return status >= 200 && status < 300; }
};

// A JSON body as it goes on the wire (invalid UTF-8 replaced).
inline std::string WireText(const Json& body) {
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Thrown for a request the server cannot read (bad JSON, a wrong type, a bad path id);
// the route layer turns it into a 400 reply.
class BadRequest : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Velmora::Server
