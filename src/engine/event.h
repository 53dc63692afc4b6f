#pragma once

#include <functional>
#include <vector>

namespace eng {

// A list of actions fired together (a button's click, a slider's change).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        // A copy: a listener may add or remove listeners.
        const auto copy = listeners_;
        for (const auto& l : copy) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace eng
