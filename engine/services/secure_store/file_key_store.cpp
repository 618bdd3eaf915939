/*
 * Keeps secrets in a map in memory that mirrors one JSON file. The constructor loads the file
 * once, Get answers from the map alone, and Save and Delete change the map and then rewrite the
 * whole file through Write. Loading also decides writable_: if a damaged file cannot be kept under
 * another name, Write refuses for the life of the object.
 */
#include "engine/services/secure_store/file_key_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

// Loops because write may take just part of the text or be interrupted by a signal before it takes
// any; on EINTR the same bytes are tried again.
bool WriteAll(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileKeyStore::FileKeyStore(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {
    Load();
}

void FileKeyStore::Load() {
    entries_.clear();
    writable_ = true;
    std::error_code error;
    // A missing file is a normal first run: the store starts empty and writable.
    if (!std::filesystem::exists(file_, error)) return;
    // A file others can read is tightened at once rather than trusted as it is.
    struct stat info {};
    // Mask 077 covers all group and other bits, so 0644 is tightened to 0600 while 0600 is left
    // alone.
    if (::stat(file_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        ::chmod(file_.c_str(), S_IRUSR | S_IWUSR);
        Log::Warning("Secure store: tightened the permissions of " + file_.string());
    }
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error gives a discarded value. An empty file lands there too
    // and is treated as damaged.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        writable_ = KeepDamaged(true);
        return;
    }
    int unreadable = 0;
    for (const auto& [tokenKey, entry] : json.items()) {
        auto alias = entry.is_object() ? entry.find("alias") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        // The is_object test must come first: for any other kind of entry both iterators are end
        // iterators, and the short circuit keeps them from being dereferenced.
        if (!entry.is_object() || alias == entry.end() || value == entry.end() ||
            !alias->is_string() || !value->is_string()) {
            ++unreadable;
            continue;
        }
        entries_[tokenKey] = Entry{alias->get<std::string>(), value->get<std::string>()};
    }
    // The readable entries stay in use; the whole text is kept for what could not be read.
    if (unreadable > 0) writable_ = KeepDamaged(false);
}

bool FileKeyStore::KeepDamaged(bool moveAway) {
    std::error_code error;
    std::filesystem::path kept = file_;
    kept += ".damaged";
    // Takes the first free name, trying ".damaged", then ".damaged.1", then ".damaged.2", so an
    // earlier copy is not replaced.
    for (int n = 1; std::filesystem::exists(kept, error); ++n) {
        kept = file_;
        kept += ".damaged." + std::to_string(n);
    }
    // Moving clears the way for a fresh file when nothing was readable. Copying leaves the
    // original in place, because its good entries are in use and stay on disk until the next
    // Write.
    if (moveAway) {
        std::filesystem::rename(file_, kept, error);
    } else {
        std::filesystem::copy_file(file_, kept, error);
    }
    if (error) {
        Log::Error("Secure store: " + file_.string() + " is damaged and could not be kept as " +
                   kept.string() + " (" + error.message() + "); it is left as it is");
        return false;
    }
    ::chmod(kept.c_str(), S_IRUSR | S_IWUSR);
    Log::Error("Secure store: " + file_.string() + " is damaged; kept as " + kept.string() +
               (moveAway ? ", starting empty" : ", its readable entries still used"));
    return true;
}

bool FileKeyStore::Write() const {
    if (!writable_) {
        Log::Error("Secure store: not writing over the damaged " + file_.string());
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [tokenKey, entry] : entries_) {
        json[tokenKey] = {{"alias", entry.alias}, {"value", entry.value}};
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    auto temporary = file_;
    temporary += ".tmp";
    // Created 0600 from the start: the secret is never readable by others, not even briefly.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Error("Secure store: cannot write " + temporary.string() + ": " +
                   std::strerror(errno));
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // The flush must succeed before the rename, or a crash could leave the final name on a file
    // whose text never reached the disk.
    bool ok = WriteAll(fd, json.dump(2) + "\n") && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), file_.c_str()) != 0) ok = false;
    if (!ok) {
        Log::Error("Secure store: cannot save " + file_.string() + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

bool FileKeyStore::Save(std::string_view keyAlias, std::string_view tokenKey,
                        std::string_view value) {
    // The map is keyed by token key alone, so saving the same token key under another alias
    // replaces the earlier entry.
    entries_[std::string(tokenKey)] = Entry{std::string(keyAlias), std::string(value)};
    return Write();
}

std::optional<std::string> FileKeyStore::Get(std::string_view keyAlias, std::string_view tokenKey) {
    auto found = entries_.find(tokenKey);
    // An alias that differs from the saved one is answered like a missing entry.
    if (found == entries_.end() || found->second.alias != keyAlias) return std::nullopt;
    return found->second.value;
}

bool FileKeyStore::Delete(std::string_view tokenKey) {
    auto found = entries_.find(tokenKey);
    // Deleting what is not there counts as success and leaves the file untouched.
    if (found == entries_.end()) return true;
    entries_.erase(found);
    return Write();
}

}  // namespace Velmora::Engine
