#pragma once

#include "engine/render/sprite.hpp"

namespace Velmora {

namespace Engine {
class Image;
}

// Cross-fades an icon to another picture over the given real seconds: a copy of the icon
// keeps the old picture and fades out while the icon fades in with the new one.
void CrossFadeIcon(Engine::Image& icon, const Engine::Sprite& to, float seconds);

}  // namespace Velmora
