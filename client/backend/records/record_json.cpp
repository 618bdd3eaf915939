/*
 * Implements the public text-to-record and record-to-text functions on top of the field
 * descriptors. A read passes through a blank check, the parser, a null check and the typed reader,
 * and stops at the first that settles the result. The templates are defined here and instantiated
 * for the listed records, which keeps the JSON library out of the public header.
 */
#include "client/backend/records/record_json.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora {
namespace {

using RecordJson::Fault;
using RecordJson::Json;

// True for an empty text as well, since nothing is found in it either.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Parses the text; false with the error set when it is not JSON.
bool ParseText(std::string_view text, Json& out, std::string& error) {
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        error = "reply is not valid JSON";
        return false;
    }
    return true;
}

template <class T>
JsonRead<T> ReadTop(std::string_view text) {
    JsonRead<T> result;
    // Must come before parsing, because the parser rejects an empty text as invalid. The result
    // has neither value nor error, so Ok() is true and callers must still check for a value.
    if (IsBlank(text)) return result;
    Json json;
    if (!ParseText(text, json, result.error)) return result;
    if (json.is_null()) return result;
    T value{};
    Fault fault;
    if (!RecordJson::JsonValue<T>::Read(json, value, fault)) {
        result.error = fault.Message();
        return result;
    }
    // Set only after the whole read succeeded, so an error never comes with a partial value.
    result.value = std::move(value);
    return result;
}

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

}  // namespace

template <class T>
JsonRead<T> ReadJson(std::string_view text) {
    return ReadTop<T>(text);
}

template <class T>
std::string WriteJson(const T& value) {
    // A record goes through its field list and yields an object; a vector yields an array, [] when
    // empty. dump throws if a string is not valid UTF-8.
    if constexpr (IsList<T>::value) {
        return RecordJson::JsonValue<T>::Write(value).dump();
    } else {
        return RecordJson::WriteRecord(value).dump();
    }
}

// Other files see only the declarations, so a type outside these four forms compiles there but
// fails to link. Lists are read as Array<R>, which can be absent, but written as RefList<R>, which
// cannot.
#define VELMORA_INSTANTIATE(R)                                             \
    template JsonRead<Ref<R>> ReadJson<Ref<R>>(std::string_view text);     \
    template JsonRead<Array<R>> ReadJson<Array<R>>(std::string_view text); \
    template std::string WriteJson<R>(const R& value);                     \
    template std::string WriteJson<RefList<R>>(const RefList<R>& value);
VELMORA_BACKEND_RECORDS(VELMORA_INSTANTIATE)
#undef VELMORA_INSTANTIATE

}  // namespace Velmora
