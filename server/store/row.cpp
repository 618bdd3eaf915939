/*
 * Gives typed access to one query result row, looking a column up by name and converting between
 * integer and real where the stored type differs from the one asked for.
 */
#include "server/store/row.hpp"

#include <stdexcept>

namespace Velmora::Server {

Row::Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values)
    : names_(std::move(names)), values_(std::move(values)) {}

const Value& Row::At(std::string_view column) const {
    for (size_t i = 0; i < names_->size(); ++i) {
        // A linear search where the first match wins, so joined columns with equal names need
        // aliases in the SQL.
        if ((*names_)[i] == column) return values_[i];
    }
    // A wrong name is a programming error, unlike NULL, and so throws.
    throw std::logic_error("no such column: " + std::string(column));
}

bool Row::IsNull(std::string_view column) const {
    return std::holds_alternative<std::monostate>(At(column));
}

int64_t Row::Int(std::string_view column) const {
    const Value& value = At(column);
    if (auto* i = std::get_if<int64_t>(&value)) return *i;
    // Drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* d = std::get_if<double>(&value)) return static_cast<int64_t>(*d);
    return 0;
}

double Row::Real(std::string_view column) const {
    const Value& value = At(column);
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    return 0;
}

std::string Row::Text(std::string_view column) const {
    const Value& value = At(column);
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    return {};
}

std::optional<int64_t> Row::OptionalInt(std::string_view column) const {
    // Keeps NULL apart from a stored 0, which Int alone can't do.
    if (IsNull(column)) return std::nullopt;
    return Int(column);
}

}  // namespace Velmora::Server
