#pragma once
// Traces each swipe on screen: a second listener of the jail's swipe event. The stroke is laid
// from where the swipe was measured to where the finger is, then fades.

#include "areas/Swipe.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace gk {

class SwipeLine : public Component {
public:
    Ref<Image> line;          // the stroke; its rect is anchored at the bottom left of a full-screen parent
    float thickness = 10.0f;  // canvas units; default 10
    float fadeSeconds = 0.5f; // real seconds from a swipe to the stroke gone; default 0.5

    ~SwipeLine() override;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void OnSwipe(const SwipeData& data);

    static void describe(Fields<SwipeLine>& f);

private:
    int subscription_ = 0;
    float shown_ = 0.0f; // real seconds since the last swipe; at fadeSeconds it is gone
};

} // namespace gk
