#pragma once

#include <string>

namespace Velmora {

struct StandardVerification;

// What the account popups tell the player: the waiting screen, the error and information
// popup, and their texts from the Menu_General table.
class AccountFeedback {
  public:
    // An absent or unreadable reply.
    static constexpr const char* kUnreachable = "Couldn't reach the server, please retry.";
    static constexpr const char* kSignUpFailed = "Sign up failed.";
    static constexpr const char* kReferralUnverified = "Couldn't verify referral code validity.";
    static constexpr const char* kDeletionFailed =
        "Your account could not be deleted. Please retry.";
    static constexpr const char* kResetIncomplete =
        "You need to complete every field in order to reset your password.";
    static constexpr const char* kResetEmailFormat =
        "Your email is not a valid email address format.";
    static constexpr const char* kResetCodeFormat =
        "The verification code needs to be a 6-digit number.";
    static constexpr const char* kResetWeakPassword =
        "Your password does not meet the minimum security criteria.";
    static constexpr const char* kResetMismatch = "The 2 passwords needs to be the same.";

    static constexpr const char* kSessionEnded = "Session ended, please log in again.";
    static constexpr const char* kSessionNotKept =
        "This device could not keep your session; you will need to log in again next time.";

    static void Waiting(bool shown);
    // After a sign-up or log-in: reads the session back from the key store, and says once a
    // run when the device could not keep it (the player stays signed in for this run).
    static void CheckSessionKept();
    static void Error(const std::string& message);
    // The id a code request was answered with; 0 after telling the player why there is none.
    static int VerificationIdOrError(const StandardVerification* reply);
    static void Information(const std::string& message);
    // The localised text of a Menu_General key, or the English one when no table has it.
    static std::string Localized(const char* key, const char* english);
};

}  // namespace Velmora
