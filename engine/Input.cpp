/*
 * Gathers platform events between frames and presents them to components as the state of one
 * frame. Events stamp their changes with frame_ + 1, and beginFrame raises frame_ to that number,
 * so an edge is true for exactly one frame. It must therefore run once per frame, before
 * components read. Pointer changes also queue in pending_, in order of arrival.
 */
#include "engine/Input.h"

#include <algorithm>

namespace gk {

namespace {

float keyAxis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

} // namespace

void Input::touchDown(int fingerId, glm::vec2 position) {
    // Tested before the push, since the new touch would count itself. Ended touches still in the
    // list do not count as fingers down.
    bool first =
        std::none_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase != TouchPhase::Ended; });
    if (first) primaryDownFrame_ = frame_ + 1;
    touches_.push_back(Touch{fingerId, position, TouchPhase::Began, frame_ + 1});
    pending_.push_back(PointerChange{PointerChange::Down, fingerId, position});
}

void Input::touchMove(int fingerId, glm::vec2 position) {
    for (auto& t : touches_) {
        // An ended touch stays listed for a frame, so a new one may share its finger id; only the
        // live one moves.
        if (t.fingerId != fingerId || t.phase == TouchPhase::Ended) continue;
        t.position = position;
        // A touch that began since the last frame still shows as begun.
        if (t.phase == TouchPhase::Began && t.changedFrame == frame_ + 1) continue;
        t.phase = TouchPhase::Moved;
        t.changedFrame = frame_ + 1;
    }
    pending_.push_back(PointerChange{PointerChange::Move, fingerId, position});
}

void Input::touchUp(int fingerId) {
    for (auto& t : touches_) {
        if (t.fingerId != fingerId || t.phase == TouchPhase::Ended) continue;
        t.phase = TouchPhase::Ended;
        t.changedFrame = frame_ + 1;
        pending_.push_back(PointerChange{PointerChange::Up, fingerId, t.position});
    }
}

void Input::mouseMove(glm::vec2 position) {
    mouse_ = position;
    // Without the button held a move only updates the position; UI events get drags, not hovering.
    if (mouseHeld_) pending_.push_back(PointerChange{PointerChange::Move, -1, position});
}

void Input::mouseDown(glm::vec2 position) {
    mouse_ = position;
    mouseHeld_ = true;
    primaryDownFrame_ = frame_ + 1;
    pending_.push_back(PointerChange{PointerChange::Down, -1, position});
}

void Input::mouseUp() {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    pending_.push_back(PointerChange{PointerChange::Up, -1, mouse_});
}

void Input::key(const std::string& name, bool down) {
    bool& held = keys_[name];
    // Drops the repeats of a held key, which would otherwise count as new presses.
    if (held == down) return;
    held = down;
    // Edges count in the frame that follows the event.
    (down ? keyFrameDown_ : keyFrameUp_)[name] = frame_ + 1;
}

std::vector<PointerChange> Input::beginFrame() {
    ++frame_;
    mouseLook_ = mouseLookPending_;
    mouseLookPending_ = glm::vec2(0.0f);
    // A touch lifted in frame 7 is stamped 8: it stays through frame 8 and leaves at the start of
    // 9.
    std::erase_if(touches_, [&](const Touch& t) { return t.phase == TouchPhase::Ended && t.changedFrame < frame_; });
    for (Touch& t : touches_)
        if (t.changedFrame < frame_ && t.phase != TouchPhase::Ended) t.phase = TouchPhase::Stationary;
    std::vector<PointerChange> out;
    out.swap(pending_);
    return out;
}

void Input::holdKeyOnScreen(const std::string& name, bool down) {
    int& holds = screenHolds_[name];
    // Stopping at zero keeps a stray release from cancelling the next hold.
    holds = down ? holds + 1 : std::max(0, holds - 1);
}

bool Input::getKey(const std::string& name) const {
    auto it = keys_.find(name);
    if (it != keys_.end() && it->second) return true;
    auto held = screenHolds_.find(name);
    return held != screenHolds_.end() && held->second > 0;
}

bool Input::getKeyDown(const std::string& name) const {
    // Only real keys write these stamps; an on-screen hold shows in getKey alone.
    auto it = keyFrameDown_.find(name);
    return it != keyFrameDown_.end() && it->second == frame_;
}

bool Input::getKeyUp(const std::string& name) const {
    auto it = keyFrameUp_.find(name);
    return it != keyFrameUp_.end() && it->second == frame_;
}

bool Input::takeKeyDown(const std::string& name) {
    if (!getKeyDown(name)) return false;
    int& taken = keyFrameTaken_[name];
    // A new entry is 0, which cannot match: a press is stamped 1 at the earliest.
    if (taken == frame_) return false;
    taken = frame_;
    return true;
}

float Input::getAxis(const std::string& name) const {
    float value = 0.0f;
    if (name == "Horizontal") {
        value = keyAxis(getKey("A") || getKey("Left"), getKey("D") || getKey("Right"));
        // The pad also steps in when opposite keys cancel out, as A with D gives 1 - 1 = 0.
        if (value == 0.0f) value = padMove_.x;
    } else if (name == "Vertical") {
        value = keyAxis(getKey("S") || getKey("Down"), getKey("W") || getKey("Up"));
        if (value == 0.0f) value = padMove_.y;
    }
    return std::clamp(value, -1.0f, 1.0f);
}

} // namespace gk
