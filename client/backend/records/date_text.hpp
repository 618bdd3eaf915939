#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace Velmora {

// Reads a backend date text (ISO 8601, "2025-01-31T17:05:09Z", fractional
// seconds and "+hh:mm" offsets allowed) as a UTC instant. A text without a zone
// is UTC too: backend dates are never local time. Absent when it is no date.
std::optional<std::chrono::sys_seconds> ParseUtcDate(std::string_view text);

}  // namespace Velmora
