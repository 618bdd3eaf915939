#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora {

// The withdrawal forms' readings, the same under every locale.
class WithdrawalRules {
  public:
    static constexpr int kMinimum = 10;
    static constexpr int kMaximum = 100;

    // Digits with at most one "." or "," followed by digits, spaces around trimmed; "1e1",
    // "+5" and "0x10" are not numbers.
    static std::optional<double> ReadAmount(std::string_view text);
    // What Confirm takes: digits only (spaces around trimmed), within [kMinimum, kMaximum].
    static std::optional<int> ConfirmableAmount(std::string_view text);
    // Cash that is not bonus, never below zero.
    static float Withdrawable(float hard, float bonus);
    // 1..12 in the given year; 0 for a month out of range.
    static int DaysInMonth(int month, int year);
    // "Name,Code" lines after a header line; the last line (after the final line feed) is
    // dropped, as the file's format says.
    static std::vector<std::pair<std::string, std::string>> Countries(const std::string& text);
};

}  // namespace Velmora
