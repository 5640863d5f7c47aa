/*
 * Forwards a prepare request to the rewarded-video controller, or logs the asking object's path
 * when the reference is empty.
 */
#include "engine/RewardedVideos.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace gk {

void prepareRewardedVideo(const Ref<RewardedVideos>& controller, Component& who) {
    if (RewardedVideos* c = controller.get()) {
        c->reqRwrd();
        return;
    }
    who.log().info(who.object().path() + ": no rewarded-video controller, so no revive video is prepared");
}

} // namespace gk
