#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

// The password rules one by one, for the live indicators. The white-space rule has no indicator.
struct PasswordChecks {
    bool length = false;
    bool lower = false;
    bool upper = false;
    bool number = false;
    bool special = false;
    bool noSpace = false;

    bool All() const { return length && lower && upper && number && special && noSpace; }
};

// The account forms' rules. Each is an ECMAScript expression run on the text decoded to code
// points, so lengths count characters, not bytes; text that is not UTF-8 fails every rule.
class AccountRules {
  public:
    static bool IsValidEmail(std::string_view email);
    static PasswordChecks CheckPassword(std::string_view password);
    // One combined expression; agrees with CheckPassword(...).All().
    static bool IsAcceptedPassword(std::string_view password);
    // Exactly six ASCII digits.
    static bool IsVerificationCode(std::string_view code);
    // The referral code's length, in code points.
    static bool HasReferralLength(std::string_view code);
    // The server's rule: 3 to 20 of ASCII letters, digits, '_', '.', '-', not reserved.
    static bool IsValidUsername(std::string_view username);

    // Code points in the text, or nothing when it is not UTF-8.
    static std::optional<std::size_t> CodePointCount(std::string_view text);

    static constexpr std::size_t kMaxEmailBytes = 254;
    static constexpr std::size_t kReferralLength = 10;
};

}  // namespace Velmora
