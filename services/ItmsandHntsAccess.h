#pragma once
// The reward selector: each offer button calls one of its sixteen selectors before the ad
// controller's `loadRwrd`, so the controller knows what the video is for. A selector does nothing
// but choose its reward (the table in ItmsandHntsAccess.cpp). At scene start it starts the
// analytics service.

#include "engine/Component.h"
#include "services/Reward.h"

namespace gk {

class ItmsandHntsAccess : public Component {
public:
    void start() override;

    // Chooses the reward of the next video; it stays chosen until another selector runs.
    void select(Reward reward);

    bool started() const { return available; }
    static void describe(Fields<ItmsandHntsAccess>& f);

private:
    // The analytics service's dependency check succeeded; nothing else reads it.
    bool available = false;
};

} // namespace gk
