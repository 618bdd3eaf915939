#pragma once

namespace Velmora::App {

// SIGINT and SIGTERM ask the application to quit, so the loop ends after the
// current frame and the quit hooks (preference flush) run. A second signal while
// shutting down ends the process the default way.
void InstallQuitSignalHandlers();

}  // namespace Velmora::App
