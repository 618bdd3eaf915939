/*
 * Reads the runner's settings and the pattern graph they name from JSON assets into one movable
 * object. Plain values fall back to the defaults in the class, while the graph is checked
 * strictly, since play follows its links from pattern to pattern. Patterns are created first and
 * linked by name afterwards, and the starting patterns are resolved last against the finished
 * graph. The links are raw pointers into patterns that the settings own, so they are valid only
 * while the settings live.
 */
#include "client/games/runner/runner_settings_so.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/settings/settings_assets.hpp"

namespace Velmora::Runner {

using Engine::SettingsAssets;

namespace {

// Exact, case-sensitive lookup in a map built on the first call. An empty result is for the caller
// to handle; ReadPattern drops the item.
std::optional<TrackItemKind> KindOf(const std::string& name) {
    static const std::map<std::string, TrackItemKind> kinds{
        {"barrier", TrackItemKind::Barrier},      {"wall", TrackItemKind::Wall},
        {"overhead", TrackItemKind::Overhead},    {"small", TrackItemKind::Small},
        {"bumper", TrackItemKind::Bumper},        {"energy", TrackItemKind::Energy},
        {"multiplier", TrackItemKind::Multiplier}};
    auto it = kinds.find(name);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// Entries that are not a pair of numbers are dropped without a message. For example [[0, 20], [25,
// 40], [50]] gives two spans, 0 to 20 and 25 to 40. Neither the order of the spans nor from being
// below to is checked.
std::vector<Span> ReadSpans(const nlohmann::json& list) {
    std::vector<Span> spans;
    if (!list.is_array()) return spans;
    for (const auto& s : list)
        if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number())
            spans.push_back({s[0].get<float>(), s[1].get<float>()});
    return spans;
}

PatternSettingsSO ReadPattern(const nlohmann::json& p) {
    PatternSettingsSO pattern;
    pattern.name = SettingsAssets::Read(p, "name", std::string());
    // Passing the field itself as the fallback keeps the default in one place, the struct.
    pattern.length = SettingsAssets::Read(p, "length", pattern.length);
    pattern.safePointSpacing =
        SettingsAssets::Read(p, "safePointSpacing", pattern.safePointSpacing);
    // Without a ground field the floor runs the whole pattern, which is why the length has to be
    // read earlier. An empty list is different: it is present, so the pattern gets no ground at
    // all.
    if (const auto* g = SettingsAssets::Field(p, "ground"))
        pattern.ground = ReadSpans(*g);
    else
        pattern.ground = {{0.0f, pattern.length}};
    if (const auto* t = SettingsAssets::Field(p, "tunnels")) pattern.tunnels = ReadSpans(*t);
    if (const auto* items = SettingsAssets::Field(p, "items"); items && items->is_array()) {
        for (const auto& item : *items) {
            auto kind = KindOf(SettingsAssets::Read(item, "kind", std::string()));
            // Only this item is lost; the rest of the pattern still loads.
            if (!kind) {
                Engine::Log::Warning("Runner: pattern " + pattern.name +
                                     " has an unknown item kind");
                continue;
            }
            // Lane and z fall back to 0, whereas the two sweep values below keep the defaults of
            // TrackItem when the content leaves them out.
            TrackItem placed{*kind, SettingsAssets::Read(item, "lane", 0),
                             SettingsAssets::Read(item, "z", 0.0f)};
            placed.toLane = SettingsAssets::Read(item, "toLane", placed.toLane);
            placed.moveSpeed = SettingsAssets::Read(item, "moveSpeed", placed.moveSpeed);
            pattern.items.push_back(placed);
        }
    }
    if (const auto* coins = SettingsAssets::Field(p, "coins"); coins && coins->is_array()) {
        for (const auto& c : *coins) {
            pattern.coins.push_back(
                {SettingsAssets::Read(c, "lane", 0), SettingsAssets::Read(c, "from", 0.0f),
                 SettingsAssets::Read(c, "to", 0.0f), SettingsAssets::Read(c, "count", 7),
                 SettingsAssets::Read(c, "height", 0.0f)});
        }
    }
    return pattern;
}

// Accepts null so that the result of a field lookup can be passed straight in. A missing field, a
// value that is not a list and a list without strings all come back empty, and Load turns that
// into an error.
std::vector<std::string> ReadNames(const nlohmann::json* list) {
    std::vector<std::string> names;
    if (!list || !list->is_array()) return names;
    for (const auto& n : *list)
        if (n.is_string()) names.push_back(n.get<std::string>());
    return names;
}

}  // namespace

// Each pattern gets its own heap allocation, so the returned reference and the links between
// patterns survive both growth of the vector and a move of the whole settings object.
PatternSettingsSO& RunnerSettingsSO::AddPattern(PatternSettingsSO pattern) {
    patterns_.push_back(std::make_unique<PatternSettingsSO>(std::move(pattern)));
    return *patterns_.back();
}

// Searches in content order, so with duplicate names the first one wins and the later ones cannot
// be linked to by name.
const PatternSettingsSO* RunnerSettingsSO::FindPattern(std::string_view name) const {
    for (const auto& p : patterns_)
        if (p->name == name) return p.get();
    return nullptr;
}

std::optional<RunnerSettingsSO> RunnerSettingsSO::Load(std::string_view assetName) {
    auto asset = SettingsAssets::Load(assetName);
    if (!asset) return std::nullopt;
    RunnerSettingsSO s;
    s._speed = SettingsAssets::Read(*asset, "_speed", s._speed);
    s._slowDownStartSpeed =
        SettingsAssets::Read(*asset, "_slowDownStartSpeed", s._slowDownStartSpeed);
    s._slowDownDuration = SettingsAssets::Read(*asset, "_slowDownDuration", s._slowDownDuration);
    s._numberOfLanes = SettingsAssets::Read(*asset, "_numberOfLanes", s._numberOfLanes);
    s._distanceBetweenLanes =
        SettingsAssets::Read(*asset, "_distanceBetweenLanes", s._distanceBetweenLanes);
    s._deathZonePositionY =
        SettingsAssets::Read(*asset, "_deathZonePositionY", s._deathZonePositionY);
    s._energyLostOnHit = SettingsAssets::Read(*asset, "_energyLostOnHit", s._energyLostOnHit);

    const std::string graphName = SettingsAssets::Read(*asset, "_patterns", std::string());
    auto graph = SettingsAssets::Load(graphName);
    if (!graph) return std::nullopt;
    const auto* list = SettingsAssets::Field(*graph, "patterns");
    if (!list || !list->is_array()) {
        Engine::Log::Error("Runner: pattern graph " + graphName + " has no pattern list");
        return std::nullopt;
    }
    // Follower names wait here until every pattern exists, because a pattern may name itself or
    // one further down the list. Entry i belongs to patterns_[i], so the two lists must grow
    // together.
    std::vector<std::vector<std::string>> nextNames;
    for (const auto& p : *list) {
        s.AddPattern(ReadPattern(p));
        nextNames.push_back(ReadNames(SettingsAssets::Field(p, "next")));
    }
    for (std::size_t i = 0; i < s.patterns_.size(); ++i) {
        PatternSettingsSO& pattern = *s.patterns_[i];
        for (const auto& name : nextNames[i]) {
            // With A naming B and B naming A, this finds both, which it could not have done while
            // A was being read. A single unknown name rejects the whole asset rather than leaving
            // a broken link.
            const PatternSettingsSO* next = s.FindPattern(name);
            if (!next) {
                Engine::Log::Error("Runner: pattern " + pattern.name + " names unknown " + name);
                return std::nullopt;
            }
            // A name listed twice is added twice.
            pattern._availableNextPatterns.push_back(next);
        }
        // A pattern draws its follower from this list; an empty one could not continue.
        if (pattern._availableNextPatterns.empty()) {
            Engine::Log::Error("Runner: pattern " + pattern.name + " has no next pattern");
            return std::nullopt;
        }
    }
    // The starting names come from the settings asset, not from the graph, but they are looked up
    // among the graph's patterns and so need it complete.
    for (const auto& name :
         ReadNames(SettingsAssets::Field(*asset, "_availableStartingPatterns"))) {
        const PatternSettingsSO* start = s.FindPattern(name);
        if (!start) {
            Engine::Log::Error("Runner: unknown starting pattern " + name);
            return std::nullopt;
        }
        s._availableStartingPatterns.push_back(start);
    }
    if (s._availableStartingPatterns.empty()) {
        Engine::Log::Error("Runner: no starting pattern");
        return std::nullopt;
    }
    // Moved into the optional. The patterns stay at their heap addresses, so the links made above
    // still hold.
    return s;
}

}  // namespace Velmora::Runner
