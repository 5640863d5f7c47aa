/*
 * Touches become swipes and swipes become points through a static event, not a direct call. Each
 * frame update moves the two positions and lets DetectSwipe decide; a swipe is published, and the
 * handler subscribed in awake compares it with cardSuit. Since the event is shared, a swipe
 * published by one instance reaches the handler of every subscribed instance.
 */
#include "areas/EscapeGulag.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

#include <cmath>

namespace gk {

SwipeEvent EscapeGulag::OnSwipe;

void EscapeGulag::awake() {
    // The lambda holds a bare this, so the id is kept to end the subscription before the object
    // goes.
    subscription_ = OnSwipe.subscribe([this](const SwipeData& data) { SwipeDetector_OnSwipe(data); });
}

void EscapeGulag::start() {
    gjImg->setActive(true);
    gjScore->setActive(true);
    cardSuit = GetRandomEnum<SwipeDirection>();
}

void EscapeGulag::update() {
    // The second direction is drawn for the log alone; the target stays as it was.
    log().info(std::string(swipeName(cardSuit)) + "Random " + swipeName(GetRandomEnum<SwipeDirection>()));
    // Score and arrow are written before the touches are read, so a hit made in this frame shows
    // in the next.
    textScore->text = "Score " + std::to_string(score);
    imgHint->sprite = arrowOf(cardSuit);
    for (const Touch& touch : input().touches()) {
        if (touch.phase == TouchPhase::Began) {
            // Both points restart at the touch, or a new finger would be measured from where the
            // last one lifted.
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
        } else if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Ended) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
    }
}

// Also from the destructor: a scene replaced as a whole must leave no listener behind.
void EscapeGulag::onDestroy() {
    OnSwipe.unsubscribe(subscription_);
    // The destructor calls this again after a normal onDestroy; by then the id is 0, not one
    // already given up.
    subscription_ = 0;
}

EscapeGulag::~EscapeGulag() { onDestroy(); }

// Ties go horizontal; the next swipe is measured from where this one ended.
void EscapeGulag::DetectSwipe() {
    float vertical = std::abs(fingerDownPosition.y - fingerUpPosition.y);
    float horizontal = std::abs(fingerDownPosition.x - fingerUpPosition.x);
    // Exactly 20 is not enough. A short move leaves the reference point alone, so slow drags add
    // up: 12 pixels and then 12 more give 24, a swipe.
    if (vertical <= minDistanceForSwipe && horizontal <= minDistanceForSwipe) return;
    SwipeDirection direction;
    if (vertical > horizontal) {
        // A larger y counts as up. From (100, 100) to (130, 125) the distances are 25 and 30, so
        // the swipe goes to the other branch and is Right.
        direction = fingerDownPosition.y - fingerUpPosition.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        direction = fingerDownPosition.x - fingerUpPosition.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    }
    OnSwipe.publish(SwipeData{fingerDownPosition, fingerUpPosition, direction});
    fingerUpPosition = fingerDownPosition;
}

void EscapeGulag::SwipeDetector_OnSwipe(const SwipeData& data) {
    log().info(std::string("Swipe in Direction: ") + swipeName(data.Direction));
    // A wrong swipe costs no points and keeps the target.
    if (data.Direction != cardSuit) return;
    score += 10;
    cardSuit = GetRandomEnum<SwipeDirection>();
}

const std::string& EscapeGulag::arrowOf(SwipeDirection direction) const {
    switch (direction) {
        case SwipeDirection::Up: return up;
        case SwipeDirection::Left: return left;
        case SwipeDirection::Right: return right;
        case SwipeDirection::Down: break;
    }
    // Down breaks out of the switch to here, so a value outside the enum also gets a valid
    // reference.
    return down;
}

void EscapeGulag::describe(Fields<EscapeGulag>& f) {
    f.value("fingerUpPosition", &EscapeGulag::fingerUpPosition);
    f.value("fingerDownPosition", &EscapeGulag::fingerDownPosition);
    f.value("minDistanceForSwipe", &EscapeGulag::minDistanceForSwipe);
    f.value("score", &EscapeGulag::score);
    f.ref("imgHint", &EscapeGulag::imgHint);
    f.value("up", &EscapeGulag::up);
    f.value("down", &EscapeGulag::down);
    f.value("left", &EscapeGulag::left);
    f.value("right", &EscapeGulag::right);
    f.ref("textScore", &EscapeGulag::textScore);
    f.ref("gjScore", &EscapeGulag::gjScore);
    f.ref("gjImg", &EscapeGulag::gjImg);
}

} // namespace gk

GK_COMPONENT(EscapeGulag)
