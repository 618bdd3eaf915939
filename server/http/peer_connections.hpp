#pragma once

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Velmora::Server {

// Counts the open connections of each peer address, so that one address cannot hold
// every request thread. A peer at its cap that opens one more closes its own oldest
// idle connection (one waiting for a request) to make room; with none idle, the new
// one is refused.
class PeerConnections {
    struct Entry {
        int socket;
        bool idle = true;
        bool closed_for_room = false;
    };
    using Entries = std::list<Entry>;

  public:
    explicit PeerConnections(int max_per_peer);  // 0: no cap

    // One connection's place, idle until it starts a request.
    class Admission {
      public:
        Admission(PeerConnections& owner, std::string peer, int socket);
        ~Admission();
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

        bool admitted() const { return admitted_; }
        // Between requests: the connection may be closed to make room.
        void MarkIdle();
        // A request starts; false when the connection was closed to make room.
        bool MarkBusy();

      private:
        PeerConnections& owner_;
        std::string peer_;
        bool admitted_ = false;
        bool counted_ = false;
        Entries::iterator entry_;
    };

  private:
    bool MakeRoom(Entries& entries);

    const int max_per_peer_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entries> open_;
};

}  // namespace Velmora::Server
