/*
 * Turns epoch seconds into UTC text and rounds them down to day and week starts with plain integer
 * arithmetic.
 */
#include "server/support/utc_time.hpp"

#include <ctime>

namespace Velmora::Server::UtcTime {

std::string Format(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

int64_t DayStart(int64_t seconds) {
    int64_t day = seconds / kDay;
    // Division truncates towards zero, so -1 would land on day 0; the step down gives day -1,
    // which starts at -86400.
    if (seconds < 0 && seconds % kDay != 0) --day;
    return day * kDay;
}

int64_t WeekStart(int64_t seconds) {
    int64_t day = DayStart(seconds) / kDay;
    // 1970-01-01 was a Thursday: day 0 is weekday 3 counting from Monday = 0.
    int64_t weekday = ((day % 7) + 7 + 3) % 7;
    return (day - weekday) * kDay;
}

}  // namespace Velmora::Server::UtcTime
