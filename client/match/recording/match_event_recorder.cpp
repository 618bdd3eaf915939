/*
 * Turns bus events into text lines that can be searched, counted and hashed. Start subscribes one
 * handler per channel of the list below, each handler formats its payload, and Add puts the frame
 * number and event name in front. Lines keep the order in which the events were delivered, so the
 * hash depends on order as well as content. They survive Stop and a later Start; only Clear
 * empties them.
 */
#include "client/match/recording/match_event_recorder.hpp"

#include <algorithm>
#include <cstdio>

#include "client/core/events/event_manager.hpp"
#include "engine/core/time.hpp"

namespace Velmora {
namespace {

// Six significant digits keep the text short and steady: 0.1f is written as "0.1", not with its
// binary rounding tail.
std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

}  // namespace

// Unsubscribes, so the bus does not call a recorder that is gone. Copying is disabled for a like
// reason: the subscriptions belong to one address.
MatchEventRecorder::~MatchEventRecorder() {
    Stop();
}

// One list feeds both Start and Stop, so the two cannot drift apart. Each entry needs a handler
// member with exactly the name of its event.
#define VELMORA_RECORDER_CHANNELS(X) \
    X(OnStartGame)                   \
    X(OnStartInitialTimer)           \
    X(OnStartTimer)                  \
    X(OnAddScore)                    \
    X(TrackQuest)                    \
    X(OnAddTimer)                    \
    X(OnStopTimer)                   \
    X(OnEndTimer)                    \
    X(OnEndGame)                     \
    X(OnDisplayFinalScore)           \
    X(ToggleInputs)                  \
    X(ResetScore)                    \
    X(ResetGame)

void MatchEventRecorder::Start() {
    if (recording_) return;
    recording_ = true;
    // A restart counts frames from 0 again, while older lines stay in the list.
    startFrame_ = Engine::Time::FrameCount();
#define VELMORA_SUBSCRIBE(name) \
    EventManager::Get<GameEvent::name>().Subscribe(this, &MatchEventRecorder::name);
    VELMORA_RECORDER_CHANNELS(VELMORA_SUBSCRIBE)
#undef VELMORA_SUBSCRIBE
}

void MatchEventRecorder::Stop() {
    if (!recording_) return;
    recording_ = false;
#define VELMORA_UNSUBSCRIBE(name) \
    EventManager::Get<GameEvent::name>().Unsubscribe(this, &MatchEventRecorder::name);
    VELMORA_RECORDER_CHANNELS(VELMORA_UNSUBSCRIBE)
#undef VELMORA_UNSUBSCRIBE
}

void MatchEventRecorder::Add(const char* event, const std::string& payload) {
    // An event raised 12 frames after the start, with payload "5", gives "12 OnAddTimer 5".
    std::string line = std::to_string(Engine::Time::FrameCount() - startFrame_) + " " + event;
    if (!payload.empty()) line += " " + payload;
    lines_.push_back(std::move(line));
}

std::vector<std::string> MatchEventRecorder::LinesOf(const std::string& event) const {
    std::vector<std::string> picked;
    for (const std::string& line : lines_) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const auto end = line.find(' ', space + 1);
        // Compares the whole second word, so "OnStart" does not pick "OnStartGame". A line without
        // payload has no second space, and its name then runs to the end.
        if (line.compare(space + 1, end == std::string::npos ? std::string::npos : end - space - 1,
                         event) == 0) {
            picked.push_back(line);
        }
    }
    return picked;
}

int MatchEventRecorder::Count(const std::string& event) const {
    return static_cast<int>(LinesOf(event).size());
}

std::string MatchEventRecorder::Hash() const {
    std::uint64_t hash = 14695981039346656037ull;
    // FNV-1a mixes the byte in before multiplying; swapping the two steps would give a different
    // hash.
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const std::string& line : lines_) {
        // The cast gives the same byte value whether char is signed or not on the platform.
        for (char c : line) mix(static_cast<unsigned char>(c));
        // The line end keeps the boundaries in the hash: "ab", "c" and "a", "bc" give different
        // input.
        mix('\n');
    }
    // Room for 16 digits and the terminator; the format pads with zeros, so the length is
    // constant.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void MatchEventRecorder::OnStartGame(GameSO*) {
    Add("OnStartGame");
}
void MatchEventRecorder::OnStartInitialTimer(GameSO*) {
    Add("OnStartInitialTimer");
}
void MatchEventRecorder::OnStartTimer(GameSO*) {
    Add("OnStartTimer");
}
void MatchEventRecorder::OnAddScore(const std::string& key, int points) {
    Add("OnAddScore", key + " " + std::to_string(points));
}
// Writes the descriptions of type and data instead of their enum numbers, so renumbering the enums
// does not alter the hash.
void MatchEventRecorder::TrackQuest(std::tuple<QuestType, QuestData, int> progress) {
    const auto [type, data, amount] = progress;
    Add("TrackQuest", std::string(Description(type)) + " " + std::string(Description(data)) + " " +
                          std::to_string(amount));
}
void MatchEventRecorder::OnAddTimer(float seconds) {
    Add("OnAddTimer", FloatText(seconds));
}
void MatchEventRecorder::OnStopTimer() {
    Add("OnStopTimer");
}
void MatchEventRecorder::OnEndTimer() {
    Add("OnEndTimer");
}
void MatchEventRecorder::OnEndGame() {
    Add("OnEndGame");
}
void MatchEventRecorder::OnDisplayFinalScore() {
    Add("OnDisplayFinalScore");
}
void MatchEventRecorder::ToggleInputs(bool state) {
    Add("ToggleInputs", state ? "true" : "false");
}
void MatchEventRecorder::ResetScore() {
    Add("ResetScore");
}
void MatchEventRecorder::ResetGame() {
    Add("ResetGame");
}

#undef VELMORA_RECORDER_CHANNELS

}  // namespace Velmora
