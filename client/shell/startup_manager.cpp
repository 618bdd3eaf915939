/*
 * Runs the launch sequence as a chain of coroutines, with a retry popup where a step can fail.
 * Start begins the location check, and its success callback leads to RunStartupApp, which awaits
 * the other steps in turn. A step that cannot go on has already shown a popup or started a new run
 * when it returns an empty or false result, so the runner just stops. The steps share the
 * preferences, the secure token store and AccountManager. A separate path, entered by an event,
 * reuses the guest creation after a log-out.
 */
#include "client/shell/startup_manager.hpp"

#include <algorithm>
#include <cctype>

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/dao_account.hpp"
#include "client/backend/account/secure_storage_manager.hpp"
#include "client/compliance/location/geo_checker.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/match_requests.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/application.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora {

using Engine::Log;
using Engine::PreferenceStore;

namespace {

// A function-local static is built on first use, and the returned reference lets SetAdsInitializer
// replace the default.
std::function<void()>& AdsInitializer() {
    static std::function<void()> initialize = [] { Log::Info("Ads mediation initialised"); };
    return initialize;
}

std::string Lower(std::string text) {
    // The character passes as unsigned char because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A stored guest whose credential is gone can never be used again (the server refuses it):
// it is forgotten, so a new guest is made instead of a start-up that fails for ever. A key
// store that did not answer says nothing about the credential: false, the guest is kept.
bool ForgetGuestWithoutCredential() {
    PreferenceStore& prefs = PreferenceStore::Main();
    // With no stored guest there is nothing to forget, so the caller may go on.
    if (!prefs.HasKey(GlobalVariables::GuestIDKey)) return true;
    AccountManager& accounts = AccountManager::Instance();
    if (!accounts.CurrentGuestToken().value_or("").empty()) return true;
    // Tested before the deletion below: a silent key store also yields no token, and deleting then
    // would lose a guest that may still be good.
    if (accounts.GuestTokenUnreadable()) {
        Log::Error("The key store did not answer; the stored guest is kept for a retry");
        return false;
    }
    Log::Warning("<b>Stored guest " + std::to_string(prefs.GetInt(GlobalVariables::GuestIDKey)) +
                 " has no credential in the key store; it is forgotten and a new guest made</b>");
    accounts.DeleteStoredGuest();
    return true;
}

// The server no longer knows the stored guest, or refuses its credential (another install
// took it, or the key store lost it): both mean a new guest, not a lost connection.
bool StoredGuestIsGone(const StartupData& data, int accountID) {
    // The comparison ignores case but needs the whole message to match.
    if (data.message && Lower(*data.message) == "guest not found") return true;
    // By status alone, guest 42 with 403 is gone, guest 42 with 500 is not, and the registered
    // account, -1, is not either.
    if (accountID == -1 || data.status != 403) return false;
    Log::Warning("<b>The server refused the credential of stored guest " +
                 std::to_string(accountID) + "; it is forgotten and a new guest made</b>");
    return true;
}

}  // namespace

void StartupManager::SetAdsInitializer(std::function<void()> initialize) {
    AdsInitializer() = std::move(initialize);
}

void StartupManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnRequestCreationGuest>(
        this, &StartupManager::OnNewGuestAccountHandler);
}

void StartupManager::Start() {
    Engine::Application::SetTargetFrameRate(kTargetFrameRate);
    PreferenceStore& prefs = PreferenceStore::Main();
    // Haptics are off only for a stored value other than 1: no key gives on, 1.0 gives on, 0.0
    // gives off.
    const bool hapticsOff = prefs.HasKey(GlobalVariables::HapticActivatedKey) &&
                            prefs.GetFloat(GlobalVariables::HapticActivatedKey, 1.0f) != 1.0f;
    Engine::HapticsService::Current().SetEnabled(!hapticsOff);
    if (prefs.HasKey(GlobalVariables::LocaleSelectedKey)) {
        // An index outside the available locales is ignored.
        Engine::Localization::Main().SelectIndex(
            prefs.GetInt(GlobalVariables::LocaleSelectedKey, -1));
    }
    EventManager::Get<GameEvent::OnToggleLoadingBar>().Invoke(true);
    // Start does not wait for the outcome; the ads and attribution calls below go ahead whatever
    // it is.
    CheckValidGeoloc();
    // An empty function may have been set, and calling one would throw.
    if (AdsInitializer()) AdsInitializer()();
    // Loaded before the event names are first used.
    AttributionEventName::Load();
    AttributionManager::TrackEvent(AttributionEventName::AppOpenEvent);
    AttributionManager::TrackEvent(AttributionEventName::SessionStartEvent);
}

void StartupManager::OnApplicationQuit() {
    AttributionManager::TrackEvent(AttributionEventName::SessionEndEvent);
}

