#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine::Json {

// A float field's JSON value: the double nearest to the float's shortest decimal text,
// so Dump writes 0.1f as 0.1 (not 0.10000000149011612) and 1200.f as 1200.0. Casting
// the value read back to float gives the original float exactly. NaN and infinities
// have no JSON form and become null.
nlohmann::json Float(float value);

// Writes JSON like nlohmann's dump, except that every float is written through its
// shortest round-trip text with ".0" kept on integral values (nlohmann's own writer may
// add digits such as 2.2987322000000001e-38). Invalid UTF-8 in strings is replaced by
// U+FFFD instead of throwing. indent < 0 writes one line; otherwise nested values are
// indented by that many spaces per level.
std::string Dump(const nlohmann::json& value, int indent = -1);

// Dump(Float(value)): "0.1", "1200.0", "1e+20", "null" for NaN and infinities.
std::string FloatText(float value);

// Parses text without throwing; absent when the text is not valid JSON.
std::optional<nlohmann::json> Parse(std::string_view text);

}  // namespace Velmora::Engine::Json
