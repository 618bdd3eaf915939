#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Velmora::Testing {

// What a finished program left: its exit code (128 + the signal when one ended it) and what it
// wrote to stdout and stderr.
struct ProcessOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFileText(const std::filesystem::path& path);

// Starts command[0] with the rest as its arguments, without a shell: stdout and stderr go to
// out.txt and err.txt in folder, stdin comes from input when one is given.
pid_t StartWithOutputIn(const std::vector<std::string>& command,
                        const std::filesystem::path& folder,
                        const std::filesystem::path& input = {});
// Waits for the program and reads what it wrote.
ProcessOutcome FinishProcess(pid_t pid, const std::filesystem::path& folder);

}  // namespace Velmora::Testing
