#pragma once

#include <string>

#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The backend service for accounts and guests: start-up data, guests, sign-up,
// log-in, tokens, password reset, level and quest rewards, free coins. Every
// operation completes with the reply record, or absent when the request failed.
class DAOAccount : public DAOBase {
  public:
    // A guest fetched with the reply's status: 403 or 404 mean the guest is gone for good
    // (its credential refused, or the guest converted), 0 that no reply came.
    struct GuestReply {
        Ref<Account> account;
        long status = 0;
    };

    static DAOAccount& Instance();

    // Failure replies are read too; the record's `status` tells them apart.
    Engine::Task<Ref<StartupData>> GetStartUpInfo(int accountID);
    Engine::Task<Ref<Account>> CreateGuestAccount();
    Engine::Task<Ref<Account>> GetAccountFromID(int accountID, bool isGuestAccount);
    Engine::Task<GuestReply> GetGuest(int guestID);
    Engine::Task<Ref<StandardLogin>> CreateAccountFromGuest(int guestID, std::string username,
                                                            std::string email, std::string password,
                                                            std::string referral);
    Engine::Task<Ref<StandardResponse>> CheckReferralCode(int guestID, std::string referralCode);
    Engine::Task<Ref<StandardVerification>> AskForVerification(int guestID, std::string email);
    Engine::Task<Ref<StandardResponse>> CheckVerification(int guestID, int verificationID,
                                                          int verificationCode);
    Engine::Task<Ref<StandardLogin>> Login(std::string email, std::string password);
    Engine::Task<Ref<StandardResponse>> Logout();
    Engine::Task<Ref<StandardResponse>> DeleteAccount(int accountID);
    Engine::Task<Ref<StandardRefreshToken>> RefreshToken(int accountID);
    // The renewal with the reply's status: 0 when no reply came, so a refusal (the server ended
    // the session) is told apart from a lost connection.
    struct RenewalReply {
        Ref<StandardRefreshToken> reply;
        long status = 0;
    };
    Engine::Task<RenewalReply> RenewToken(int accountID);
    Engine::Task<Ref<StandardVerification>> AskForPasswordReset(int guestID, std::string email);
    Engine::Task<Ref<StandardResponse>> CheckPasswordReset(int guestID, int verificationID,
                                                           int verificationCode,
                                                           std::string newPassword);
    Engine::Task<Ref<RewardRedeemResponse>> RedeemCoinReward(int accountID);
    Engine::Task<Ref<LevelRedeemResponse>> RedeemLevel(int accountID, int levelID);
    Engine::Task<Ref<LevelRedeemResponse>> RedeemAllLevels(int accountID);
    Engine::Task<Array<Quest>> GetActiveQuests();
    // The outcome as the pipeline ended it: success, and the refusal's body for its message.
    Engine::Task<Response> RedeemQuest(int accountID, int questID);
    Engine::Task<Response> RedeemAllQuests(int accountID);

  private:
    DAOAccount() = default;
};

}  // namespace Velmora
