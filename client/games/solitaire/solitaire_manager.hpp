#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "client/audio/direct_audio_source.hpp"
#include "client/core/events/event_payload_types.hpp"
#include "client/games/solitaire/card_settings_so.hpp"
#include "client/games/solitaire/deck_settings_so.hpp"
#include "client/games/solitaire/model/solitaire_game.hpp"
#include "client/games/solitaire/scoring/solitaire_scoring_settings_so.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace Velmora::Engine

namespace Velmora::Solitaire {

class Card;
class CardVisual;
class Pile;

// The solitaire game controller of the scene: it deals a deck shuffled with the match
// seed, carries out the moves the cards and piles ask for, draws and refills the stock,
// shows hints, finishes a won game by itself, ends a blocked one, and freezes the cards
// when the match ends. The rules are the SolitaireGame model's; this component times
// them, shows them and scores them.
class SolitaireManager : public Engine::Component {
  public:
    SolitaireManager();
    static SolitaireManager* Instance() { return instance_.Get(); }

    // Canvas units per world unit of the pile layouts.
    static constexpr float kPixelsPerUnit = 250.0f;
    static constexpr Engine::Vector2 kCardSize{130.0f, 182.0f};

    // Scene wiring, before the object wakes.
    struct SceneRefs {
        Engine::RectTransform* board = nullptr;          // fills the canvas; cards are placed in it
        Engine::GameObject* cardContainer = nullptr;     // parent of the logical cards
        Engine::GameObject* visualContainer = nullptr;   // "CardVisualContainer"
        Engine::GameObject* effectsContainer = nullptr;  // over the visuals, board space
        std::vector<Pile*> piles;                        // by model pile index
        Engine::Button* hintButton = nullptr;
        // Shows the no-more-moves popup (it stops the clock and ends the match).
        std::function<void()> showNoMoreMovePopup;
    };
    void Wire(SceneRefs refs) { refs_ = std::move(refs); }
    void SetScoringSettings(SolitaireScoringSettingsSO settings);
    void SetDeckSettings(DeckSettingsSO settings) { _deckSettings = std::move(settings); }
    // The board's sounds; a null one is silent. The riffle loops while a refill runs.
    struct Sounds {
        AudioCueSO* shuffleStart = nullptr;
        AudioCueSO* cardDraw = nullptr;
        AudioCueSO* cardMoved = nullptr;
        AudioCueSO* cardPlaced = nullptr;
        AudioCueSO* cardPlacedFoundation = nullptr;
        AudioCueSO* victory = nullptr;
        AudioCueSO* cardShuffle = nullptr;
    };
    void SetSounds(const Sounds& sounds);
    void SetCardSettings(CardSettingsSO settings) { cardSettings_ = std::move(settings); }

    const SolitaireScoringSettingsSO& SolitaireScoringSettings() const {
        return _solitaireScoringSettings;
    }
    const CardSettingsSO& CardSettings() const { return cardSettings_; }
    // Effect templates (prefab names) taken from the object pool.
    const std::string& StarParticles() const { return _starParticles; }
    const std::string& KingFrontVFX() const { return _kingFrontVFX; }
    const std::string& KingBackVFX() const { return _kingBackVFX; }
    const std::string& VictoryVFX() const { return victoryVFX_; }
    const SolitaireGame& Game() const { return game_; }
    SolitaireGame& Game() { return game_; }
    bool IsReady() const { return game_.IsReady(); }
    bool IsWinning() const { return game_.IsWinning(); }
    bool CanDraw() const { return game_.CanDraw(); }
    int RefillCount() const { return game_.RefillCount(); }
    bool IsHintRunning() const;

    Card* CardAt(int index) const;
    Pile* PileAt(int index) const;
    const std::vector<Card*>& Cards() const { return cards_; }
    Engine::RectTransform* Board() const { return refs_.board; }
    Engine::Button* HintButton() const { return refs_.hintButton; }
    // The pile's place on the board, in canvas units from the board centre.
    Engine::Vector2 PileBoardPosition(int pile) const;

    void Initialize(GameSO* gameData);
    void MoveCard(Card* card, Pile* pile);
    void DrawCard();
    void RefillStock();
    void GetHint();
    void DesactivateCards();
    void DesactivateCards(std::span<const DeckTuple> cardsToIgnore);
    void ActivateCards();
    void ToggleDrawPile(bool state) { game_.ToggleDrawPile(state); }
    void InitializeTutorial() { DesactivateCards(); }
    void ResetGame();
    // Puts every card that no drag holds back at its place (the end of a drag).
    void SyncAfterDrag() { SyncCards(); }

    void Awake() override;
    void OnDestroy() override;

    // Bus handlers.
    void OnStartGame(GameSO* gameData) { Initialize(gameData); }
    void OnEndGame();

  private:
    void CreateDeck();
    void DestroyCards();
    void ProcessEvents();
    void SyncCards();
    void BeginWaveAnimation(int pile);
    void PlayStarParticles(int card);
    void PlayKingEffect(int card);
    void PlayVictoryEffect();
    // Where an entry is shown: on the board, then as the floating numbers take it.
    Engine::Vector2 ScoreBoardPoint(const BoardEvent& event) const;
    Engine::Vector3 ScorePosition(const BoardEvent& event) const;
    void SendScore(const BoardEvent& event);
    void NoMoreMoves();
    Engine::Task<> DealRoutine();
    Engine::Task<> RefillRoutine();
    Engine::Task<> FinishRoutine();
    Engine::Task<> NoMoreMovesBonusRoutine();
    void Win();

    static Engine::SceneSingleton<SolitaireManager> instance_;

    SceneRefs refs_;
    SolitaireGame game_;
    std::vector<Card*> cards_;
    SolitaireScoringSettingsSO _solitaireScoringSettings;
    DeckSettingsSO _deckSettings;
    CardSettingsSO cardSettings_;
    std::string _starParticles;
    std::string _kingFrontVFX;
    std::string _kingBackVFX;
    std::string victoryVFX_;
    GameSO* _gameData = nullptr;
    Engine::TweenHandle _hintTween;
    int dealGeneration_ = 0;
    AudioCueSO* _shuffleStartSFX = nullptr;
    AudioCueSO* _cardDrawSFX = nullptr;
    AudioCueSO* _cardMovedSFX = nullptr;
    AudioCueSO* _cardPlacedSFX = nullptr;
    AudioCueSO* _cardPlacedFoundationSFX = nullptr;
    AudioCueSO* _victorySFX = nullptr;
    AudioCueSO* _cardShuffleSFX = nullptr;
    DirectAudioSource shuffleSource_;
};

}  // namespace Velmora::Solitaire
