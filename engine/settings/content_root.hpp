#pragma once

#include <filesystem>

namespace Velmora::Engine {

// The folder the game's data is read from (settings assets, built-in resources, ...).
// The first of these that applies:
//   1. a folder set with Set (the app's command line, tests);
//   2. the environment variable VELMORA_CONTENT_DIR;
//   3. the environment variable VELMORA_SOURCE_DIR, plus "/content" (a checkout);
//   4. "../share/velmora/content" beside the running executable, when it exists (an
//      installed build);
//   5. the source folder the program was built from, plus "/content" (a build tree).
class ContentRoot {
  public:
    static std::filesystem::path Get();
    static void Set(const std::filesystem::path& folder);
    // Back to the lookup above.
    static void Reset();
};

}  // namespace Velmora::Engine
