#include "server/http/peer_connections.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace Velmora::Server {
namespace {

bool HasDataWaiting(int socket) {
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

}  // namespace

PeerConnections::PeerConnections(int max_per_peer) : max_per_peer_(max_per_peer) {}

bool PeerConnections::MakeRoom(Entries& entries) {
    auto open = std::count_if(entries.begin(), entries.end(),
                              [](const Entry& entry) { return !entry.closed_for_room; });
    if (open < max_per_peer_) return true;
    // One whose request has arrived but is not being read yet is not idle any more.
    auto idle = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) {
        return entry.idle && !entry.closed_for_room && !HasDataWaiting(entry.socket);
    });
    if (idle == entries.end()) return false;
    // Its thread wakes from the wait for a request, sees the flag and ends it. The socket
    // is still open: its owner closes it only after leaving the list, under the lock.
    idle->closed_for_room = true;
    ::shutdown(idle->socket, SHUT_RDWR);
    return true;
}

PeerConnections::Admission::Admission(PeerConnections& owner, std::string peer, int socket)
    : owner_(owner), peer_(std::move(peer)) {
    if (owner_.max_per_peer_ <= 0) {
        admitted_ = true;
        return;
    }
    std::lock_guard lock(owner_.mutex_);
    Entries& entries = owner_.open_[peer_];
    admitted_ = owner_.MakeRoom(entries);
    if (admitted_) {
        entry_ = entries.insert(entries.end(), Entry{socket});
        counted_ = true;
    } else if (entries.empty()) {
        owner_.open_.erase(peer_);
    }
}

PeerConnections::Admission::~Admission() {
    if (!counted_) return;
    std::lock_guard lock(owner_.mutex_);
    auto entries = owner_.open_.find(peer_);
    entries->second.erase(entry_);
    if (entries->second.empty()) owner_.open_.erase(entries);
}

void PeerConnections::Admission::MarkIdle() {
    if (!counted_) return;
    std::lock_guard lock(owner_.mutex_);
    entry_->idle = true;
}

bool PeerConnections::Admission::MarkBusy() {
    if (!counted_) return true;
    std::lock_guard lock(owner_.mutex_);
    entry_->idle = false;
    return !entry_->closed_for_room;
}

}  // namespace Velmora::Server
