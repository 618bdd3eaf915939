#pragma once

namespace Velmora {

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// The menu's top band: the premium and the coin balance, each in its box, kept up to date by
// a CurrencyUpdater.
struct BalanceHeader {
    // The band itself, where other header widgets go (its left slot, before the premium box,
    // holds the profile button).
    Engine::GameObject* root = nullptr;
    Engine::Text* hardCurrency = nullptr;
    Engine::Text* softCurrency = nullptr;
};

BalanceHeader BuildBalanceHeader(Engine::GameObject& canvas);

}  // namespace Velmora
