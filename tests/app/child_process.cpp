/*
 * Starts a program with its output going to files in a folder, then waits for it and reads those
 * files back. StartWithOutputIn and FinishProcess must get the same folder, and each run needs its
 * own, since starting truncates both files. With files instead of pipes, the program never blocks
 * on a test that is not reading.
 */
#include "tests/app/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace Velmora::Testing {

namespace fs = std::filesystem;

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t StartWithOutputIn(const std::vector<std::string>& command, const fs::path& folder,
                        const fs::path& input) {
    // posix_spawn takes mutable pointers, so argv points into this copy, which must stay unchanged
    // until the call.
    std::vector<std::string> all = command;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

ProcessOutcome FinishProcess(pid_t pid, const fs::path& folder) {
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            ReadFileText(folder / "out.txt"), ReadFileText(folder / "err.txt")};
}

}  // namespace Velmora::Testing
