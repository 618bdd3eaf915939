/*
 * Appends each message to a file as one line of JSON and reports whether the whole line was
 * written.
 */
#include "server/domain/mailer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace Velmora::Server {

bool OutboxMailer::Send(const MailMessage& message) {
    std::string line =
        nlohmann::json{{"to", message.to}, {"subject", message.subject}, {"code", message.code}}
            .dump() +
        "\n";
    // Held from open to close, so threads sharing this mailer write one after another.
    std::lock_guard lock(mutex_);
    // The outbox holds codes: readable by its owner only.
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return written;
}

}  // namespace Velmora::Server
