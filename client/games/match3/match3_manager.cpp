/*
 * Connects the board model to the rest of the game. Bus events and player moves go down to the
 * board; the board answers through BoardSignals, and each signal is passed on to the bus, the
 * scoring table, the quests, sound and haptics, or the view. Content has to be set before
 * Initialize, since without it there is no board, and most entry points then do nothing. The board
 * works without a view or a camera manager.
 */
#include "client/games/match3/match3_manager.hpp"

#include <tuple>

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/match3_board_view.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/services/haptics/haptics_service.hpp"

namespace Velmora::Match3 {

Engine::SceneSingleton<Match3Manager> Match3Manager::instance_;

namespace {

// The item a destroyed gem of a colour type counts for; the others count only as fruit.
std::optional<QuestData> QuestItem(int gemType) {
    switch (gemType) {
        case 0:
            return QuestData::MATCH3_STRAWBERRY;
        case 1:
            return QuestData::MATCH3_LEMON;
        case 2:
            return QuestData::SHARED_BLUE;
        case 3:
            return QuestData::MATCH3_KIWI;
        case 4:
            return QuestData::MATCH3_CREAM;
        default:
            return std::nullopt;
    }
}

void Track(QuestData item) {
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        std::make_tuple(QuestType::DESTROY_ITEM_NB, item, 1));
}

bool InTutorial() {
    return MatchSession::Current().IsInTutorial();
}

}  // namespace

void Match3Manager::SetContent(std::unique_ptr<Match3Content> content) {
    content_ = std::move(content);
    RebuildBoard();
}

void Match3Manager::SetScoringSettings(Match3ScoringSettingsSO settings) {
    _match3ScoringSettings = std::move(settings);
    RebuildBoard();
}

// The two setters may come in either order: scoring alone builds nothing, and content arriving
// later picks up the stored scoring. The assignment destroys the previous board, so the view must
// be given the new pointer, and Initialize has to run again before play.
void Match3Manager::RebuildBoard() {
    if (!content_) return;
    board_ = std::make_unique<Match3Board>(content_->Settings, _match3ScoringSettings, this);
    if (view_) view_->SetBoard(board_.get());
}

// One object behind two pointers: view_ for the calls that belong to the view alone, such as
// BoardBuilt and Clear, and presentation_ for the forwarded signals. The board may still be null
// here; RebuildBoard hands it over later.
void Match3Manager::SetView(Match3BoardView* view) {
    view_ = view;
    presentation_ = view;
    if (view_) view_->SetBoard(board_.get());
}

void Match3Manager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &Match3Manager::OnStartGame);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &Match3Manager::OnEndGame);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &Match3Manager::ResetGame);
    instance_.Claim(*this);
}

void Match3Manager::OnDestroy() {
    instance_.Release(*this);
}

// The board is filled before the camera and the view are told, because the camera frames its
// bounds and the view lays a tile on each of its cells. In the tutorial the initial timer is not
// started from here, and gameData is null when InitializeTutorial makes the call.
void Match3Manager::Initialize(GameSO* gameData) {
    if (!board_) {
        Engine::Log::Error("Match3Manager: no content, no board");
        return;
    }
    _gameData = gameData;
    gameEnded_ = false;
    _match3ScoringSettings.Initialize();
    boardIndex_ = board_->Initialize(_forceBoard);
    if (_cameraManager) _cameraManager->Initialize(board_->Bounds());
    if (view_) view_->BoardBuilt();
    if (!InTutorial()) EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(_gameData);
}

void Match3Manager::InitializeTutorial(const BoardSettingsSO* tutorialBoard) {
    // Stays set until ResetGame, so another Initialize before that uses the same board again.
    _forceBoard = tutorialBoard;
    Initialize(nullptr);
}

void Match3Manager::ResetGame() {
    _forceBoard = nullptr;
    gameEnded_ = false;
    if (board_) board_->ResetGame();
    if (view_) view_->Clear();
    if (_cameraManager) _cameraManager->Reset();
}

