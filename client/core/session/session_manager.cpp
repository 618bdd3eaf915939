/*
 * Keeps the player's session data and the joined match, and sends the match's result to the
 * backend. ParseStartupData fills the data and later setters replace single lists, most raising an
 * event afterwards. JoinMatch must come before SaveMatch, which takes the match id from the joined
 * match and spawns SendSave on the scheduler. As the component may be gone when the answer
 * arrives, SendSave looks the instance up again, and the count of saves in flight is kept outside
 * any instance.
 */
#include "client/core/session/session_manager.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/ui/information_popup.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {

using Engine::Log;

Engine::SceneSingleton<SessionManager> SessionManager::instance_;

void SessionManager::Awake() {
    instance_.Claim(*this);
}

void SessionManager::OnDestroy() {
    instance_.Release(*this);
}

Engine::Task<> SessionManager::ParseStartupData(::Velmora::Ref<StartupData> data) {
    co_await Engine::NextFrame();
    // Absent data leaves everything held so far untouched.
    if (!data) co_return;
    if (data->info) {
        // The guest flag arrives beside the account record, so it is copied in before the account
        // is handed on.
        data->info->IsGuestAccount = data->is_guest;
        AccountManager::Instance().SetAccount(data->info);
    }
    // Cosmetics are held as plain lists, so an absent list becomes empty and replaces what was
    // held.
    _equippedCosmetics = data->equipped_cosmetics.value_or(RefList<Cosmetic>{});
    _ownedCosmetics = data->owned_cosmetics.value_or(RefList<Cosmetic>{});
    _currentAccountMatches = data->match_summary;
    _games = data->games_and_templates;
    _products = data->products;
    _cosmetics = data->cosmetics;
    _globalValues = data->velmora_values;
    _levels = data->levels;
    _quests = data->quests;
    // Runs after _games is filled, since it links from that list, and before the event, so
    // handlers find the links in place.
    SetServerGameData();
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
    co_await Engine::NextFrame();
}

void SessionManager::SetServerGameData() {
    for (const auto& game : _availableGames) {
        if (game) game->SetServerGameData(_games);
    }
}

void SessionManager::SetAccountMatches(Array<MatchResult> matches) {
    // Stored before the event, so a handler that reads the matches back gets the new ones.
    _currentAccountMatches = std::move(matches);
    Log::Info("Set account matches");
    EventManager::Get<GameEvent::OnAccountMatchesUpdated>().Invoke();
}

void SessionManager::SetActiveQuests(Array<Quest> quests) {
    _activeQuests = std::move(quests);
    EventManager::Get<GameEvent::OnActiveQuestsUpdated>().Invoke();
}

void SessionManager::SetUpdatedGames(Array<Game> games) {
    _games = std::move(games);
    EventManager::Get<GameEvent::OnAccountTemplatesUpdated>().Invoke();
}

void SessionManager::AddOwnedCosmetic(::Velmora::Ref<Cosmetic> cosmetic) {
    // Null entries are dropped; duplicates are not looked for.
    if (cosmetic) _ownedCosmetics.push_back(std::move(cosmetic));
}

void SessionManager::AddOwnedCosmetics(const RefList<Cosmetic>& cosmetics) {
    for (const auto& cosmetic : cosmetics) AddOwnedCosmetic(cosmetic);
}

void SessionManager::ClearCosmetics() {
    _ownedCosmetics.clear();
    _equippedCosmetics.clear();
}

void SessionManager::SetCosmetics(const Array<Cosmetic>& owned, const Array<Cosmetic>& equipped) {
    // Replaces both lists, unlike the Add methods, which append.
    _ownedCosmetics = owned.value_or(RefList<Cosmetic>{});
    _equippedCosmetics = equipped.value_or(RefList<Cosmetic>{});
}

void SessionManager::JoinMatch(::Velmora::Ref<::Velmora::JoinMatch> joinMatch) {
    _matchData = std::move(joinMatch);
    _isMatchSaved = false;
    // The match must be stored first, because GetMatchSeed reads the seed from it.
    Engine::SharedRandom::Seed(GetMatchSeed());
}

int SessionManager::GetMatchSeed() const {
    if (_matchData && _matchData->match) return _matchData->match->match_seed;
    // Without a match each call draws a fresh number from the shared generator, so two calls need
    // not agree.
    return Engine::SharedRandom::RangeInt(0, 1000);
}

