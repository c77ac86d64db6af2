#pragma once
// Event<Args...>: a static event. Subscribers are called in subscription
// order. Subscribing during a raise takes effect from the next raise;
// unsubscribing during a raise takes effect at once (a subscriber removed
// before its turn is not called). A subscriber's fault is contained like any
// callback's: logged, and the other subscribers still run.
//
// The owner is held by reference: a subscriber whose component was removed
// without unsubscribing is skipped and dropped, never called.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {

// Runs a subscriber's call under the owner's fault guard (scene.cpp).
void GuardedEventCall(Component* owner, const std::function<void()>& call);

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // owner: the subscribing component (its faults are logged with its path; the subscription ends
    // with its removal), or nullptr for a subscription that lasts until it is unsubscribed.
    void Subscribe(Component* owner, Handler handler) {
        Subscriber added{Ref<Component>(owner), owner != nullptr, std::move(handler), true};
        if (added.owned && !added.owner) return;  // the owner is already gone
        subscribers_.push_back(std::move(added));
    }
    // Removes the owner's most recent subscription (nullptr: the most recent one without an owner).
    void Unsubscribe(Component* owner) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            if (it->live && it->owned == (owner != nullptr) && it->owner.get() == owner) {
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
            Component* owner = subscribers_[i].owner.get();
            if (subscribers_[i].owned && !owner) {
                subscribers_[i].live = false;
                dirty_ = true;
                continue;
            }
            Handler handler = subscribers_[i].handler;
            if (owner)
                GuardedEventCall(owner, [&] { handler(args...); });
            else
                handler(args...);
        }
        --raising_;
        Compact();
    }
    // Subscriptions that a raise would call now.
    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& s : subscribers_) n += s.live && (!s.owned || s.owner) ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& s : subscribers_) s.live = false;
        dirty_ = true;
        Compact();
    }

private:
    struct Subscriber {
        Ref<Component> owner;
        bool owned;  // subscribed with an owner: absent now means removed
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
