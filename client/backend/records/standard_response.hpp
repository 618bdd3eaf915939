#pragma once

#include "client/backend/records/account.hpp"
#include "client/backend/records/cosmetic.hpp"
#include "client/backend/records/record_json.hpp"

namespace Velmora {

struct Token {
    Text id_token;
    Text access_token;
    Text refresh_token;
};

// The backend's generic reply, also the body of most error replies.
struct StandardResponse {
    bool state = false;
    int status_code = 0;
    Text message;
    Text error;
    Text error_code;
    Ref<Token> tokens;
    // A withdrawal to a new payout address waits for the code mailed to the account.
    bool needs_confirmation = false;
};

struct StandardLogin {
    bool state = false;
    Text message;
    Ref<Token> tokens;
    Array<Cosmetic> owned_cosmetics;
    Array<Cosmetic> equipped_cosmetics;
    Ref<Account> user_account;
};

struct StandardVerification {
    int verification_id = 0;
    Text error;
};

// Unlike Token it has no refresh_token, so a reply read into this record cannot supply a new one.
struct RefreshTokenResponse {
    Text access_token;
    Text id_token;
};

struct StandardRefreshToken {
    Ref<RefreshTokenResponse> auth;
    Text message;
};

}  // namespace Velmora
