#pragma once
// What the game outside the ads code asks of its rewarded-video controller: to have a video
// ready before the player needs one (the die panel's revive). The ad controller implements it;
// a scene without one gets nothing prepared, and says so in the log.

#include "engine/Component.h"

namespace gk {

class RewardedVideos : public Component {
public:
    // Starts loading a rewarded video unless one is loaded or loading.
    virtual void reqRwrd() = 0;
};

// Asks `controller` to prepare a video; an empty reference is logged at information level by
// `who` and nothing else happens.
void prepareRewardedVideo(const Ref<RewardedVideos>& controller, Component& who);

} // namespace gk
