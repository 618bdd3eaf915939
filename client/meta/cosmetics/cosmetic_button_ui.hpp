#pragma once

#include <string>

#include "client/backend/records/cosmetic.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

// A cosmetic's picture: the layer of its type shows it (a border in two halves, "_Back"
// behind and "_Front" over the avatar), the other layers stay empty.
class CosmeticButtonUI : public Engine::Component {
  public:
    Engine::Image* _background = nullptr;
    Engine::Image* _avatar = nullptr;
    Engine::Image* _borderBack = nullptr;
    Engine::Image* _borderFront = nullptr;

    static CosmeticButtonUI& Create(Engine::GameObject& parent);

    // The catalogue's cosmetic of that id; a missing id hides the preview (logged once per id).
    void DisplayCosmetic(int cosmeticID, bool interactable);
    void DisplayCosmetic(const Cosmetic& cosmetic);

    static ::Velmora::Ref<Cosmetic> FindCosmetic(int cosmeticID);
    // The image path each layer shows now; empty for a layer left empty.
    const std::string& LayerPath(CosmeticType type, bool front = true) const;

  private:
    void ShowLayer(Engine::Image* layer, std::string& shownPath, std::string path);

    std::string backgroundPath_;
    std::string avatarPath_;
    std::string borderBackPath_;
    std::string borderFrontPath_;
};

}  // namespace Velmora
