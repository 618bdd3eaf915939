#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"

namespace Velmora::Replay {

// Bumped whenever the byte layout below changes.
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::string_view kMagic = "VREC";

// Why a record cannot be read or re-played; Code() is the name verifiers print.
enum class RecordError {
    None,
    BadMagic,
    FormatVersion,
    RulesVersion,
    UnknownGame,
    Truncated,
    BadInput,
    Budget,
    Internal
};
std::string_view Code(RecordError error);

// The application going to the background (before the frame at `frame`) or coming back,
// with the time the device's sleep-counting clock says it was away.
struct BackgroundChange {
    std::uint32_t frame = 0;
    bool paused = false;
    std::uint64_t awayMilliseconds = 0;  // on coming back only
};

// One frame of a match as the game consumed it: its length and the pointer it read.
struct RecordedFrame {
    std::uint32_t subticks = 0;  // Clock::kSubticksPerTick per tick
    Engine::InputSystem::FrameState pointer;
};

// Everything a match read from outside: the shared seed, the clock's state as the frame the
// match scene was ready in began, that frame's and every later frame's length and pointer,
// and the time spent in the background.
// The pointer is in pixels of the recorded screen; a re-play uses a screen of that size,
// so every camera turns the same touches into the same points of the game.
struct InputRecord {
    std::uint32_t formatVersion = kFormatVersion;
    std::uint32_t rulesVersion = 0;
    std::string game;
    std::uint64_t seed = 0;

    float gameDuration = 0.0f;
    std::uint32_t screenWidth = 0;
    std::uint32_t screenHeight = 0;
    Engine::Time::Ticks startTicks;
    std::vector<RecordedFrame> frames;
    std::vector<BackgroundChange> background;
};

// The longest frame a record may hold: the real clock's cap.
inline constexpr std::uint32_t kMaxFrameSubticks = 100 * Engine::Clock::kSubticksPerTick;
inline constexpr std::uint32_t kMaxScreenSide = 16384;

std::vector<std::uint8_t> Encode(const InputRecord& record);

struct DecodeResult {
    RecordError error = RecordError::None;
    std::string message;
    InputRecord record;
    bool ok() const { return error == RecordError::None; }
};
// Refuses anything this build could not have written: a wrong magic or format version,
// bytes cut short or left over, and inputs the input system never produces (a press and a
// release in one frame, a release with nothing held, a frame longer than the clock allows,
// a return from the background that never left). Rules version and game are the caller's.
DecodeResult Decode(std::span<const std::uint8_t> bytes);

}  // namespace Velmora::Replay
