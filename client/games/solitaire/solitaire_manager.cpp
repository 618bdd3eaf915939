/*
 * Turns requests from cards, piles and buttons into calls on the game model, then plays out what
 * the model reports. Moves, draws, hints and each deal or refill step go through ProcessEvents,
 * which drains the board's event list into sounds, haptics, effects, scores and follow-up
 * coroutines, and ends by placing the logical cards where the model has them. A card on screen is
 * a pair of objects, logical card and visual, both built by CreateDeck and found by model index.
 * Timed sequences advance the model one step per wait, so the model is ahead of the picture by one
 * step at most.
 */
#include "client/games/solitaire/solitaire_manager.hpp"

#include <string>
#include <tuple>

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/games/solitaire/card.hpp"
#include "client/games/solitaire/card_visual.hpp"
#include "client/games/solitaire/effect_prefabs.hpp"
#include "client/games/solitaire/model/move_checks.hpp"
#include "client/games/solitaire/pile.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Solitaire {

using Kind = BoardEvent::Kind;
using Engine::Vector2;
using Engine::Vector3;

Engine::SceneSingleton<SolitaireManager> SolitaireManager::instance_;

namespace {

constexpr double kDealDelaySeconds = 1.0;
constexpr double kDealStepSeconds = 0.05;
// A refill waits once before its first step and then after each successful one: 24 steps take at
// least 0.05 + 24 * 0.02 = 0.53 seconds.
constexpr double kRefillFirstSeconds = 0.05;
constexpr double kRefillStepSeconds = 0.02;
constexpr double kFinishStartSeconds = 0.5;
constexpr double kFinishStepSeconds = 0.08;
constexpr double kVictorySeconds = 1.0;
constexpr double kNoMoreMovesBonusSeconds = 2.0;
constexpr float kStarRise = 0.2f;  // world units above the card

bool InTutorial() {
    return MatchSession::Current().IsInTutorial();
}

void Track(QuestType type, QuestData data) {
    EventManager::Get<GameEvent::TrackQuest>().Invoke(std::make_tuple(type, data, 1));
}

void Haptic(Engine::HapticPreset preset) {
    Engine::HapticsService::Current().PlayPreset(preset);
}

// Does nothing outside the tutorial, so MoveCard and GetHint can report without checking the mode
// themselves.
void TutorialAction(WaitForAction action) {
    if (InTutorial()) EventManager::Get<GameEvent::OnTutorialAction>().Invoke(action);
}

}  // namespace

SolitaireManager::SolitaireManager()
    : _starParticles(EffectPrefabs::kStarParticles),
      _kingFrontVFX(EffectPrefabs::kKingFrontVFX),
      _kingBackVFX(EffectPrefabs::kKingBackVFX),
      victoryVFX_(EffectPrefabs::kVictoryVFX) {}

// Replaces the whole game object, since the shuffle option is handed over at construction. Pile
// positions and a deck already in the old game are lost with it, so this has to run before Awake,
// which fills in both.
void SolitaireManager::SetScoringSettings(SolitaireScoringSettingsSO settings) {
    _solitaireScoringSettings = std::move(settings);
    SolitaireGame::Options options = game_.GetOptions();
    options.stockShuffleWithoutMalus = _solitaireScoringSettings._stockShuffleWithoutMalus;
    game_ = SolitaireGame(options);
}

bool SolitaireManager::IsHintRunning() const {
    return _hintTween.IsActive();
}

// Events without a card carry a negative index, and cards_ is empty between DestroyCards and
// CreateDeck; both cases give null, so callers test the result.
Card* SolitaireManager::CardAt(int index) const {
    return index >= 0 && index < static_cast<int>(cards_.size()) ? cards_[index] : nullptr;
}

Pile* SolitaireManager::PileAt(int index) const {
    return index >= 0 && index < static_cast<int>(refs_.piles.size()) ? refs_.piles[index]
                                                                      : nullptr;
}

// The reverse of the division in Awake: a model x of 0.4 becomes 100 canvas units.
Vector2 SolitaireManager::PileBoardPosition(int pile) const {
    const Vector3 p = game_.Board().Pile(pile).position;
    return {p.x * kPixelsPerUnit, p.y * kPixelsPerUnit};
}

void SolitaireManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &SolitaireManager::OnStartGame);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &SolitaireManager::OnEndGame);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &SolitaireManager::ResetGame);
    // When the claim fails, the rest of the setup is skipped: no pile is bound and no deck is
    // built.
    if (!instance_.Claim(*this)) return;
    for (int pile = 0; pile < static_cast<int>(refs_.piles.size()); ++pile) {
        Pile* component = refs_.piles[pile];
        // A missing pile leaves its slot empty but does not shift the others, because the slot
        // number is the model's pile index.
        if (!component) continue;
        component->Bind(*this, pile);
        const Vector2 at =
            component->GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition();
        // The scene layout decides where the model's piles are: an anchored x of 500 is stored as
        // 2 units. This must come before CreateDeck, which reads the stock's position to place the
        // new cards.
        game_.Board().SetPilePosition(pile, {at.x / kPixelsPerUnit, at.y / kPixelsPerUnit, 0});
    }
    if (refs_.hintButton) refs_.hintButton->OnClick().AddListener([this] { GetHint(); });
    CreateDeck();
}

void SolitaireManager::SetSounds(const Sounds& sounds) {
    _shuffleStartSFX = sounds.shuffleStart;
    _cardDrawSFX = sounds.cardDraw;
    _cardMovedSFX = sounds.cardMoved;
    _cardPlacedSFX = sounds.cardPlaced;
    _cardPlacedFoundationSFX = sounds.cardPlacedFoundation;
    _victorySFX = sounds.victory;
    _cardShuffleSFX = sounds.cardShuffle;
}

void SolitaireManager::OnDestroy() {
    shuffleSource_.Stop();
    instance_.Release(*this);
    // The drag flag is static and outlives this component; left true, it would make DrawCard
    // return at once in the next game.
    Card::CardAlreadyDragged = false;
    _hintTween.Kill();
}

void SolitaireManager::CreateDeck() {
    if (InTutorial())
        game_.CreateDeck(_deckSettings.ForcedDeck());
    else
        game_.CreateFullDeck();
    // Events queued while the deck is built are dropped, so the first ProcessEvents does not play
    // them as sounds or scores.
    game_.Board().TakeEvents();
    // Without both containers the model still has its deck, but cards_ stays empty.
    if (!refs_.cardContainer || !refs_.visualContainer) return;
    const Vector2 stock = PileBoardPosition(game_.Board().StockPile());
    for (int index = 0; index < game_.Board().CardCount(); ++index) {
        Engine::GameObject& object = Engine::GameObject::Create("Card", refs_.cardContainer);
        object.AddComponent<Engine::RectTransform>().SetFixed({0.5f, 0.5f}, kCardSize, stock);
        Engine::Image& image = object.AddComponent<Engine::Image>();
        // The logical card is fully transparent; the face the player sees belongs to the separate
        // CardVisual created below.
        image.SetColor(Engine::Color::Clear());
        Card& card = object.AddComponent<Card>();
        card.Bind(*this, index, image);

        Engine::GameObject& visualObject =
            Engine::GameObject::Create("CardVisual", refs_.visualContainer);
        visualObject.AddComponent<Engine::RectTransform>().SetFixed({0.5f, 0.5f}, kCardSize, stock);
        CardVisual& visual = visualObject.AddComponent<CardVisual>();
        visual.Initialize(card, cardSettings_);
        card.SetCardVisual(&visual);
        // Appending in model order makes cards_[i] the component of model card i, which CardAt
        // depends on.
        cards_.push_back(&card);
    }
}

// Card and visual live under different parents, so destroying one does not take the other along.
// The visual goes first because it is reached through its card.
void SolitaireManager::DestroyCards() {
    for (Card* card : cards_) {
        if (CardVisual* visual = card->GetCardVisual())
            Engine::World::Destroy(visual->GetGameObject());
        Engine::World::Destroy(card->GetGameObject());
    }
    // CreateDeck appends, so the list has to be empty for the indices to start at 0 again.
    cards_.clear();
}

void SolitaireManager::Initialize(GameSO* gameData) {
    _gameData = gameData;
    _solitaireScoringSettings.Initialize();
    if (!InTutorial()) EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(gameData);
    StartCoroutine(DealRoutine());
}

