/*
 * Reads optional, typed fields out of a JSON request body. Each getter asks Has first, then checks
 * the type, and ends in WrongType on a mismatch. The reader keeps only a reference, so the body
 * must outlive it.
 */
#include "server/domain/body_reader.hpp"

#include <cmath>
#include <limits>

namespace Velmora::Server {
namespace {

[[noreturn]] void WrongType(const char* key) {
    throw BadRequest(std::string("The field ") + key + " has the wrong type.");
}

}  // namespace

bool BodyReader::Has(const char* key) const {
    auto found = body_.find(key);
    return found != body_.end() && !found->is_null();
}

std::optional<int64_t> BodyReader::Int(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const Json& value = body_.at(key);
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
            return static_cast<int64_t>(d);
        }
    }
    WrongType(key);
}

std::optional<double> BodyReader::Number(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const Json& value = body_.at(key);
    if (!value.is_number()) WrongType(key);
    double d = value.get<double>();
    if (!std::isfinite(d)) WrongType(key);
    return d;
}

std::optional<bool> BodyReader::Bool(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const Json& value = body_.at(key);
    if (!value.is_boolean()) WrongType(key);
    return value.get<bool>();
}

std::optional<std::string> BodyReader::Text(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const Json& value = body_.at(key);
    if (!value.is_string()) WrongType(key);
    return value.get<std::string>();
}

// The pointer leads into the body itself, with no copy made; null means not given, while an empty
// array gives a valid pointer.
const Json* BodyReader::Array(const char* key) const {
    if (!Has(key)) return nullptr;
    const Json& value = body_.at(key);
    if (!value.is_array()) WrongType(key);
    return &value;
}

}  // namespace Velmora::Server
