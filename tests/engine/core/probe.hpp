/*
 * Supplies the recording tools that the engine tests share. A Probe turns each lifecycle hook it
 * receives into a line in a Journal, and the journal's queries let a test check order, number and
 * absence of calls. EngineFixture owns both the journal and a new engine per test, and drives time
 * by hand through RunFrames.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine::Testing {

// Records lifecycle calls as "id.Hook" lines, in call order.
struct Journal {
    std::vector<std::string> lines;

    void Add(const std::string& line) { lines.push_back(line); }
    // Hands over the lines and leaves the journal empty, so successive calls split a test into
    // phases.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    // Lines for one hook only ("Update"), in order.
    std::vector<std::string> Only(const std::string& hook) const {
        std::vector<std::string> picked;
        for (const auto& line : lines) {
            // The dot is part of the match, so asking for "Update" picks "a.Update" but not
            // "a.LateUpdate" or "a.FixedUpdate".
            if (line.size() > hook.size() && line.ends_with("." + hook)) picked.push_back(line);
        }
        return picked;
    }
    // Takes the lines, leaving out one hook ("FixedUpdate").
    std::vector<std::string> TakeWithout(const std::string& hook) {
        std::vector<std::string> kept;
        for (auto& line : Take()) {
            if (!line.ends_with("." + hook)) kept.push_back(line);
        }
        return kept;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Gives the first match, or -1 when the line is absent, which compares as less than any real
    // index.
    int IndexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

// Holds the journal by reference, so the journal must outlive the probe, including its OnDisable
// and OnDestroy.
class Probe : public Component {
  public:
    Probe(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }

    const std::string& Id() const { return id_; }

  private:
    void Add(const char* hook) { journal_.Add(id_ + "." + hook); }

    Journal& journal_;
    std::string id_;
};

// A fresh engine on a 60 fps virtual clock, with empty registries.
class EngineFixture {
  public:
    // As a base class this runs before the body of a derived fixture, so prefabs and scenes
    // registered there come after the clearing.
    EngineFixture() {
        Log::SetStderrEnabled(false);
        PrefabRegistry::Clear();
        SceneRegistry::Clear();
        engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
    }
    ~EngineFixture() {
        // The engine goes first, by hand. Members are destroyed in reverse order of declaration,
        // so the journal would otherwise die before the engine whose probes write to it.
        engine.reset();
        PrefabRegistry::Clear();
        SceneRegistry::Clear();
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }

    std::unique_ptr<Engine> engine;
    Journal journal;
};

}  // namespace Velmora::Engine::Testing
