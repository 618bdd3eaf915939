#pragma once

#include <cstddef>

namespace Velmora {

class ProductContainerUI;
namespace Engine {
class GameObject;
}

// "Product{index}" in a grid of three columns under the products' parent, its Buy button
// covering the card.
ProductContainerUI& BuildProductCard(Engine::GameObject& parent, std::size_t index);

}  // namespace Velmora
