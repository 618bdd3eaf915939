/*
 * Saves pictures of a run as numbered files, along two tracks. One is a fixed sequence from menu
 * through match and final score back to the menu: PendingName tells which picture is ready,
 * DueName hands it out and moves the stage on. The other is a list of screens, each with its own
 * test for being shown, which TakeDueScreens checks whatever the stage. Event handlers stamp the
 * times the sequence waits for, a negative time meaning not yet. TakeDue must keep being called
 * even while IsDue is false, since it starts the screens' settle clocks.
 */
#include "app/velmora/stage_screenshots.hpp"

#include <system_error>
#include <utility>

#include "client/core/events/event_manager.hpp"
#include "client/match/display/final_score_screen.hpp"
#include "client/tutorials/engine/in_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::App {
namespace {

using Engine::Log;

// The final screen counts its rows up, its leaderboard button already shown; the picture
// waits until every row and the total have counted up (or this long, whichever comes first).
constexpr double kFinalScoreLimit = 10.0;
// On the menu, the loading screen fades out first.
constexpr double kMenuSettle = 2.5;
// A tutorial's step is pictured in the frame its text is typed: the player acts on it then.
constexpr double kTutorialSettle = 0.0;

bool IsShown(const char* name) {
    Engine::GameObject* object = Engine::GameObject::Find(name);
    return object && object->ActiveInHierarchy();
}

// A missing screen counts as still counting, so only the time limit in PendingName can end the
// wait then.
bool ScoreboardCounting() {
    const auto* screen = Engine::World::FindObjectOfType<FinalScoreScreen>();
    return !screen || !screen->IsScoreboardDone();
}

// The child may be a path such as Shop/MoneyTab/FreeReward/Timer, looked up below the named root,
// so an object of the same name elsewhere does not match.
bool IsShownUnder(const char* parent, const char* child) {
    Engine::GameObject* root = Engine::GameObject::Find(parent);
    Engine::GameObject* object = root ? root->FindChild(child) : nullptr;
    return object && object->ActiveInHierarchy();
}

// A shown input field under `parent` with something typed in it.
bool HasText(const char* parent, const char* field) {
    Engine::GameObject* root = Engine::GameObject::Find(parent);
    Engine::GameObject* object = root ? root->FindChild(field) : nullptr;
    auto* input = object ? object->GetComponent<Engine::InputField>() : nullptr;
    return input && object->ActiveInHierarchy() && !input->GetText().empty();
}

// The running tutorial of that name at that step, its text typed and its frame shown.
bool TutorialFraming(const char* name, int step) {
    const GameTutorial* tutorial = TutorialProbe::Running();
    if (!tutorial || tutorial->GetGameObject().Name() != name ||
        tutorial->TutorialIndex() != step || tutorial->IsTyping())
        return false;
    const Engine::RectTransform* highlight = tutorial->GetOverlay()._moveableHighlight;
    return highlight && highlight->GetGameObject().ActiveInHierarchy();
}

// A game tutorial's lesson: it waits for a gesture its hand shows.
bool GameLessonShown() {
    // The cast gives null both when no tutorial runs and when the running one is of another type;
    // either way there is no step and the answer is false.
    const auto* tutorial = dynamic_cast<const InGameTutorial*>(TutorialProbe::Running());
    const GameTutorialStep* step = tutorial ? tutorial->CurrentStep() : nullptr;
    return step && step->waitingForAction != WaitForAction::None && !tutorial->IsTyping() &&
           tutorial->Hand() && tutorial->Hand()->IsPlaying();
}

}  // namespace

