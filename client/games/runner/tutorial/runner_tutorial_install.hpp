#pragma once

namespace Velmora::Runner {

// Adds the runner tutorial to the runner scene (after the scene is registered).
void InstallRunnerTutorial();

}  // namespace Velmora::Runner
