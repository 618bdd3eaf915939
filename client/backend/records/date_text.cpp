/*
 * Parses a date text strictly from left to right: the date, then an optional time with optional
 * seconds and fraction, then an optional zone. The helpers share one cursor, each moving it past
 * what it accepts, and the zone reader comes last because it also checks that no text is left
 * over.
 */
#include "client/backend/records/date_text.hpp"

#include <cctype>
#include <charconv>

namespace Velmora {
namespace {

// Reads exactly `digits` decimal digits at `at`.
bool ReadNumber(std::string_view text, std::size_t& at, int digits, int& out) {
    if (at + digits > text.size()) return false;
    for (int i = 0; i < digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[at + i]))) return false;
    }
    // The digits were checked above, so this conversion cannot stop early; the cursor moves only
    // after success.
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    at += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// The offset east of UTC in seconds, from "Z", "+hh:mm", "+hhmm" or nothing.
bool ReadZone(std::string_view text, std::size_t& at, int& offsetSeconds) {
    offsetSeconds = 0;
    if (at == text.size()) return true;
    // The increment is part of the test: "Z" must be the last character.
    if (text[at] == 'Z' || text[at] == 'z') return ++at == text.size();
    if (text[at] != '+' && text[at] != '-') return false;
    int sign = text[at] == '-' ? -1 : 1;
    ++at;
    int hours = 0, minutes = 0;
    if (!ReadNumber(text, at, 2, hours)) return false;
    if (at < text.size() && text[at] == ':') ++at;
    // Minutes may be missing, so "+02" is read as two hours.
    if (at < text.size() && !ReadNumber(text, at, 2, minutes)) return false;
    // For "-05:30" this gives -(5 * 3600 + 30 * 60) = -19800.
    offsetSeconds = sign * (hours * 3600 + minutes * 60);
    return at == text.size() && hours < 24 && minutes < 60;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseUtcDate(std::string_view text) {
    using namespace std::chrono;
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadNumber(text, at, 4, y) || !Expect(text, at, '-') || !ReadNumber(text, at, 2, mo) ||
        !Expect(text, at, '-') || !ReadNumber(text, at, 2, d)) {
        return std::nullopt;
    }
    // A date alone skips this block and stands for midnight UTC.
    if (at < text.size()) {
        if (text[at] != 'T' && text[at] != 't' && text[at] != ' ') return std::nullopt;
        ++at;
        if (!ReadNumber(text, at, 2, h) || !Expect(text, at, ':') || !ReadNumber(text, at, 2, mi)) {
            return std::nullopt;
        }
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!ReadNumber(text, at, 2, s)) return std::nullopt;
            if (at < text.size() && text[at] == '.') {
                ++at;
                // Fraction digits are passed over, not rounded: 09.987 stays at second 9.
                while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                    ++at;
                }
            }
        }
    }
    int offset = 0;
    if (!ReadZone(text, at, offset)) return std::nullopt;
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // year_month_day can hold impossible dates, so ok() is what rejects 30 February. Second 60 is
    // let through for leap seconds and rolls into the next minute.
    if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    // An offset east of UTC is ahead of it and so is subtracted: 17:05:09+02:00 becomes 15:05:09
    // UTC.
    return sys_days{date} + hours{h} + minutes{mi} + seconds{s} - seconds{offset};
}

}  // namespace Velmora
