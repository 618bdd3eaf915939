/*
 * Creates the shared default atlas on the first call to Default.
 */
#include "engine/ui/sprite_atlas.hpp"

namespace Velmora::Engine {

SpriteAtlas& SpriteAtlas::Default() {
    static SpriteAtlas atlas;
    return atlas;
}

}  // namespace Velmora::Engine
