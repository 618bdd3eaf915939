/*
 * Gives each test a clean engine on a virtual clock. The constructor empties the static registries
 * and the pools and points the log at a file; the destructor empties them again so that nothing
 * reaches the next test. Tests step time with RunFrames and check logged messages through LogText.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/pool/object_pool.hpp"

namespace Velmora::Testing {

// A fresh engine with empty registries and pools; the log goes to a file of its own.
class EngineFixture {
  public:
    EngineFixture()
        : logPath_(std::filesystem::temp_directory_path() /
                   ("velmora-utils-" + std::to_string(::getpid()) + ".log")) {
        Engine::Log::SetStderrEnabled(false);
        // The path depends only on the process id, so tests in one process share it; removing the
        // file first keeps old text out of LogText.
        std::filesystem::remove(logPath_);
        Engine::Log::SetFile(logPath_);
        Engine::PrefabRegistry::Clear();
        Engine::SceneRegistry::Clear();
        Engine::ObjectPool::Clear();
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
    }
    ~EngineFixture() {
        // The engine goes while the pools and registries are still filled; the log lets go of its
        // file before the file is removed.
        engine.reset();
        Engine::ObjectPool::Clear();
        Engine::PrefabRegistry::Clear();
        Engine::SceneRegistry::Clear();
        Engine::Log::SetFile({});
        std::filesystem::remove(logPath_);
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    std::string LogText() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<Engine::Engine> engine;

  private:
    std::filesystem::path logPath_;
};

}  // namespace Velmora::Testing
