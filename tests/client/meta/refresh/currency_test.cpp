/*
 * Checks how the hard and soft balances become text, and follows one soft-currency animation from
 * launch until its icons are gone. The animation runs on a client loop with a recording haptics
 * service, so both the icons under the holder and the presets played can be counted.
 */
#include <gtest/gtest.h>

#include "client/backend/records/account.hpp"
#include "client/meta/refresh/currency_animation.hpp"
#include "client/meta/refresh/currency_updater.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

TEST(CurrencyUpdaterTest, BalancesAsTheHeaderShowsThem) {
    Account account;
    account.hard_currency_amount = 12.5f;
    account.hard_currency_amount_bonus = 2.5f;
    account.soft_currency_amount = 1200;
    EXPECT_EQ(CurrencyUpdater::HardCurrencyText(account), "$15.00");
    EXPECT_EQ(CurrencyUpdater::SoftCurrencyText(account), "1200");
    // The bonus is added before formatting. 0.1f and 0.2f have no exact binary form, yet the text
    // must round to two decimals.
    account.hard_currency_amount = 0.1f;
    account.hard_currency_amount_bonus = 0.2f;
    EXPECT_EQ(CurrencyUpdater::HardCurrencyText(account), "$0.30");
}

TEST(CurrencyAnimationTest, EveryIconReachesTheCounterAndIsDestroyed) {
    Testing::ClientTestLoop loop;
    Engine::RecordingHapticsService haptics(false);
    Engine::HapticsService::SetCurrent(&haptics);
    Engine::PrefabRegistry::Register("Coin", [](Engine::GameObject&) {});
    auto& holder = Engine::GameObject::Create("Animation");
    auto& animation = holder.AddComponent<CurrencyAnimation>();
    auto& counter = Engine::GameObject::Create("Counter");
    counter.GetTransform().SetPosition({300, 900, 0});
    auto& button = Engine::GameObject::Create("Button");
    CurrencyAnimation::Parts parts;
    parts.softIconPrefab = "Coin";
    parts.softTarget = &counter;
    animation.SetParts(parts);
    EXPECT_EQ(CurrencyAnimation::Instance(), &animation);

    animation.LaunchCurrencyAnimation(false, button);
    EXPECT_EQ(animation.IconsInFlight(), 20);
    EXPECT_EQ(holder.ChildCount(), 20u);
    ASSERT_TRUE(loop.RunUntil([&] { return animation.IconsInFlight() == 0; }));
    // Gives the destroyed icons a frame to leave the holder before its children are counted.
    loop.RunFrames(1);
    EXPECT_EQ(holder.ChildCount(), 0u);
    // 20 icons are launched, so 21 leaves one preset beyond one per icon.
    ASSERT_EQ(haptics.Played().size(), 21u);
    EXPECT_EQ(haptics.Played().front(), "preset MediumImpact");
    EXPECT_EQ(haptics.Played().back(), "preset LightImpact");
    // The service is a local of this test, so the global pointer must not outlive it.
    Engine::HapticsService::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Velmora
