#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "client/autoplay/shop_flows.hpp"

namespace Velmora {

class UiTapper;

// What to collect from the menu once the matches are played.
struct MetaFlowOptions {
    bool collectQuests = false;
    bool collectLevels = false;
    // Presses of the shop's free reward.
    int freeCoins = 0;
    // The shop's flows, after the free coins.
    ShopFlowOptions shop;

    bool Any() const { return collectQuests || collectLevels || freeCoins > 0 || shop.Any(); }
};

// The menu's collections as a player makes them, in order: the quests, the levels, the free
// coins, then the shop's flows. Every touch goes through the tapper; each flow prints one JSON line
// on stdout with what it collected and the balances once it has settled.
class MetaFlows {
  public:
    MetaFlows(UiTapper& tapper, const int& accountUpdates);

    void SetOptions(const MetaFlowOptions& options);
    // One frame of the flow under way; true once every flow has printed its line.
    bool Step();
    bool Ok() const { return ok_ && shop_.Ok(); }
    std::string Failure() const;
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    enum class Flow { Quests, Levels, FreeCoins, Shop, Done };

    void NextFlow();
    void StepQuests();
    void StepLevels();
    void StepFreeCoins();
    // Whether the last press has had its answer, its refresh and the waiting screen gone.
    bool Settled();
    void Pressed();
    void Print(const char* flow, bool ok, const std::string& fields);
    std::string PressFields() const;

    UiTapper& tapper_;
    const int& accountUpdates_;
    MetaFlowOptions options_;
    Flow flow_ = Flow::Quests;
    int step_ = 0;
    bool pending_ = false;
    int updatesAtPress_ = 0;
    std::chrono::steady_clock::time_point pressedAt_;
    std::chrono::steady_clock::time_point idleSince_;
    std::vector<int> collected_;
    int presses_ = 0;
    int adverts_ = 0;
    bool inert_ = false;
    bool ok_ = true;
    std::vector<std::string> lines_;
    ShopFlows shop_;
};

}  // namespace Velmora
