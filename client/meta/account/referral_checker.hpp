#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace Engine

// Checks the sign-up form's referral code as it is typed: empty leaves sign-up usable, any
// length but ten locks it, ten asks the backend once with the input locked meanwhile.
class ReferralChecker : public Engine::Component {
  public:
    Engine::InputField* _input = nullptr;
    Engine::Image* _checkIcon = nullptr;
    Engine::Button* _signupButton = nullptr;
    Engine::Color _validSprite{0.2f, 0.8f, 0.35f, 1.0f};
    Engine::Color _wrongSprite{0.9f, 0.25f, 0.25f, 1.0f};

    void Bind();
    void OnChangedReferral(const std::string& code);
    // True while the backend is asked.
    bool IsChecking() const { return checking_; }

  private:
    Engine::Task<> Check(std::string code, std::uint64_t generation);
    void SetIcon(bool shown, bool valid);

    std::uint64_t generation_ = 0;
    bool checking_ = false;
};

}  // namespace Velmora
