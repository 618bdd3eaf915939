#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace Velmora::Solitaire {

class SolitaireManager;

// A pile's own area on the board: it takes drops where no card covers it, and a single
// click on the stock's area refills the stock.
class Pile : public Engine::Component,
             public Engine::DropHandler,
             public Engine::PointerClickHandler {
  public:
    void Bind(SolitaireManager& manager, int index) {
        manager_ = &manager;
        index_ = index;
    }
    int Index() const { return index_; }

    void OnDrop(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

  private:
    SolitaireManager* manager_ = nullptr;
    int index_ = -1;
};

}  // namespace Velmora::Solitaire
