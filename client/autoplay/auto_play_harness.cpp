#include "client/autoplay/auto_play_harness.hpp"

#include <iostream>
#include <nlohmann/json.hpp>

#include "client/autoplay/recording_match_session.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/games/registry/game_registry.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/display/final_score_screen.hpp"
#include "client/match/entry/first_match_road.hpp"
#include "client/meta/results/leaderboard_popup.hpp"
#include "client/meta/results/results_container_ui.hpp"
#include "client/meta/results/results_screen.hpp"
#include "client/meta/selection/game_selection_screen.hpp"
#include "client/meta/tournaments/entry_fee_popup.hpp"
#include "client/meta/tournaments/first_game_popup.hpp"
#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "client/meta/tournaments/tournament_verification_popup.hpp"
#include "client/tutorials/engine/game_tutorial.hpp"
#include "client/tutorials/engine/game_tutorial_registry.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/waiting_screen.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/services/ads/ad_countdown_overlay.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora {
namespace {

using Engine::Log;
using Engine::World;

// After the match line, the way back to the menu gets this long (wall clock: the leaderboard
// waits on the network, and headless frames pass far faster than that).
constexpr std::chrono::seconds kLeavingTime{30};
// Back on the menu, a player looks at it for a moment (the stage picture is taken meanwhile).
constexpr double kMenuSettleSeconds = 3.0;
// The results list is reopened this often while a match is still being played by others.
constexpr std::chrono::seconds kReopenResults{3};
// After a collection, the account's refresh is awaited this long before the line is printed.
constexpr std::chrono::seconds kPrizeInBalance{10};

constexpr const char* kResultsIcon = "ResultsIcon";
constexpr const char* kGamesIcon = "GamesIcon";

template <class T>
T* Shown() {
    return World::FindObjectOfType<T>();
}

// A player waits while the waiting screen covers the menu (a request or an advert loading).
bool IsWaiting() {
    auto* waiting = Shown<WaitingScreen>();
    return waiting && waiting->IsShown();
}

nlohmann::ordered_json Amounts(float soft, float hard) {
    nlohmann::ordered_json amounts;
    amounts["soft"] = soft;
    amounts["hard"] = hard;
    return amounts;
}

// Over, with nothing left to collect.
bool IsOverAndCollected(const MatchResult& match) {
    return match.IsMatchOver() && (match.reward_collected || !match.HasRewardsToCollect());
}

ResultsContainerUI* RowOf(ResultsScreen& results, int matchId) {
    for (ResultsContainerUI* row : results.DisplayedMatches()) {
        if (row && row->MatchResultData() && row->MatchResultData()->match_id == matchId)
            return row;
    }
    return nullptr;
}

}  // namespace

std::optional<AutoPlayGame> AutoPlayHarness::FindGame(std::string_view name,
                                                      const GameRegistry& games) {
    const GameModule* game = games.Find(name);
    if (!game) return std::nullopt;
    return AutoPlayGame{game->commandName, game->sceneName, game->attachBot};
}

std::string AutoPlayHarness::FormatLine(const MatchFigures& figures) {
    nlohmann::ordered_json line;
    line["game"] = figures.game;
    line["match_id"] = figures.matchId;
    line["seed"] = figures.seed;
    line["score"] = figures.score;
    line["duration"] = figures.duration;
    line["frames"] = figures.frames;
    line["wall_ms"] = figures.wallMs;
    line["template"] = figures.templateName;
    nlohmann::ordered_json fee = Amounts(figures.fee.soft, figures.fee.hard);
    fee["advert"] = figures.fee.advert;
    line["fee"] = fee;
    line["rank"] = figures.rank ? nlohmann::ordered_json(*figures.rank) : nullptr;
    line["prize"] = Amounts(figures.prizeSoft, figures.prizeHard);
    line["balance"] = Amounts(figures.balanceSoft, figures.balanceHard);
    line["tutorial"] = figures.tutorial ? nlohmann::ordered_json(*figures.tutorial) : nullptr;
    return line.dump();
}

AutoPlayHarness::AutoPlayHarness() : session_(std::make_shared<RecordingMatchSession>()) {}

