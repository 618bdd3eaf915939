#pragma once

#include <string>
#include <string_view>

#include "engine/render/sprite.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

// Pictures by catalogue key ("avatar/Icon_Fox.png"). A key is relative, of
// [A-Za-z0-9_./-] only, in non-empty segments none of which starts with a dot (so no ".."),
// and ends in ".png"; anything else is refused before any file or address is made of it.
class AssetStore {
  public:
    struct Picture {
        Sprite sprite;
        // Empty when the picture was found; otherwise why not (an invalid key, missing, damaged).
        std::string error;
        bool Found() const { return error.empty(); }
    };
    static constexpr const char* kInvalidKey = "invalid key";

    virtual ~AssetStore() = default;

    // Completes on a later frame, never in the call, so every caller sees the same order.
    Task<Picture> LoadAsync(std::string key);

    static bool IsValidKey(std::string_view key);

    // The app's store; one that finds nothing until another is set.
    static AssetStore& Current();
    // Not owned; null returns to the built-in one.
    static void SetCurrent(AssetStore* store);

  protected:
    // A valid key's picture.
    virtual Task<Picture> Fetch(std::string key) = 0;
};

}  // namespace Velmora::Engine
