/*
 * Draws each swipe as a stretched, turned line that fades out. OnSwipe places the line and
 * restarts the clock shown_; update turns that clock into transparency.
 */
#include "areas/SwipeLine.h"

#include "areas/EscapeGulag.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace gk {

void SwipeLine::awake() {
    // Starts as if already faded, so no line shows before the first swipe.
    shown_ = fadeSeconds;
    subscription_ = EscapeGulag::OnSwipe.subscribe([this](const SwipeData& data) { OnSwipe(data); });
}

void SwipeLine::update() {
    shown_ = std::min(fadeSeconds, shown_ + time().unscaledDeltaTime);
    // With fadeSeconds at 2, half a second after a swipe gives 0.75. Zero or less hides the line
    // instead of dividing by it.
    float left = fadeSeconds > 0.0f ? 1.0f - shown_ / fadeSeconds : 0.0f;
    line->color.a = left;
    line->object().setActive(left > 0.0f);
}

void SwipeLine::OnSwipe(const SwipeData& data) {
    RectTransform* rect = line->rect();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    float scale = canvas->scaleFactor(input().screenSize());
    vec2 from = data.EndPosition / scale;
    vec2 to = data.StartPosition / scale;
    vec2 along = to - from;
    // A swipe from (100, 100) to (100, 300) gives centre (100, 200), length 200 and angle 90.
    rect->anchoredPosition = (from + to) * 0.5f;
    rect->sizeDelta = {glm::length(along), thickness};
    line->transform().setLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(along.y, along.x))});
    line->object().setActive(true);
    shown_ = 0.0f;
}

void SwipeLine::onDestroy() {
    EscapeGulag::OnSwipe.unsubscribe(subscription_);
    // Ids start at 1, so the destructor's second call removes nothing.
    subscription_ = 0;
}

SwipeLine::~SwipeLine() { onDestroy(); }

void SwipeLine::describe(Fields<SwipeLine>& f) {
    f.ref("line", &SwipeLine::line);
    f.value("thickness", &SwipeLine::thickness);
    f.value("fadeSeconds", &SwipeLine::fadeSeconds);
}

} // namespace gk

GK_COMPONENT(SwipeLine)
