#pragma once

#include <string>
#include <vector>

#include "client/backend/records/cosmetic.hpp"
#include "client/meta/cosmetics/swapable_button.hpp"

namespace Velmora {

class CosmeticButtonUI;
namespace Engine {
class GameObject;
class ScrollView;
}  // namespace Engine

// A list of cosmetic tiles under category buttons, the shop's and the customisation's: one
// category is current, and only its tiles show.
class CosmeticShelf {
  public:
    // The catalogue minus what is owned (by id), for sale only, stably sorted by price.
    static RefList<Cosmetic> ForSale(const RefList<Cosmetic>& catalogue,
                                     const RefList<Cosmetic>& owned);
    static bool Owns(const RefList<Cosmetic>& owned, int cosmeticID);

    std::vector<SwapableCosmeticButton*> categories;
    SwapableCosmeticButton* firstCategoryButton = nullptr;
    Engine::ScrollView* list = nullptr;
    std::vector<CosmeticButtonUI*> tiles;

    // The current button off; the first on and current.
    void ResetCategories();
    // A new current category scrolls the list to the top; then only its tiles show.
    void DisplayCategory(SwapableCosmeticButton* button);
    void DestroyTiles();
    SwapableCosmeticButton* Current() const { return current_; }
    // "Categories" with the buttons "Avatar", "Border" and "Background" in a row over the
    // top of `parent`, and "Cosmetics", a scrolling grid of tiles, under them; returns the
    // tiles' parent.
    Engine::GameObject& Build(Engine::GameObject& parent);

  private:
    SwapableCosmeticButton* current_ = nullptr;
};

}  // namespace Velmora
