#include "areas/Swipe.h"

#include <algorithm>

namespace gk {

const char* swipeName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Down: return "Down";
        case SwipeDirection::Up: return "Up";
        case SwipeDirection::Left: return "Left";
        case SwipeDirection::Right: return "Right";
    }
    return "?";
}

int SwipeEvent::subscribe(Listener listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
}

void SwipeEvent::unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// A copy, so that a listener may unsubscribe (or a new one subscribe) while it hears the swipe.
void SwipeEvent::publish(const SwipeData& data) const {
    auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(data);
}

template <> SwipeDirection GetRandomEnum<SwipeDirection>() {
    return static_cast<SwipeDirection>(Random::range(0, kSwipeDirections));
}

} // namespace gk