void Match3Manager::LockBoardDefinitely() {
    // Set even without a board, so HasGameEnded tells the auto-player to stop in either case.
    gameEnded_ = true;
    if (board_) board_->LockBoardDefinitely();
}

void Match3Manager::ProcessSwap(Cell startSwipe, Cell endSwipe) {
    if (!board_) return;
    board_->ProcessSwap(startSwipe, endSwipe);
    if (InTutorial()) {
        // Reports the attempt and not its outcome. The matching event for a tap is sent by
        // InputReader.
        EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::SwapGem);
    }
}

void Match3Manager::ProcessActivation(Cell cellToActivate) {
    if (board_) board_->ProcessActivation(cellToActivate);
}

Cell Match3Manager::WorldToCell(Engine::Vector3 worldPosition) const {
    return Match3::WorldToCell({worldPosition.x, worldPosition.y});
}

void Match3Manager::Update() {
    if (board_ && board_->BoardInitialized()) board_->Update(Engine::Time::DeltaTime());
}

void Match3Manager::ToggleInputs(bool on) {
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(on);
}

void Match3Manager::SendScore(const ScoringInfo& info, int points, Engine::Vector2 position) {
    // The table raises the points and shows (and draws the drift of) the floating number.
    _match3ScoringSettings.SendScore(info, points, Engine::Vector3{position.x, position.y, 0.0f});
}

void Match3Manager::PlaySound(Sound sound) {
    // Each cue comes with its haptic.
    Engine::HapticPreset preset = Engine::HapticPreset::MediumImpact;
    switch (sound) {
        case Sound::Match3:
            preset = Engine::HapticPreset::LightImpact;
            break;
        case Sound::Match5:
            preset = Engine::HapticPreset::HeavyImpact;
            break;
        case Sound::WrongMove:
            preset = Engine::HapticPreset::Failure;
            break;
        // These three keep the medium preset chosen above.
        case Sound::Match4:
        case Sound::LineActivation:
        case Sound::ColorActivation:
            break;
    }
    Engine::HapticsService::Current().PlayPreset(preset);
    // The enum's value is the index, so the cue array must follow the order of Sound and grow with
    // it; its six slots match the six cases above.
    SfxRequest::Play(sounds_[static_cast<std::size_t>(sound)]);
    if (presentation_) presentation_->PlaySound(sound);
}

void Match3Manager::GemCreated(const Gem& gem) {
    if (presentation_) presentation_->GemCreated(gem);
}

void Match3Manager::GemDestroyed(const Gem& gem) {
    if (presentation_) presentation_->GemDestroyed(gem);
}

// Quests count a gem here, when it starts to disappear, and GemDestroyed adds nothing, so the two
// signals do not count it twice. A gem of type 0 sends two events, one as fruit and one as
// strawberry; a type without an item of its own sends just the first. Counting does not depend on
// a view being set.
void Match3Manager::GemDisappearing(const Gem& gem, const Engine::Vector2* flyTo) {
    Track(QuestData::MATCH3_FRUITS);
    if (const auto item = QuestItem(gem.GemType())) Track(*item);
    if (presentation_) presentation_->GemDisappearing(gem, flyTo);
}

void Match3Manager::GemLanded(const Gem& gem) {
    if (presentation_) presentation_->GemLanded(gem);
}

void Match3Manager::GemTargetedByColor(const Gem& gem) {
    if (presentation_) presentation_->GemTargetedByColor(gem);
}

void Match3Manager::BonusActivated(const Gem& gem) {
    if (presentation_) presentation_->BonusActivated(gem);
}

void Match3Manager::LineSweepStarted(Cell cell, Cell direction) {
    if (presentation_) presentation_->LineSweepStarted(cell, direction);
}

// Match3BoardView declares no override for this signal, so with it as the presentation the call
// ends in the BoardSignals default.
void Match3Manager::LineHit(const Gem& gem) {
    if (presentation_) presentation_->LineHit(gem);
}

}  // namespace Velmora::Match3
