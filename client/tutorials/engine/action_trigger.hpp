#pragma once

#include "client/core/types/wait_for_action.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

// A trigger volume of the tutorial track: the first time the player's body enters it, it
// reports its action.
class ActionTrigger : public Engine::Component {
  public:
    static constexpr int kPlayerLayer = 7;

    void SetAction(WaitForAction action) { _actionOnEnter = action; }
    WaitForAction Action() const { return _actionOnEnter; }
    bool HasReported() const { return reported_; }

    void OnTriggerEnter(Engine::Collider3D& other) override;

  private:
    WaitForAction _actionOnEnter = WaitForAction::WaitForNextTrigger;
    bool reported_ = false;
};

}  // namespace Velmora
