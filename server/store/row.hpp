#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Velmora::Server {

// One SQL value: NULL, integer, real or text.
using Value = std::variant<std::monostate, int64_t, double, std::string>;
using Params = std::vector<Value>;

// One result row; columns are read by name.
class Row {
  public:
    Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values);

    bool IsNull(std::string_view column) const;
    int64_t Int(std::string_view column) const;       // NULL reads as 0
    double Real(std::string_view column) const;       // NULL reads as 0
    std::string Text(std::string_view column) const;  // NULL reads as ""
    std::optional<int64_t> OptionalInt(std::string_view column) const;
    const Value& At(std::string_view column) const;
    const Value& First() const { return values_.front(); }

  private:
    std::shared_ptr<const std::vector<std::string>> names_;
    std::vector<Value> values_;
};

}  // namespace Velmora::Server
