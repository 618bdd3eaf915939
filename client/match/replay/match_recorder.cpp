/*
 * Collects a match's outside input frame by frame and hands it on as encoded bytes. Begin fills
 * the header and adds the current frame, an engine hook adds the later ones, and Stop removes the
 * hooks, then writes the result twice: as base64 text in the preferences and as a file of the data
 * folder. A nonzero hook_ means a record is running, while recorded_ says that record_ holds a
 * match and stays set after Stop, so the bytes can still be read until the next Begin.
 */
#include "client/match/replay/match_recorder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <system_error>

#include "client/core/scenes/game_so.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Replay {
namespace {

// Rounds to the nearest subtick, so a tiny floating-point error does not shift the count by one;
// RecordFrame checks whether the rounding lost anything.
std::uint32_t Subticks(double ticks) {
    return static_cast<std::uint32_t>(std::llround(ticks * Engine::Clock::kSubticksPerTick));
}

// The player's own matches kept to watch again (velmora --replay), newest first.
constexpr std::size_t kKeptMatches = 20;

// Match id 0 gets no file, though Keep still stores its record in the preferences. The bytes go to
// a temporary name first and are then renamed, so a write reported as failed leaves an earlier
// file of the same id as it was.
void KeepFile(const std::vector<std::uint8_t>& bytes, int matchId) {
    const std::filesystem::path& data = Engine::Application::PersistentDataPath();
    if (data.empty() || matchId == 0 || bytes.empty()) return;
    const std::filesystem::path folder = data / MatchRecorder::kReplayFolder;
    std::error_code error;
    // The error is not looked at here: without the folder the stream below cannot open, and that
    // ends in the warning.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / (std::to_string(matchId) + ".vrec");
    const std::filesystem::path temporary = folder / (std::to_string(matchId) + ".vrec.tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Engine::Log::Warning("Match record not kept in " + folder.string());
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) return;
    std::vector<std::filesystem::directory_entry> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // A leftover "7.vrec.tmp" has the extension ".tmp", so it neither counts towards the limit
        // nor gets deleted here.
        if (entry.path().extension() == ".vrec") kept.push_back(entry);
    }
    if (kept.size() <= kKeptMatches) return;
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.last_write_time() > b.last_write_time();
    });
    // Newest first, so the oldest files sit at the end: with 22 kept, indexes 20 and 21 go.
    for (std::size_t i = kKeptMatches; i < kept.size(); ++i)
        std::filesystem::remove(kept[i], error);
}

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

MatchRecorder& MatchRecorder::Main() {
    static MatchRecorder recorder;
    return recorder;
}

void MatchRecorder::Begin(const GameSO& game, std::uint64_t seed, int matchId) {
    // Must come before the fields are cleared, since Stop writes the running record out under its
    // old match id. The preference keys are deleted after it, so they hold nothing from an earlier
    // match.
    Stop();
    record_ = {};
    recorded_ = false;
    matchId_ = matchId;
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    prefs.DeleteKey(RecoveryKeys::LastInputRecord);
    prefs.DeleteKey(RecoveryKeys::LastInputRecordMatch);
    const std::optional<RecordedGame> named = resolver_ ? resolver_(game) : std::nullopt;
    Engine::Engine* engine = Engine::Engine::Current();
    // Leaves recorded_ false, so Bytes() is empty and no hook is set.
    if (!named || !engine) return;
    record_.rulesVersion = named->rulesVersion;
    record_.game = named->id;
    record_.seed = seed;
    record_.gameDuration = game.GameDuration();
    const Engine::Vector2 screen = Engine::UiSystem::Main().ScreenSize();
    record_.screenWidth = static_cast<std::uint32_t>(std::lround(screen.x));
    record_.screenHeight = static_cast<std::uint32_t>(std::lround(screen.y));
    record_.startTicks = Engine::Time::FrameStartTicks();
    recorded_ = true;
    // The frame already under way is added by hand; the hook takes over from there.
    RecordFrame();
    hook_ = engine->AddPhaseHook(Engine::FramePhase::PlatformEvents, [this] { RecordFrame(); });
    // An engine that shuts down mid-match takes its hooks along: they are not ours to remove
    // from the next one.
    quitHook_ = engine->AddPhaseHook(Engine::FramePhase::Quit, [this] { hook_ = quitHook_ = 0; });
}

void MatchRecorder::Stop() {
    // Without a running hook nothing is written, so a second Stop leaves the stored record alone.
    if (!hook_) return;
    if (Engine::Engine* engine = Engine::Engine::Current()) {
        engine->RemoveHook(hook_);
        engine->RemoveHook(quitHook_);
    }
    hook_ = quitHook_ = 0;
    Keep();
    KeepFile(Bytes(), matchId_);
}

void MatchRecorder::Keep() const {
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    prefs.SetString(RecoveryKeys::LastInputRecord, Base64());
    prefs.SetInt(RecoveryKeys::LastInputRecordMatch, matchId_);
}

void MatchRecorder::NoteBackground(bool paused, std::uint64_t awayMilliseconds) {
    if (!IsRecording()) return;
    // The index of the next frame to be recorded: after frames 0 to 4 the change is noted at 5,
    // which means before that frame.
    const auto frame = static_cast<std::uint32_t>(record_.frames.size());
    record_.background.push_back({frame, paused, paused ? 0 : awayMilliseconds});
    // The background is where phones end apps: the recovery save needs the record so far.
    if (paused) Keep();
}

void MatchRecorder::RecordFrame() {
    const double ticks = Engine::Time::FrameTicks();
    const std::uint32_t subticks = Subticks(ticks);
    // Converts the rounded count back; a difference means a re-play would run this frame with a
    // slightly other length. The frame is stored all the same.
    if (static_cast<double>(subticks) / Engine::Clock::kSubticksPerTick != ticks) {
        Engine::Log::Warning("A frame length the match record cannot hold exactly");
    }
    record_.frames.push_back({subticks, Engine::InputSystem::Main().CurrentFrame()});
}

std::vector<std::uint8_t> MatchRecorder::Bytes() const {
    if (!recorded_) return {};
    return Encode(record_);
}

std::string MatchRecorder::Base64() const {
    return ToBase64(Bytes());
}

// Packs three bytes into 24 bits and cuts them into four 6-bit letters, with '=' for letters that
// have no byte behind them. The single byte 1 becomes chunk 65536, whose 6-bit parts start 0, 16,
// giving "AQ==".
std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                    (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += kAlphabet[chunk >> 18 & 63];
        text += kAlphabet[chunk >> 12 & 63];
        text += i + 1 < bytes.size() ? kAlphabet[chunk >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return text;
}

// The reverse of ToBase64; empty text gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    value.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int pad = (text[i + 3] == '=') + (text[i + 2] == '=');
        // Padding may only end the text, so '=' in an earlier group is refused.
        if (pad && !last) return std::nullopt;
        if (text[i + 2] == '=' && text[i + 3] != '=') return std::nullopt;
        std::uint32_t chunk = 0;
        // Reads just the letters before the padding; an '=' in the first two places is not in the
        // table and fails here. "AQ==" reads 0 and 16, the chunk is 16 << 12 = 65536, and its top
        // byte is 1 again.
        for (int k = 0; k < 4 - pad; ++k) {
            const int v = value[static_cast<unsigned char>(text[i + k])];
            if (v < 0) return std::nullopt;
            chunk |= static_cast<std::uint32_t>(v) << (18 - 6 * k);
        }
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
        if (pad < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
        if (pad < 1) bytes.push_back(static_cast<std::uint8_t>(chunk));
    }
    return bytes;
}

}  // namespace Velmora::Replay
