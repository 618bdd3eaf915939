/*
 * Checks that backend date texts are read as UTC seconds and that malformed ones give no value.
 */
#include "client/backend/records/date_text.hpp"

#include <gtest/gtest.h>

namespace Velmora {
namespace {

TEST(DateText, BackendDatesAreUtc) {
    using namespace std::chrono;
    const sys_seconds base = sys_days{2025y / January / 31} + hours{17} + minutes{5} + seconds{9};
    struct Case {
        const char* text;
        std::optional<sys_seconds> expected;
    };
    // Offsets are taken out: 19:05:09 at +02:00 and 12:05:09 at -0500 both become 17:05:09.
    // Fractions are dropped, a text without an offset counts as UTC, and 30 February is refused
    // instead of rolling into March.
    const Case cases[] = {
        {"2025-01-31T17:05:09Z", base},
        {"2025-01-31T17:05:09.123Z", base},
        {"2025-01-31T17:05:09", base},
        {"2025-01-31 17:05:09", base},
        {"2025-01-31T19:05:09+02:00", base},
        {"2025-01-31T12:05:09-0500", base},
        {"2025-01-31", sys_days{2025y / January / 31}},
        {"2025-02-30T00:00:00Z", std::nullopt},
        {"2025-01-31T25:00:00Z", std::nullopt},
        {"31/01/2025", std::nullopt},
        {"2025-01-31T17:05:09Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseUtcDate(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace Velmora