AutoPlayHarness::~AutoPlayHarness() {
    EventManager::Get<GameEvent::OnSceneReady>().Unsubscribe(this, &AutoPlayHarness::OnSceneReady);
    EventManager::Get<GameEvent::OnLoadGame>().Unsubscribe(this, &AutoPlayHarness::OnLoadGame);
    EventManager::Get<GameEvent::OnStartGame>().Unsubscribe(this, &AutoPlayHarness::OnStartGame);
    EventManager::Get<GameEvent::OnStartTutorial>().Unsubscribe(this,
                                                                &AutoPlayHarness::OnStartTutorial);
    EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(this, &AutoPlayHarness::OnEndGame);
    EventManager::Get<GameEvent::OnAccountUpdated>().Unsubscribe(
        this, &AutoPlayHarness::OnAccountUpdated);
    Engine::UiSystem::Main().SetFrameEndLayoutGate({});
    MatchSession::Install(nullptr);
}

void AutoPlayHarness::Install(Engine::Engine& engine, AutoPlayOptions options) {
    options_ = std::move(options);
    // Only the shop's flows may run without a match.
    if (options_.matches < 1 && !options_.collections.shop.Any()) options_.matches = 1;
    launched_ = std::chrono::steady_clock::now();
    MatchSession::Install(session_);
    EventManager::Get<GameEvent::OnSceneReady>().Subscribe(this, &AutoPlayHarness::OnSceneReady);
    EventManager::Get<GameEvent::OnLoadGame>().Subscribe(this, &AutoPlayHarness::OnLoadGame);
    EventManager::Get<GameEvent::OnStartGame>().Subscribe(this, &AutoPlayHarness::OnStartGame);
    EventManager::Get<GameEvent::OnStartTutorial>().Subscribe(this,
                                                              &AutoPlayHarness::OnStartTutorial);
    EventManager::Get<GameEvent::OnEndGame>().Subscribe(this, &AutoPlayHarness::OnEndGame);
    EventManager::Get<GameEvent::OnAccountUpdated>().Subscribe(this,
                                                               &AutoPlayHarness::OnAccountUpdated);
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [this] { WatchFrame(); });
    // Taps are aimed at frame end; while the bot plays a match (no tutorial to skip), nothing
    // is aimed then, so a frame that draws nothing is laid out once, before its hit tests.
    Engine::UiSystem::Main().SetFrameEndLayoutGate(
        [this] { return stage_ != Stage::Playing || gameTutorial_.has_value(); });
}

void AutoPlayHarness::OnSceneReady(GameSceneSO* scene) {
    const bool gameScene = scene && scene->sceneReference == options_.game.sceneName;
    // Back on the menu after the match: the next match, or the prizes.
    if (stage_ == Stage::Leaving && scene && !gameScene) {
        stage_ = Stage::WaitMenu;
        menuSince_ = -1.0;
        return;
    }
    // After a game tutorial the scored match gets a fresh scene: the bot plays that one.
    if (stage_ == Stage::Playing && gameScene) {
        Log::Info("Auto-play: " + std::string(options_.game.name) + " scene ready again");
        if (options_.game.attachBot) options_.game.attachBot();
        return;
    }
    if (stage_ != Stage::WaitScene || !gameScene) return;
    Log::Info("Auto-play: " + std::string(options_.game.name) + " scene ready");
    if (options_.game.attachBot) options_.game.attachBot();
    stage_ = Stage::Playing;
}

void AutoPlayHarness::OnLoadGame(GameSceneSO* scene, bool) {
    if (scene && scene->sceneReference == options_.game.sceneName) gameLoading_ = true;
}

void AutoPlayHarness::OnStartGame(GameSO*) {
    if (stage_ != Stage::Playing) return;
    matchStarted_ = std::chrono::steady_clock::now();
    startFrame_ = Engine::Time::FrameCount();
}

// The runtime starts the game's tutorial with its game; the menu's start theirs with none.
void AutoPlayHarness::OnStartTutorial(GameSO* game) {
    if ((stage_ != Stage::WaitScene && stage_ != Stage::Playing) || !game) return;
    if (!gameTutorial_) gameTutorial_ = options_.skipGameTutorials ? "skipped" : "played";
}

void AutoPlayHarness::OnEndGame() {
    if (stage_ != Stage::Playing) return;
    stage_ = Stage::WaitSave;
}

void AutoPlayHarness::OnAccountUpdated(Account*) {
    ++accountUpdates_;
}

