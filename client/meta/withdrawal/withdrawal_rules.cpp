/*
 * Reads and checks what the withdrawal forms take in: amounts, the cash that may be withdrawn,
 * month lengths and the country list. The functions keep no state and report unusable input
 * through their result, an empty optional, 0 or a skipped line, rather than by throwing a parse
 * error. Amounts are first checked character by character and only then converted, so the
 * converter never decides what counts as a number.
 */
#include "client/meta/withdrawal/withdrawal_rules.hpp"

#include <charconv>

namespace Velmora {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns a view into the caller's text, empty when there is nothing but blanks.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool AllDigits(std::string_view text) {
    // Empty text is refused here, which is what makes ReadAmount reject ".5" and "5." alike.
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

}  // namespace

std::optional<double> WithdrawalRules::ReadAmount(std::string_view text) {
    text = Trimmed(text);
    const auto separator = text.find_first_of(".,");
    std::string_view whole = text.substr(0, separator);
    std::string_view fraction;
    if (separator != std::string_view::npos) {
        fraction = text.substr(separator + 1);
        // A second separator ends up in the fraction and fails here: "1.2.3" splits into "1" and
        // "2.3".
        if (!AllDigits(fraction)) return std::nullopt;
    }
    if (!AllDigits(whole)) return std::nullopt;
    // Written back with "." so from_chars reads it whatever the process's locale.
    std::string number(whole);
    if (!fraction.empty()) number += "." + std::string(fraction);
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<int> WithdrawalRules::ConfirmableAmount(std::string_view text) {
    text = Trimmed(text);
    // Six digits at most always fit an int, so the conversion below cannot overflow. Leading zeros
    // count towards the six: "000050" gives 50, "0000050" is refused.
    if (!AllDigits(text) || text.size() > 6) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < kMinimum || value > kMaximum) return std::nullopt;
    return value;
}

float WithdrawalRules::Withdrawable(float hard, float bonus) {
    return hard - bonus > 0 ? hard - bonus : 0.0f;
}

int WithdrawalRules::DaysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 2024 and 2000 are leap years, 1900 is not: it divides by 100 but not by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::vector<std::pair<std::string, std::string>> WithdrawalRules::Countries(
    const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    std::vector<std::pair<std::string, std::string>> countries;
    // The header line first, the piece after the last line feed last: neither is a country.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto comma = line.find(',');
        // Blank lines and lines without a comma are skipped. The split is at the first comma, so
        // any later one stays in the code part.
        if (line.empty() || comma == std::string::npos) continue;
        countries.emplace_back(line.substr(0, comma), line.substr(comma + 1));
    }
    return countries;
}

}  // namespace Velmora