Engine::Task<> SolitaireManager::DealRoutine() {
    // The number is kept in the coroutine's frame and compared after each wait. If this deal is
    // number 1 and a reset raises the counter to 2, the deal wakes, finds 1 against 2 and leaves
    // without touching the new deck.
    const int generation = ++dealGeneration_;
    game_.BeginDeal();
    SfxRequest::Play(_shuffleStartSFX);
    co_await Engine::RealSeconds(kDealDelaySeconds);
    if (generation != dealGeneration_) co_return;
    // The shuffle is the first draw from the shared generator after the match seeding.
    game_.ShuffleAndStock(InTutorial() ? nullptr : &Engine::SharedRandom::Generator());
    // Ends with SyncCards, so the logical cards stand at their shuffled places before the visuals
    // are snapped to them.
    ProcessEvents();
    for (Card* card : cards_)
        if (CardVisual* visual = card->GetCardVisual()) visual->SnapToCard();
    while (game_.DealStep()) {
        ProcessEvents();
        co_await Engine::RealSeconds(kDealStepSeconds);
        if (generation != dealGeneration_) co_return;
    }
    // Reached only when DealStep has nothing left to deal; a cancelled deal returns earlier and
    // does not end the deal of the game that replaced it.
    game_.EndDeal();
}

void SolitaireManager::MoveCard(Card* card, Pile* pile) {
    if (!card || !IsReady()) return;
    // A null pile is passed as -1, leaving it to the model to accept or refuse a drop outside the
    // piles. On refusal nothing has changed on the board, and SyncCards puts the dropped card back
    // at its model position.
    if (!game_.MoveCard(card->Index(), pile ? pile->Index() : -1)) {
        SyncCards();
        return;
    }
    TutorialAction(WaitForAction::MoveCard);
    ProcessEvents();
}

void SolitaireManager::DrawCard() {
    // A draw during a drag would change the board under the card being held.
    if (Card::CardAlreadyDragged) return;
    if (!game_.DrawCard()) return;
    ProcessEvents();
    if (InTutorial()) {
        TutorialAction(WaitForAction::DrawStockPile);
        // Each tutorial draw switches the draw pile off again, so a further draw depends on a
        // ToggleDrawPile(true) from outside.
        game_.ToggleDrawPile(false);
    }
}

void SolitaireManager::RefillStock() {
    // A refused refill starts no coroutine, so a click at the wrong time has no effect here.
    if (!game_.BeginRefill()) return;
    ProcessEvents();
    StartCoroutine(RefillRoutine());
}

Engine::Task<> SolitaireManager::RefillRoutine() {
    co_await Engine::RealSeconds(kRefillFirstSeconds);
    while (game_.RefillStep()) {
        ProcessEvents();
        co_await Engine::RealSeconds(kRefillStepSeconds);
    }
    // The call that returned false can have queued events as well; without this pass they would
    // wait for the next action.
    ProcessEvents();
}

void SolitaireManager::GetHint() {
    // While the last hinted card is still shaking, a new request does not reach the model, so
    // repeated clicks cannot ask for several hints at once.
    if (IsHintRunning()) return;
    const std::optional<Hint> hint = game_.ShowHint();
    if (!hint) return;
    ProcessEvents();
    // The shake needs a card with a visual; without one the hint still counts and the tutorial is
    // still told.
    if (Card* card = CardAt(hint->card); card && card->GetCardVisual())
        _hintTween = card->GetCardVisual()->Shake();
    TutorialAction(WaitForAction::Hint);
}

void SolitaireManager::DesactivateCards() {
    game_.DesactivateCards();
}

void SolitaireManager::DesactivateCards(std::span<const DeckTuple> cardsToIgnore) {
    game_.DesactivateCards(cardsToIgnore);
}

void SolitaireManager::ActivateCards() {
    game_.ActivateCards();
}

void SolitaireManager::OnEndGame() {
    game_.EndGame();
}

// The order matters: coroutines stop before the cards they use are destroyed, and the old cards
// are gone before CreateDeck appends new ones. The drag flag is cleared by hand because a card
// destroyed while held may not end its own drag.
void SolitaireManager::ResetGame() {
    ++dealGeneration_;  // a deal still waiting stops at its next step
    StopAllCoroutines();
    _hintTween.Kill();
    DestroyCards();
    game_.ResetGame();
    Card::CardAlreadyDragged = false;
    CreateDeck();
}

