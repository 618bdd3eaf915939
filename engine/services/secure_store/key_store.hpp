#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine {

// The device's store of secrets. A value saved under (key alias, token key) is
// returned by Get with the same pair, in this and every later run, until Delete
// with that token key removes it. Implementations never log a value.
class KeyStore {
  public:
    virtual ~KeyStore() = default;

    // False when the value could not be stored (logged).
    virtual bool Save(std::string_view keyAlias, std::string_view tokenKey,
                      std::string_view value) = 0;
    virtual std::optional<std::string> Get(std::string_view keyAlias,
                                           std::string_view tokenKey) = 0;
    virtual bool Delete(std::string_view tokenKey) = 0;
    // True when the last Get could not ask the store (no answer, an error): its absent value
    // then says nothing about what is stored.
    virtual bool LastGetFailed() const { return false; }
};

}  // namespace Velmora::Engine
