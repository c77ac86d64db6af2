#pragma once
// Event<Args...>: a static event. Subscribers are called in subscription
// order. Subscribing during a raise takes effect from the next raise;
// unsubscribing during a raise takes effect at once (a subscriber removed
// before its turn is not called). A subscriber's fault is contained like any
// callback's: logged, and the other subscribers still run.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace islet {

// Runs a subscriber's call under the owner's fault guard (scene.cpp).
void GuardedEventCall(Component* owner, const std::function<void()>& call);

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // owner: the subscribing component (its faults are logged with its path), or nullptr.
    void Subscribe(Component* owner, Handler handler) {
        subscribers_.push_back(Subscriber{owner, std::move(handler), true});
    }
    // Removes the owner's most recent subscription.
    void Unsubscribe(Component* owner) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            if (it->live && it->owner == owner) {
                it->live = false;
                dirty_ = true;
                break;
            }
        }
        Compact();
    }
    void Raise(Args... args) {
        ++raising_;
        std::size_t count = subscribers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!subscribers_[i].live) continue;
            // Copy: the handler may unsubscribe itself and the vector may grow.
            Component* owner = subscribers_[i].owner;
            Handler handler = subscribers_[i].handler;
            if (owner)
                GuardedEventCall(owner, [&] { handler(args...); });
            else
                handler(args...);
        }
        --raising_;
        Compact();
    }
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& s : subscribers_) n += s.live ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& s : subscribers_) s.live = false;
        dirty_ = true;
        Compact();
    }

private:
    struct Subscriber {
        Component* owner;
        Handler handler;
        bool live;
    };
    void Compact() {
        if (raising_ > 0 || !dirty_) return;
        std::erase_if(subscribers_, [](const Subscriber& s) { return !s.live; });
        dirty_ = false;
    }

    std::vector<Subscriber> subscribers_;
    int raising_ = 0;
    bool dirty_ = false;
};

// The game's parameterless event shape.
using GameDelegate = Event<>;

}  // namespace islet