Engine::Task<> SolitaireManager::FinishRoutine() {
    // Sent before the waits, because Win reads the timer for the bonus at least 1.5 seconds later
    // (0.5 before the first move and 1.0 after the last).
    EventManager::Get<GameEvent::OnStopTimer>().Invoke();
    co_await Engine::RealSeconds(kFinishStartSeconds);
    // The last value is one finish step of 0.08 per tableau pile: seven piles give 0.56, the waits
    // of one pass in which each column gives up a card.
    Engine::HapticsService::Current().PlayConstant(
        0.5f, 0.0f, 0.08f * static_cast<float>(game_.Board().TableauPiles().size()));
    bool finished = true;
    while (game_.ColumnsHaveCards()) {
        bool moved = false;
        // One pass asks each column for a single card, then starts over, since a card refused now
        // may fit once another column has given up the one before it. A pass that moves nothing
        // ends the loop, which would otherwise spin without a wait.
        for (int column : game_.Board().TableauPiles()) {
            if (!game_.FinishMoveFromColumn(column)) continue;
            moved = true;
            ProcessEvents();
            co_await Engine::RealSeconds(kFinishStepSeconds);
        }
        // Frozen cards (the match ended meanwhile) or a short deck: stop, do not end again.
        if (!moved) {
            finished = false;
            break;
        }
    }
    // A match that ended during the waits gets no victory effect, clear bonus or second end event.
    if (!finished || game_.HasEnded()) co_return;
    PlayVictoryEffect();
    co_await Engine::RealSeconds(kVictorySeconds);
    Win();
}

void SolitaireManager::Win() {
    const auto& info = _solitaireScoringSettings._timeBonusOnClear;
    const int bonus =
        SolitaireScoringSettingsSO::TimeBonus(info, MatchSession::Current().CurrentTimer());
    StartCoroutine(_solitaireScoringSettings.SendScore(info, bonus));
    SfxRequest::Play(_victorySFX);
    // This component listens to the same event, so its own OnEndGame then ends the model's game.
    // The tutorial sends nothing.
    if (!InTutorial()) EventManager::Get<GameEvent::OnEndGame>().Invoke();
}

void SolitaireManager::NoMoreMoves() {
    // The checks are computed for the log alone; the model had already decided the game is blocked
    // when it raised the event.
    const MoveChecks checks = MoveChecks::Evaluate(game_.Board());
    Engine::Log::Info("Can move to foundation : " + std::to_string(checks.canMoveToFoundation));
    Engine::Log::Info("Can move from draw pile : " + std::to_string(checks.canMoveFromDrawPile));
    Engine::Log::Info("Can reveal card in tableau : " + std::to_string(checks.canRevealCard));
    Engine::Log::Info("Can move to empty tableau : " +
                      std::to_string(checks.canMoveToEmptyTableau));
    Engine::Log::Info("Can maneuver in tableau : " + std::to_string(checks.canManeuverInTableau));
    Engine::Log::Info("Can create empty : " + std::to_string(checks.canCreateEmpty));
    Engine::Log::Info("=====NO MORE MOVES=====");
    StartCoroutine(NoMoreMovesBonusRoutine());
    if (refs_.showNoMoreMovePopup) refs_.showNoMoreMovePopup();
}

Engine::Task<> SolitaireManager::NoMoreMovesBonusRoutine() {
    // The timer is read after this wait, not when the block was found, so the bonus follows the
    // clock as it stands two seconds later.
    co_await Engine::RealSeconds(kNoMoreMovesBonusSeconds);
    const auto& info = _solitaireScoringSettings._timeBonusOnNoMoreMoves;
    const int bonus =
        SolitaireScoringSettingsSO::TimeBonus(info, MatchSession::Current().CurrentTimer());
    co_await _solitaireScoringSettings.SendScore(info, bonus);
}

// Picks the most precise place the event offers: its card, else its pile, else the hint button,
// else the board's centre.
Vector2 SolitaireManager::ScoreBoardPoint(const BoardEvent& event) const {
    if (event.card >= 0) {
        const Vector3 p = game_.Board().Card(event.card).position;
        return {p.x * kPixelsPerUnit, p.y * kPixelsPerUnit};
    }
    if (event.pile >= 0) return PileBoardPosition(event.pile);
    if (refs_.hintButton && refs_.board) {
        const auto* rect = refs_.hintButton->GetGameObject().GetComponent<Engine::RectTransform>();
        // Both positions are in canvas space; their difference is the button's offset from the
        // board, the same space the other branches return.
        return rect->CanvasPosition() - refs_.board->CanvasPosition();
    }
    return {};
}

