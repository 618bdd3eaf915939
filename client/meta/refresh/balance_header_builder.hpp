#pragma once

namespace Velmora {

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// The menu's top band: the premium and the coin balance, each in its box, kept up to date by
// a CurrencyUpdater.
struct BalanceHeader {
    Engine::Text* hardCurrency = nullptr;
    Engine::Text* softCurrency = nullptr;
    // The band itself, where other header widgets go.
    Engine::GameObject* root = nullptr;
};

BalanceHeader BuildBalanceHeader(Engine::GameObject& canvas);

}  // namespace Velmora
