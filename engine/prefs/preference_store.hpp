#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Velmora::Engine {

// Typed key-value preferences kept in one JSON file. A key holds one value of one type;
// setting it with another type replaces it, and reading it with another type gives the
// caller's default. Writes only change memory and mark the store dirty, because some
// keys are written every frame; the loop calls FlushIfDirty on pause and quit and
// AutoFlush every frame, and callers Save when a value must be on disk now.
// Saving is atomic (temporary file in the same folder, fsync, rename), so a crash
// leaves either the old file or the new one, never a torn one.
//
// File: {"version": 1, "values": {"<key>": {"int": 3} | {"float": 0.5} | {"string": "x"}}}
// Main thread only.
class PreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.json";
    static constexpr std::chrono::milliseconds kDefaultAutoFlushInterval{3000};

    // The store the game uses; the app opens it in the data folder at start.
    static PreferenceStore& Main();

    // An empty store with no file (Save reports failure until Open).
    PreferenceStore() = default;
    // Open(file).
    explicit PreferenceStore(const std::filesystem::path& file);

    // Loads the file, replacing every value held. A missing file starts empty; a damaged
    // one starts empty too, and is kept beside it as "<file>.damaged". Both are logged
    // as warnings; neither throws.
    void Open(const std::filesystem::path& file);
    const std::filesystem::path& FilePath() const { return file_; }

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // NaN and infinities have no file form: they are refused with a warning.
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Whatever the type of the stored value.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now. False (logged) when no file is open or the write failed;
    // the store then stays dirty, so a later flush tries again.
    bool Save();
    // Saves only when something changed since the last successful save.
    // True when the file holds every value afterwards.
    bool FlushIfDirty();
    bool IsDirty() const { return dirty_; }

    // Saves when dirty and at least the interval has passed since the last save attempt
    // (or since the store became dirty). Call once per frame with a monotonic time.
    bool AutoFlush(std::chrono::steady_clock::time_point now);
    void SetAutoFlushInterval(std::chrono::milliseconds interval) { autoFlushInterval_ = interval; }

  private:
    using Value = std::variant<int, float, std::string>;

    void Store(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    bool LoadFrom(const std::string& text);
    std::string Serialize() const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool warnedNoFile_ = false;
    std::chrono::steady_clock::time_point lastFlushAttempt_{};
    std::chrono::milliseconds autoFlushInterval_ = kDefaultAutoFlushInterval;
};

}  // namespace Velmora::Engine