Vector3 SolitaireManager::ScorePosition(const BoardEvent& event) const {
    const Vector2 onBoard = ScoreBoardPoint(event);
    if (!refs_.board) return {onBoard.x, onBoard.y, 0};
    // The numbers take world positions, seen through the main camera; the board is a
    // screen-space canvas, so its point goes through the screen.
    const Vector2 screen = Engine::UiSystem::Main().CanvasToScreen(
        *refs_.board, refs_.board->CanvasPosition() + onBoard);
    if (const Engine::Camera* camera = Engine::Camera::Main()) return camera->ScreenToWorld(screen);
    // Without a camera a position is read as units of the display's canvas.
    const Engine::GameObject* display = ScoringSettingsBase::DisplayParent();
    const auto* canvas = display ? display->GetComponentInParent<Engine::Canvas>() : nullptr;
    // Takes the screen point back into the units of the display's own canvas, which may be scaled
    // differently from the board's. With no such canvas, the point stays in the board's canvas
    // units.
    const Vector2 point = canvas ? canvas->CanvasToScreen().Inverse().Apply(screen)
                                 : refs_.board->CanvasPosition() + onBoard;
    return {point.x, point.y, 0};
}

void SolitaireManager::SendScore(const BoardEvent& event) {
    const SolitaireScoringSettingsSO& t = _solitaireScoringSettings;
    const SolitaireScoringSettingsSO::ScoringInfo* info = nullptr;
    // There is no default: an entry added to ScoreEntry needs its own case, or info is still null
    // when it is dereferenced below.
    switch (event.entry) {
        case ScoreEntry::RemoveCardFromStock:
            info = &t._removeCardFromStock;
            break;
        case ScoreEntry::AddCardToFoundation:
            info = &t._addCardToFoundation;
            break;
        case ScoreEntry::RevealCard:
            info = &t._revealCard;
            break;
        case ScoreEntry::RevealColumn:
            info = &t._revealColumn;
            break;
        case ScoreEntry::FinishFoundation:
            info = &t._finishFoundation;
            break;
        case ScoreEntry::HintMalus:
            info = &t._hintMalus;
            break;
        case ScoreEntry::StockPileMalus:
            info = &t._stockPileMalus;
            break;
        case ScoreEntry::TimeBonusOnClear:
        case ScoreEntry::TimeBonusOnNoMoreMoves:
            return;  // sent deferred with their value
    }
    t.SendScore(*info, ScorePosition(event));
}

void SolitaireManager::ProcessEvents() {
    // Lives for one batch. The charge picks the failure haptic only if its score event comes
    // before RefillStarted in the same batch.
    bool refillCharged = false;
    for (const BoardEvent& event : game_.Board().TakeEvents()) {
        Card* card = CardAt(event.card);
        CardVisual* visual = card ? card->GetCardVisual() : nullptr;
        switch (event.kind) {
            case Kind::CardPlaced:
                // Events are handled in queue order, so when several cards are placed in one batch
                // the last one ends up in front.
                if (card) card->BringToFront();
                break;
            case Kind::CardFlipped:
                // Reads the board as it is now, not as it was when the event was queued; a card
                // turned twice in one batch is shown in its final state both times.
                if (visual) visual->Flip(game_.Board().Card(event.card).isFaceUp);
                break;
            case Kind::Score:
                SendScore(event);
                refillCharged = refillCharged || event.entry == ScoreEntry::StockPileMalus;
                break;
            case Kind::RefillStarted:
                shuffleSource_.Play(_cardShuffleSFX);
                Haptic(refillCharged ? Engine::HapticPreset::Failure
                                     : Engine::HapticPreset::LightImpact);
                break;
            case Kind::RefillFinished:
                shuffleSource_.Stop();
                break;
            case Kind::Drawn:
                SfxRequest::Play(_cardDrawSFX);
                Haptic(Engine::HapticPreset::Selection);
                break;
            case Kind::CardRevealed:
                SfxRequest::Play(_cardPlacedSFX);
                Haptic(Engine::HapticPreset::MediumImpact);
                break;
            case Kind::MovedToColumn:
                SfxRequest::Play(_cardMovedSFX);
                Haptic(Engine::HapticPreset::LightImpact);
                break;
            case Kind::FoundationCompleted:
                Track(QuestType::DESTROY_ITEM_NB, QuestData::SOLITAIRE_FONDATION);
                PlayKingEffect(event.card);
                break;
            case Kind::FirstOnFoundation:
                SfxRequest::Play(_cardPlacedFoundationSFX);
                Haptic(Engine::HapticPreset::Success);
                PlayStarParticles(event.card);
                if (visual) visual->BeginGlowAnimation();
                break;
            case Kind::LeftWaste:
                SfxRequest::Play(_cardPlacedSFX);
                break;
            case Kind::ColumnFirstEmptied:
                SfxRequest::Play(_cardPlacedSFX);
                Haptic(Engine::HapticPreset::MediumImpact);
                Track(QuestType::DESTROY_ITEM_NB, QuestData::SOLITAIRE_COLUMNS);
                break;
            case Kind::HintShown:
                Track(QuestType::COMPLETE_CONDITION, QuestData::SOLITAIRE_HINT);
                break;
            case Kind::Wave:
                BeginWaveAnimation(event.pile);
                break;
            case Kind::FinishStarted:
                StartCoroutine(FinishRoutine());
                break;
            case Kind::Blocked:
                // The tutorial's deck is too small to play on: no blocked notice, bonus or end.
                if (!InTutorial()) NoMoreMoves();
                break;
            default:
                break;
        }
    }
    // Runs once after the whole batch, and also when there were no events, so positions come from
    // the finished state.
    SyncCards();
}

