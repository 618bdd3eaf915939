#pragma once

namespace Velmora {

class CurrencyAnimation;
struct BalanceHeader;

namespace Engine {
class GameObject;
}

// The icons that fly to the balance header when a reward is paid. Their prefabs are
// registered once with the scenes; the animation is built with the menu.
void RegisterCurrencyIconPrefabs();
CurrencyAnimation& BuildCurrencyAnimation(Engine::GameObject& canvas, const BalanceHeader& header);

}  // namespace Velmora