void AutoPlayHarness::WatchFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (quitPending_) {
        // The run is over; it waits only for the gate, and gives up on it at the time-out.
        if (options_.quitGate() ||
            now - launched_ >= std::chrono::duration<double>(options_.timeoutSeconds)) {
            quitPending_ = false;
            Engine::Application::Quit();
        }
        return;
    }
    if (stage_ != Stage::Done &&
        now - launched_ >= std::chrono::duration<double>(options_.timeoutSeconds)) {
        const std::string what = played_.empty() ? "no saved match" : "matches still unsettled";
        Finish(kTimedOut, what + " after " + std::to_string(options_.timeoutSeconds) +
                              " s (see velmora.log in the data folder)");
        return;
    }
    if (InMenu() && PlayMenuTutorial()) return;
    if (IsLedIntoEntry()) BeginEntry();
    switch (stage_) {
        case Stage::WaitMenu:
            WaitForMenu();
            break;
        case Stage::Entering:
            Enter();
            break;
        case Stage::WaitScene:
            break;
        case Stage::Playing:
            if (options_.skipGameTutorials && gameTutorial_) {
                if (Engine::Button* skip = UiTapper::ShownButton("SkipTutorialButton"))
                    tapper_.TapWhenSettled(*skip);
            } else if (gameTutorial_) {
                PlayGameTutorial();
            }
            break;
        case Stage::WaitSave:
            // A save the backend could not take shows the connectivity popup: retry it.
            if (Engine::Button* retry = UiTapper::ShownButton("RetryButton")) {
                tapper_.TapWhenSettled(*retry);
            } else if (session_->LastSave() && !session_->IsMatchSaved() &&
                       !session_->IsSaveInFlight()) {
                // The save ended without an answer: the player asks for the leaderboard, which
                // offers the retry while the server cannot be reached.
                if (Engine::Button* board = UiTapper::ShownButton("LeaderboardButton"))
                    tapper_.TapWhenSettled(*board);
            }
            if (session_->LastSave() && session_->IsMatchSaved()) ReportMatch();
            break;
        case Stage::Leaving:
            Leave();
            break;
        case Stage::Collecting:
            Collect();
            break;
        case Stage::Collections:
            if (collections_.Step())
                Finish(collections_.Ok() ? 0 : kFailed, collections_.Failure());
            break;
        case Stage::Done:
            break;
    }
}

bool AutoPlayHarness::InMenu() const {
    return stage_ == Stage::WaitMenu || stage_ == Stage::Entering || stage_ == Stage::Leaving ||
           stage_ == Stage::Collecting;
}

// A menu tutorial frames what the player may press: its taps and its buttons come first. Steps
// that wait for something else (the app tutorial's game pick) leave the menu to the bot.
bool AutoPlayHarness::PlayMenuTutorial() {
    const GameTutorial* tutorial = TutorialProbe::Running();
    if (!tutorial || !tutorial->CurrentStep()) return false;
    // A player reads the dialogue to its end before acting on it.
    if (tutorial->IsTyping()) return true;
    if (Engine::GameObject* tap = TutorialProbe::TapTarget(*tutorial)) {
        tapper_.TapWhenSettled(*tap);
        return true;
    }
    const WaitForAction action = tutorial->CurrentStep()->waitingForAction;
    if (action == WaitForAction::Button) {
        for (Engine::Button* trigger : TutorialProbe::Triggers(*tutorial)) {
            if (tapper_.TapWhenSettled(*trigger)) break;
        }
        return true;
    }
    // A rule card plays by itself.
    return action == WaitForAction::None;
}

// The game's own player makes the lessons' gestures; the taps and buttons are the harness's.
void AutoPlayHarness::PlayGameTutorial() {
    if (!TutorialProbe::Running()) return;
    if (!gameTutorialPlayer_) {
        GameTutorialRegistry::AttachPlayer(options_.game.sceneName);
        gameTutorialPlayer_ = true;
    }
    PlayMenuTutorial();
}

void AutoPlayHarness::WaitForMenu() {
    if (!options_.menuUsable || !options_.menuUsable()) return;
    const double now = Engine::Time::UnscaledTime();
    if (menuSince_ < 0.0) menuSince_ = now;
    if (now - menuSince_ < kMenuSettleSeconds) return;
    if (static_cast<int>(played_.size()) >= options_.matches) {
        stage_ = Stage::Collecting;
        resultsOpened_ = {};
        return;
    }
    BeginEntry();
}

