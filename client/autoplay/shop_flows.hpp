#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_injector.hpp"

namespace Velmora {

class UiTapper;
namespace Engine {
class GameObject;
class InputField;
}  // namespace Engine

// What to do in the shop once the other collections are done.
struct ShopFlowOptions {
    // The card to buy, from 0.
    std::optional<int> buyProduct;
    // The scripted checkout's step ("pay", "cancel", "close"): anything but pay leaves the
    // browser popup to be closed by the player's Close.
    bool checkoutPays = true;
    bool buyCosmetic = false;
    bool equip = false;
    // Whole units to withdraw to `payPal`; the code a new address waits for is read from
    // `outbox`.
    std::optional<int> withdraw;
    std::string payPal;
    std::filesystem::path outbox;

    bool Any() const { return buyProduct || buyCosmetic || equip || withdraw; }
};

// The shop's flows as a player makes them, in order: a purchase, a cosmetic bought, its
// equipping from the profile, a withdrawal. Every touch goes through the tapper and every
// character through the input layer; each flow prints one JSON line on stdout once it has
// settled, with the header's balances.
class ShopFlows {
  public:
    explicit ShopFlows(UiTapper& tapper);

    void SetOptions(const ShopFlowOptions& options);
    // One frame of the flow under way; true once every flow has printed its line.
    bool Step();
    bool Ok() const { return ok_; }
    const std::string& Failure() const { return failure_; }

  private:
    struct Stage {
        std::string what;
        std::function<bool()> done;
    };

    void AddPurchase();
    void AddCosmeticPurchase();
    void AddEquip();
    void AddWithdrawal();
    void OpenShop(bool cosmetics);
    void Tap(const std::string& what, std::function<Engine::GameObject*()> target);
    void Type(const std::string& what, std::function<Engine::InputField*()> field,
              std::function<std::string()> text);
    void CloseInformation();
    void Print(const std::string& line);
    void PrintCosmetic();
    void SkipTo(const std::string& what);
    void Fail(const std::string& reason);

    UiTapper& tapper_;
    Engine::InputInjector injector_;
    ShopFlowOptions options_;
    std::vector<Stage> stages_;
    std::size_t next_ = 0;
    bool typed_ = false;
    bool ok_ = true;
    std::string failure_;
    std::chrono::steady_clock::time_point stageSince_;
    // Filled as the flows go.
    int boughtCosmetic_ = 0;
    bool cosmeticInert_ = false;
    std::uintmax_t outboxOffset_ = 0;
    std::string withdrawMessage_;
};

}  // namespace Velmora
