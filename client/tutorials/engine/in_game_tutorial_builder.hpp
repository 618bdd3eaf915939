#pragma once

#include <string>

#include "client/tutorials/engine/in_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_builder.hpp"

namespace Velmora {

// Gives a game tutorial its hand and switches it on, so that it hears the runtime's start.
void CompleteInGameTutorial(InGameTutorial& tutorial);

// Builds a game's tutorial in its scene. Without its content file the tutorial has no step
// and ends at once (stored as completed under `completionKey`), so the match goes on.
template <class T>
T& BuildInGameTutorial(const std::string& name, const std::string& completionKey) {
    T& tutorial = BuildTutorial<T>(name, TutorialContent{completionKey, "", "", true, {}});
    CompleteInGameTutorial(tutorial);
    return tutorial;
}

}  // namespace Velmora