void SolitaireManager::BeginWaveAnimation(int pile) {
    const SolitaireBoard& board = game_.Board();
    if (board.Pile(pile).type != PileType::Tableau) return;
    const auto& cards = board.Pile(pile).cards;
    float delay = 0.1f;
    // Walks from the last card of the column back to the first face-down one. With two face-down
    // and three face-up cards, the jumps start at 0.1, 0.15 and 0.2 seconds and the loop stops
    // there.
    for (auto it = cards.rbegin(); it != cards.rend() && board.Card(*it).isFaceUp; ++it) {
        if (CardVisual* visual = cards_[*it]->GetCardVisual()) visual->Jump(delay);
        delay += 0.05f;
    }
}

void SolitaireManager::PlayStarParticles(int card) {
    if (card < 0 || !refs_.effectsContainer) return;
    Engine::GameObject* burst = Engine::ObjectPool::Reuse(_starParticles, refs_.effectsContainer);
    if (!burst) return;
    // Where the card lands (the model's place; the visual glides there after it).
    const Vector3 p = game_.Board().Card(card).position;
    // The rise is added before scaling: 0.2 units become 50 canvas units above the card's centre
    // position.
    const Vector2 at{p.x * kPixelsPerUnit, (p.y + kStarRise) * kPixelsPerUnit};
    burst->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(at);
    burst->SetAsLastSibling();
    EffectPrefabs::Play(*burst);
}

void SolitaireManager::PlayKingEffect(int card) {
    Card* component = CardAt(card);
    CardVisual* visual = component ? component->GetCardVisual() : nullptr;
    // Checked before the pool is used, so no effect is taken out without a visual to carry it. One
    // effect is parented to the visual itself, the other to its front side.
    if (!visual || !visual->FrontSide()) return;
    visual->BeginKingEffect(Engine::ObjectPool::Reuse(_kingBackVFX, &visual->GetGameObject()),
                            Engine::ObjectPool::Reuse(_kingFrontVFX, visual->FrontSide()));
}

void SolitaireManager::PlayVictoryEffect() {
    if (!refs_.effectsContainer) return;
    Engine::GameObject* victory = Engine::ObjectPool::Reuse(victoryVFX_, refs_.effectsContainer);
    if (!victory) return;
    victory->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({});
    victory->SetAsLastSibling();
    EffectPrefabs::Play(*victory);
}

void SolitaireManager::SyncCards() {
    const SolitaireBoard& board = game_.Board();
    for (Card* card : cards_) {
        // A held card keeps following the drag; it gets its model position at the first sync after
        // the drag ends, which SyncAfterDrag provides.
        if (card->IsDragging()) continue;
        const Vector3 p = board.Card(card->Index()).position;
        card->PlaceAt({p.x * kPixelsPerUnit, p.y * kPixelsPerUnit});
    }
}

}  // namespace Velmora::Solitaire
