#pragma once

namespace Velmora {

namespace Engine {
class GameObject;
}

// Starts one menu onboarding tutorial: the app tutorial's object goes off, this tutorial's on,
// the tutorial state is set and OnStartTutorial is raised with no game. A missing tutorial, or
// one whose object is already on (running), starts nothing.
class OnboardingStarter {
  public:
    static bool Start(Engine::GameObject* appTutorial, Engine::GameObject* tutorial);
};

}  // namespace Velmora
