#pragma once

#include <vector>

#include "client/backend/records/cosmetic.hpp"
#include "client/meta/cosmetics/cosmetic_shelf.hpp"
#include "client/ui/popup.hpp"

namespace Velmora {

class AvatarPreview;
namespace Engine {
class GameObject;
}

// The player's look, tried on from every cosmetic of the catalogue: the owned ones first and
// pressable, the others dark. Closing equips what the preview shows and the player had not
// equipped yet, one request per changed type, without waiting for the replies.
class CustomizationPopup : public Popup {
  public:
    AvatarPreview* _preview = nullptr;
    Engine::GameObject* _tilesParent = nullptr;
    CosmeticShelf shelf;

    void Show() override;
    void Hide() override;
    void OnCosmeticSelected(const ::Velmora::Ref<Cosmetic>& cosmetic);

    // What closing sends: the shown cosmetics that are neither built-in looks (id 0) nor
    // equipped already.
    static RefList<Cosmetic> ToEquip(const RefList<Cosmetic>& shown,
                                     const RefList<Cosmetic>& equipped);
    int EquipsSent() const { return equipsSent_; }

  protected:
    std::string LogTitle() const override { return "Customization"; }
    std::string LogText() const override { return "your look"; }

  private:
    void BuildTiles();
    void TintByOwnership();
    void Equip();

    bool tilesBuilt_ = false;
    bool open_ = false;
    int equipsSent_ = 0;
};

}  // namespace Velmora
