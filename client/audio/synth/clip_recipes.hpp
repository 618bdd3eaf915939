#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Velmora {

// The game's own sounds: every clip the manifest names, with its length and how it is
// synthesised. Rendering happens only for a device that mixes.
struct ClipRecipe {
    const char* name;
    double seconds;
    std::vector<std::int16_t> (*render)();

    std::int64_t Frames() const;
};

class ClipRecipes {
  public:
    static const std::vector<ClipRecipe>& All();
    static const ClipRecipe* Find(std::string_view name);
};

}  // namespace Velmora
