/*
 * Turns the first SIGINT or SIGTERM into a quit request.
 */
#include "app/velmora/quit_signals.hpp"

#include <csignal>

#include "engine/core/application.hpp"

namespace Velmora::App {

namespace {

extern "C" void OnQuitSignal(int signal) {
    Engine::Application::Quit();
    // Resets only the signal that arrived: after a SIGINT, the first SIGTERM still comes through
    // here.
    std::signal(signal, SIG_DFL);
}

}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace Velmora::App
