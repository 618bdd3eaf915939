#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/domain/reply.hpp"

namespace Velmora::Server {

// Typed access to a request body. Absent keys and nulls read as "not given";
// a key of the wrong type throws BadRequest.
class BodyReader {
  public:
    explicit BodyReader(const Json& body) : body_(body) {}

    std::optional<int64_t> Int(const char* key) const;  // integral numbers only
    std::optional<double> Number(const char* key) const;
    std::optional<bool> Bool(const char* key) const;
    std::optional<std::string> Text(const char* key) const;
    const Json* Array(const char* key) const;
    bool Has(const char* key) const;

  private:
    const Json& body_;
};

}  // namespace Velmora::Server
