#pragma once

#include <filesystem>
#include <string_view>

namespace Velmora::Engine {

// The engine log: one line per entry, rich-text colour tags kept as written
// ("<color=lime>Account ready</color>"). Lines go to stderr and, once a file is
// set, to that file too. stdout is never used: it carries result lines only.
// Never pass a token, a password, a request body or a reply body.
class Log {
  public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(Level level, std::string_view message);

    // Appends to this file from now on; an empty path stops writing to a file.
    static void SetFile(const std::filesystem::path& path);
    // Tests turn stderr off to keep their output readable.
    static void SetStderrEnabled(bool enabled);
    // Number of Error lines written so far (lets tests see that a failure was logged).
    static int ErrorCount();
};

}  // namespace Velmora::Engine
