#pragma once

#include <cstdint>
#include <string>

namespace Velmora::Server::UtcTime {

// "2025-01-31T17:05:09Z".
std::string Format(int64_t seconds);
// Midnight (00:00 UTC) of the day holding `seconds`.
int64_t DayStart(int64_t seconds);
// Monday 00:00 UTC of the week holding `seconds`.
int64_t WeekStart(int64_t seconds);

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

}  // namespace Velmora::Server::UtcTime
