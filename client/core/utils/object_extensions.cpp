/*
 * Turns JSON values and text into property maps for ObjectExtensions, replacing whatever is not an
 * object with an empty one so callers can add properties straight away.
 */
#include "client/core/utils/object_extensions.hpp"

#include <string>

#include "engine/log/log.hpp"

namespace Velmora::ObjectExtensionsLookup {

PropertyMap ObjectOrEmpty(PropertyMap value) {
    if (value.is_object()) return value;
    Engine::Log::Error(std::string("ToDictionary: the record is written as ") + value.type_name() +
                       ", not as an object");
    return PropertyMap::object();
}

PropertyMap ParseObject(std::string_view text) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested
    // below.
    PropertyMap parsed = PropertyMap::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Engine::Log::Error("ToDictionary: the record's JSON text does not parse");
        return PropertyMap::object();
    }
    return ObjectOrEmpty(std::move(parsed));
}

}  // namespace Velmora::ObjectExtensionsLookup
