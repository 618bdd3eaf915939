#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace Velmora::Server {

struct MailMessage {
    std::string to;
    std::string subject;
    std::string code;
};

// Delivers verification codes. Codes reach the mail and nothing else.
class Mailer {
  public:
    virtual ~Mailer() = default;
    // False when the message could not be handed over.
    virtual bool Send(const MailMessage& message) = 0;
};

// Appends each message as one JSON line to a file (a local run's outbox).
class OutboxMailer : public Mailer {
  public:
    explicit OutboxMailer(std::filesystem::path file) : file_(std::move(file)) {}
    bool Send(const MailMessage& message) override;

  private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

}  // namespace Velmora::Server
