#pragma once

#include <string>

#include "client/backend/records/cosmetic.hpp"
#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

// A player's look in three layers: background, avatar, border. Each layer takes the
// image_path of the cosmetic of its type, else the default cosmetic's.
class AvatarPreview : public Engine::Component {
  public:
    Engine::Image* _background = nullptr;
    Engine::Image* _avatar = nullptr;
    Engine::Image* _border = nullptr;

    static AvatarPreview& Create(Engine::GameObject& parent);
    // The look a layer shows for an image path until art is loaded by path.
    static Engine::Color StandInColour(const std::string& path, float alpha);

    void DisplayCosmetics(const Array<Cosmetic>& cosmetics);
    void DisplayCosmetics(const RefList<Cosmetic>& cosmetics);

    // The image path each layer shows now.
    const std::string& BackgroundPath() const { return backgroundPath_; }
    const std::string& AvatarPath() const { return avatarPath_; }
    const std::string& BorderPath() const { return borderPath_; }

  private:
    std::string backgroundPath_;
    std::string avatarPath_;
    std::string borderPath_;
};

}  // namespace Velmora
