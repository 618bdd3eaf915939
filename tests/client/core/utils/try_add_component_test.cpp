/*
 * Checks that AddComponentIfNotExists adds a component once and afterwards returns the one already
 * there.
 */
#include "client/core/utils/try_add_component.hpp"

#include <gtest/gtest.h>

#include "tests/client/core/utils/engine_fixture.hpp"

namespace Velmora::Testing {
namespace {

using Engine::GameObject;

struct Marker : Engine::Component {
    int value = 0;
};

class TryAddComponentTest : public ::testing::Test, public EngineFixture {};

TEST_F(TryAddComponentTest, AddsTheComponentOnlyWhenTheObjectHasNone) {
    GameObject& object = GameObject::Create("Holder");
    Marker& added = TryAddComponent::AddComponentIfNotExists<Marker>(object);
    // The value written here must survive the second call, which shows that the existing component
    // is neither replaced nor reset.
    added.value = 7;
    Marker& again = TryAddComponent::AddComponentIfNotExists<Marker>(object);
    EXPECT_EQ(&again, &added);
    EXPECT_EQ(again.value, 7);
    EXPECT_EQ(object.ComponentCount(), 1u);
}

}  // namespace
}  // namespace Velmora::Testing
