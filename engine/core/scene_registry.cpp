/*
 * Stores scene builders in one process-wide vector where an entry's position is its build index.
 * Lookups by name scan for that position first. Single entries are never removed, so an index
 * stays fixed until Clear empties the vector.
 */
#include "engine/core/scene_registry.hpp"

#include <vector>

namespace Velmora::Engine {

namespace {

struct Entry {
    std::string name;
    SceneBuilder builder;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

// Registering "A", "B" and then "A" again returns 0, 1 and 0, with the third call replacing only
// the builder.
int SceneRegistry::Register(std::string name, SceneBuilder builder) {
    auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            entries[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    entries.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(entries.size() - 1);
}

bool SceneRegistry::Has(std::string_view name) {
    return BuildIndexOf(name).has_value();
}

std::optional<int> SceneRegistry::BuildIndexOf(std::string_view name) {
    const auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The pointer refers into the vector, so it is good only until Register adds an entry or Clear
// runs; the same holds for Find.
const std::string* SceneRegistry::NameAt(int buildIndex) {
    const auto& entries = Entries();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(buildIndex)].name;
}

const SceneBuilder* SceneRegistry::Find(std::string_view name) {
    auto index = BuildIndexOf(name);
    return index ? &Entries()[static_cast<std::size_t>(*index)].builder : nullptr;
}

int SceneRegistry::Count() {
    return static_cast<int>(Entries().size());
}

void SceneRegistry::Clear() {
    Entries().clear();
}

}  // namespace Velmora::Engine
