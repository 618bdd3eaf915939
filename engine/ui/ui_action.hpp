#pragma once

#include <functional>
#include <vector>

namespace Velmora::Engine {

// A list of listeners a control raises (a button's click, a toggle's change). Listeners can be
// added, removed by id, or all replaced; each raise calls those present when it starts.
template <class... Args>
class UiAction {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    // Adds a listener that runs before every listener already present.
    int PrependListener(Listener listener) {
        int id = nextId_++;
        listeners_.insert(listeners_.begin(), {id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Drops every listener and adds this one.
    int ReplaceListeners(Listener listener) {
        RemoveAllListeners();
        return AddListener(std::move(listener));
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (const Entry& e : snapshot) e.listener(args...);
    }

  private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace Velmora::Engine
