#pragma once
// The jail's swipe game. Touches are read each frame into one shared pair of positions; a
// finger that has travelled more than 20 pixels on one axis from the last reference point makes
// a swipe, published on `OnSwipe` to every listener. Its own listener scores 10 for a swipe in
// the target direction `cardSuit`, which the arrow hint shows, and draws a new target.

#include "areas/Swipe.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace gk {

class EscapeGulag : public Component {
public:
    vec2 fingerUpPosition{0.0f};                    // reference point of the swipe in progress, screen pixels
    vec2 fingerDownPosition{0.0f};                  // latest touch position, screen pixels
    float minDistanceForSwipe = 20.0f;              // a swipe needs more than this on one axis, pixels
    int score = 0;                                  // points: 10 per swipe in the target direction
    SwipeDirection cardSuit = SwipeDirection::Down; // the target direction, random at scene start
    Ref<Image> imgHint;                             // the arrow hint, refreshed each frame
    std::string up = "arrowUp", down = "arrowDown", left = "arrowLeft", right = "arrowRight"; // arrow sprites
    Ref<Text> textScore;                                                                      // "Score " and the score
    Ref<SceneObject> gjScore, gjImg; // the score display and the hint, shown at scene start

    // Shared by every instance: each swipe detected by any of them. An event, not state.
    static SwipeEvent OnSwipe;

    ~EscapeGulag() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void SwipeDetector_OnSwipe(const SwipeData& data);

    static void describe(Fields<EscapeGulag>& f);

private:
    void DetectSwipe();
    const std::string& arrowOf(SwipeDirection direction) const;
    int subscription_ = 0;
};

} // namespace gk
