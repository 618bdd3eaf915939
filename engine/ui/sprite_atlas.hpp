#pragma once

#include <map>

#include "engine/render/sprite.hpp"

namespace Velmora::Engine {

// The pictures <sprite=N> draws, by index.
class SpriteAtlas {
  public:
    void Set(int index, Sprite sprite) { sprites_[index] = sprite; }
    const Sprite* Get(int index) const {
        auto it = sprites_.find(index);
        return it == sprites_.end() ? nullptr : &it->second;
    }
    std::size_t Count() const { return sprites_.size(); }

    // The atlas rich text uses when a text has none of its own.
    static SpriteAtlas& Default();

  private:
    std::map<int, Sprite> sprites_;
};

}  // namespace Velmora::Engine
