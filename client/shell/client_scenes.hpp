#pragma once

namespace Velmora {

// Registers the builders of every scene of the client but the games' (RegisterGameScenes
// registers those from the game registry), the first scene first (build index 0), and the
// prefabs they use. Safe to call again (builders are replaced).
void RegisterClientScenes();

// Scene names.
inline constexpr const char* kInitialisationScene = "Initialisation";
inline constexpr const char* kPersistentManagersScene = "PersistentManagers";
inline constexpr const char* kGameplayManagersScene = "GameplayManagers";
inline constexpr const char* kMainMenuScene = "MainMenu";

}  // namespace Velmora
