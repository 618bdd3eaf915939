#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/match/replay/input_record.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Replay {

// The game a scene plays as a record names it: its registry id and its rules version.
struct RecordedGame {
    std::string id;
    std::uint32_t rulesVersion = 0;
};

// Records what the running match reads from outside (frame lengths, the pointer, time in the
// background), from the frame its scene is ready in until the save. The game manager starts
// it for every scored match, so each game is recorded by the same machinery.
class MatchRecorder {
  public:
    using GameResolver = std::function<std::optional<RecordedGame>(const GameSO&)>;

    // Where each recorded match is kept under the data folder, as MATCH_ID.vrec (the last 20).
    static constexpr const char* kReplayFolder = "replays";

    static MatchRecorder& Main();

    // Names the game of a scene; without it (or for a game it does not know) nothing is
    // recorded.
    void SetGameResolver(GameResolver resolver) { resolver_ = std::move(resolver); }

    // Starts a record in the middle of the frame the match scene is ready in, before the
    // seed is dealt. A running record is dropped first.
    void Begin(const GameSO& game, std::uint64_t seed, int matchId);
    // Stops adding frames and keeps the record with the recovery keys (the save reads it
    // there, and so does the save sent after a kill) and as a file of the data folder for the
    // player to watch; it stays readable until the next Begin.
    void Stop();
    // The application went to the background (paused) or came back after `awayMilliseconds`
    // on the sleep-counting clock; told by the pause manager, which applies the time away.
    void NoteBackground(bool paused, std::uint64_t awayMilliseconds = 0);
    bool IsRecording() const { return hook_ != 0; }

    // The record so far (frames stop at Stop).
    const InputRecord& Record() const { return record_; }
    // The bytes to send with the save; empty when no match was recorded.
    std::vector<std::uint8_t> Bytes() const;
    // The same in standard base64 with padding.
    std::string Base64() const;

  private:
    void RecordFrame();
    void Keep() const;

    GameResolver resolver_;
    InputRecord record_;
    bool recorded_ = false;
    int matchId_ = 0;
    std::uint64_t hook_ = 0;
    std::uint64_t quitHook_ = 0;
};

std::string ToBase64(const std::vector<std::uint8_t>& bytes);
// nullopt for text that is not standard padded base64.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);

}  // namespace Velmora::Replay
