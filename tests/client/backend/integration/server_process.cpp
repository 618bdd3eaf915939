#include "tests/client/backend/integration/server_process.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace Velmora::Testing {

ServerProcess::ServerProcess(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    int out[2];
    if (pipe(out) != 0) return;
    const std::string db = (folder / "server.db").string();
    const std::string outbox = (folder / "outbox.jsonl").string();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(VELMORA_SERVER_EXE, VELMORA_SERVER_EXE, "--port", "0", "--db", db.c_str(), "--outbox",
              outbox.c_str(), "--house-wait", "-1", "--fast-passwords",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Read the one line it prints once it serves (the cap only guards a broken start).
    std::string line;
    pollfd watch{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&watch, 1, 20000) > 0) {
        char buffer[256];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    auto at = line.find(prefix);
    if (at != std::string::npos) {
        baseUrl_ = line.substr(at + prefix.size());
        baseUrl_ = baseUrl_.substr(0, baseUrl_.find('\n'));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace Velmora::Testing
