#pragma once

#include <concepts>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Velmora {

namespace EnumUtilsLookup {

// These stop the search at this namespace, so Description and Name below are
// only ever the functions found beside the enumeration (argument-dependent).
void Description() = delete;
void Name() = delete;

template <class E>
concept Described = requires(E value) {
    { Description(value) } -> std::convertible_to<std::string_view>;
};

template <class E>
concept Named = requires(E value) {
    { Name(value) } -> std::convertible_to<std::string_view>;
};

// Wide enough that one-byte enumerations print as numbers, not characters.
template <class E>
using Number = std::common_type_t<int, std::underlying_type_t<E>>;

// Copied, since a Description function may return a temporary string.
template <class E>
std::string DescriptionOf(E value) {
    if constexpr (Described<E>) {
        return std::string(std::string_view(Description(value)));
    } else {
        return {};
    }
}

template <class E>
std::string NameOf(E value) {
    if constexpr (Named<E>) {
        return std::string(std::string_view(Name(value)));
    } else {
        return {};
    }
}

}  // namespace EnumUtilsLookup

// Texts of enumeration values. An enumeration gives its description texts with a
// `Description(value)` function beside it (empty for a value without one), and its
// value names with a `Name(value)` function beside it or through RegisterNames.
class EnumUtils {
  public:
    // The value's description; without one its name; without a name its number.
    template <class E>
    requires std::is_enum_v<E>
    static std::string GetDescription(E value) {
        if (std::string description = EnumUtilsLookup::DescriptionOf(value); !description.empty()) {
            return description;
        }
        if (std::string name = EnumUtilsLookup::NameOf(value); !name.empty()) return name;
        const auto& names = NameTable<E>();
        auto it = names.find(Underlying(value));
        if (it != names.end()) return it->second;
        return std::to_string(Underlying(value));
    }

    // Value names for an enumeration that has no Name function; later entries
    // replace earlier ones for the same value.
    template <class E>
    requires std::is_enum_v<E>
    static void RegisterNames(std::initializer_list<std::pair<E, std::string_view>> names) {
        auto& table = NameTable<E>();
        for (const auto& [value, name] : names) table.insert_or_assign(Underlying(value), name);
    }

  private:
    template <class E>
    static EnumUtilsLookup::Number<E> Underlying(E value) {
        return static_cast<EnumUtilsLookup::Number<E>>(value);
    }

    template <class E>
    static std::map<EnumUtilsLookup::Number<E>, std::string>& NameTable() {
        static std::map<EnumUtilsLookup::Number<E>, std::string> table;
        return table;
    }
};

}  // namespace Velmora