StageScreenshots::StageScreenshots(std::filesystem::path folder, std::function<bool()> menuUsable,
                                   std::span<const MatchShot> matchShots)
    : folder_(std::move(folder)),
      menuUsable_(std::move(menuUsable)),
      matchShots_(matchShots.begin(), matchShots.end()) {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    EventManager::Get<GameEvent::OnStartGame>().Subscribe(this, &StageScreenshots::OnStartGame);
    EventManager::Get<GameEvent::OnDisplayFinalScore>().Subscribe(
        this, &StageScreenshots::OnDisplayFinalScore);
    EventManager::Get<GameEvent::OnSceneReady>().Subscribe(this, &StageScreenshots::OnSceneReady);
    screens_.push_back({"05-tournament-list", [] {
                            return IsShown("TournamentCard") &&
                                   !IsShown("TournamentVerificationPopup");
                        }});
    screens_.push_back({"06-confirmation", [] { return IsShown("TournamentVerificationPopup"); }});
    // The last flag is retake: once the popup has closed, its next showing is saved again under
    // the same name.
    screens_.push_back({"07-leaderboard-after-match",
                        [] { return IsShownUnder("AfterMatchCanvas", "LeaderboardPopup"); }, -1.0,
                        false, true});
    // The collections' stages come after the results but stay optional: the results picture
    // remains the last one every run waits for.
    screens_.push_back({"09-quests", [] { return IsShownUnder("Screens", "Quest"); }});
    screens_.push_back({"10-levels-popup", [] { return IsShown("LevelsPopup"); }});
    screens_.push_back({"11-free-reward", [] {
                            return IsShownUnder("Screens", "Shop/MoneyTab/FreeReward/Timer") ||
                                   IsShownUnder("Screens",
                                                "Shop/MoneyTab/FreeReward/Button/AdLabel");
                        }});
    // The shop's flows, in their order.
    screens_.push_back({"12-shop-money", [] {
                            return IsShownUnder("Screens", "Shop/MoneyTab/Products/Product0") &&
                                   !IsShownUnder("BrowserPopup", "Shown");
                        }});
    screens_.push_back({"13-shop-cosmetics", [] {
                            return IsShownUnder("Screens", "Shop/CosmeticTab/Cosmetics") &&
                                   !IsShown("CosmeticConfirmationPopup");
                        }});
    screens_.push_back({"14-browser-popup", [] { return IsShownUnder("BrowserPopup", "Shown"); }});
    screens_.push_back(
        {"15-cosmetic-confirmation", [] { return IsShown("CosmeticConfirmationPopup"); }});
    screens_.push_back({"16-customization", [] { return IsShown("CustomizationPopup"); }});
    screens_.push_back(
        {"17-withdraw-amount", [] { return HasText("WithdrawPopup", "Window/Amount"); }});
    screens_.push_back(
        {"18-banking-information", [] { return IsShown("BankingInformationPopup"); }});
    // A new player's tutorials, when the run meets them.
    screens_.push_back({"40-tutorial-app-card", [] { return TutorialFraming("AppTutorial", 2); },
                        -1.0, false, false, kTutorialSettle});
    screens_.push_back({"41-tutorial-reward-row",
                        [] { return TutorialFraming("RewardTutorial", 3); }, -1.0, false, false,
                        kTutorialSettle});
    screens_.push_back({"42-tutorial-coin-exchange-card",
                        [] { return TutorialFraming("CoinExchangeTutorial", 2); }, -1.0, false,
                        false, kTutorialSettle});
    screens_.push_back(
        {"43-tutorial-game-lesson", GameLessonShown, -1.0, false, false, kTutorialSettle});
    // Must stay the last entry whatever its number: IsDone reads screens_.back() and so waits for
    // this picture, while a missing earlier one does not hold up the run.
    screens_.push_back({"08-results", [] { return IsShown("ResultRow"); }});
}

// The events were given this object's address, so each Subscribe in the constructor needs its
// match here; one left out could call into a destroyed object.
StageScreenshots::~StageScreenshots() {
    EventManager::Get<GameEvent::OnStartGame>().Unsubscribe(this, &StageScreenshots::OnStartGame);
    EventManager::Get<GameEvent::OnDisplayFinalScore>().Unsubscribe(
        this, &StageScreenshots::OnDisplayFinalScore);
    EventManager::Get<GameEvent::OnSceneReady>().Unsubscribe(this, &StageScreenshots::OnSceneReady);
}

void StageScreenshots::OnSceneReady(GameSceneSO*) {
    // The first scene ready after the final score is the menu the match returned to.
    if (finalScoreShown_ >= 0.0 && sceneReadyAfterMatch_ < 0.0) {
        sceneReadyAfterMatch_ = Engine::Time::UnscaledTime();
    }
}

void StageScreenshots::OnStartGame(GameSO*) {
    // Stamped with GameTime because PendingName compares it with GameTime; the other stamps use
    // UnscaledTime, and the two clocks must not be mixed.
    matchStart_ = Engine::Time::GameTime();
    menuLeft_ = true;
    if (stage_ == Stage::Menu) stage_ = Stage::MidMatch;  // a run that skipped the menu picture
}

void StageScreenshots::OnDisplayFinalScore() {
    finalScoreShown_ = Engine::Time::UnscaledTime();
    // A match that ends first has no (further) in-match picture.
    if (stage_ == Stage::MidMatch) stage_ = Stage::FinalScore;
}

