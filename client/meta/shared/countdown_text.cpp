/*
 * Formats a time span as clock text by integer division, after Whole has raised a negative span to
 * zero.
 */
#include "client/meta/shared/countdown_text.hpp"

#include <cstdio>

namespace Velmora {

namespace {

constexpr long long kDay = 24 * 3600;

long long Whole(std::chrono::seconds left) {
    return left.count() < 0 ? 0 : left.count();
}

std::string TwoDigits(long long value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

}  // namespace

std::string CountdownText::Clock(std::chrono::seconds left) {
    // For example, 93784 s leaves 7384 s past the whole day and reads "02:03:04"; WithDays makes
    // it "1D 02:03:04".
    const long long seconds = Whole(left) % kDay;
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

std::string CountdownText::WithDays(std::chrono::seconds left) {
    const long long seconds = Whole(left);
    if (seconds < kDay) return Clock(left);
    return std::to_string(seconds / kDay) + "D " + Clock(left);
}

}  // namespace Velmora