// A menu tutorial's framed card took the player into an entry: it is played like any other.
bool AutoPlayHarness::IsLedIntoEntry() const {
    if (stage_ != Stage::WaitMenu && stage_ != Stage::Collecting) return false;
    auto* tournaments = Shown<TournamentSelectionScreen>();
    return (tournaments && tournaments->IsJoining()) || Shown<FirstGamePopup>() ||
           Shown<TournamentVerificationPopup>() || Shown<EntryFeePopup>();
}

void AutoPlayHarness::BeginEntry() {
    stage_ = Stage::Entering;
    gameLoading_ = false;
    firstMatchJoinSeen_ = false;
    tournamentJoinSeen_ = false;
    paidByAdvert_ = false;
    gameTutorial_.reset();
    gameTutorialPlayer_ = false;
    chosen_ = nullptr;
}

void AutoPlayHarness::Enter() {
    if (gameLoading_) {
        stage_ = Stage::WaitScene;
        return;
    }
    // A join covers the menu with the waiting screen: noted before waiting it out, so that a
    // join that ends without a game is told.
    auto* tournaments = Shown<TournamentSelectionScreen>();
    auto* games = Shown<GameSelectionScreen>();
    if (tournaments && tournaments->IsJoining()) tournamentJoinSeen_ = true;
    if (games && games->IsJoining()) firstMatchJoinSeen_ = true;
    if (IsWaiting() || AnswerEntryPopups()) return;
    if (tournaments) {
        EnterFromTournamentList(*tournaments);
    } else if (games) {
        EnterFromGameList(*games);
    } else if (Shown<ResultsScreen>()) {
        OpenNavigation(kGamesIcon);
    }
}

// The popups of an entry, topmost first; true while one of them (or an advert) is up.
bool AutoPlayHarness::AnswerEntryPopups() {
    if (auto* ad = Shown<Engine::AdCountdownOverlay>(); ad && ad->IsOpen()) return true;
    if (auto* fee = Shown<EntryFeePopup>()) {
        // Short of the fee: the advert pays the entry where one is offered.
        if (!fee->_watchAdButton || !fee->_watchAdButton->GetGameObject().ActiveSelf()) {
            Finish(kFailed, "the balance does not cover the entry fee and no advert can pay it");
            return true;
        }
        if (tapper_.TapWhenSettled(*fee->_watchAdButton)) {
            Log::Info("Auto-play: watching an advert for the entry");
            paidByAdvert_ = true;
        }
        return true;
    }
    if (auto* first = Shown<FirstGamePopup>()) {
        if (first->_verificationToggle && !first->_verificationToggle->IsOn()) {
            tapper_.TapWhenSettled(first->_verificationToggle->GetGameObject());
        } else if (first->_verificationButton) {
            tapper_.TapWhenSettled(*first->_verificationButton);
        }
        return true;
    }
    if (auto* confirm = Shown<TournamentVerificationPopup>()) {
        if (confirm->_confirmButton && tapper_.TapWhenSettled(*confirm->_confirmButton))
            Log::Info("Auto-play: confirmed the tournament");
        return true;
    }
    return false;
}

void AutoPlayHarness::EnterFromGameList(GameSelectionScreen& screen) {
    if (screen.IsJoining()) {
        firstMatchJoinSeen_ = true;
        return;
    }
    if (firstMatchJoinSeen_) {
        Finish(kFailed,
               "the first match was not joined: the server refused it or did not answer (see "
               "velmora.log)");
        return;
    }
    for (const GameSelectionScreen::GameButton& entry : screen.GameButtons()) {
        if (!entry.game || !entry.button || entry.game->sceneReference != options_.game.sceneName)
            continue;
        if (!entry.button->IsInteractable() || !entry.button->GetGameObject().ActiveInHierarchy()) {
            Finish(kFailed, "the " + entry.game->GameName() + " button cannot be pressed");
            return;
        }
        if (tapper_.TapWhenSettled(*entry.button))
            Log::Info("Auto-play: tapped " + entry.game->GameName());
        return;
    }
    Finish(kFailed, "the menu has no button for " + std::string(options_.game.name));
}

