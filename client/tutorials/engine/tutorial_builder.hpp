#pragma once

#include <optional>
#include <string>

#include "client/tutorials/engine/tutorial_content.hpp"
#include "client/tutorials/engine/tutorial_overlay_builder.hpp"
#include "engine/core/game_object.hpp"

namespace Velmora {

// Builds a tutorial object named after its content file (content/tutorials/<name>.json), with
// its overlay; `fallback` stands in for a missing or damaged file. The object starts inactive.
template <class T>
T& BuildTutorial(const std::string& name, TutorialContent fallback) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(false);
    T& tutorial = object.AddComponent<T>();
    tutorial.SetOverlay(TutorialOverlayBuilder::Build(tutorial));
    tutorial.SetRuleCardFactory(&TutorialOverlayBuilder::BuildRuleCard);
    if (std::optional<TutorialContent> content = TutorialContent::Load(name))
        tutorial.SetContent(std::move(*content));
    else
        tutorial.SetContent(std::move(fallback));
    return tutorial;
}

}  // namespace Velmora
