#pragma once

#include "client/backend/records/quest.hpp"
#include "client/backend/records/record_json.hpp"

namespace Velmora {

// Bodies the client sends; the pipeline adds the device fields to each.

struct SignUpBody {
    Text username;
    Text email;
    Text password;
    Text referral_code;
};

struct ReferralCodeBody {
    Text referral_code;
};

struct EmailBody {
    Text email;
};

struct VerificationCodeBody {
    int verification_code = 0;
};

struct LoginBody {
    Text email;
    Text password;
};

struct RefreshTokenBody {
    Text refresh_token;
    Text expired_access_token;
};

struct PasswordResetBody {
    int verification_code = 0;
    Text new_password;
};

struct JoinMatchBody {
    int game_id = 0;
    int template_id = 0;
    bool isRewarded = false;
};

struct JoinFirstMatchBody {
    int game_id = 0;
    bool isFirstMatch = true;
};

// A save without tracked quests leaves the tracked_quests key out altogether.
// input_record: what the match read from outside (base64), for the backend to re-play;
// null when none was recorded.
struct SaveMatchBody {
    int match_id = 0;
    float score = 0;
    float match_duration = 0;
    std::optional<std::string> input_record;
};

struct SaveMatchWithQuestsBody {
    int match_id = 0;
    float score = 0;
    float match_duration = 0;
    RefList<QuestDetails> tracked_quests;
    std::optional<std::string> input_record;
};

// Amount in hundredths.
struct WithdrawAmountBody {
    int amount = 0;
};

// Amount in whole units.
struct WithdrawPayPalBody {
    Text paypal_email;
    Text account_ip_address;
    int amount = 0;
};

}  // namespace Velmora