void SessionManager::SaveMatch(int totalScore, float gameDuration,
                               std::optional<RefList<QuestDetails>> trackedQuests) {
    auto& accounts = AccountManager::Instance();
    // Both ids sent below come from these records; without them nothing is sent and the saved flag
    // stays as it is.
    if (!accounts.CurrentAccount || !_matchData || !_matchData->match) {
        Log::Error("No match to save");
        return;
    }
    // Not owned by this component: a save in flight outlives the scene that asked for it.
    Engine::Scheduler::Main().Spawn(SendSave(accounts.CurrentAccount->id,
                                             _matchData->match->match_id, totalScore, gameDuration,
                                             std::move(trackedQuests)));
}

Engine::Task<> SessionManager::SendSave(int accountID, int matchID, int totalScore,
                                        float gameDuration,
                                        std::optional<RefList<QuestDetails>> trackedQuests) {
    // Also when the scheduler drops the request: it has ended then too.
    struct InFlight {
        int matchID;
        // A count, not a flag, because saves of one match can overlap: when the first of two ends,
        // the count falls from 2 to 1 and the match still reads as in flight.
        explicit InFlight(int id) : matchID(id) { ++SavesInFlight()[id]; }
        ~InFlight() {
            // The entry is erased at zero because IsSaveInFlight tests only whether the key
            // exists.
            if (--SavesInFlight()[matchID] <= 0) SavesInFlight().erase(matchID);
        }
    } inFlight{matchID};
    AnsweredSave saved = co_await DAOMatches::Instance().SaveMatchAnswered(
        accountID, matchID, static_cast<float>(totalScore), gameDuration, std::move(trackedQuests));
    const SaveOutcome outcome = SaveOutcome::From(saved.answer, saved.reply.get());
    // Leaving here keeps both the ongoing record and the unsaved state, so the match still counts
    // as pending.
    if (!outcome.markSaved) {
        Log::Warning("Match save got no answer; it stays pending");
        co_return;
    }
    // Needs no live session, since the record lies in the preferences.
    if (outcome.clearOngoing) ClearOngoingRecord(matchID);
    ShowSaveNotice(saved.reply.get());
    SessionManager* session = Instance();
    // A late answer for an earlier match says nothing about the one joined since.
    if (session && session->IsCurrentMatch(matchID)) session->_isMatchSaved = true;
    // Not tied to the current match: the level belongs to the account, so a late answer still
    // counts. The dereference relies on applyLevel being set only when there is a reply.
    if (session && outcome.applyLevel) session->GetSaveMatchRewards(*saved.reply);
}

void SessionManager::ShowSaveNotice(const ::Velmora::SaveMatch* reply) {
    // The backend explains a save it holds or turns down (a score under review, a closed match).
    if (!reply || !reply->message || reply->message->empty()) return;
    // With no popup present the message is dropped, not kept for later.
    if (InformationPopup* popup = InformationPopup::Instance())
        popup->DisplayInformation(*reply->message);
}

void SessionManager::ClearOngoingRecord(int matchID) {
    auto& prefs = Engine::PreferenceStore::Main();
    // The record may already be another match's (a new match started meanwhile).
    if (prefs.HasKey(GlobalVariables::LastMatchIDKey) &&
        prefs.GetInt(GlobalVariables::LastMatchIDKey) != matchID)
        return;
    // Reached also when no match id was ever stored. Only the ongoing mark is reset; the other
    // keys of the record stay.
    prefs.SetInt(GlobalVariables::LastMatchOngoingKey, 0);
    prefs.Save();
}

std::map<int, int>& SessionManager::SavesInFlight() {
    // Match id to number of running saves, shared by the whole process, so a session created after
    // a change of scene still sees a save begun before it.
    static std::map<int, int> inFlight;
    return inFlight;
}

bool SessionManager::IsSaveInFlight() const {
    return _matchData && _matchData->match && SavesInFlight().count(_matchData->match->match_id);
}

bool SessionManager::IsCurrentMatch(int matchID) const {
    // False when no match is joined, so a late answer then marks nothing as saved.
    return _matchData && _matchData->match && _matchData->match->match_id == matchID;
}

void SessionManager::GetSaveMatchRewards(const ::Velmora::SaveMatch& saveMatch) {
    auto& accounts = AccountManager::Instance();
    // The start-up recovery calls this too: a failed reply or level 0 must not reach the account.
    if (!accounts.CurrentAccount || !IsUsableLevelReply(saveMatch.state, saveMatch.new_level))
        return;
    // The reply carries totals, so they overwrite the account's values and are not added to them;
    // the event follows once both are set.
    accounts.CurrentAccount->level = saveMatch.new_level;
    accounts.CurrentAccount->accumulated_xp = saveMatch.accumulated_xp;
    EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(accounts.CurrentAccount.get());
}

}  // namespace Velmora
