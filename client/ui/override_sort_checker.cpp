#include "client/ui/override_sort_checker.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace Velmora {

void OverrideSortChecker::Awake() {
    if (_canvas) {
        originalOrder_ = _canvas->SortingOrder();
        originalOverride_ = _canvas->OverrideSorting();
    }
}

void OverrideSortChecker::OnEnable() {
    EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Subscribe(
        this, &OverrideSortChecker::OnCurrencyOverrideSort);
}

void OverrideSortChecker::OnDisable() {
    EventManager::Get<GameEvent::OnCurrencyOverrideSort>().Unsubscribe(
        this, &OverrideSortChecker::OnCurrencyOverrideSort);
}

void OverrideSortChecker::OnCurrencyOverrideSort(bool state) {
    if (_canvas) {
        _canvas->SetOverrideSorting(state ? true : originalOverride_);
        _canvas->SetSortingOrder(state ? _sortIndex : originalOrder_);
    }
    for (Engine::GameObject* object : _toHideOnOverride) {
        if (object) object->SetActive(!state);
    }
}

}  // namespace Velmora
