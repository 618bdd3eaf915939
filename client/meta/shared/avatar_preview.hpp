#pragma once

#include <array>
#include <optional>
#include <string>

#include "client/backend/records/cosmetic.hpp"
#include "client/meta/shared/cosmetic_layer.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

// A player's look in four layers, back to front: background, border back, avatar, border
// front. A cosmetic shows on the layers of its type (a border's key gives "_Back" and
// "_Front" pictures); an empty key hides them. With _shouldUpdateImmediately the preview
// follows the equipped look (OnUpdateAvatar) while enabled and redraws on enable.
class AvatarPreview : public Engine::Component {
  public:
    static constexpr const char* kWrongPath = "Wrong path given for cosmetic ";

    Engine::Image* _background = nullptr;
    Engine::Image* _borderBack = nullptr;
    Engine::Image* _avatar = nullptr;
    Engine::Image* _borderFront = nullptr;
    bool _shouldUpdateImmediately = false;

    static AvatarPreview& Create(Engine::GameObject& parent, bool followsEquipped = false);
    // "borders/Gold.png" → "borders/Gold_Front.png" or "borders/Gold_Back.png": the suffix goes
    // before the key's last four characters (a valid key ends in ".png").
    static std::string BorderLayerKey(const std::string& key, const char* suffix);

    void DisplayCosmetic(const ::Velmora::Ref<Cosmetic>& cosmetic);
    // Each entry over the default look; the default look for a missing or empty list.
    void DisplayCosmetics(const Array<Cosmetic>& cosmetics);
    void DisplayCosmetics(const RefList<Cosmetic>& cosmetics);
    // The equipped look, or the default one when nothing is equipped.
    void UpdateAvatarPreview();
    // One cosmetic per type shown, background, avatar and border order.
    RefList<Cosmetic> GetDisplayedCosmetics() const;

    // The key each type shows now (a border's own key, before its halves); empty when hidden.
    const std::string& BackgroundPath() const { return paths_[0]; }
    const std::string& AvatarPath() const { return paths_[1]; }
    const std::string& BorderPath() const { return paths_[2]; }
    const CosmeticLayer& Layer(int index) const { return *layers_[index]; }

    void Awake() override;
    void OnEnable() override;

  private:
    void BindLayers();
    void OnUpdateAvatar();

    std::array<std::optional<CosmeticLayer>, 4> layers_;  // background, border back, avatar, front
    std::array<std::string, 3> paths_;                    // background, avatar, border
    std::array<::Velmora::Ref<Cosmetic>, 3> shown_;
};

}  // namespace Velmora