void AutoPlayHarness::EnterFromTournamentList(TournamentSelectionScreen& screen) {
    if (screen.IsJoining()) {
        tournamentJoinSeen_ = true;
        return;
    }
    if (tournamentJoinSeen_) {
        // The refusal's message is on the error popup, as the player reads it.
        InformationPopup* popup = InformationPopup::Instance();
        const std::string message =
            popup && popup->GetGameObject().ActiveInHierarchy() ? popup->Description() : "";
        Finish(kFailed, "the tournament entry was refused or not answered" +
                            (message.empty() ? std::string(" (see velmora.log)") : ": " + message));
        return;
    }
    if (!screen.SelectedGame() ||
        screen.SelectedGame()->sceneReference != options_.game.sceneName) {
        OpenNavigation(kGamesIcon);
        return;
    }
    if (!chosen_) {
        RefList<Tournament> templates;
        for (TournamentContainerUI* card : screen.DisplayedTournaments()) {
            if (card && card->TournamentData()) templates.push_back(card->TournamentData());
        }
        const auto& account = AccountManager::Instance().CurrentAccount;
        if (templates.empty() || !account) return;  // the list is still being filled
        std::string error;
        chosen_ = TournamentChoice::Pick(templates, *account, options_.tournament, error);
        if (!chosen_) {
            Finish(kFailed, error);
            return;
        }
        Log::Info("Auto-play: entering " + chosen_->name.value_or("?"));
    }
    for (TournamentContainerUI* card : screen.DisplayedTournaments()) {
        if (!card || !card->TournamentData() ||
            card->TournamentData()->id_template != chosen_->id_template)
            continue;
        const bool advert = card->_adButton && card->_adButton->GetGameObject().ActiveSelf();
        Engine::Button* button = advert ? card->_adButton : card->_playButton;
        if (!button) return;
        if (!tapper_.HasSettled(button->GetGameObject()) || !tapper_.IsIdle()) return;
        if (tapper_.Tap(button->GetGameObject())) {
            paidByAdvert_ = advert;
        } else {
            // Covered or outside the list's view: bring it in.
            tapper_.ScrollIntoView(card->GetGameObject());
        }
        return;
    }
}

// Taps a slot of the navigation bar.
bool AutoPlayHarness::OpenNavigation(std::string_view iconName) {
    Engine::GameObject* icon = Engine::GameObject::Find(iconName);
    return icon && tapper_.TapWhenSettled(*icon);
}

// The final score, then its leaderboard, then the menu; a connectivity popup is retried first.
void AutoPlayHarness::Leave() {
    Engine::Button* next = UiTapper::ShownButton("RetryButton");
    if (!next) {
        auto* board = Shown<LeaderboardPopup>();
        // Like a player, it reads the final score once every row has counted up.
        const auto* finalScore = Engine::World::FindObjectOfType<FinalScoreScreen>();
        const bool counting = finalScore && !finalScore->IsScoreboardDone();
        if (board) {
            next = board->_closeButton;
        } else if (!counting) {
            next = UiTapper::ShownButton("LeaderboardButton");
        }
    }
    if (next) tapper_.TapWhenSettled(*next);
    if (std::chrono::steady_clock::now() - leavingSince_ >= kLeavingTime) {
        Log::Warning("Auto-play: the menu did not come back after the match");
        stage_ = Stage::WaitMenu;
        menuSince_ = -1.0;
    }
}

void AutoPlayHarness::Collect() {
    if (IsWaiting()) return;
    if (auto* board = Shown<LeaderboardPopup>()) {
        // Opening the leaderboard redeemed the prize; back to the list.
        if (board->_closeButton) tapper_.TapWhenSettled(*board->_closeButton);
        return;
    }
    if (auto* results = Shown<ResultsScreen>()) {
        CollectFrom(*results);
        return;
    }
    if (OpenNavigation(kResultsIcon)) resultsOpened_ = std::chrono::steady_clock::now();
}

