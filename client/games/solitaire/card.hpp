#pragma once

#include <vector>

#include "client/games/solitaire/model/card_identity.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace Velmora::Engine {
class Image;
class RectTransform;
}  // namespace Velmora::Engine

namespace Velmora::Solitaire {

class CardVisual;
class Pile;
class SolitaireManager;

// The logical card on the board's canvas: it jumps to its place at once and turns
// pointer events into requests to the manager. The game state lives in the manager's
// model under Index(); what the player sees is the CardVisual, which glides after it.
class Card : public Engine::Component,
             public Engine::PointerDownHandler,
             public Engine::PointerUpHandler,
             public Engine::PointerClickHandler,
             public Engine::BeginDragHandler,
             public Engine::DragHandler,
             public Engine::EndDragHandler,
             public Engine::DropHandler {
  public:
    // A drag is in progress, so a second one cannot begin.
    static bool CardAlreadyDragged;
    static constexpr float kDoubleClickSeconds = 0.4f;
    static constexpr float kDragTrail = 0.29f;  // world units between dragged cards

    void Bind(SolitaireManager& manager, int index, Engine::Image& cardImage);
    void SetCardVisual(CardVisual* visual) { _cardVisual = visual; }

    int Index() const { return index_; }
    Suits Suit() const;
    Types Type() const;
    CardVisual* GetCardVisual() const { return _cardVisual; }
    Engine::RectTransform* Rect() const;
    bool IsDragging() const { return IsDraggingFlag; }
    const std::vector<Card*>& DraggedCards() const { return _draggedCards; }
    Pile* CurrentPile() const;
    bool IsFaceUp() const;
    bool IsMoveable() const;

    // Moves the logical card to its place on the board (canvas units from the board centre).
    void PlaceAt(Engine::Vector2 boardPosition);
    Engine::Vector2 BoardPosition() const;
    void BringToFront();

    void SetDragged(int index);
    void StopInteraction();
    void SetUndragged();

    void Update() override;
    void OnDestroy() override;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnDrop(Engine::PointerEventData& data) override;

    bool IsDraggingFlag = false;
    float _movementSpeed = 50.0f;  // world units per second

  private:
    void BeginFollowing();
    Engine::Vector2 PointerOnBoard(Engine::Vector2 screen) const;

    SolitaireManager* manager_ = nullptr;
    int index_ = -1;
    Engine::Image* _cardImage = nullptr;
    CardVisual* _cardVisual = nullptr;
    std::vector<Card*> _draggedCards;
    double _lastClick = -1000.0;
    Engine::Vector2 _startPosition{};
    Engine::Vector2 _offset{};
    int _oldSort = 99;
    Engine::Vector2 pointer_{};
};

}  // namespace Velmora::Solitaire
