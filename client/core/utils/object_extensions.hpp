#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace Velmora {

// A record's properties by name, in the order the record writes them; names
// added later come after them.
using PropertyMap = nlohmann::ordered_json;

namespace ObjectExtensionsLookup {

// Stops the search here, so WriteJson below is only the one beside the record.
void WriteJson() = delete;

template <class T>
concept JsonType = std::same_as<T, nlohmann::json> || std::same_as<T, nlohmann::ordered_json>;

template <class T>
concept HasToJson = requires(const T& record) {
    record.ToJson();
};

// Convertible through a to_json function (nlohmann's own mechanism).
template <class T>
concept Serializable = std::is_class_v<T> && std::is_constructible_v<nlohmann::json, const T&>;

// The backend records' writer.
template <class T>
concept Writable = requires(const T& record) {
    { WriteJson(record) } -> std::convertible_to<std::string>;
};

// The value when it is a JSON object, else an empty map and a logged error.
PropertyMap ObjectOrEmpty(PropertyMap value);
// Parses JSON text that must hold an object; else an empty map and a logged error.
PropertyMap ParseObject(std::string_view text);

template <class T>
PropertyMap ToMap(const T& value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return ParseObject(value);
    } else {
        return ObjectOrEmpty(PropertyMap(value));
    }
}

}  // namespace ObjectExtensionsLookup

// Records that can be written as JSON objects: a JSON value itself, a type with a
// ToJson() member (giving JSON or JSON text), one with a to_json function, or a
// backend record (written by its WriteJson).
template <class T>
concept JsonRecord = ObjectExtensionsLookup::JsonType<T> || ObjectExtensionsLookup::HasToJson<T> ||
    ObjectExtensionsLookup::Serializable<T> || ObjectExtensionsLookup::Writable<T>;

class ObjectExtensions {
  public:
    // Each property name of obj with its value, absent ones as null. A record that
    // does not write an object gives an empty map (and a logged error).
    template <JsonRecord T>
    static PropertyMap ToDictionary(const T& obj) {
        using namespace ObjectExtensionsLookup;
        if constexpr (JsonType<T>) {
            return ObjectOrEmpty(PropertyMap(obj));
        } else if constexpr (HasToJson<T>) {
            return ToMap(obj.ToJson());
        } else if constexpr (Serializable<T>) {
            return ObjectOrEmpty(PropertyMap(nlohmann::json(obj)));
        } else {
            return ParseObject(WriteJson(obj));
        }
    }

    // The properties of obj with name -> value added, unless obj already has name.
    template <JsonRecord T>
    static PropertyMap AddProperty(const T& obj, std::string_view name, PropertyMap value) {
        PropertyMap properties = ToDictionary(obj);
        std::string key(name);
        if (!properties.contains(key)) properties[key] = std::move(value);
        return properties;
    }
};

}  // namespace Velmora
