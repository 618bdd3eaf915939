#pragma once

#include <string>

#include "engine/math/vector.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Component;
class Image;
}  // namespace Engine

// One picture layer of a look (a background, an avatar, a border half). Loads by key finish
// in any order: the layer keeps its latest requested key and drops other arrivals, and the
// load runs as its owner's coroutine, so nothing touches a destroyed layer.
class CosmeticLayer {
  public:
    // The image's colour now is its placeholder, shown while it has no picture.
    CosmeticLayer(Engine::Component& owner, Engine::Image* image, std::string invalidKeyText);

    // An empty key hides the layer. A key that cannot be shown is logged
    // ("<color=red>" + the layer's text + key + "</color>") and leaves the image as it was;
    // a layer that showed nothing yet shows its placeholder colour.
    void Show(const std::string& key);
    // The tint of the picture, now and after later arrivals (a hidden tile's black).
    void SetTint(Engine::Color tint);
    // Back to no picture, the image's own colour showing (a tile's base look).
    void Clear();

    const std::string& Requested() const { return requested_; }
    // The key whose picture the image shows now; empty before one arrived.
    const std::string& Shown() const { return shown_; }
    Engine::Image* GetImage() const { return image_; }

  private:
    Engine::Task<> Load(std::string key);

    Engine::Component* owner_;
    Engine::Image* image_;
    std::string invalidKeyText_;
    Engine::Color placeholder_;
    Engine::Color tint_ = Engine::Color::White();
    std::string requested_;
    std::string shown_;
};

}  // namespace Velmora