void StartupManager::CheckValidGeoloc() {
    if (!_geoChecker) {
        Log::Error("StartupManager has no GeoChecker");
        return;
    }
    // Success starts the app; the other two outcomes end in a popup that repeats this check, so a
    // refusal can be retried.
    _geoChecker->CheckForValidCountry([this] { StartupApp(); }, [this] { NotifyWrongCountry(); },
                                      [this](const std::string& message) { NotifyError(message); });
}

void StartupManager::NotifyWrongCountry() {
    NotifyError(kWrongCountryMessage);
}

void StartupManager::NotifyError(const std::string& message) {
    ErrorPopup::Show(message, [this] { CheckValidGeoloc(); });
}

void StartupManager::StartupApp() {
    StartCoroutine(RunStartupApp());
}

Engine::Task<> StartupManager::RunStartupApp() {
    co_await Engine::NextFrame();
    // Retries can start more than one run. Once one has finished, a later one stops here.
    if (_startupFinished) co_return;
    std::optional<int> id = co_await GetAccountID();
    if (!id) co_return;
    if (!co_await GetStartUpInfo(*id)) co_return;
    co_await CheckLastMatch();
    CheckAppTutorial();
    // Set only after all the steps above, so a run that stopped early leaves it false and a retry
    // can pass the test at the top.
    _startupFinished = true;
    if (SessionManager* session = SessionManager::Instance()) session->SetSessionReady();
    Log::Info("<color=lime>Session ready</color>");
}

Engine::Task<std::optional<int>> StartupManager::GetAccountID() {
    AccountManager& accounts = AccountManager::Instance();
    std::string token = SecureStorageManager::GetToken(kAccessToken).value_or("");
    // An empty token is handed on too, so a retry after the tokens were deleted does not keep the
    // earlier one.
    accounts.SetAccessToken(token);
    // A stored access token wins over a stored guest.
    if (!token.empty()) co_return -1;
    // Must come before the key test below: it may forget the guest, and that test then chooses
    // between the stored id and a new guest.
    if (!ForgetGuestWithoutCredential()) {
        ErrorPopup::Show(kKeyStoreMessage, [this] { StartupApp(); });
        co_return std::nullopt;
    }
    PreferenceStore& prefs = PreferenceStore::Main();
    if (prefs.HasKey(GlobalVariables::GuestIDKey))
        co_return prefs.GetInt(GlobalVariables::GuestIDKey);
    co_await CreateGuestAccount([this] { StartupApp(); });
    // Success is read from CurrentAccount, since the call returns nothing. When it is null, the
    // popup with the retry is already up.
    if (!accounts.CurrentAccount) co_return std::nullopt;
    co_return accounts.CurrentAccount->id;
}

// Fetches the stored guest, or creates one when there is none or it is refused. Each popup is
// followed by a return, so `retry` is moved at most once.
Engine::Task<> StartupManager::CreateGuestAccount(std::function<void()> retry) {
    // Checked here as well because the log-out path does not go through GetAccountID.
    if (!ForgetGuestWithoutCredential()) {
        ErrorPopup::Show(kKeyStoreMessage, std::move(retry));
        co_return;
    }
    PreferenceStore& prefs = PreferenceStore::Main();
    ::Velmora::Ref<Account> account;
    if (prefs.HasKey(GlobalVariables::GuestIDKey)) {
        const int storedID = prefs.GetInt(GlobalVariables::GuestIDKey);
        DAOAccount::GuestReply stored = co_await DAOAccount::Instance().GetGuest(storedID);
        // Null after a failed fetch. With a status of 500, say, the stored guest is kept and the
        // popup below offers to ask for it again.
        account = stored.account;
        // Refused for good: a new guest, instead of a retry that can never succeed.
        if (!account && (stored.status == 403 || stored.status == 404)) {
            Log::Warning("<b>Stored guest " + std::to_string(storedID) +
                         " was refused; it is forgotten and a new guest made</b>");
            AccountManager::Instance().DeleteStoredGuest();
            account = co_await DAOAccount::Instance().CreateGuestAccount();
        }
    } else {
        account = co_await DAOAccount::Instance().CreateGuestAccount();
    }
    if (!account) {
        ErrorPopup::Show(kGuestCreationMessage, std::move(retry));
        co_return;
    }
    // Marked before SetAccount, so the account is already known as a guest when it is handed over.
    account->IsGuestAccount = true;
    AccountManager::Instance().SetAccount(account);
}

