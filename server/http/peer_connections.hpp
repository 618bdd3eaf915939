#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace Velmora::Server {

// Counts the open connections of each peer address, so that one address cannot
// hold every request thread.
class PeerConnections {
  public:
    explicit PeerConnections(int max_per_peer);  // 0: no cap

    // One connection's place; `admitted()` is false when its peer is at the cap.
    class Admission {
      public:
        Admission(PeerConnections& owner, std::string peer);
        ~Admission();
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;
        bool admitted() const { return admitted_; }

      private:
        PeerConnections& owner_;
        std::string peer_;
        bool admitted_;
    };

  private:
    bool TryOpen(const std::string& peer);
    void Close(const std::string& peer);

    const int max_per_peer_;
    std::mutex mutex_;
    std::unordered_map<std::string, int> open_;
};

}  // namespace Velmora::Server
