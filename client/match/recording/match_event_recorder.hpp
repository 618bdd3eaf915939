#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/core/events/event_payload_types.hpp"
#include "client/core/types/quest_data.hpp"
#include "client/core/types/quest_type.hpp"

namespace Velmora {

// Records the bus events of a match with the frame they were raised in (counted
// from the frame recording started, so runs in one process compare too), one line
// each ("<frame> <event> <payload>"), and hashes them. With the same seed, the same
// player and the fixed frame step, a match gives the same hash on every run.
class MatchEventRecorder {
  public:
    MatchEventRecorder() = default;
    ~MatchEventRecorder();
    MatchEventRecorder(const MatchEventRecorder&) = delete;
    MatchEventRecorder& operator=(const MatchEventRecorder&) = delete;

    // Subscribes to the match channels; calling it twice changes nothing.
    void Start();
    void Stop();
    bool IsRecording() const { return recording_; }

    const std::vector<std::string>& Lines() const { return lines_; }
    // Lines of one event name, in order.
    std::vector<std::string> LinesOf(const std::string& event) const;
    int Count(const std::string& event) const;
    // FNV-1a (64 bit) over every line and its end of line, as 16 hex digits.
    std::string Hash() const;
    void Clear() { lines_.clear(); }

  private:
    void Add(const char* event, const std::string& payload = {});

    void OnStartGame(GameSO* game);
    void OnStartInitialTimer(GameSO* game);
    void OnStartTimer(GameSO* game);
    void OnAddScore(const std::string& key, int points);
    void TrackQuest(std::tuple<QuestType, QuestData, int> progress);
    void OnAddTimer(float seconds);
    void OnStopTimer();
    void OnEndTimer();
    void OnEndGame();
    void OnDisplayFinalScore();
    void ToggleInputs(bool state);
    void ResetScore();
    void ResetGame();

    bool recording_ = false;
    std::uint64_t startFrame_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace Velmora
