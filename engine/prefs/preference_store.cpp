/*
 * Keeps typed values in an ordered map and moves them to and from one JSON document. Open resets
 * the store and lets LoadFrom fill it. The setters go through Store, which marks the store dirty
 * only on a real change. FlushIfDirty and AutoFlush both lead to Save, which serializes the whole
 * map, replaces the file through WriteAtomically and then clears the dirty flag. Getters return
 * the caller's default for a missing key or a value of another type. Until Open names a file, Save
 * fails and values live in memory only.
 */
#include "engine/prefs/preference_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

constexpr int kFileVersion = 1;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Must be called right after the failing call, as later library calls may overwrite errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Loops because write may accept only part of the text: if 4096 of 10000 bytes go out, the next
// call starts at offset 4096. A call interrupted by a signal is repeated; other errors give false
// with errno still set.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: by now the new file is already in place, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id separates running programs and the counter separates saves within one, giving
// names such as "preferences.json.tmp.812.0". Staying in the target's folder keeps the rename on
// one file system, which it needs to be atomic.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = file;
    temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return temporary;
}

// Writes text to a fresh file beside the target, syncs it and renames it over the target.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    // The error is not checked here, because a folder that could not be made shows up when the
    // file is opened.
    std::filesystem::create_directories(folder, error);

    const std::filesystem::path temporary = TemporaryPathFor(file);
    // O_EXCL makes the open fail if the name already exists, so a leftover file is never written
    // into.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Preferences: cannot create " + temporary.string() + ": " + ErrnoText());
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Captured before close, which may change errno.
    const std::string writeError = written ? "" : ErrnoText();
    if (::close(fd) != 0 && written) {
        written = false;
    }
    if (!written) {
        Log::Error("Preferences: cannot write " + temporary.string() + ": " + writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    // Readers see either the old file or the new one. On failure the old file stays and the
    // temporary one is removed.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        Log::Error("Preferences: cannot replace " + file.string() + ": " + ErrnoText());
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    // Int 1 and float 1.0 count as different, so a change of type alone is stored and saved.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;  // tells 0.0 from -0.0
    }
    return a == b;
}

}  // namespace

PreferenceStore& PreferenceStore::Main() {
    // Built on the first call, without a file, so values set before Open are dropped when it runs.
    static PreferenceStore store;
    return store;
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) {
    Open(file);
}

void PreferenceStore::Open(const std::filesystem::path& file) {
    // The path is set and the old state cleared before any check, so every early return leaves an
    // empty, clean store that a later Save can still write to this path.
    file_ = file;
    values_.clear();
    dirty_ = false;
    warnedNoFile_ = false;

    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        Log::Warning("Preferences: no file at " + file.string() + " yet; starting empty");
        return;
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::Warning("Preferences: " + file.string() + " is not a file; starting empty");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal; only a failed open or a real read error counts as
    // unreadable.
    if (!in.is_open() || in.bad()) {
        Log::Warning("Preferences: cannot read " + file.string() + "; starting empty");
        return;
    }
    if (LoadFrom(text)) return;

    values_.clear();
    std::filesystem::path kept = file;
    // Appends to the whole name, so "preferences.json" becomes "preferences.json.damaged". Moving
    // it aside keeps the next Save from overwriting it; an earlier file of that name is replaced.
    kept += ".damaged";
    std::filesystem::rename(file, kept, error);
    Log::Warning("Preferences: " + file.string() + " is damaged; starting empty (kept as " +
                 kept.filename().string() + ")");
}

// Returns false only when the outer structure is wrong, before any value is stored. A bad entry is
// skipped and counted while the rest still load; skipped entries are not in the map, so the next
// save omits them.
bool PreferenceStore::LoadFrom(const std::string& text) {
    const std::optional<nlohmann::json> root = Json::Parse(text);
    if (!root || !root->is_object()) return false;
    const auto values = root->find("values");
    if (values == root->end() || !values->is_object()) return false;

    int skipped = 0;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const nlohmann::json& entry = it.value();
        // An entry is an object with exactly one member, whose key names the type and whose value
        // is the data.
        if (!entry.is_object() || entry.size() != 1) {
            ++skipped;
            continue;
        }
        const std::string& type = entry.begin().key();
        const nlohmann::json& value = entry.begin().value();
        // The number is read as 64 bits before narrowing, so 3000000000 is skipped instead of
        // being cut down to an int.
        if (type == "int" && value.is_number_integer() &&
            value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values_[it.key()] = static_cast<int>(value.get<std::int64_t>());
        } else if (type == "float" && value.is_number() &&
                   std::isfinite(static_cast<float>(value.get<double>()))) {
            values_[it.key()] = static_cast<float>(value.get<double>());
        } else if (type == "string" && value.is_string()) {
            values_[it.key()] = value.get<std::string>();
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) {
        Log::Warning("Preferences: skipped " + std::to_string(skipped) +
                     " unreadable value(s) in " + file_.string());
    }
    return true;
}

std::string PreferenceStore::Serialize() const {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            // The nested braces build an object, so 3 is written as {"int": 3} and LoadFrom gets
            // the type back.
            values[key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            values[key] = {{"float", Json::Float(*f)}};
        } else {
            values[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    const nlohmann::json root = {{"version", kFileVersion}, {"values", std::move(values)}};
    return Json::Dump(root, 1) + "\n";
}

// Setting a value equal to the stored one leaves the store clean, so a key written every frame
// with the same value causes no disk writes.
void PreferenceStore::Store(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
        dirty_ = true;
    }
}

// The pointer leads into the map and is valid only until that key is erased or the map is cleared.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

// Does not convert: a key holding float 2.0 gives the default here.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // A refused value leaves the key's earlier value and the dirty flag untouched.
    if (!std::isfinite(value)) {
        Log::Warning("Preferences: refused a non-finite float for " + Quoted(key));
        return;
    }
    Store(key, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key changes nothing and so does not cause a save.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (file_.empty()) {
        // Warns once until the next Open, since callers may retry often.
        if (!warnedNoFile_)
            Log::Warning("Preferences: no file open; values are kept in memory only");
        warnedNoFile_ = true;
        return false;
    }
    // On failure the dirty flag keeps its value, so pending changes remain pending.
    if (!WriteAtomically(file_, Serialize())) return false;
    dirty_ = false;
    return true;
}

bool PreferenceStore::FlushIfDirty() {
    // A clean store reports success without touching the disk.
    return dirty_ ? Save() : true;
}

bool PreferenceStore::AutoFlush(std::chrono::steady_clock::time_point now) {
    if (!dirty_) return true;
    // The zero time point means no attempt yet, so the first dirty call saves at once. With the
    // default 3000 ms, an attempt at 10.0 s makes a change at 11.0 s wait until 13.0 s. Direct
    // Save and FlushIfDirty calls do not move this time.
    if (lastFlushAttempt_ != std::chrono::steady_clock::time_point{} &&
        now - lastFlushAttempt_ < autoFlushInterval_) {
        return false;
    }
    // Set before saving, so a failed write also waits out the interval instead of being retried
    // every frame.
    lastFlushAttempt_ = now;
    return Save();
}

}  // namespace Velmora::Engine