Engine::Task<bool> StartupManager::GetStartUpInfo(int accountID) {
    ::Velmora::Ref<StartupData> data = co_await DAOAccount::Instance().GetStartUpInfo(accountID);
    // Comes before the test for missing info: a refused guest would otherwise be reported as a
    // lost connection and asked for again on each retry.
    if (data && StoredGuestIsGone(*data, accountID)) {
        AccountManager::Instance().DeleteStoredGuest();
        // A fresh run chooses the account again, while false ends the current one.
        StartupApp();
        co_return false;
    }
    // A failing reply parses too: without the account in it, it is a failed request.
    if (!data || !data->info) {
        ErrorPopup::Show(kLostConnectionMessage, [this] { StartupApp(); });
        // With the access token gone, the retry takes the guest path in GetAccountID instead of
        // returning -1 again.
        SecureStorageManager::DeleteToken(kRefreshToken);
        SecureStorageManager::DeleteToken(kAccessToken);
        SecureStorageManager::DeleteToken(kIdToken);
        co_return false;
    }
    if (SessionManager* session = SessionManager::Instance()) {
        co_await session->ParseStartupData(data);
    } else {
        // Only logged: the result is still true and start-up goes on.
        Log::Error("No SessionManager to keep the start-up data");
    }
    co_await Engine::NextFrame();
    co_return true;
}

Engine::Task<> StartupManager::CheckLastMatch() {
    PreferenceStore& prefs = PreferenceStore::Main();
    // Only a stored 1 means a match was left open; a missing key or a 0 leaves nothing to save.
    if (!prefs.HasKey(GlobalVariables::LastMatchOngoingKey) ||
        prefs.GetInt(GlobalVariables::LastMatchOngoingKey) != 1) {
        co_return;
    }
    // Stays absent when no quests were stored or they cannot be read; the match is saved either
    // way.
    std::optional<RefList<QuestDetails>> quests;
    if (prefs.HasKey(GlobalVariables::LastQuestDetailsSavedKey)) {
        auto read = ReadJson<Array<QuestDetails>>(
            prefs.GetString(GlobalVariables::LastQuestDetailsSavedKey));
        if (read.Ok() && read.value) {
            quests = std::move(*read.value);
        } else if (!read.Ok()) {
            Log::Warning("Tracked quests of the last match unreadable; saved without them");
        }
    }
    AccountManager& accounts = AccountManager::Instance();
    // Returns before the flag is cleared, so the match waits for a later start.
    if (!accounts.CurrentAccount) co_return;
    ::Velmora::Ref<SaveMatch> saved = co_await MatchRequests::SaveMatch(
        accounts.CurrentAccount->id, prefs.GetInt(GlobalVariables::LastMatchIDKey),
        prefs.GetInt(GlobalVariables::LastScoreSavedKey),
        prefs.GetFloat(GlobalVariables::LastMatchDurationKey), std::move(quests));
    // A save that got no answer stays for the next start.
    if (!saved) {
        Log::Warning("Recovery save of the last match got no answer; kept for the next start");
        co_return;
    }
    // Cleared on any reply, refused or not, so the same match is not sent again at the next start.
    prefs.SetInt(GlobalVariables::LastMatchOngoingKey, 0);
    prefs.Save();
    // A failure reply parses too (state false): it carries no level to apply.
    if (!saved->state) co_return;
    if (SessionManager* session = SessionManager::Instance()) session->GetSaveMatchRewards(*saved);
}

void StartupManager::CheckAppTutorial() {
    PreferenceStore& prefs = PreferenceStore::Main();
    // This method does not write the key, so starting the tutorial does not by itself mark it
    // completed.
    if (prefs.HasKey(GlobalVariables::AppTutorialCompletedKey) &&
        prefs.GetInt(GlobalVariables::AppTutorialCompletedKey) != 0) {
        return;
    }
    // Set before the event, so its listeners already see the tutorial state.
    if (SessionManager* session = SessionManager::Instance()) session->SetTutorialState(true);
    Log::Info("Menu tutorial started");
    EventManager::Get<GameEvent::OnStartTutorial>().Invoke(nullptr);
}

void StartupManager::OnNewGuestAccountHandler() {
    // Two log-outs in a row must not restore (or create) two guests.
    if (restoringGuest_) return;
    StartCoroutine(RestoreGuestAfterLogout());
}

Engine::Task<> StartupManager::RestoreGuestAfterLogout() {
    // Set before the first wait, so a log-out event that arrives during the restore is ignored.
    restoringGuest_ = true;
    if (SessionManager* session = SessionManager::Instance()) {
        session->ClearCosmetics();
        session->ResetMatchData();  // the previous account's match is not this guest's
    }
    // A failed restore retries the restore itself: start-up has long finished.
    co_await CreateGuestAccount([this] { OnNewGuestAccountHandler(); });
    // Cleared after a failure too: the popup's retry comes back through OnNewGuestAccountHandler,
    // which does nothing while this is true.
    restoringGuest_ = false;
    // Without a guest the refresh would ask for no account at all.
    if (!AccountManager::Instance().IsGuest()) co_return;
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
    EventManager::Get<GameEvent::OnLogout>().Invoke();
}

}  // namespace Velmora
