#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

// Shapes shared by every backend record. A record's text field, nested record or
// array can be absent, which is not the same as empty.
using Text = std::optional<std::string>;
using IntArray = std::optional<std::vector<int>>;
template <class R>
using Ref = std::shared_ptr<R>;
template <class R>
using RefList = std::vector<Ref<R>>;
template <class R>
using Array = std::optional<RefList<R>>;

// The outcome of reading a JSON text: a value (possibly absent) or an error.
// On error the value stays absent: nothing is ever half-filled.
template <class T>
struct JsonRead {
    T value{};
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Reads a reply text into one record (T = Ref<R>) or an array of records
// (T = Array<R>). An empty text or a JSON null gives an absent value; JSON
// nulls and keys the record does not have are skipped; a wrong type or text
// that is not JSON gives an error naming the field.
template <class T>
JsonRead<T> ReadJson(std::string_view text);

// Writes a record (T = R) or a list of records (T = RefList<R>) as JSON text;
// absent fields are written as null, float fields in their shortest form.
template <class T>
std::string WriteJson(const T& value);

}  // namespace Velmora