// Moves no stage, so IsDue can ask before drawing and DueName can ask again afterwards. The one
// member it sets is menuUsableSince_.
std::optional<std::string> StageScreenshots::PendingName() const {
    // A match with no in-match picture left waits for its final score.
    const Stage stage = stage_ == Stage::MidMatch && nextMatchShot_ >= matchShots_.size()
                            ? Stage::FinalScore
                            : stage_;
    switch (stage) {
        case Stage::Menu:
            if (!menuUsable_()) return std::nullopt;
            // The clock starts at the first usable moment and is not reset if the menu becomes
            // unusable, though the menu must be usable when the picture is due. First usable at
            // 3.0, it is due from 5.5.
            if (menuUsableSince_ < 0.0) menuUsableSince_ = Engine::Time::UnscaledTime();
            if (Engine::Time::UnscaledTime() - menuUsableSince_ < kMenuSettle) return std::nullopt;
            return "01-menu";
        case Stage::MidMatch: {
            const MatchShot& shot = matchShots_[nextMatchShot_];
            // The menu picture already moves the stage to MidMatch, before a match has begun;
            // menuLeft_ keeps matchStart_ from being used until OnStartGame has set it. With a
            // start at 12.0 and a shot 20 seconds in, the picture is due from game time 32.0.
            if (!menuLeft_ || finalScoreShown_ >= 0.0 ||
                Engine::Time::GameTime() - matchStart_ < shot.secondsIntoMatch) {
                return std::nullopt;
            }
            return std::string(shot.name);
        }
        case Stage::FinalScore:
            if (finalScoreShown_ < 0.0) return std::nullopt;
            // Both the button and a finished count are needed, but only until the limit: with the
            // score shown at 100.0, the picture is due at 110.0 even if the rows still count.
            if ((!Engine::GameObject::Find("LeaderboardButton") || ScoreboardCounting()) &&
                Engine::Time::UnscaledTime() - finalScoreShown_ < kFinalScoreLimit) {
                return std::nullopt;
            }
            return "03-final-score";
        case Stage::MenuAfterMatch:
            if (sceneReadyAfterMatch_ < 0.0 || !menuUsable_() ||
                Engine::Time::UnscaledTime() - sceneReadyAfterMatch_ < kMenuSettle) {
                return std::nullopt;
            }
            return "04-menu-after-match";
        case Stage::Done:
            return std::nullopt;
    }
    return std::nullopt;
}

// A returned name is used up, so the caller must save it at once; the stage moves on before the
// save, and a failed picture is not tried again.
std::optional<std::string> StageScreenshots::DueName() {
    // With matchShots_ empty or used up, the stage itself must change here: PendingName does so
    // only in a local, and the switch below would otherwise step nextMatchShot_ past the end when
    // handing out the final score.
    if (stage_ == Stage::MidMatch && nextMatchShot_ >= matchShots_.size()) {
        stage_ = Stage::FinalScore;
    }
    std::optional<std::string> name = PendingName();
    if (!name) return std::nullopt;
    switch (stage_) {
        case Stage::Menu:
            stage_ = Stage::MidMatch;
            break;
        case Stage::MidMatch:
            if (++nextMatchShot_ == matchShots_.size()) stage_ = Stage::FinalScore;
            break;
        case Stage::FinalScore:
            stage_ = Stage::MenuAfterMatch;
            break;
        case Stage::MenuAfterMatch:
            stage_ = Stage::Done;
            break;
        case Stage::Done:
            break;
    }
    return name;
}

bool StageScreenshots::IsDue() const {
    if (PendingName()) return true;
    const double now = Engine::Time::UnscaledTime();
    // A settle of zero needs no stamp, because IsDue may run before TakeDueScreens has seen the
    // screen for the first time.
    for (const ScreenShot& shot : screens_) {
        // As TakeDueScreens: settled from the frame it was first seen shown.
        const bool settled =
            shot.settle <= 0.0 || (shot.shownSince >= 0.0 && now - shot.shownSince >= shot.settle);
        if (!shot.taken && settled && shot.shown()) return true;
    }
    return false;
}

void StageScreenshots::TakeDue(Engine::Renderer& renderer) {
    if (auto name = DueName()) Save(renderer, *name);
    TakeDueScreens(renderer);
}

void StageScreenshots::TakeDueScreens(Engine::Renderer& renderer) {
    const double now = Engine::Time::UnscaledTime();
    for (ScreenShot& shot : screens_) {
        // Hiding resets the settle clock, so a screen must stay shown for the whole settle time in
        // one stretch.
        if (!shot.shown()) {
            shot.shownSince = -1.0;
            if (shot.retake) shot.taken = false;
            continue;
        }
        if (shot.taken) continue;
        if (shot.shownSince < 0.0) shot.shownSince = now;
        // With a settle of 0.5 and a first sight at 20.0, the picture comes in the first checked
        // frame at or after 20.5; with zero it comes at first sight.
        if (now - shot.shownSince < shot.settle) continue;
        shot.taken = true;
        Save(renderer, shot.name);
    }
}

bool StageScreenshots::IsDone() const {
    return stage_ == Stage::Done && screens_.back().taken;
}

void StageScreenshots::Save(Engine::Renderer& renderer, const std::string& name) {
    std::filesystem::path file = folder_ / (name + ".png");
    if (renderer.SaveScreenshot(file)) {
        // Counts saved files only, unlike the taken flag and the stage, which move on after a
        // failure too.
        ++taken_;
        Log::Info("Screenshot saved: " + file.string());
    } else {
        Log::Error("Screenshot not saved: " + file.string());
    }
}

}  // namespace Velmora::App
