/*
 * Turns JSON values into text and back, keeping floats at their shortest digits. Dump walks the
 * value tree recursively, handing number_float values to AppendDouble and other scalars to
 * nlohmann's own dump. The append helpers all write to the end of the one string Dump owns, so the
 * order of calls is the order of the output.
 */
#include "engine/json/json_text.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Velmora::Engine::Json {
namespace {

void AppendDouble(std::string& out, double value) {
    // to_chars would spell these inf or nan, which a JSON parser rejects.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminator, so the length has to come from the end pointer it returns.
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    out += text;
    // Keep integral floats visibly floats: 1200.0, not 1200.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendIndent(std::string& out, int indent, int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent * depth), ' ');
}

void AppendValue(std::string& out, const nlohmann::json& value, int indent, int depth) {
    const char* separator = indent < 0 ? ":" : ": ";
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            // Returning early keeps an indented dump from putting a line break between the two
            // braces.
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                AppendIndent(out, indent, depth + 1);
                // Wrapping the key in a JSON value lets dump quote and escape it like any other
                // string.
                out += nlohmann::json(it.key()).dump(-1, ' ', false,
                                                     nlohmann::json::error_handler_t::replace);
                out += separator;
                AppendValue(out, it.value(), indent, depth + 1);
            }
            // The closing brace goes back to the parent's depth: with indent 2 at depth 1, members
            // get 4 spaces and the brace gets 2.
            AppendIndent(out, indent, depth);
            out += '}';
            return;
        }
        case nlohmann::json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                AppendIndent(out, indent, depth + 1);
                AppendValue(out, element, indent, depth + 1);
            }
            AppendIndent(out, indent, depth);
            out += ']';
            return;
        }
        case nlohmann::json::value_t::number_float:
            AppendDouble(out, value.get<double>());
            return;
        default:
            out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
    }
}

}  // namespace

nlohmann::json Float(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // The float's shortest digits read as a double: the double nearest to them, whose
    // own shortest text is those same digits. Both conversions ignore the locale.
    double shortest = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

std::string Dump(const nlohmann::json& value, int indent) {
    std::string out;
    AppendValue(out, value, indent, 0);
    return out;
}

std::string FloatText(float value) {
    return Dump(Float(value));
}

std::optional<nlohmann::json> Parse(std::string_view text) {
    // The last argument turns exceptions off, so bad input comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace Velmora::Engine::Json
