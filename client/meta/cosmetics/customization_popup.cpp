/*
 * Lets the player try cosmetics on a preview and turns closing into saving. Show resets the
 * category, builds the tiles the first time, then refreshes ownership and the filter each time it
 * runs; a tap on a tile only changes the preview. Hide runs Equip, which compares the previewed
 * look with the session's equipped list, starts a request for each difference, stores the new list
 * in the session and announces the change.
 */
#include "client/meta/cosmetics/customization_popup.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/cosmetics/dao_cosmetics.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {

// With ids 0, 7 and 9 shown and 7 equipped, only 9 is returned.
RefList<Cosmetic> CustomizationPopup::ToEquip(const RefList<Cosmetic>& shown,
                                              const RefList<Cosmetic>& equipped) {
    RefList<Cosmetic> changes;
    for (const auto& cosmetic : shown) {
        if (cosmetic && cosmetic->cosmetic_id != 0 &&
            !CosmeticShelf::Owns(equipped, cosmetic->cosmetic_id))
            changes.push_back(cosmetic);
    }
    return changes;
}

void CustomizationPopup::Show() {
    shelf.ResetCategories();
    if (!tilesBuilt_) BuildTiles();
    TintByOwnership();
    shelf.DisplayCategory(shelf.Current());
    if (_preview) _preview->UpdateAvatarPreview();
    open_ = true;
    Popup::Show();
}

void CustomizationPopup::BuildTiles() {
    SessionManager* session = SessionManager::Instance();
    // Leaving before the flag is set lets the next Show try again once the catalogue is there.
    if (!session || !session->Cosmetics() || !_tilesParent) return;
    tilesBuilt_ = true;
    for (const auto& cosmetic : *session->Cosmetics()) {
        if (!cosmetic || cosmetic->GetCosmeticType() == CosmeticType::Undefined) continue;
        CosmeticButtonUI& tile = CosmeticButtonUI::Create(*_tilesParent);
        tile.DisplayCosmetic(cosmetic, false);
        tile.SetupCallback([this](const auto& chosen) { OnCosmeticSelected(chosen); });
        shelf.tiles.push_back(&tile);
    }
}

// Owned tiles first, in catalogue order, pressable; the others after them, dark.
void CustomizationPopup::TintByOwnership() {
    SessionManager* session = SessionManager::Instance();
    const RefList<Cosmetic> none;
    const RefList<Cosmetic>& owned = session ? session->OwnedCosmetics() : none;
    int front = 0;
    for (CosmeticButtonUI* tile : shelf.tiles) {
        const bool mine =
            tile->GetCosmetic() && CosmeticShelf::Owns(owned, tile->GetCosmetic()->cosmetic_id);
        tile->Hide(!mine);
        // Takes the next front place: if B and C of A, B, C are owned, B moves to 0 and C to 1,
        // leaving A last.
        if (mine) tile->GetGameObject().SetSiblingIndex(front++);
    }
}

void CustomizationPopup::OnCosmeticSelected(const ::Velmora::Ref<Cosmetic>& cosmetic) {
    if (_preview) _preview->DisplayCosmetic(cosmetic);
}

void CustomizationPopup::Hide() {
    // A repeated call, or one during the closing, must not equip again.
    if (!open_ || IsClosing()) return;
    open_ = false;
    Equip();
    Popup::Hide();
}

void CustomizationPopup::Equip() {
    AccountManager& accounts = AccountManager::Instance();
    SessionManager* session = SessionManager::Instance();
    if (!_preview || !session || !accounts.CurrentAccount || accounts.IsGuest()) return;
    const RefList<Cosmetic> shown = _preview->GetDisplayedCosmetics();
    const int accountID = accounts.CurrentAccount->id;
    // Not owned by the popup: an equip in flight outlives its closing.
    for (const auto& cosmetic : ToEquip(shown, session->EquippedCosmetics())) {
        ++equipsSent_;
        Engine::Scheduler::Main().Spawn(
            DAOCosmetics::Instance().EquipCosmetic(accountID, cosmetic->cosmetic_id));
    }
    RefList<Cosmetic> equipped;
    for (const auto& cosmetic : shown)
        if (cosmetic->cosmetic_id != 0) equipped.push_back(cosmetic);
    session->EquippedCosmetics() = std::move(equipped);
    // Sent after the session is updated, so listeners that read it find the new look.
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
}

}  // namespace Velmora
