#pragma once

#include <vector>

namespace Velmora::Engine {

// A gate that game input readers consult before a touch reaches them. UI does not stop game
// touches by itself, so an overlay that must (a tutorial's dark background) blocks here. Each
// owner blocks at most once; touches are blocked while any owner holds a block.
class TouchBlocker {
  public:
    static void Block(const void* owner);
    static void Release(const void* owner);
    static bool IsBlocked();
    static bool IsBlockedBy(const void* owner);
    // Drops every block (tests and scene teardown).
    static void Clear();

  private:
    static std::vector<const void*>& Owners();
};

}  // namespace Velmora::Engine
