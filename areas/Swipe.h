#pragma once
// Swipes on the screen: the four directions (their names appear in log lines), the record
// handed to listeners, and the event they subscribe to. Listeners hear every swipe in
// subscription order; a swipe with no listener goes to nobody.

#include "engine/Math.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gk {

enum class SwipeDirection { Down = 0, Up = 1, Left = 2, Right = 3 };
inline constexpr int kSwipeDirections = 4;

const char* swipeName(SwipeDirection direction);

struct SwipeData {
    vec2 StartPosition{0.0f}; // the latest touch position, screen pixels
    vec2 EndPosition{0.0f};   // the reference point the swipe was measured from, screen pixels
    SwipeDirection Direction = SwipeDirection::Down;
};

class SwipeEvent {
public:
    using Listener = std::function<void(const SwipeData&)>;

    // Returns the subscription's id, for unsubscribe.
    int subscribe(Listener listener);
    void unsubscribe(int id);
    void publish(const SwipeData& data) const;
    size_t listeners() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

// A value of the enumeration drawn uniformly among its declared values.
template <class E> E GetRandomEnum();
template <> SwipeDirection GetRandomEnum<SwipeDirection>();

} // namespace gk
