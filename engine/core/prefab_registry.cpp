/*
 * Maps prefab names to their factories in one process-wide table that every PrefabRegistry call
 * goes through.
 */
#include "engine/core/prefab_registry.hpp"

#include <map>

namespace Velmora::Engine {

namespace {

// The transparent std::less<> lets Find and Unregister look up a string_view without building a
// std::string.
std::map<std::string, PrefabFactory, std::less<>>& Factories() {
    static std::map<std::string, PrefabFactory, std::less<>> factories;
    return factories;
}

}  // namespace

void PrefabRegistry::Register(std::string name, PrefabFactory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

bool PrefabRegistry::Has(std::string_view name) {
    return Find(name) != nullptr;
}

// The pointer refers into a map node, so other registrations don't move it; it ends with
// Unregister or Clear.
const PrefabFactory* PrefabRegistry::Find(std::string_view name) {
    auto& factories = Factories();
    auto it = factories.find(name);
    return it == factories.end() ? nullptr : &it->second;
}

void PrefabRegistry::Unregister(std::string_view name) {
    auto& factories = Factories();
    auto it = factories.find(name);
    if (it != factories.end()) factories.erase(it);
}

void PrefabRegistry::Clear() {
    Factories().clear();
}

}  // namespace Velmora::Engine
