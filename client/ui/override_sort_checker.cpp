/*
 * Lifts a canvas to a set sorting order while an event asks for it, hides the listed objects
 * meanwhile, and restores both afterwards.
 */
#include "client/ui/override_sort_checker.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace Velmora {

void OverrideSortChecker::Awake() {
    SubscribeWhileEnabled<GameEvent::OnCurrencyOverrideSort>(
        this, &OverrideSortChecker::OnCurrencyOverrideSort);
}

void OverrideSortChecker::OnCurrencyOverrideSort(bool state) {
    // Saved on the first raise only; a repeated one would store the raised order as the original.
    // A lowering without a raise leaves the canvas alone but still activates the listed objects.
    if (_canvas && state && !raised_) {
        // Remember the canvas's own place to give it back afterwards.
        originalOrder_ = _canvas->SortingOrder();
        originalOverride_ = _canvas->OverrideSorting();
    }
    if (_canvas && (state || raised_)) {
        _canvas->SetOverrideSorting(state ? true : originalOverride_);
        _canvas->SetSortingOrder(state ? _sortIndex : originalOrder_);
    }
    raised_ = state;
    for (Engine::GameObject* object : _toHideOnOverride) {
        if (object) object->SetActive(!state);
    }
}

}  // namespace Velmora
