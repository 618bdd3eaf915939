#include "tests/server/idle_crowd.hpp"

#include <chrono>

namespace Velmora::Server::Testing {

IdleCrowd::IdleCrowd(int port, int count, std::string from)
    : port_(port), from_(std::move(from)), connections_(static_cast<size_t>(count)) {
    Refill();
    keeper_ = std::thread([this] {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Refill();
        }
    });
}

IdleCrowd::~IdleCrowd() {
    stop_ = true;
    keeper_.join();
}

std::string IdleCrowd::AddressOf(size_t index) const {
    if (from_ != "spread") return from_;
    return "127.0.1." + std::to_string(1 + index % 250);
}

void IdleCrowd::Refill() {
    int open = 0;
    for (size_t i = 0; i < connections_.size(); ++i) {
        auto& connection = connections_[i];
        if (connection && connection->ClosedByServer(std::chrono::milliseconds(0))) {
            connection.reset();
            ++reopened_;
        }
        if (!connection) {
            connection = std::make_unique<RawConnection>(AddressOf(i).c_str(), port_);
        }
        if (connection->connected()) ++open;
    }
    open_ = open;
}

}  // namespace Velmora::Server::Testing