void AutoPlayHarness::CollectFrom(ResultsScreen& results) {
    bool allSettled = true;
    for (MatchFigures& match : played_) {
        ResultsContainerUI* row = RowOf(results, match.matchId);
        const auto data = row ? row->MatchResultData() : nullptr;
        if (!data || !IsOverAndCollected(*data)) allSettled = false;
        if (!data) continue;
        if (data->IsMatchOver() && row->_collectButton &&
            row->_collectButton->GetGameObject().ActiveSelf()) {
            Engine::GameObject& button = row->_collectButton->GetGameObject();
            if (tapper_.TapWhenSettled(*row->_collectButton)) {
                Log::Info("Auto-play: collecting match " + std::to_string(match.matchId));
                match.collectedAtUpdate = accountUpdates_;
                match.collectedAt = std::chrono::steady_clock::now();
            } else if (tapper_.HasSettled(button) && tapper_.IsIdle()) {
                // Below the list's view (older matches come last): bring it in.
                tapper_.ScrollIntoView(row->GetGameObject());
            }
            return;
        }
        if (IsOverAndCollected(*data)) {
            match.settled = true;
            match.rank = data->ranked;
            match.prizeSoft = data->soft_currency_amount;
            match.prizeHard = data->hard_currency_amount;
            if (match.printed) continue;
            if (match.collectedAtUpdate && accountUpdates_ <= *match.collectedAtUpdate &&
                std::chrono::steady_clock::now() - match.collectedAt < kPrizeInBalance) {
                allSettled = false;  // the prize is not in the balance yet
                continue;
            }
            RecordBalance(match);
            PrintLine(match);
        }
    }
    if (allSettled) {
        if (options_.collections.Any()) {
            PrintLines();
            collections_.SetOptions(options_.collections);
            stage_ = Stage::Collections;
            return;
        }
        Finish(0);
        return;
    }
    // Others are still playing: look again in a while, as a player would, with nothing to do
    // until then.
    if (std::chrono::steady_clock::now() - resultsOpened_ >= kReopenResults) {
        OpenNavigation(kGamesIcon);
    } else {
        Engine::Application::IdleUntil(resultsOpened_ + kReopenResults);
    }
}

void AutoPlayHarness::ReportMatch() {
    const auto& sent = *session_->LastSave();
    MatchFigures figures;
    figures.game = std::string(options_.game.name);
    figures.matchId = sent.matchId;
    if (const JoinMatch* joined = session_->MatchData(); joined && joined->match) {
        figures.seed = joined->match->match_seed;
        if (const auto& tournament = joined->match->tournament) {
            figures.templateName = tournament->name.value_or("");
            // The free first match takes no fee; a card a tutorial framed takes its own.
            if (chosen_ || tournamentJoinSeen_)
                figures.fee = TournamentChoice::FeeOf(*tournament, paidByAdvert_);
        }
    }
    figures.tutorial = gameTutorial_;
    figures.score = sent.totalScore;
    figures.duration = sent.gameDuration;
    figures.frames = Engine::Time::FrameCount() - startFrame_;
    figures.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - matchStarted_)
                         .count();
    RecordBalance(figures);
    played_.push_back(figures);
    Log::Info("Auto-play: match " + std::to_string(figures.matchId) + " saved");
    exitCode_ = 0;
    stage_ = Stage::Leaving;
    leavingSince_ = std::chrono::steady_clock::now();
}

void AutoPlayHarness::RecordBalance(MatchFigures& match) const {
    if (const auto& account = AccountManager::Instance().CurrentAccount) {
        match.balanceSoft = account->soft_currency_amount;
        match.balanceHard = account->hard_currency_amount;
    }
}

void AutoPlayHarness::PrintLine(MatchFigures& match) {
    match.printed = true;
    lines_.push_back(FormatLine(match));
    std::cout << lines_.back() << std::endl;
}

void AutoPlayHarness::PrintLines() {
    for (MatchFigures& match : played_) {
        if (!match.printed) PrintLine(match);
    }
}

void AutoPlayHarness::Finish(int exitCode, const std::string& reason) {
    if (stage_ == Stage::Done) return;
    stage_ = Stage::Done;
    exitCode_ = exitCode;
    // Every saved match is reported: the unsettled ones with their balance after the fee.
    PrintLines();
    if (!reason.empty()) std::cerr << "velmora: auto-play: " << reason << "\n";
    if (exitCode == 0 && options_.quitGate && !options_.quitGate()) {
        quitPending_ = true;
        return;
    }
    Engine::Application::Quit();
}

}  // namespace Velmora
